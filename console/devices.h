#pragma once
// The small device interfaces a machine bundles. The terminal, pipe and test
// machines each implement them; the program flows know only these.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sv {

// One key as the programs read it: a character, or for an extended key
// (cursor and function keys) the character 0 and the key's PC scan code.
struct Key {
  char character = 0;
  uint8_t scan_code = 0;
  bool operator==(const Key&) const = default;
  bool extended() const { return character == 0; }
};

// PC scan codes of the extended keys the suite distinguishes.
enum ScanCode : uint8_t {
  kScanF1 = 59, kScanF2 = 60, kScanF3 = 61, kScanF4 = 62, kScanF5 = 63, kScanF6 = 64,
  kScanF7 = 65, kScanF8 = 66, kScanF9 = 67, kScanF10 = 68, kScanHome = 71, kScanUp = 72,
  kScanPageUp = 73, kScanLeft = 75, kScanRight = 77, kScanEnd = 79, kScanDown = 80,
  kScanPageDown = 81, kScanInsert = 82, kScanDelete = 83, kScanF11 = 133, kScanF12 = 134,
};

inline constexpr char kEnterKey = '\r';
inline constexpr char kBackspaceKey = '\b';
inline constexpr char kEscapeKey = '\x1b';

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Whether a key can be read without waiting.
  virtual bool KeyWaiting() = 0;
  // The waiting key, or nothing when none is waiting.
  virtual std::optional<Key> ReadKey() = 0;
  // Block until a key is waiting (without reading it). A machine whose
  // input has ended reports the fatal "input past end" instead of hanging.
  virtual void WaitForKey() = 0;
  // The line editor says when a typed line begins (true) and ends (false),
  // so that a stream of keys that ends inside a typed line can end that line
  // as an Enter would, while an end after a single-key wait stays an end.
  virtual void LineEntry(bool typing) { (void)typing; }
  // Drop the keys a person has typed so far and the program has not read
  // (infoscrn's page ignores them). The bytes of a pipe or file are no
  // typed keys: a keyboard that reads a stream leaves them for whatever
  // reads the stream next.
  virtual void DropTypedKeys() {
    while (KeyWaiting()) ReadKey();
  }
  // Whether the keys come from a person at a keyboard (a terminal, a test's
  // script of typed keys) rather than from the bytes of a pipe or file, which
  // a program that looks for Esc during a computation must leave unread.
  virtual bool KeysTyped() { return true; }
};

// The PC's 18.2 Hz timer: 1193182 / 65536 ticks a second.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks since some fixed moment.
  virtual uint64_t Ticks() = 0;
  // Block until Ticks() has reached `tick`.
  virtual void SleepUntilTick(uint64_t tick) = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Start one short tone of about 800 Hz. The wait that follows a beep is
  // the caller's (see Beep in machine.h).
  virtual void Tone() = 0;
};

// Showing the screens: the machine presents what the screen models hold (the
// text screen, or the chart while a graphics mode is on) whenever the program
// blocks; a flow calls Present() itself before a computation that takes a
// moment, so that what it printed ("Computing ...") is seen meanwhile.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Present() = 0;
};

// Program start: the suite's programs hand over to one another in place, or
// run one another and come back.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Replace this program by the suite's program `program_name` (its
  // executable stands beside this one's). Never returns: the new program's
  // end is the end of the run. A program that cannot be started is fatal.
  [[noreturn]] virtual void StartInPlace(std::string_view program_name) = 0;
  // Run the suite's program `program_name` on this program's screen and
  // keyboard until it ends, then take them back (the screen as it was, the
  // keys after those the program took); returns its exit status (128 + n
  // when signal n ended it). A program that cannot be started is fatal.
  virtual int RunToEnd(std::string_view program_name) = 0;
};

}  // namespace sv
