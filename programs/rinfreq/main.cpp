#include "machines/program_runner.h"
#include "programs/rinfreq/rinfreq_flow.h"

int main() { return sv::RunProgram("rinfreq", sv::RunRinfreq); }
