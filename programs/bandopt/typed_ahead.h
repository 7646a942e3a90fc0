#pragma once
// A keyboard that gives the keys typed during a long computation (read then
// so that Esc could stop it) before the machine's own, so that no key
// typed meanwhile is lost to what reads keys next (the table after a
// search, a chart's wait after the NEC-2 solves); the machine of a flow
// that reads through it; and the progress line that Esc stops.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/devices.h"
#include "console/machine.h"

namespace sv {

class TypedAheadKeyboard : public Keyboard {
 public:
  explicit TypedAheadKeyboard(Keyboard& keyboard) : keyboard_(keyboard) {}
  void Hold(const std::vector<Key>& keys) { held_.insert(held_.end(), keys.begin(), keys.end()); }
  bool KeyWaiting() override { return !held_.empty() || keyboard_.KeyWaiting(); }
  std::optional<Key> ReadKey() override {
    if (held_.empty()) return keyboard_.ReadKey();
    const Key key = held_.front();
    held_.pop_front();
    return key;
  }
  void WaitForKey() override {
    if (held_.empty()) keyboard_.WaitForKey();
  }
  void LineEntry(bool typing) override { keyboard_.LineEntry(typing); }
  void DropTypedKeys() override {
    held_.clear();
    keyboard_.DropTypedKeys();
  }
  bool KeysTyped() override { return keyboard_.KeysTyped(); }
  // The keyboard under this one, which a computation watches for Esc.
  Keyboard& under() { return keyboard_; }

 private:
  Keyboard& keyboard_;
  std::deque<Key> held_;
};

// `outer`'s devices with a TypedAheadKeyboard over its keyboard.
struct TypedAheadMachine {
  explicit TypedAheadMachine(Machine& outer) : keyboard(outer.keyboard), machine(WithKeyboard(outer, keyboard)) {}
  TypedAheadMachine(const TypedAheadMachine&) = delete;
  TypedAheadMachine& operator=(const TypedAheadMachine&) = delete;
  TypedAheadKeyboard keyboard;
  Machine machine;
};

// Called now and then during a long computation: moves the keys waiting on
// `keyboard` to `held`, false once Esc is read (the computation stops).
// `typed` is the keyboard's KeysTyped() from before the computation: a
// script's bytes are no keys typed meanwhile and stay where they are.
inline bool TakeKeysTypedMeanwhile(Keyboard& keyboard, bool typed, std::vector<Key>& held) {
  while (typed && keyboard.KeyWaiting()) {
    const std::optional<Key> key = keyboard.ReadKey();
    if (!key) break;
    if (!key->extended() && key->character == kEscapeKey) return false;
    held.push_back(*key);
  }
  return true;
}

// Seconds as the progress lines show them: one decimal, no leading blank.
std::string ProgressSecondsText(long double seconds);

// A long computation that Esc stops, with its progress line at (row,
// column): "<what>, 2.5 s   (Esc stops)". The clock starts at construction.
class EscProgress {
 public:
  // `watched`: the keyboard looked at for Esc (the one under a
  // TypedAheadKeyboard); keys typed meanwhile go to the caller.
  EscProgress(Machine& machine, Keyboard& watched, int row, int column);
  // False once Esc is typed; the other keys typed meanwhile are added to
  // `held`.
  bool Going(std::vector<Key>& held);
  uint64_t ElapsedTicks() const;
  long double Seconds() const;
  // The progress line now, shown at once.
  void Show(std::string_view what);

 private:
  Machine& machine_;
  Keyboard& watched_;
  int row_, column_;
  uint64_t start_;
  bool typed_;
};

}  // namespace sv
