// Arbitrary bytes from a terminal, in bursts (a 0x00 byte in the input marks
// a pause): every key decoded is a plain character or an extended key with a
// scan code, never a NUL character; an LF right after a CR gives no key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "terminal/key_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sv::KeyDecoder decoder;
  size_t enters = 0;
  size_t line_end_bytes = 0;
  uint8_t previous = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      decoder.EndOfBytes();
      Check(!decoder.in_sequence());
    } else {
      decoder.Feed(data[i]);
      if (data[i] == '\r' || (data[i] == '\n' && previous != '\r')) ++line_end_bytes;
    }
    previous = data[i];
    while (std::optional<sv::Key> key = decoder.TakeKey()) {
      Check(!key->extended() || key->scan_code != 0);
      if (key->character == sv::kEnterKey) ++enters;
    }
  }
  decoder.EndOfBytes();
  while (std::optional<sv::Key> key = decoder.TakeKey()) {
    if (key->character == sv::kEnterKey) ++enters;
  }
  // Every Enter comes from a line end; a CR LF is one.
  Check(enters <= line_end_bytes);
  return 0;
}
