#pragma once
// The pipe machine's output: every screen row the cursor leaves is written
// out, right-trimmed, as one line, so standard output carries what the
// program printed and what was typed (the line editor echoes it) in order.
// Where a person types the keys, the row under the cursor (a prompt and what
// is typed so far) can be shown before it is complete.
#include <string>
#include <string_view>

#include "console/text_screen.h"

namespace sv {

class TranscriptWriter : public ScreenObserver {
 public:
  explicit TranscriptWriter(int output_fd) : output_fd_(output_fd) {}
  // Written at once with write(2), so a reader of the pipe sees each row
  // as soon as it is complete.
  void RowLeft(const TextScreen& screen, int row) override;
  // Write what is new on the pending row under the cursor, without its line
  // end. Text the line editor took back since is overwritten after a CR, so
  // that a terminal behind `| tee` shows the row as it is.
  void ShowPendingRow(const TextScreen& screen);
  // A line of its own that is no screen row (what the machine reports, such
  // as a chart shown). A pending row already written in part is ended first
  // and written again whole when it is left.
  void WriteLine(std::string_view line);

 private:
  // The output that brings the written part of the row to `text`.
  std::string CatchUp(const std::string& text);

  int output_fd_;
  // What of the current row has been written without a line end.
  std::string shown_;
};

}  // namespace sv
