#pragma once
// bandopt's part of its --help text (machines/program_arguments.h).
#include <string>

namespace sv {

std::string BandoptUsage();

}  // namespace sv
