#include "console/machine.h"

namespace sv {

void Beep(Machine& machine) {
  machine.speaker.Tone();
  machine.clock.SleepUntilTick(machine.clock.Ticks() + 8);
}

Key WaitAndReadKey(Machine& machine) {
  for (;;) {
    machine.keyboard.WaitForKey();
    if (std::optional<Key> key = machine.keyboard.ReadKey()) return *key;
  }
}

}  // namespace sv
