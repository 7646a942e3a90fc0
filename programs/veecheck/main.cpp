#include "machines/program_runner.h"
#include "programs/veecheck/veecheck_flow.h"

int main() { return sv::RunProgram("veecheck", sv::RunVeecheck); }
