// The one translation unit that holds toml++'s code; every other includes its declarations only.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
