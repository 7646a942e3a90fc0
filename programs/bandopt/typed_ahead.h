#pragma once
// A keyboard that gives the keys typed during a long computation (read then
// so that Esc could stop it) before the machine's own, so that no key
// typed meanwhile is lost to what reads keys next (a chart's wait too).
#include <deque>
#include <optional>

#include "console/devices.h"

namespace sv {

class TypedAheadKeyboard : public Keyboard {
 public:
  explicit TypedAheadKeyboard(Keyboard& keyboard) : keyboard_(keyboard) {}
  void Hold(const Key& key) { held_.push_back(key); }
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

}  // namespace sv
