#pragma once
// The machine a program flow runs on: the devices of one process bundled.
// main() builds the terminal or the pipe machine, tests build the test
// machine; a flow takes a Machine& and knows nothing else of its world.
#include <string>
#include <string_view>

#include "console/devices.h"
#include "console/framebuffer.h"
#include "console/text_screen.h"

namespace sv {

// The working folder (files/files.h); a flow that touches files includes it.
class WorkingDirectory;

struct Machine {
  TextScreen& screen;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
  const WorkingDirectory& files;
  Framebuffer& graphics;
  Display& display;
  ProgramStarter& programs;
};

// The same machine with another keyboard (one that holds the keys typed
// during a computation, a file's answers before the terminal's): the one
// place besides the struct that lists the devices, so that a device added
// to the machine is passed on by every flow that swaps its keyboard.
Machine WithKeyboard(const Machine& machine, Keyboard& keyboard);

// One beep: the tone, then the wait of 8 ticks before anything else happens.
void Beep(Machine& machine);

// Print `text` and a line end from (row, column) of the text screen.
void PrintAt(Machine& machine, int row, int column, std::string_view text);

// PrintAt for the last row of a screen that waits for a key: the cursor
// then goes back to the end of the text, so that it stands on the screen's
// last row and a terminal shorter than the screen shows its first row.
void PrintLastAt(Machine& machine, int row, int column, std::string_view text);

// Wait until a key is available, then read it.
Key WaitAndReadKey(Machine& machine);

}  // namespace sv
