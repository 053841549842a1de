/*
 * Passes the arguments to memory_tool::main, whose result becomes the exit status.
 */
#include "memory/cli/memory_tool.h"

int main(int argc, char** argv)
{
    return quorvane::memory_tool::main(argc, argv);
}
