#pragma once
// Keeping the charts: with SLOPINGVEE_SNAPSHOTS naming a folder, every chart
// a program shows is also saved there as a PNG, "<program>-<NN>.png" with
// NN = 01, 02, ... counted in each process (two digits, more past 99).
// Each file is written whole under a temporary name in that folder and
// renamed into place, so no reader ever sees half a PNG; a file of the same
// name from an earlier run is replaced.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/files.h"
#include "console/framebuffer.h"

namespace sv {

class SnapshotWriter {
 public:
  // `folder` is the variable's value: nothing (unset) or empty turns the
  // snapshots off. A folder that does not exist or is not a folder is the
  // fatal "path/file access error", one this process may not write in the
  // fatal "permission denied", both naming it, at once rather than at the
  // first chart.
  SnapshotWriter(std::string program_name, std::optional<std::string_view> folder);
  // The same with SLOPINGVEE_SNAPSHOTS of this process's environment.
  static SnapshotWriter FromEnvironment(std::string program_name);

  bool enabled() const { return folder_.has_value(); }

  // Save `framebuffer` (graphics mode) as the next snapshot and return the
  // file name written ("veemodel-01.png"); an empty name when the snapshots
  // are off. A file that cannot be written is fatal, naming the folder; the
  // number is then not used up.
  std::string Write(const Framebuffer& framebuffer);

 private:
  std::string program_name_;
  std::optional<WorkingDirectory> folder_;
  int written_count_ = 0;
};

}  // namespace sv
