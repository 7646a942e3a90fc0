#pragma once
// Turns the bytes a terminal sends for key presses into the suite's keys.
// Printable keys and control characters stand for themselves; Enter (CR, LF
// or CR LF, as a paste of text brings it) is one kEnterKey; Backspace (DEL or BS) is kBackspaceKey; the escape
// sequences of cursor and function keys (CSI "ESC [", SS3 "ESC O" and the
// Linux console's "ESC [ [") become the character 0 with the PC scan code.
//
// A lone ESC is ambiguous until the next byte or a pause: the reader feeds
// bytes and, when no further byte came within kEscapeTimeoutMs while
// in_sequence() holds, calls EndOfBytes(). ESC followed by any byte that
// starts no sequence is the Esc key and then that byte's key. Sequences the
// suite has no key for (with modifiers, mouse reports, unknown numbers, the
// terminal's reports such as device attributes) and malformed ones are
// consumed and dropped, as are non-ASCII (UTF-8) characters, which the
// programs cannot show: none leaks as stray keys. So are the strings a
// terminal answers with (APC, DCS, OSC, PM, SOS: ESC _, P, ], ^ or X up to
// ST or BEL), which no key sends; a string that stops short ends at the
// pause, as a partial sequence does.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/devices.h"

namespace sv {

inline constexpr int kEscapeTimeoutMs = 30;

class KeyDecoder {
 public:
  void Feed(uint8_t byte);
  // No further byte came in time: a held ESC is the Esc key, a partial
  // sequence or character is dropped.
  void EndOfBytes();
  // Bytes of an unfinished sequence are held.
  bool in_sequence() const { return state_ != State::kGround; }
  bool has_key() const { return !keys_.empty(); }
  // The oldest decoded key not yet taken.
  std::optional<Key> TakeKey();

 private:
  enum class State : uint8_t {
    kGround, kEscape, kCsi, kLinuxFunction, kSs3, kUtf8, kString, kStringEscape
  };

  void FeedGround(uint8_t byte);
  void FinishCsi(uint8_t final_byte);
  void FinishSs3(uint8_t final_byte);
  void Emit(Key key) { keys_.push_back(key); }
  void EmitExtended(uint8_t scan_code) { keys_.push_back(Key{0, scan_code}); }

  State state_ = State::kGround;
  // Parameter and intermediate bytes of the sequence being read.
  std::string parameters_;
  bool parameters_overflowed_ = false;
  int utf8_bytes_left_ = 0;
  // The byte before the one being fed was a CR: an LF now is its line end.
  bool after_cr_ = false;
  std::deque<Key> keys_;
};

}  // namespace sv
