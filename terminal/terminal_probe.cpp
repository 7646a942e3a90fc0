#include "terminal/terminal_probe.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace sv {
namespace {

constexpr uint8_t kEsc = 0x1b;
constexpr uint8_t kBel = 0x07;
// No answer is longer; a longer sequence is only skipped.
constexpr size_t kMaxHeldBytes = 256;
constexpr size_t kMaxNumberDigits = 5;

constexpr std::string_view kQueries =
    // kitty: query support with a 1 x 1 RGB image, stored nowhere. Between
    // a push and a pop of the window title, since terminals that take APC
    // strings for titles (tmux) would show the query as one.
    "\x1b[22;0t"
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[23;0t"
    "\x1b[c"
    // XTSMGRAPHICS: read the largest sixel geometry, then the current one.
    "\x1b[?2;4;0S"
    "\x1b[c"
    "\x1b[?2;1;0S"
    "\x1b[c"
    "\x1b[16t"
    "\x1b[c"
    "\x1b[14t"
    "\x1b[c";

bool IsParameterOrIntermediate(uint8_t byte) { return byte >= 0x20 && byte <= 0x3f; }
bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7e; }
bool StartsString(uint8_t byte) {
  return byte == '_' || byte == 'P' || byte == ']' || byte == '^' || byte == 'X';
}

// "12;3;45" as numbers; nothing when a field is empty, not decimal or too long.
std::optional<std::vector<int>> Numbers(std::string_view text) {
  std::vector<int> numbers;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view field = text.substr(start, end - start);
    if (field.empty() || field.size() > kMaxNumberDigits) return std::nullopt;
    int number = 0;
    for (char c : field) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    numbers.push_back(number);
    start = end + 1;
  }
  return numbers;
}

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

int64_t MillisecondsBetween(const timespec& from, const timespec& to) {
  return (to.tv_sec - from.tv_sec) * 1000 + (to.tv_nsec - from.tv_nsec) / 1000000;
}

bool WriteQueries(int fd) {
  std::string_view rest = kQueries;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    rest.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The signals that would end or stop the program with the terminal in the
// exchange's settings; held while they are in force.
sigset_t HeldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP}) {
    sigaddset(&set, signal_number);
  }
  return set;
}

}  // namespace

std::string_view ProbeQueries() { return kQueries; }

void ProbeAnswerReader::HandBackHeldThenFeed(uint8_t byte) {
  answers_.typed += held_;
  held_.clear();
  state_ = State::kGround;
  Feed(byte);
}

void ProbeAnswerReader::Feed(uint8_t byte) {
  switch (state_) {
    case State::kGround:
      if (byte == kEsc) {
        held_.assign(1, static_cast<char>(byte));
        state_ = State::kEscape;
      } else {
        answers_.typed.push_back(static_cast<char>(byte));
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        held_.push_back('[');
        state_ = State::kCsi;
      } else if (StartsString(byte)) {
        held_.push_back(static_cast<char>(byte));
        state_ = State::kString;
      } else {
        // The Esc key, or Alt with a key: the decoder's.
        HandBackHeldThenFeed(byte);
      }
      return;
    case State::kCsi:
      if (IsParameterOrIntermediate(byte)) {
        if (held_.size() < kMaxHeldBytes) held_.push_back(static_cast<char>(byte));
      } else if (IsFinal(byte)) {
        FinishCsi(byte);
      } else {
        // No sequence: what was held is the decoder's to judge.
        HandBackHeldThenFeed(byte);
      }
      return;
    case State::kString:
      if (byte == kBel) {
        FinishString();
      } else if (byte == kEsc) {
        state_ = State::kStringEscape;
      } else if (held_.size() < kMaxHeldBytes) {
        held_.push_back(static_cast<char>(byte));
      }
      return;
    case State::kStringEscape:
      FinishString();
      // ESC \ ends the string; ESC with anything else ends it and begins a
      // sequence of its own.
      if (byte != '\\') {
        held_.assign(1, static_cast<char>(kEsc));
        state_ = State::kEscape;
        Feed(byte);
      }
      return;
  }
}

