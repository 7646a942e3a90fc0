#pragma once
// Asking the terminal at start what pictures it can show. One exchange of
// five queries, each followed by primary device attributes (DA1, which every
// terminal answers, in order, so the DA1 answers tell which query an answer
// belongs to):
// - the kitty graphics query (a 1 x 1 image that is only checked, not
//   stored): "OK" means the kitty image protocol; it is sent between a push
//   and a pop of the window title, as tmux takes such strings for titles;
// - XTSMGRAPHICS for the largest sixel image;
// - XTSMGRAPHICS for the current sixel area (xterm: the text area, without
//   the window's border), for terminals that do not tell their cell size;
// - the cell size in pixels (CSI 16 t);
// - the text area in pixels (CSI 14 t), for terminals without CSI 16 t.
// DA1's attribute 4 means sixels. Reading stops at the last DA1 answer or
// at the deadline, whichever comes first, byte by byte, so that nothing past
// the answers is taken from the terminal.
//
// Bytes that belong to no answer are keys the user typed meanwhile: they are
// handed back in the order they came (TerminalAnswers::typed), escape
// sequences of keys included, for the key decoder.
#include <cstdint>
#include <string>
#include <string_view>

namespace sv {

inline constexpr int kProbeTimeoutMs = 200;
// How many DA1 answers the exchange asks for.
inline constexpr int kProbeDeviceAttributeQueries = 5;

struct TerminalAnswers {
  int device_attribute_answers = 0;  // DA1 answers read
  bool sixels = false;               // a DA1 answer has attribute 4
  bool kitty_images = false;         // the kitty query was answered "OK"
  // XTSMGRAPHICS' largest sixel image; 0 = not answered.
  int max_sixel_width_px = 0;
  int max_sixel_height_px = 0;
  // XTSMGRAPHICS' current sixel area; 0 = not answered.
  int sixel_area_width_px = 0;
  int sixel_area_height_px = 0;
  // CSI 16 t: one cell; 0 = not answered.
  int cell_width_px = 0;
  int cell_height_px = 0;
  // CSI 14 t: the text area; 0 = not answered.
  int text_width_px = 0;
  int text_height_px = 0;
  // Bytes that were no answer, in order.
  std::string typed;
  // Whether the terminal answered anything at all.
  bool answered() const { return device_attribute_answers > 0; }
  bool complete() const { return device_attribute_answers >= kProbeDeviceAttributeQueries; }
};

// The bytes of the queries.
std::string_view ProbeQueries();

// Sorts the terminal's bytes into answers and typed keys. Answers are the
// sequences no key sends: CSI "?"...c (DA1), CSI "?"...S (XTSMGRAPHICS),
// CSI 4;h;w t and CSI 6;h;w t (window reports), and the strings APC, DCS,
// OSC, PM and SOS up to ST or BEL. Any other sequence is a key's and goes
// to `typed` whole. Numbers beyond any screen (more than 5 digits) are taken
// as not answered.
class ProbeAnswerReader {
 public:
  void Feed(uint8_t byte);
  // No more bytes: a sequence still open goes to `typed` if it may be a
  // key's (ESC, CSI without "?"), else it is dropped.
  void EndOfBytes();
  const TerminalAnswers& answers() const { return answers_; }
  TerminalAnswers& answers() { return answers_; }

 private:
  enum class State : uint8_t { kGround, kEscape, kCsi, kString, kStringEscape };
  // The open sequence is no answer: its bytes go to `typed`, then `byte`
  // is read afresh.
  void HandBackHeldThenFeed(uint8_t byte);
  void FinishCsi(uint8_t final_byte);
  void FinishString();

  State state_ = State::kGround;
  std::string held_;  // the bytes of the open sequence
  TerminalAnswers answers_;
};

// Sends the queries to `output_fd` and reads the answers from `input_fd`
// until the last DA1 answer or `timeout_ms`. For the exchange the terminal
// neither echoes nor edits lines (its settings are restored after), and
// SIGINT, SIGQUIT, SIGTSTP, SIGTERM and SIGHUP wait until the settings are
// back, so that a Ctrl-C meanwhile leaves the terminal as it was. A
// descriptor that is no terminal, or a failed write, gives no answers.
TerminalAnswers ProbeTerminal(int input_fd, int output_fd, int timeout_ms = kProbeTimeoutMs);

}  // namespace sv
