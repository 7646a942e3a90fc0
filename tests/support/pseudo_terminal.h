#pragma once
// Test helper: a pseudo-terminal pair. The slave side is a real terminal
// for the code under test (isatty, termios); the test plays the user on the
// master side. A reader thread collects everything the program writes and
// can answer with keys once a given text has appeared, so that a test
// proves the screen was drawn before the program waited for the key.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace sv::testing_support {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (name != nullptr) slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    StopReading();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int slave() const { return slave_; }

  // When the output so far contains `trigger`, type `keys` (once, in order
  // of registration). So that a program that never shows the trigger does
  // not hang the test, the keys are typed anyway after a few seconds, and
  // typed_blind() tells.
  // `before_typing`, when given, runs on the reader thread just before the
  // keys are typed (a test's signal to the program, sent at a known moment).
  void AnswerWhenShown(std::string trigger, std::string keys, std::function<void()> before_typing = {}) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back({std::move(trigger), std::move(keys), std::move(before_typing)});
  }

  void StartReading() {
    reading_ = true;
    reader_ = std::thread([this] { ReadLoop(); });
  }
  // Stops the reader after a last drain; returns all output.
  std::string StopReading() {
    if (reader_.joinable()) {
      reading_ = false;
      reader_.join();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }
  std::string OutputSoFar() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }

  bool typed_blind() const { return typed_blind_; }

  // Type `keys` now, as the user at the master side.
  void Type(std::string_view keys) const {
    ssize_t written = ::write(master_, keys.data(), keys.size());
    (void)written;
  }
  // Set the size the terminal reports (TIOCSWINSZ), in cells and, where
  // given, in pixels.
  void SetSize(int columns, int rows, int width_px = 0, int height_px = 0) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_xpixel = static_cast<unsigned short>(width_px);
    size.ws_ypixel = static_cast<unsigned short>(height_px);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  termios Settings() const {
    termios settings{};
    ::tcgetattr(slave_, &settings);
    return settings;
  }

 private:
  static constexpr auto kBlindAfter = std::chrono::seconds(5);

  void TypeAnswer() {
    const Answer& answer = answers_[next_answer_++];
    if (answer.before_typing) answer.before_typing();
    const std::string& keys = answer.keys;
    ssize_t written = ::write(master_, keys.data(), keys.size());
    (void)written;
    waiting_since_ = std::chrono::steady_clock::now();
  }

  void ReadLoop() {
    bool last_round = false;
    waiting_since_ = std::chrono::steady_clock::now();
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (next_answer_ < answers_.size() &&
            std::chrono::steady_clock::now() - waiting_since_ > kBlindAfter) {
          typed_blind_ = true;
          TypeAnswer();
        }
      }
      pollfd entry{master_, POLLIN, 0};
      int ready = ::poll(&entry, 1, 20);
      if (ready > 0 && (entry.revents & POLLIN)) {
        char buffer[4096];
        ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count > 0) {
          std::lock_guard<std::mutex> lock(mutex_);
          output_.append(buffer, static_cast<size_t>(count));
          while (next_answer_ < answers_.size() &&
                 output_.find(answers_[next_answer_].trigger) != std::string::npos) {
            TypeAnswer();
          }
          continue;
        }
      }
      if (last_round) return;
      if (!reading_) last_round = true;  // one more quiet poll to drain
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> reading_{false};
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
  struct Answer {
    std::string trigger;
    std::string keys;
    std::function<void()> before_typing;
  };
  std::vector<Answer> answers_;
  size_t next_answer_ = 0;
  std::chrono::steady_clock::time_point waiting_since_;
  std::atomic<bool> typed_blind_{false};
};

}  // namespace sv::testing_support
