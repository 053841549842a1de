# Writes OUTPUT: a C++ source holding each integration script of FILES (paths relative to
# SOURCE_DIR, separated by commas) as a byte array, in the given order. Run with cmake -P at build time.
string(REPLACE "," ";" FILES "${FILES}")
set(body "")
set(table "")
set(index 0)
foreach(name IN LISTS FILES)
    file(READ "${SOURCE_DIR}/${name}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "constexpr unsigned char script_${index}[] = { ${bytes} 0 };\n")
    string(APPEND table "    { \"${name}\", { reinterpret_cast<const char*>(script_${index}), ${size} } },\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from session/integration at build time; do not edit.\n"
    "#include \"session/integration.h\"\n\nnamespace quorvane::session {\nnamespace {\n${body}}\n\n"
    "const std::array<IntegrationFile, integration_file_count> integration_files = { {\n${table}} };\n\n"
    "} // namespace quorvane::session\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
