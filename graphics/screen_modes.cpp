/*
 * Looks a mode number up in a fixed table and resets the framebuffer from the row found. The
 * machine overload builds on the framebuffer one, and the keeper's destructor goes through it to
 * restore the mode recorded at construction.
 */
#include "graphics/screen_modes.h"

#include <array>
#include <string>

#include "console/fatal_error.h"

namespace sv {
namespace {

constexpr std::array<ScreenMode, 8> kGraphicsModes = {{
    {1, 320, 200, 4},
    {2, 640, 200, 2},
    {7, 320, 200, 16},
    {8, 640, 200, 16},
    {9, 640, 350, 16},
    {10, 640, 350, 2},
    {11, 640, 480, 2},
    {12, 640, 480, 16},
}};

}  // namespace

std::span<const ScreenMode> GraphicsModes() { return kGraphicsModes; }

const ScreenMode* FindGraphicsMode(int mode) {
  for (const ScreenMode& row : kGraphicsModes) {
    if (row.mode == mode) return &row;
  }
  return nullptr;
}

void SelectScreenMode(Framebuffer& framebuffer, int mode) {
  if (mode == kTextMode) {
    framebuffer.Reset(kTextMode, 0, 0, 16);
    return;
  }
  const ScreenMode* row = FindGraphicsMode(mode);
  // Fails before Reset, so a bad number leaves the current picture intact.
  if (row == nullptr) Fail(kIllegalFunctionCall, "illegal function call: screen mode " + std::to_string(mode));
  framebuffer.Reset(row->mode, row->width, row->height, row->colour_count);
}

void SelectScreenMode(Machine& machine, int mode) {
  SelectScreenMode(machine.graphics, mode);
  if (mode == kTextMode) machine.screen.Clear();
}

StartModeKeeper::StartModeKeeper(Machine& machine)
    : machine_(machine), start_mode_(machine.graphics.mode()) {}

StartModeKeeper::~StartModeKeeper() {
  // The start mode was selected once already, so selecting it again cannot
  // fail; a mode the framebuffer was reset to by hand is left alone.
  if (machine_.graphics.mode() == start_mode_) return;
  // Destructors are noexcept by default, so an exception from Fail would terminate the process; an
  // unlisted start mode must therefore never reach SelectScreenMode.
  if (start_mode_ != kTextMode && FindGraphicsMode(start_mode_) == nullptr) return;
  SelectScreenMode(machine_, start_mode_);
}

}  // namespace sv
