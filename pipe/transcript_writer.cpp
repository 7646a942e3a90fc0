#include "pipe/transcript_writer.h"

#include <algorithm>

#include "pipe/fd_output.h"

namespace sv {

std::string TranscriptWriter::CatchUp(const std::string& text) {
  if (text.compare(0, shown_.size(), shown_) == 0) {
    std::string out = text.substr(shown_.size());
    shown_ = text;
    return out;
  }
  // Only blanks written beyond the text (the one after a prompt): nothing new.
  if (shown_.compare(0, text.size(), text) == 0 &&
      shown_.find_first_not_of(' ', text.size()) == std::string::npos) {
    return {};
  }
  // The editor took characters back: the row again from its start, with
  // blanks over what is gone and the cursor back after the text.
  std::string out = "\r" + text;
  if (shown_.size() > text.size()) {
    const size_t gone = shown_.size() - text.size();
    out += std::string(gone, ' ') + std::string(gone, '\b');
  }
  shown_ = text;
  return out;
}

void TranscriptWriter::RowLeft(const TextScreen& screen, int row) {
  std::string out = CatchUp(screen.RowTextTrimmed(row)) + "\n";
  shown_.clear();
  WriteAll(output_fd_, out, "standard output");
}

void TranscriptWriter::ShowPendingRow(const TextScreen& screen) {
  if (!screen.row_pending()) return;
  // The row up to the cursor: the blank after a prompt's "?" is written too.
  std::string text = screen.RowText(screen.cursor_row());
  const size_t cursor_at = static_cast<size_t>(screen.cursor_column() - 1);
  const size_t end = text.find_last_not_of(' ');
  text.resize(std::max(cursor_at, end == std::string::npos ? 0 : end + 1));
  std::string out = CatchUp(text);
  if (!out.empty()) WriteAll(output_fd_, out, "standard output");
}

void TranscriptWriter::WriteLine(std::string_view line) {
  std::string out = shown_.empty() ? std::string() : "\n";
  shown_.clear();
  out.append(line);
  out += "\n";
  WriteAll(output_fd_, out, "standard output");
}

}  // namespace sv
