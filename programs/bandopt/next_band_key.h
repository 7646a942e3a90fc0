#pragma once
// Key B of bandopt's screens that show one band of a problem at a time (the
// table, the NEC-2 check, the match search's answer): the next band, from
// the last back to the first; offered and shown only with two bands or more.
#include <cstddef>
#include <string>

#include "console/key_table.h"

namespace sv {

template <class Screen>
ScreenKey<Screen> NextBandKey(std::string usage, int key_line, std::string label, size_t Screen::*band) {
  return {"B", "B", std::move(usage), key_line,
          [label](const Screen& screen) { return screen.problem.bands.size() > 1 ? label : std::string(); },
          [](const Screen& screen, char) { return screen.problem.bands.size() > 1; },
          [band](Machine&, Screen& screen, char) {
            screen.*band = (screen.*band + 1) % screen.problem.bands.size();
            return KeyDone::kShowAgain;
          }};
}

}  // namespace sv
