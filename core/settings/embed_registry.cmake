# Writes a C++ source holding registry.json byte for byte, so the core and the web interface read
# the very same document. Run at build time: cmake -DINPUT=... -DOUTPUT=... -P embed_registry.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
"// Generated from core/settings/registry.json by core/settings/embed_registry.cmake.\n"
"#include \"core/settings/registry.h\"\n\n"
"namespace quorvane::settings::registry {\n\n"
"namespace {\nconstexpr char text[] = {\n${bytes}\n};\n}\n\n"
"std::string_view registry_text()\n{\n    return std::string_view(text, sizeof text);\n}\n\n"
"} // namespace quorvane::settings::registry\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
