// Arbitrary bytes from a terminal during the exchange at start (a 0x00 byte
// in the input is the deadline): the answers read stay within what a
// terminal can mean, the keys handed on are bytes of the input in their
// order, and the graphics chosen from the answers have sizes a picture can
// have.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/terminal_probe.h"
#include "graphics/terminal_image.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Whether `part` is `whole` with bytes left out, the rest in order.
bool Subsequence(const std::string& part, const uint8_t* whole, size_t size) {
  size_t at = 0;
  for (size_t i = 0; i < size && at < part.size(); ++i) {
    if (static_cast<uint8_t>(part[at]) == whole[i]) ++at;
  }
  return at == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sv::ProbeAnswerReader reader;
  size_t end = 0;
  while (end < size && data[end] != 0) reader.Feed(data[end++]);
  reader.EndOfBytes();
  const sv::TerminalAnswers& answers = reader.answers();
  Check(Subsequence(answers.typed, data, end));
  for (int value : {answers.max_sixel_width_px, answers.max_sixel_height_px, answers.sixel_area_width_px,
                    answers.sixel_area_height_px, answers.cell_width_px, answers.cell_height_px,
                    answers.text_width_px, answers.text_height_px}) {
    Check(value >= 0 && value <= 99999);
  }
  for (int columns : {0, 1, 80, 1000}) {
    sv::TerminalGraphics detected;
    const sv::TerminalGraphics graphics = sv::GraphicsFromAnswers(answers, detected, columns, columns / 3);
    Check(!graphics.ask_terminal);
    const sv::PictureCells picture = sv::FitPicture(sv::TerminalArea{columns, columns / 3, 0, 0}, graphics);
    Check(picture.columns >= 1 && picture.rows >= 1);
    Check(picture.columns * picture.cell_width_px <= 4096 && picture.rows * picture.cell_height_px <= 3072);
  }
  return 0;
}
