# Warnings for our own targets only: linked PRIVATE so that they never reach library headers
# of dependencies or the targets that consume ours.
add_library(quorvane_warnings INTERFACE)
target_compile_options(quorvane_warnings INTERFACE -Wall -Wextra)
add_library(quorvane::warnings ALIAS quorvane_warnings)
