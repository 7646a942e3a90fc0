#include "terminal/key_decoder.h"

namespace sv {
namespace {

constexpr uint8_t kEsc = 0x1b;
// Longer parameter strings belong to no key; they are only skipped.
constexpr size_t kMaxParameterBytes = 16;

bool IsParameterOrIntermediate(uint8_t byte) { return byte >= 0x20 && byte <= 0x3f; }
bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7e; }
bool IsUtf8Continuation(uint8_t byte) { return (byte & 0xc0) == 0x80; }

// The letter finals shared by CSI and SS3: cursor keys, Home and End.
std::optional<uint8_t> CursorKeyScanCode(uint8_t final_byte) {
  switch (final_byte) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    default: return std::nullopt;
  }
}

// "ESC [ n ~" keys (xterm, VT220 and rxvt numbering).
std::optional<uint8_t> TildeKeyScanCode(int number) {
  switch (number) {
    case 1: case 7: return kScanHome;
    case 2: return kScanInsert;
    case 3: return kScanDelete;
    case 4: case 8: return kScanEnd;
    case 5: return kScanPageUp;
    case 6: return kScanPageDown;
    case 11: return kScanF1;
    case 12: return kScanF2;
    case 13: return kScanF3;
    case 14: return kScanF4;
    case 15: return kScanF5;
    case 17: return kScanF6;
    case 18: return kScanF7;
    case 19: return kScanF8;
    case 20: return kScanF9;
    case 21: return kScanF10;
    case 23: return kScanF11;
    case 24: return kScanF12;
    default: return std::nullopt;
  }
}

// A parameter string of one to three decimal digits, else nothing.
std::optional<int> PlainNumber(const std::string& parameters) {
  if (parameters.empty() || parameters.size() > 3) return std::nullopt;
  int number = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

void KeyDecoder::Feed(uint8_t byte) {
  const bool after_cr = after_cr_;
  after_cr_ = byte == '\r';
  if (byte == '\n' && after_cr) return;  // the CR was the Enter
  switch (state_) {
    case State::kGround:
      FeedGround(byte);
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else if (byte == '_' || byte == 'P' || byte == ']' || byte == '^' || byte == 'X') {
        state_ = State::kString;
      } else {
        Emit(Key{kEscapeKey, 0});
        state_ = State::kGround;
        FeedGround(byte);
      }
      return;
    case State::kLinuxFunction:
      state_ = State::kGround;
      if (byte >= 'A' && byte <= 'E') {
        EmitExtended(static_cast<uint8_t>(kScanF1 + (byte - 'A')));
      } else if (!IsFinal(byte)) {
        FeedGround(byte);
      }
      return;
    case State::kCsi:
    case State::kSs3:
      if (state_ == State::kCsi && byte == '[' && parameters_.empty()) {
        state_ = State::kLinuxFunction;
      } else if (IsParameterOrIntermediate(byte)) {
        if (parameters_.size() < kMaxParameterBytes) {
          parameters_.push_back(static_cast<char>(byte));
        } else {
          parameters_overflowed_ = true;
        }
      } else if (IsFinal(byte)) {
        if (state_ == State::kCsi) {
          FinishCsi(byte);
        } else {
          FinishSs3(byte);
        }
      } else {
        // Not part of any sequence: drop what was read and take the byte
        // afresh (an ESC starts the next sequence, a CR is an Enter).
        parameters_.clear();
        parameters_overflowed_ = false;
        state_ = State::kGround;
        FeedGround(byte);
      }
      return;
    case State::kString:
      if (byte == 0x07) {
        state_ = State::kGround;
      } else if (byte == kEsc) {
        state_ = State::kStringEscape;
      }
      return;
    case State::kStringEscape:
      // ESC \ ends the string; an ESC before anything else begins a
      // sequence of its own.
      state_ = State::kGround;
      if (byte != '\\') {
        state_ = State::kEscape;
        Feed(byte);
      }
      return;
    case State::kUtf8:
      if (IsUtf8Continuation(byte)) {
        if (--utf8_bytes_left_ == 0) state_ = State::kGround;
      } else {
        state_ = State::kGround;
        FeedGround(byte);
      }
      return;
  }
}

void KeyDecoder::FeedGround(uint8_t byte) {
  if (byte == kEsc) {
    state_ = State::kEscape;
  } else if (byte == '\r' || byte == '\n') {
    Emit(Key{kEnterKey, 0});
  } else if (byte == 0x7f || byte == 0x08) {
    Emit(Key{kBackspaceKey, 0});
  } else if (byte == 0) {
    // Ctrl-Space: no key of the suite, and a 0 character would read as an
    // extended key.
  } else if (byte < 0x80) {
    Emit(Key{static_cast<char>(byte), 0});
  } else if (byte >= 0xc2 && byte <= 0xf4) {
    utf8_bytes_left_ = byte < 0xe0 ? 1 : byte < 0xf0 ? 2 : 3;
    state_ = State::kUtf8;
  }
  // Stray continuation bytes and bytes no UTF-8 text holds are dropped.
}

void KeyDecoder::FinishCsi(uint8_t final_byte) {
  std::string parameters = std::move(parameters_);
  bool overflowed = parameters_overflowed_;
  parameters_.clear();
  parameters_overflowed_ = false;
  state_ = State::kGround;
  if (overflowed) return;
  if (final_byte == '~') {
    if (std::optional<int> number = PlainNumber(parameters)) {
      if (std::optional<uint8_t> scan = TildeKeyScanCode(*number)) EmitExtended(*scan);
    }
    return;
  }
  // "ESC [ 1 A" is the same key as "ESC [ A"; "ESC [ 1 ; 5 A" (with a
  // modifier) is a key the suite does not have.
  if (parameters.empty() || parameters == "1") {
    if (std::optional<uint8_t> scan = CursorKeyScanCode(final_byte)) EmitExtended(*scan);
  }
}

void KeyDecoder::FinishSs3(uint8_t final_byte) {
  bool plain = parameters_.empty() && !parameters_overflowed_;
  parameters_.clear();
  parameters_overflowed_ = false;
  state_ = State::kGround;
  if (!plain) return;
  if (final_byte >= 'P' && final_byte <= 'S') {
    EmitExtended(static_cast<uint8_t>(kScanF1 + (final_byte - 'P')));
  } else if (std::optional<uint8_t> scan = CursorKeyScanCode(final_byte)) {
    EmitExtended(*scan);
  }
}

void KeyDecoder::EndOfBytes() {
  if (state_ == State::kEscape) Emit(Key{kEscapeKey, 0});
  state_ = State::kGround;
  parameters_.clear();
  parameters_overflowed_ = false;
  utf8_bytes_left_ = 0;
}

std::optional<Key> KeyDecoder::TakeKey() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace sv
