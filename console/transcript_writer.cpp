/*
 * Hands each left row, trimmed and newline-ended, to WriteAll as one string.
 */
#include "console/transcript_writer.h"

#include "console/fd_output.h"

namespace sv {

void TranscriptWriter::RowLeft(const TextScreen& screen, int row) {
  WriteAll(output_fd_, screen.RowTextTrimmed(row) + "\n", "standard output");
}

}  // namespace sv
