/*
 * RunProgram gets the arguments, help text and program body; its result is the exit status.
 */
#include "machines/program_arguments.h"
#include "programs/apexopt/apexopt_flow.h"
#include "programs/apexopt/usage.h"

int main(int argc, char** argv) { return sv::RunProgram("apexopt", sv::kApexoptUsage, sv::RunApexopt, argc, argv); }
