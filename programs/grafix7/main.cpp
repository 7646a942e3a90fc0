/*
 * Runs the plotter on the one file the command line may name, or on GRAFIX7.DAT when it names
 * none.
 */
#include "machines/program_arguments.h"
#include "programs/grafix7/grafix7_flow.h"
#include "programs/grafix7/usage.h"

int main(int argc, char** argv) {
  return sv::RunProgramWithOperand(
      "grafix7", sv::kGrafix7Usage, "FILE",
      [](sv::Machine& machine, const std::optional<std::string>& file) {
        sv::RunGrafix7(machine, file ? std::string_view(*file) : sv::kPlotterDataFile);
      },
      argc, argv);
}
