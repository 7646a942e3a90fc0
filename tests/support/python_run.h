#pragma once
// Running Debian's Python from a test, to read files back as the tools
// users have would (Python's csv module, scikit-rf).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sv::testing_support {

// Debian's Python, where Debian's scikit-rf is installed.
inline constexpr const char* kPython = "/usr/bin/python3";

inline bool PythonHas(const std::string& module) {
  return std::system((std::string(kPython) + " -c 'import " + module + "' > /dev/null 2>&1").c_str()) == 0;
}

// The standard output of `command`, which must end with status 0.
inline std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, count);
  EXPECT_EQ(::pclose(pipe), 0) << command << "\n" << output;
  return output;
}

}  // namespace sv::testing_support
