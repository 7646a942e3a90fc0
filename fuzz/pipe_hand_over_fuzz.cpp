// Arbitrary bytes as the pipe keyboard's hand-over variable and as a child's
// hand-back: a hand-over is taken only for the identity it names (the exec
// form for this process, the child form for its parent), and each reads
// back as the same text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pipe/pipe_hand_over.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const sv::PipeIdentity identity{4711, 14, 88123, 4000};
  std::optional<sv::PipeHandOver> hand_over = sv::ParsePipeHandOver(text, identity);
  if (hand_over) {
    // The child form is written by the parent, with the parent's own id.
    sv::PipeIdentity writer = identity;
    if (hand_over->hand_back_fd) writer.process_id = identity.parent_process_id;
    if (sv::PipeHandOverText(*hand_over, writer) != text) __builtin_trap();
  }
  std::optional<sv::PipeHandOver> handed_back = sv::ParsePipeHandBack(text);
  if (handed_back && (handed_back->hand_back_fd || sv::PipeHandBackText(*handed_back) != text)) __builtin_trap();
  return 0;
}
