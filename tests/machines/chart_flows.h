#pragma once
// Test helpers for the charts the machines show: two charts drawn one on the
// other (a diagonal, then a line near the top right), a folder for snapshots, and
// reading a snapshot's pixel back.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "files/files.h"
#include "console/framebuffer.h"
#include "graphics/painter.h"
#include "graphics/png_decode.h"
#include "graphics/screen_modes.h"

namespace sv::testing_support {

inline constexpr int kChartMode = 12;  // 640 x 480, 16 colours

// The first chart: mode 12 selected (cleared), one diagonal.
inline void DrawFirstChart(Framebuffer& graphics) {
  SelectScreenMode(graphics, kChartMode);
  Painter(graphics).Line(0, 0, 639, 479);
}
// The second: a short line near the top right added to the first.
inline void DrawSecondChart(Framebuffer& graphics) { Painter(graphics).Line(500, 30, 639, 30); }

inline Framebuffer FirstChart() {
  Framebuffer graphics;
  DrawFirstChart(graphics);
  return graphics;
}
inline Framebuffer SecondChart() {
  Framebuffer graphics = FirstChart();
  DrawSecondChart(graphics);
  return graphics;
}

// A pixel lit by the second chart only.
inline constexpr int kSecondOnlyX = 600;
inline constexpr int kSecondOnlyY = 30;

class SnapshotFolder {
 public:
  SnapshotFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "chart-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~SnapshotFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::set<std::string> FileNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // Whether the snapshot `name` has the second chart's own pixel lit;
  // a failure when it is no PNG of the chart's size.
  bool ShowsSecondChart(const std::string& name) const {
    std::optional<DecodedPng> png = DecodePng(WorkingDirectory(path_).ReadWholeFile(name));
    if (!png || png->width != 640 || png->height != 480) {
      ADD_FAILURE() << name << " is no 640 x 480 PNG";
      return false;
    }
    const size_t at = (static_cast<size_t>(kSecondOnlyY) * 640 + kSecondOnlyX) * 3;
    return png->rgb[at] != 0 || png->rgb[at + 1] != 0 || png->rgb[at + 2] != 0;
  }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace sv::testing_support
