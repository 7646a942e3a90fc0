#pragma once
// The graphics modes a program may select by number, and the switch between
// them and the text mode. Selecting a mode clears the screen it selects; the
// machine shows the text screen while the framebuffer is in mode 0 and the
// chart otherwise.
//
//   mode  pixels     colours
//    1    320 x 200  4
//    2    640 x 200  2
//    7    320 x 200  16
//    8    640 x 200  16
//    9    640 x 350  16
//   10    640 x 350  2 (monochrome)
//   11    640 x 480  2
//   12    640 x 480  16
//
// Mode 0 is the 80 x 25 text mode. Every other number (3 included: no
// monochrome graphics adapter of its own is emulated) is the fatal "illegal
// function call" when selected.
#include <cstdint>
#include <span>

#include "console/framebuffer.h"
#include "console/machine.h"

namespace sv {

inline constexpr int kTextMode = 0;

struct ScreenMode {
  int mode = 0;
  int width = 0;
  int height = 0;
  int colour_count = 0;
};

// The graphics modes of the table above, in mode order.
std::span<const ScreenMode> GraphicsModes();

// The table row of a graphics mode, or nullptr for mode 0 and numbers the
// table does not list.
const ScreenMode* FindGraphicsMode(int mode);

// The framebuffer alone: a listed mode resets it cleared at the mode's size
// with the mode's default colours (foreground its last colour, background
// 0); mode 0 puts it back to text (no pixels); anything else is error 5 and
// leaves the framebuffer as it was.
void SelectScreenMode(Framebuffer& framebuffer, int mode);

// The machine's display: as above, and mode 0 also clears the text screen
// (in its current colours, cursor home), as a switch to text does.
void SelectScreenMode(Machine& machine, int mode);

// Keeps the mode a program started in and selects it again when the keeper
// goes out of scope (after a graphics program's last chart, or on the way
// out of a fatal error), so that the program ends in the mode it met.
class StartModeKeeper {
 public:
  explicit StartModeKeeper(Machine& machine);
  ~StartModeKeeper();
  StartModeKeeper(const StartModeKeeper&) = delete;
  StartModeKeeper& operator=(const StartModeKeeper&) = delete;

  int start_mode() const { return start_mode_; }

 private:
  Machine& machine_;
  int start_mode_;
};

}  // namespace sv
