/*
 * Times a long computation from the construction of EscProgress, takes the keys typed meanwhile,
 * and prints the progress line on request.
 */
#include "programs/bandopt/typed_ahead.h"

#include "console/number_text.h"
#include "console/text_screen.h"

namespace sv {

std::string ProgressSecondsText(long double seconds) {
  std::string text = FormatMasked("#####.#", {seconds});
  // 2.5 is padded on the left by the mask, and the cut leaves "2.5".
  return text.substr(text.find_first_not_of(' '));
}

EscProgress::EscProgress(Machine& machine, Keyboard& watched, int row, int column)
    : machine_(machine), watched_(watched), row_(row), column_(column), start_(machine.clock.Ticks()),
      typed_(machine.keyboard.KeysTyped()) {}

bool EscProgress::Going(std::vector<Key>& held) { return TakeKeysTypedMeanwhile(watched_, typed_, held); }

uint64_t EscProgress::ElapsedTicks() const { return machine_.clock.Ticks() - start_; }

long double EscProgress::Seconds() const { return static_cast<long double>(ElapsedTicks()) / kTicksPerSecond; }

void EscProgress::Show(std::string_view what) {
  machine_.screen.Locate(row_, column_);
  // The trailing blanks overwrite what a slightly longer earlier line left behind.
  machine_.screen.Print(std::string(what) + ", " + ProgressSecondsText(Seconds()) + " s   (Esc stops)   ");
  machine_.display.Present();
}

}  // namespace sv
