/*
 * Passes veecheck's name, help text and entry function to the shared program runner.
 */
#include "machines/program_arguments.h"
#include "programs/veecheck/usage.h"
#include "programs/veecheck/veecheck_flow.h"

int main(int argc, char** argv) {
  static const std::string usage = sv::VeecheckUsage();
  return sv::RunProgram("veecheck", usage, sv::RunVeecheck, argc, argv);
}
