#include "machines/program_runner.h"
#include "programs/apexopt/apexopt_flow.h"

int main() { return sv::RunProgram("apexopt", sv::RunApexopt); }
