/*
 * Hands the process's arguments to the launcher and returns its exit code.
 */
#include "App/KorvelLauncher.h"

int main(int argc, char** argv)
{
    return korvel::KorvelLauncher::main(argc, argv);
}
