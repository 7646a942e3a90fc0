/*
 * RunProgram gets the usage text, RunVeemodel and the command line; its result becomes the exit
 * status.
 */
#include "machines/program_arguments.h"
#include "programs/veemodel/veemodel_flow.h"
#include "programs/veemodel/usage.h"

int main(int argc, char** argv) { return sv::RunProgram("veemodel", sv::kVeemodelUsage, sv::RunVeemodel, argc, argv); }
