#include "machines/program_runner.h"
#include "programs/veemodel/veemodel_flow.h"

int main() { return sv::RunProgram("veemodel", sv::RunVeemodel); }
