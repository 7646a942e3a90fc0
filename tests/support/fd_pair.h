#pragma once
// Test helpers: a pipe whose ends close with the object, and reading
// everything that arrives on a descriptor.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace sv::testing_support {

class Pipe {
 public:
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
      read_fd_ = fds[0];
      write_fd_ = fds[1];
    }
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int read_fd() const { return read_fd_; }
  int write_fd() const { return write_fd_; }
  void Write(std::string_view text) const {
    ssize_t written = ::write(write_fd_, text.data(), text.size());
    (void)written;
  }
  void CloseRead() {
    if (read_fd_ >= 0) ::close(read_fd_);
    read_fd_ = -1;
  }
  void CloseWrite() {
    if (write_fd_ >= 0) ::close(write_fd_);
    write_fd_ = -1;
  }
  // Everything up to the end; the write end must be closed first.
  std::string ReadAll() const {
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(read_fd_, buffer, sizeof buffer)) > 0) text.append(buffer, count);
    return text;
  }

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
};

}  // namespace sv::testing_support
