/*
 * Hands the information page to the suite's common start-up with its help.
 */
#include "machines/program_arguments.h"
#include "programs/infoscrn/infoscrn_flow.h"
#include "programs/infoscrn/usage.h"

int main(int argc, char** argv) { return sv::RunProgram("infoscrn", sv::kInfoscrnUsage, sv::RunInfoscrn, argc, argv); }
