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
//
// A program started as a child (veecheck's grafix7, which returns to its
// caller) gets the same state, bound to its parent's process id, and the
// descriptor of a pipe on which it hands its own state back when it ends
// (PipeHandBackText): the key it read ahead and did not use, and whether its
// last byte was a CR whose LF the caller must not take as an Enter.
#include <optional>
#include <string>
#include <string_view>

#include "console/devices.h"

namespace sv {

inline constexpr const char* kPipeHandOverVariable = "SLOPINGVEE_PIPE_KEYS";

struct PipeHandOver {
  bool after_cr = false;
  std::optional<Key> held_key;  // pipe keys are plain characters
  // For a child: where it writes its state back at its end.
  std::optional<int> hand_back_fd;
  bool operator==(const PipeHandOver&) const = default;
};

// The process and input stream a hand-over belongs to.
struct PipeIdentity {
  long long process_id;
  unsigned long long device;
  unsigned long long inode;
  long long parent_process_id = 0;
};

// The identity of this process reading `input_fd`; nothing when the stream
// cannot be examined.
std::optional<PipeIdentity> IdentityOf(int input_fd);

// "<pid>:<device>:<inode>:<c|->:<two hex digits|->", for example
// "4711:14:88123:c:-"; for a child (`hand_back_fd` set) the pid is this
// process's, the child's parent, and the descriptor follows:
// "4711:14:88123:c:-:3".
std::string PipeHandOverText(const PipeHandOver& hand_over, const PipeIdentity& identity);

// The hand-over in `text` if it has exactly that form and belongs to
// `identity` (the exec form to its process id, the child form to its
// parent's, with a descriptor from 3 to 1023); otherwise nothing.
std::optional<PipeHandOver> ParsePipeHandOver(std::string_view text, const PipeIdentity& identity);

// What a child hands back: "<c|->:<two hex digits|->".
std::string PipeHandBackText(const PipeHandOver& state);
// The state in `text` if it has exactly that form; otherwise nothing.
std::optional<PipeHandOver> ParsePipeHandBack(std::string_view text);

}  // namespace sv
