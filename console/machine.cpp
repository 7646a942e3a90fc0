/*
 * Small helpers that act on the machine's devices through references and keep no state of their
 * own.
 */
#include "console/machine.h"

#include <algorithm>

namespace sv {

Machine WithKeyboard(const Machine& machine, Keyboard& keyboard) {
  // Initialized by position, so this order must match the fields of Machine.
  return Machine{machine.screen, keyboard,         machine.speaker, machine.clock,
                 machine.files,  machine.graphics, machine.display, machine.programs};
}

void Beep(Machine& machine) {
  machine.speaker.Tone();
  machine.clock.SleepUntilTick(machine.clock.Ticks() + 8);
}

void PrintAt(Machine& machine, int row, int column, std::string_view text) {
  machine.screen.Locate(row, column);
  machine.screen.PrintLine(text);
}

void PrintLastAt(Machine& machine, int row, int column, std::string_view text) {
  PrintAt(machine, row, column, text);
  // Text reaching the right edge would otherwise put the cursor beyond the last column.
  machine.screen.Locate(row, std::min(column + static_cast<int>(text.size()), kScreenColumns));
}

Key WaitAndReadKey(Machine& machine) {
  for (;;) {
    machine.keyboard.WaitForKey();
    // An empty result after the wait starts another wait.
    if (std::optional<Key> key = machine.keyboard.ReadKey()) return *key;
  }
}

}  // namespace sv
