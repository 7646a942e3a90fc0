#include "machines/program_runner.h"
#include "programs/infoscrn/infoscrn_flow.h"

int main() { return sv::RunProgram("infoscrn", sv::RunInfoscrn); }
