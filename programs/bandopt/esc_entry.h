#pragma once
// A keyboard that lets Esc on an empty entry leave a prompt: the line
// editor (console/line_input.h) takes Esc as "clear the entry", so this
// keeps count of the entry's characters as the editor does and, when Esc
// comes with nothing typed, notes it and hands the editor an Enter instead
// (the empty line ends; the caller sees escaped() and goes back).
#include <optional>

#include "console/devices.h"
#include "console/line_input.h"

namespace sv {

class EscOnEmptyEntry : public Keyboard {
 public:
  explicit EscOnEmptyEntry(Keyboard& keyboard) : keyboard_(keyboard) {}
  // Whether the line typed last was ended by Esc on its empty entry.
  bool escaped() const { return escaped_; }
  bool KeyWaiting() override { return keyboard_.KeyWaiting(); }
  std::optional<Key> ReadKey() override {
    std::optional<Key> key = keyboard_.ReadKey();
    if (!key || !typing_) return key;
    const unsigned char code = static_cast<unsigned char>(key->character);
    if (key->extended()) {
      if (key->scan_code == kScanLeft && length_ > 0) --length_;
    } else if (key->character == kBackspaceKey || code == 0x7F) {
      if (length_ > 0) --length_;
    } else if (key->character == kEscapeKey) {
      if (length_ == 0) {
        escaped_ = true;
        return Key{kEnterKey, 0};
      }
      length_ = 0;
    } else if (key->character == '\x15') {
      length_ = 0;
    } else if (code >= 32 && code <= 126 && length_ < kMaxInputLine) {
      ++length_;
    }
    return key;
  }
  void WaitForKey() override { keyboard_.WaitForKey(); }
  // The line editor says when a line begins and ends: only its keys are
  // watched, so that a table's Esc after it passes as it is.
  void LineEntry(bool typing) override {
    if (typing) {
      escaped_ = false;
      length_ = 0;
    }
    typing_ = typing;
    keyboard_.LineEntry(typing);
  }
  void DropTypedKeys() override { keyboard_.DropTypedKeys(); }
  bool KeysTyped() override { return keyboard_.KeysTyped(); }

 private:
  Keyboard& keyboard_;
  bool escaped_ = false;
  bool typing_ = false;
  size_t length_ = 0;
};

}  // namespace sv
