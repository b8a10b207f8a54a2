/*
 * Passes the command line to RunProgram and returns its result as the exit status.
 */
#include "app/ProgramEntry.h"

int main(int argc, char** argv) {
    return brennix::RunProgram(argc, argv);
}
