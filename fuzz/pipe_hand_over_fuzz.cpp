// Arbitrary bytes as the pipe keyboard's hand-over variable: a hand-over is
// taken only for the identity it names, and reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pipe/pipe_hand_over.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const sv::PipeIdentity identity{4711, 14, 88123};
  std::optional<sv::PipeHandOver> hand_over = sv::ParsePipeHandOver(text, identity);
  if (hand_over && sv::PipeHandOverText(*hand_over, identity) != text) __builtin_trap();
  return 0;
}
