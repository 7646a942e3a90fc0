/*
 * Hands the resistance sweep to the suite's common start-up with its help.
 */
#include "machines/program_arguments.h"
#include "programs/rinfreq/rinfreq_flow.h"
#include "programs/rinfreq/usage.h"

int main(int argc, char** argv) { return sv::RunProgram("rinfreq", sv::kRinfreqUsage, sv::RunRinfreq, argc, argv); }
