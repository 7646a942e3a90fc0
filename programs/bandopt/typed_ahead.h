#pragma once
// A keyboard that gives the keys typed during a long computation (read then
// so that Esc could stop it) before the machine's own, so that no key
// typed meanwhile is lost to what reads keys next (the table after a
// search, a chart's wait after the NEC-2 solves).
#include <deque>
#include <optional>
#include <vector>

#include "console/devices.h"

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

 private:
  Keyboard& keyboard_;
  std::deque<Key> held_;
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

}  // namespace sv
