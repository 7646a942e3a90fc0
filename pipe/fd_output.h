#pragma once
// Writing to a file descriptor (the terminal, the transcript pipe, standard
// error) with write(2) directly, so that nothing waits in a stdio buffer.
#include <string_view>

namespace sv {

// All of `text`, retrying after interruptions and short writes. A failure is
// the fatal "device I/O error" naming `what` ("standard output").
void WriteAll(int fd, std::string_view text, std::string_view what);

// The same, but a failure is ignored: for the last words of a program whose
// output may already be gone.
void WriteAllIgnoringErrors(int fd, std::string_view text) noexcept;

}  // namespace sv
