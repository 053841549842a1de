# Writes the desktop entry at install time, from the prefix of the install itself (which may differ
# from the configured one), so the entry starts the installed program by its full path and the
# prefix need not be on PATH. `entry_template` names the entry's source.
file(READ "${entry_template}" entry)
set(program "${CMAKE_INSTALL_PREFIX}/bin/quorvane")
# Exec quotes the path as the desktop entry format asks: ", `, $ and \ escaped inside the quotes,
# and every backslash doubled once more as in any string value.
string(REPLACE "\\" "\\\\\\\\" quoted "${program}")
string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
string(REPLACE "`" "\\\\`" quoted "${quoted}")
string(REPLACE "$" "\\\\$" quoted "${quoted}")
string(REPLACE "\\" "\\\\" plain "${program}")
string(REPLACE "@QUORVANE_EXEC@" "\"${quoted}\"" entry "${entry}")
string(REPLACE "@QUORVANE_PROGRAM@" "${plain}" entry "${entry}")
file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/dev.quorvane.app.desktop" "${entry}")
