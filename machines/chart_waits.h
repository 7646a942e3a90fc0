#pragma once
// What the hosted machines do with the graphics screen when a program waits
// for a key: while a graphics mode is on, the chart of that wait is saved as
// the next snapshot (SLOPINGVEE_SNAPSHOTS, graphics/snapshots.h), once per
// wait. A wait asked again with no key taken since and the chart unchanged
// (a flow that calls WaitForKey twice for one key) is the same wait and
// saves nothing more.
#include <cstdint>
#include <optional>
#include <string>

#include "console/framebuffer.h"
#include "graphics/snapshots.h"

namespace sv {

class ChartWaits {
 public:
  ChartWaits(const Framebuffer& graphics, SnapshotWriter snapshots)
      : graphics_(graphics), snapshots_(std::move(snapshots)) {}

  // At a wait for a key: the file name of the snapshot written for it, or
  // an empty name (text mode, snapshots off, the same wait again).
  std::string AtKeyWait();
  // A key was taken: the next wait is a new one.
  void KeyTaken() { key_taken_ = true; }

 private:
  const Framebuffer& graphics_;
  SnapshotWriter snapshots_;
  bool key_taken_ = true;
  std::optional<uint64_t> saved_change_count_;
};

// The transcript's line for a chart shown: "[chart: mode 12, 640 x 480]",
// with ", saved grafix7-01.png" before the bracket when a snapshot was
// written.
std::string ChartLine(const Framebuffer& graphics, const std::string& saved_file);

}  // namespace sv
