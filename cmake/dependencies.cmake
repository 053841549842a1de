find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

if(QUORVANE_TESTS)
    find_package(GTest REQUIRED)
endif()
if(QUORVANE_BENCH)
    find_package(benchmark REQUIRED)
endif()

# The few seams the tests drive inside our libraries (a hook before each rename of an install, a
# cheaper passcode work factor) are compiled only into builds with the tests: `sources` get them,
# and so does the test binary `tests`, which sees their declarations.
function(quorvane_test_hooks tests)
    if(QUORVANE_TESTS)
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_DEFINITIONS QUORVANE_TEST_HOOKS=1)
        target_compile_definitions(${tests} PRIVATE QUORVANE_TEST_HOOKS=1)
    endif()
endfunction()

# Adds the GoogleTest binary of one library: every *_test.cpp below <dir>/tests.
function(quorvane_add_tests name dir)
    if(NOT QUORVANE_TESTS)
        return()
    endif()
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    add_executable(${name} ${test_sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main
        quorvane::warnings)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QUORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
