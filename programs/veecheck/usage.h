#pragma once
// veecheck's part of its --help text (machines/program_arguments.h), its
// keys at the table from the table's own list.
#include <string>

namespace sv {

std::string VeecheckUsage();

}  // namespace sv
