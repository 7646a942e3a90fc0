/*
 * Starts bandopt by handing its usage text and run function to RunProgramWithOperand, whose result
 * is returned.
 */
#include "machines/program_arguments.h"
#include "programs/bandopt/nec_check.h"
#include "programs/bandopt/usage.h"

int main(int argc, char** argv) {
  static const std::string usage = sv::BandoptUsage();
  return sv::RunProgramWithOperand("bandopt", usage, "FILE", sv::RunBandoptWithNecCheck, argc, argv);
}