void ProbeAnswerReader::FinishCsi(uint8_t final_byte) {
  const std::string sequence = std::move(held_);
  held_.clear();
  state_ = State::kGround;
  const std::string_view parameters = std::string_view(sequence).substr(2);
  const bool private_marker = !parameters.empty() && parameters.front() == '?';
  if (private_marker) {
    // Only terminals send these; none is a key.
    const std::optional<std::vector<int>> numbers = Numbers(parameters.substr(1));
    if (final_byte == 'c') {
      ++answers_.device_attribute_answers;
      if (numbers) {
        for (size_t i = 1; i < numbers->size(); ++i) {
          if ((*numbers)[i] == 4) answers_.sixels = true;
        }
      }
    } else if (final_byte == 'S' && numbers && numbers->size() == 4 && (*numbers)[0] == 2 &&
               (*numbers)[1] == 0) {
      // Before the second DA1 answer it answers the first query.
      if (answers_.device_attribute_answers < 2) {
        answers_.max_sixel_width_px = (*numbers)[2];
        answers_.max_sixel_height_px = (*numbers)[3];
      } else {
        answers_.sixel_area_width_px = (*numbers)[2];
        answers_.sixel_area_height_px = (*numbers)[3];
      }
    }
    return;
  }
  if (final_byte == 't') {
    const std::optional<std::vector<int>> numbers = Numbers(parameters);
    if (numbers && numbers->size() == 3) {
      if ((*numbers)[0] == 6) {
        answers_.cell_height_px = (*numbers)[1];
        answers_.cell_width_px = (*numbers)[2];
      } else if ((*numbers)[0] == 4) {
        answers_.text_height_px = (*numbers)[1];
        answers_.text_width_px = (*numbers)[2];
      }
    }
    // No key ends in "t": a report, whatever it says.
    return;
  }
  answers_.typed += sequence;
  answers_.typed.push_back(static_cast<char>(final_byte));
}

void ProbeAnswerReader::FinishString() {
  const std::string_view text(held_);
  // "ESC _ G <keys> ; <message>": the kitty protocol's answer.
  if (text.size() > 2 && text[1] == '_' && text[2] == 'G') {
    const size_t separator = text.find(';');
    if (separator != std::string_view::npos && text.substr(separator + 1, 2) == "OK") {
      answers_.kitty_images = true;
    }
  }
  held_.clear();
  state_ = State::kGround;
}

void ProbeAnswerReader::EndOfBytes() {
  if (state_ == State::kEscape ||
      (state_ == State::kCsi && (held_.size() < 3 || held_[2] != '?'))) {
    answers_.typed += held_;
  }
  held_.clear();
  state_ = State::kGround;
}

TerminalAnswers ProbeTerminal(int input_fd, int output_fd, int timeout_ms) {
  ProbeAnswerReader reader;
  if (::isatty(input_fd) != 1 || ::isatty(output_fd) != 1) return reader.answers();
  termios saved{};
  if (::tcgetattr(input_fd, &saved) != 0) return reader.answers();

  const sigset_t held = HeldSignals();
  sigset_t previous_mask;
  ::sigprocmask(SIG_BLOCK, &held, &previous_mask);
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  quiet.c_iflag &= ~static_cast<tcflag_t>(IXON);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  if (::tcsetattr(input_fd, TCSANOW, &quiet) == 0 && WriteQueries(output_fd)) {
    const timespec start = Now();
    while (!reader.answers().complete()) {
      const int64_t left_ms = timeout_ms - MillisecondsBetween(start, Now());
      if (left_ms <= 0) break;
      pollfd entry{input_fd, POLLIN, 0};
      const int ready = ::poll(&entry, 1, static_cast<int>(left_ms));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (entry.revents & POLLIN) == 0) break;
      uint8_t byte = 0;
      const ssize_t count = ::read(input_fd, &byte, 1);
      if (count == 1) {
        reader.Feed(byte);
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        break;
      }
    }
    reader.EndOfBytes();
  }
  ::tcsetattr(input_fd, TCSANOW, &saved);
  ::sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  return reader.answers();
}

}  // namespace sv
