#pragma once
// The pipe machine's output: every screen row the cursor leaves is written
// out, right-trimmed, as one line, so standard output carries what the
// program printed and what was typed (the line editor echoes it) in order.
#include "console/text_screen.h"

namespace sv {

class TranscriptWriter : public ScreenObserver {
 public:
  explicit TranscriptWriter(int output_fd) : output_fd_(output_fd) {}
  // Written at once with write(2), so a reader of the pipe sees each row
  // as soon as it is complete.
  void RowLeft(const TextScreen& screen, int row) override;

 private:
  int output_fd_;
};

}  // namespace sv
