/*
 * Hands the command line to ui::RunProgram and returns its exit status.
 */
#include "ui/main/program_start.h"

int main(int argc, char** argv) { return ui::RunProgram(argc, argv); }
