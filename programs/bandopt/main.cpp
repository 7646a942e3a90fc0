#include "machines/program_arguments.h"
#include "programs/bandopt/bandopt_flow.h"
#include "programs/bandopt/nec_check.h"
#include "programs/bandopt/usage.h"

int main(int argc, char** argv) { return sv::RunProgram("bandopt", sv::BandoptUsage(), sv::RunBandoptWithNecCheck, argc, argv); }
