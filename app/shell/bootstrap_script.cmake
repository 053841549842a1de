# Writes OUTPUT: a C++ source holding the built bridge script SCRIPT as `bootstrap_template`. The
# script must name QUORVANE_BOOTSTRAP_CONFIG exactly once: the shell writes the page's settings
# there. Run with cmake -P at build time.
file(READ "${SCRIPT}" text)
set(mark QUORVANE_BOOTSTRAP_CONFIG)
string(FIND "${text}" "${mark}" first)
string(FIND "${text}" "${mark}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${SCRIPT} must name ${mark} exactly once, where the shell writes the settings")
endif()
string(FIND "${text}" ")qvjs\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${SCRIPT} holds the end of the raw string that embeds it: )qvjs\"")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from app/ui/src/bridge/bootstrap at build time; do not edit.\n"
    "#include \"app/shell/bootstrap_script.h\"\n\nnamespace quorvane::shell {\n\n"
    "const std::string_view bootstrap_template = R\"qvjs(${text})qvjs\";\n\n"
    "} // namespace quorvane::shell\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
