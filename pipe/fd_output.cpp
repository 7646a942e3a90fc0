#include "pipe/fd_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/fatal_error.h"

namespace sv {
namespace {

// 0 when everything was written, else the errno of the failure.
int WriteAllOrError(int fd, std::string_view text) noexcept {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t count = ::write(fd, text.data() + written, text.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A descriptor someone else made non-blocking: wait until it takes more.
        pollfd entry{fd, POLLOUT, 0};
        if (::poll(&entry, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return errno;
    }
    written += static_cast<size_t>(count);
  }
  return 0;
}

}  // namespace

void WriteAll(int fd, std::string_view text, std::string_view what) {
  if (int error = WriteAllOrError(fd, text); error != 0) {
    Fail(kDeviceIoError, "cannot write " + std::string(what) + ": " + std::strerror(error));
  }
}

void WriteAllIgnoringErrors(int fd, std::string_view text) noexcept {
  (void)WriteAllOrError(fd, text);
}

}  // namespace sv
