#include "machines/program_arguments.h"
#include "programs/veecheck/veecheck_flow.h"
#include "programs/veecheck/usage.h"

int main(int argc, char** argv) { return sv::RunProgram("veecheck", sv::VeecheckUsage(), sv::RunVeecheck, argc, argv); }
