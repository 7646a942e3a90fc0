#pragma once
// The keyboard of a terminal in raw mode (a TerminalSession): bytes read one
// at a time and decoded into keys (KeyDecoder), so keys typed ahead stay in
// the terminal for whatever reads it next. A wait also wakes on the
// session's signals (Ctrl-Z and fg, a resize), which the host handles before
// the wait goes on; Ctrl-L is never a key: the host redraws.
#include <deque>
#include <optional>
#include <string_view>

#include "console/devices.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_session.h"

namespace sv {

// What the machine around the keyboard does at its waits.
class TerminalKeyboardHost {
 public:
  virtual ~TerminalKeyboardHost() = default;
  // Before every wait for a key, and whenever a signal woke one: show what
  // is pending and handle the session's events (TakeEvents).
  virtual void BeforeKeyWait() = 0;
  // Whether keys may be taken now (not while the screen does not fit).
  virtual bool TakingKeys() = 0;
  // Ctrl-L was pressed.
  virtual void RedrawRequested() = 0;
};

inline constexpr char kRedrawKey = '\x0c';  // Ctrl-L

class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(int input_fd, TerminalSession& session, TerminalKeyboardHost& host)
      : input_fd_(input_fd), session_(session), host_(host) {}

  // Bytes already read from the terminal (keys typed while the terminal was
  // asked what it can show), decoded before anything read after them.
  void TakeTypedBytes(std::string_view bytes);

  bool KeyWaiting() override;
  std::optional<Key> ReadKey() override;
  void WaitForKey() override;

 private:
  // Decode input until a key is there; without `block`, only what has
  // already arrived (and the short wait that tells a lone Esc).
  void ReadInput(bool block);
  // Moves decoded keys to keys_, taking Ctrl-L out.
  void TakeDecodedKeys();
  // Waits up to `timeout_ms` (-1: no limit) for a byte or a signal; true
  // when a byte can be read.
  bool InputReadable(int timeout_ms, bool& woken);

  int input_fd_;
  TerminalSession& session_;
  TerminalKeyboardHost& host_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
};

}  // namespace sv
