#pragma once
// The information page: 21 lines from row 4 with the cursor hidden, left on
// the screen for 273 ticks of the 18.2 Hz clock (15 seconds) that no key
// shortens; keys typed meanwhile are dropped before it ends (a script's
// input through a pipe stays unread).
#include <array>
#include <string_view>

#include "console/machine.h"

namespace sv {

inline constexpr int kInfoFirstRow = 4;
inline constexpr uint64_t kInfoWaitTicks = 273;

extern const std::array<std::string_view, 21> kInfoPage;

void RunInfoscrn(Machine& machine);

}  // namespace sv
