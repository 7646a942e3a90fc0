#include "machines/program_arguments.h"
#include "programs/grafix7/grafix7_flow.h"
#include "programs/grafix7/usage.h"

int main(int argc, char** argv) { return sv::RunProgram("grafix7", sv::kGrafix7Usage, sv::RunGrafix7, argc, argv); }
