#pragma once
// veecheck's part of its --help text (machines/program_arguments.h).
#include <string>

namespace sv {

std::string VeecheckUsage();

}  // namespace sv
