#include "machines/program_runner.h"
#include "programs/grafix7/grafix7_flow.h"

int main() { return sv::RunProgram("grafix7", sv::RunGrafix7); }
