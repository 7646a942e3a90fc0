#pragma once
// What a pipe keyboard hands to the program started in place of its own
// (same process, same standard input): a key it already holds, and whether
// the last byte read was a CR whose LF may still wait in the stream (that
// LF belongs to the Enter already taken and must not make a second one).
//
// It travels in one environment variable that only the pipe keyboard reads.
// The text is bound to the process id, which an exec keeps, and to the
// device and inode of the input stream, and is taken only when all three
// match and every field has its exact form, so a stale or foreign value can
// never add a key to another run; the keyboard removes it once read.
#include <optional>
#include <string>
#include <string_view>

#include "console/devices.h"

namespace sv {

inline constexpr const char* kPipeHandOverVariable = "SLOPINGVEE_PIPE_KEYS";

struct PipeHandOver {
  bool after_cr = false;
  std::optional<Key> held_key;  // pipe keys are plain characters
  bool operator==(const PipeHandOver&) const = default;
};

// The process and input stream a hand-over belongs to.
struct PipeIdentity {
  long long process_id;
  unsigned long long device;
  unsigned long long inode;
};

// The identity of this process reading `input_fd`; nothing when the stream
// cannot be examined.
std::optional<PipeIdentity> IdentityOf(int input_fd);

// "<pid>:<device>:<inode>:<c|->:<two hex digits|->", for example
// "4711:14:88123:c:-".
std::string PipeHandOverText(const PipeHandOver& hand_over, const PipeIdentity& identity);

// The hand-over in `text` if it has exactly that form and belongs to
// `identity`; otherwise nothing.
std::optional<PipeHandOver> ParsePipeHandOver(std::string_view text, const PipeIdentity& identity);

}  // namespace sv
