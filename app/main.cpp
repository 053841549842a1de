// The entry of the desktop program.

#include "app/host/process.h"
#include "app/shell/program.h"

int main(int argc, char** argv)
{
    quorvane::host::prepare_process();
    return quorvane::app::run(argc, argv);
}
