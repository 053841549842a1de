# Warnings for our own targets only: linked PRIVATE so that they never reach library headers
# of dependencies or the targets that consume ours.
option(QUORVANE_WERROR "Treat warnings in our own code as errors (CI builds with it)" OFF)
add_library(quorvane_warnings INTERFACE)
target_compile_options(quorvane_warnings INTERFACE -Wall -Wextra)
if(QUORVANE_WERROR)
    target_compile_options(quorvane_warnings INTERFACE -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # GCC 12 reports overlapping copies inside libstdc++'s own std::string code that cannot
        # happen (GCC bug 105329), in optimised builds; that one warning is silenced by name.
        target_compile_options(quorvane_warnings INTERFACE -Wno-restrict)
    endif()
endif()
add_library(quorvane::warnings ALIAS quorvane_warnings)
