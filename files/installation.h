#pragma once
// Where the running program stands, and what an installation of the suite
// keeps beside its programs (make install, the Debian package):
//   PREFIX/bin/                        the programs, side by side
//   PREFIX/libexec/slopingvee/         the suite's NEC-2 solver
//   PREFIX/share/doc/slopingvee/examples/  an example HDWRE.CFG
// A build tree has bin/ and libexec/ alike, but no examples.
#include <filesystem>
#include <optional>
#include <string_view>

namespace sv {

inline constexpr std::string_view kInstalledExamplesFolder = "share/doc/slopingvee/examples";

// The folder of the running program's executable (/proc/self/exe), or
// nothing when the system does not tell.
std::optional<std::filesystem::path> RunningProgramFolder();

// PREFIX/share/doc/slopingvee/examples/`file_name` of the installation
// whose programs stand in `programs_folder` (PREFIX/bin), when a plain file
// is there.
std::optional<std::filesystem::path> InstalledExample(const std::filesystem::path& programs_folder,
                                                      std::string_view file_name);

}  // namespace sv
