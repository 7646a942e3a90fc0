// A test terminal: runs a program on a pseudo-terminal and answers the
// queries it sends at start as one real terminal would (or not at all),
// then checks the picture the program draws.
//
//   probeterminal PERSONA LOG PROGRAM [ARGUMENTS...]
//
// The program is expected to be tests/e2e/chart_probe.cpp: a title, a key,
// a chart, a key, the chart again, two keys more. Right when the queries
// arrive the terminal types "x" (before any answer): that key must take the
// program from its title to the chart, and no answer byte may count as a
// key, so the program must then still wait at its first chart. Every fact
// goes to LOG as "name=value" lines, and each check that fails as
// "FAIL: ..." there and on standard error; the exit status is 1 then.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Persona {
  const char* name;
  const char* term;
  int columns;
  int rows;
  int width_px;  // as TIOCGWINSZ tells, border included
  int height_px;
  // The answers to each query; nullptr: none.
  const char* kitty;
  const char* device_attributes;
  const char* sixel_max;
  const char* sixel_area;
  const char* cell;
  const char* text_area;
  int answer_delay_ms;  // after the queries came
  // What must come of it.
  const char* mode;
  int cell_width_px;   // the terminal's true cell
  int cell_height_px;
  int max_sixel_width_px;  // 0: no limit told
  int max_sixel_height_px;
};

constexpr const char* kXtermAttributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr const char* kMltermAttributes = "\x1b[?63;1;2;3;4;6;7;15;18;22;29c";

// The answers recorded from the real terminals (docs/terminals.md).
const Persona kPersonas[] = {
    // xterm -ti vt340 in a 1204 x 784 window (border included): no window
    // reports, the largest sixel picture 1000 x 1000, the sixel area cut
    // to that.
    {"xterm", "xterm", 150, 60, 1204, 784, nullptr, kXtermAttributes, "\x1b[?2;0;1000;1000S",
     "\x1b[?2;0;1000;780S", nullptr, nullptr, 0, "sixel", 8, 13, 1000, 1000},
    // xterm in a 600 x 400 window, DejaVu Sans Mono: 59 x 19 cells of 10 x
    // 20 and 16 px left over below.
    {"xterm-small", "xterm", 59, 19, 600, 400, nullptr, kXtermAttributes, "\x1b[?2;0;1000;1000S",
     "\x1b[?2;0;596;396S", nullptr, nullptr, 0, "sixel", 10, 20, 1000, 1000},
    // mlterm 620 x 420 with 18 rows of 22 px: the cell size told, no
    // XTSMGRAPHICS.
    {"mlterm", "xterm", 62, 18, 620, 420, nullptr, kMltermAttributes, "\x1b[?1;3;0S", "\x1b[?1;3;0S",
     "\x1b[6;22;10t", "\x1b[4;396;620t", 0, "sixel", 10, 22, 0, 0},
    {"kitty", "xterm-kitty", 71, 20, 639, 400, "\x1b_Gi=31;OK\x1b\\", "\x1b[?62;c", nullptr, nullptr,
     "\x1b[6;20;9t", "\x1b[4;400;639t", 0, "kitty", 9, 20, 0, 0},
    {"alacritty", "alacritty", 88, 28, 792, 588, nullptr, "\x1b[?6c", nullptr, nullptr, nullptr,
     "\x1b[4;588;792t", 0, "symbols", 9, 21, 0, 0},
    // Answers nothing: the environment decides (TERM=mlterm: sixels).
    {"silent", "mlterm", 80, 25, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
     "sixel", 8, 16, 0, 0},
    // Answers as kitty, but only after the program stopped waiting: the
    // environment decides, and the late answers must not become keys.
    {"late", "xterm-256color", 80, 25, 0, 0, "\x1b_Gi=31;OK\x1b\\", "\x1b[?62;c", nullptr, nullptr,
     "\x1b[6;20;9t", "\x1b[4;400;639t", 600, "symbols", 8, 16, 0, 0},
};

// The queries in the order the program sends them, with the persona's
// answer to each.
struct Query {
  std::string text;
  const char* Persona::*answer;
};
const Query kQueries[] = {
    {"\x1b_Gi=31,", &Persona::kitty},      {"\x1b[c", &Persona::device_attributes},
    {"\x1b[?2;4;0S", &Persona::sixel_max}, {"\x1b[c", &Persona::device_attributes},
    {"\x1b[?2;1;0S", &Persona::sixel_area}, {"\x1b[c", &Persona::device_attributes},
    {"\x1b[16t", &Persona::cell},          {"\x1b[c", &Persona::device_attributes},
    {"\x1b[14t", &Persona::text_area},     {"\x1b[c", &Persona::device_attributes},
};

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

class Terminal {
 public:
  explicit Terminal(int master) : master_(master) {}
  // Reads what arrives within `ms`; false once the program has closed it.
  bool Read(double ms) {
    const double until = NowMs() + ms;
    for (;;) {
      const double left = until - NowMs();
      if (left <= 0) return true;
      pollfd entry{master_, POLLIN, 0};
      if (poll(&entry, 1, static_cast<int>(left) + 1) <= 0) continue;
      if (!ReadReady()) return false;
    }
  }
  // One read of what poll said is there; false once the program has closed
  // the terminal (every read then fails at once).
  bool ReadReady() {
    char buffer[65536];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (count <= 0) {
      // Remembered for the log: the end of the program's output, or a
      // failure of the terminal itself.
      if (read_end_.empty()) {
        read_end_ = (count == 0 ? std::string("end of file") : std::string(std::strerror(errno))) +
                    " after " + std::to_string(output_.size()) + " bytes";
      }
      return false;
    }
    arrivals_.push_back({output_.size(), NowMs()});
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }
  // Waits up to `ms` for `child` to end, reading what it still writes. The
  // wait is on the process (its pidfd), not on the terminal: a program that
  // has closed the terminal but not yet exited is still waited for.
  bool WaitForEnd(pid_t child, double ms, int& status) {
    const int process = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    const double until = NowMs() + ms;
    bool terminal_open = true;
    bool ended = false;
    while (!(ended = waitpid(child, &status, WNOHANG) == child)) {
      const double left = until - NowMs();
      if (left <= 0) break;
      pollfd entries[2] = {{process, POLLIN, 0}, {terminal_open ? master_ : -1, POLLIN, 0}};
      // Without a pidfd (an old kernel), short steps to the same deadline.
      const int step_ms = process >= 0 ? static_cast<int>(left) + 1 : 10;
      if (poll(entries, 2, step_ms) > 0 && entries[1].revents != 0) terminal_open = ReadReady();
    }
    if (process >= 0) close(process);
    return ended;
  }
  // Reads until `condition` holds or `ms` pass.
  bool ReadUntil(const std::function<bool(const std::string&)>& condition, double ms) {
    const double until = NowMs() + ms;
    while (!condition(output_)) {
      if (NowMs() >= until || !Read(20)) return condition(output_);
    }
    return true;
  }
  void Type(const std::string& text) const {
    if (write(master_, text.data(), text.size()) < 0) perror("write");
  }
  const std::string& output() const { return output_; }
  const std::string& read_end() const { return read_end_; }
  // When the byte at `offset` of the output arrived.
  double ArrivalOf(size_t offset) const {
    double when = 0;
    for (const auto& arrival : arrivals_) {
      if (arrival.first > offset) break;
      when = arrival.second;
    }
    return when;
  }

 private:
  int master_;
  std::string output_;
  std::string read_end_;
  std::vector<std::pair<size_t, double>> arrivals_;
};

struct Log {
  std::ofstream file;
  bool failed = false;
  template <typename T>
  void Fact(const std::string& name, const T& value) {
    file << name << "=" << value << "\n";
  }
  void Check(bool ok, const std::string& what) {
    if (ok) return;
    failed = true;
    file << "FAIL: " << what << "\n";
    std::cerr << "FAIL: " << what << "\n";
  }
};

std::vector<int> NumbersAfter(const std::string& text, size_t at) {
  std::vector<int> numbers;
  int value = 0;
  bool digits = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      numbers.push_back(value);
      value = 0;
      digits = false;
    } else {
      break;
    }
  }
  if (digits) numbers.push_back(value);
  return numbers;
}

// The value of `key` in a kitty command's keys "a=T,f=100,c=12,...".
std::optional<int> KittyKey(const std::string& text, size_t at, const std::string& key) {
  const size_t end = text.find(';', at);
  const std::string keys = text.substr(at, end - at);
  const size_t found = (',' + keys).find(',' + key + '=');
  if (found == std::string::npos) return std::nullopt;
  return std::atoi(keys.c_str() + found + key.size() + 1);
}

// The bytes of base64 text (the kitty picture's payload).
std::string FromBase64(const std::string& text) {
  std::string bytes;
  int bits = 0;
  uint32_t value = 0;
  for (char character : text) {
    int digit = -1;
    if (character >= 'A' && character <= 'Z') digit = character - 'A';
    if (character >= 'a' && character <= 'z') digit = character - 'a' + 26;
    if (character >= '0' && character <= '9') digit = character - '0' + 52;
    if (character == '+') digit = 62;
    if (character == '/') digit = 63;
    if (digit < 0) continue;
    value = (value << 6) | static_cast<uint32_t>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((value >> bits) & 0xFF));
    }
  }
  return bytes;
}

// The width and height in a PNG file's header; 0 x 0 for no PNG.
std::pair<int, int> PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  const auto word = [&](size_t at) {
    return static_cast<int>((static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
                            (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]));
  };
  return {word(16), word(20)};
}

// The payload of the kitty picture whose first command starts at `at`: its
// chunks up to the one with m=0.
std::string KittyPayload(const std::string& out, size_t at) {
  std::string payload;
  while (at != std::string::npos) {
    const size_t keys_end = out.find(';', at);
    const size_t end = out.find("\x1b\\", keys_end);
    if (keys_end == std::string::npos || end == std::string::npos) break;
    payload += out.substr(keys_end + 1, end - keys_end - 1);
    if (out.substr(at, keys_end - at).find("m=0") != std::string::npos) break;
    at = out.find("\x1b_G", end);
  }
  return payload;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: probeterminal PERSONA LOG PROGRAM [ARGUMENTS...]\n";
    return 2;
  }
  const Persona* persona = nullptr;
  for (const Persona& candidate : kPersonas) {
    if (std::strcmp(candidate.name, argv[1]) == 0) persona = &candidate;
  }
  if (persona == nullptr) {
    std::cerr << "no persona " << argv[1] << "\n";
    return 2;
  }
  Log log;
  log.file.open(argv[2]);

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    perror("pseudo-terminal");
    return 2;
  }
  const std::string slave_name = ptsname(master);
  winsize size{static_cast<unsigned short>(persona->rows), static_cast<unsigned short>(persona->columns),
               static_cast<unsigned short>(persona->width_px), static_cast<unsigned short>(persona->height_px)};
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    ioctl(slave, TIOCSCTTY, 0);
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, 0);
    dup2(slave, 1);
    close(slave);
    close(master);
    unsetenv("SLOPINGVEE_GRAPHICS");
    setenv("TERM", persona->term, 1);
    setenv("COLORTERM", "truecolor", 1);
    unsetenv("TERM_PROGRAM");
    execv(argv[3], argv + 3);
    perror("exec");
    _exit(127);
  }
  Terminal terminal(master);

  // The queries, all in one go; then "x" typed, then the answers.
  const bool asked = terminal.ReadUntil(
      [](const std::string& out) { return out.find("\x1b[14t\x1b[c") != std::string::npos; }, 5000);
  log.Check(asked, "the program sent no queries");
  const size_t queries_end = terminal.output().size();
  const double asked_ms = NowMs();
  terminal.Type("x");
  if (persona->answer_delay_ms > 0) terminal.Read(persona->answer_delay_ms);
  std::string answers;
  for (const Query& query : kQueries) {
    const char* answer = persona->*query.answer;
    if (answer != nullptr) answers += answer;
  }
  terminal.Type(answers);

  // The first screen after the exchange: when it came tells what the
  // exchange cost.
  terminal.ReadUntil([&](const std::string& out) { return out.size() > queries_end; }, 5000);
  const double probe_ms = terminal.ArrivalOf(queries_end) - asked_ms;
  log.Fact("probe_ms", std::lround(probe_ms));
  // Generous: what matters is that a terminal which never answers is not
  // waited for; the benchmark measures the time itself.
  log.Check(probe_ms < 1000, "the program waited " + std::to_string(probe_ms) + " ms for answers");

  // The "x" typed during the exchange takes the program to its chart.
  auto picture_begun = [](const std::string& out, size_t from) {
    for (const char* start : {"\x1bP", "\x1b_Ga=T", "\x1b[1;1H\x1b[38;", "\x1b]1337;"}) {
      if (out.find(start, from) != std::string::npos) return true;
    }
    return false;
  };
  const bool shown = terminal.ReadUntil(
      [&](const std::string& out) {
        return picture_begun(out, queries_end) && out.find("\x1b[?25l", queries_end) != std::string::npos;
      },
      5000);
  log.Check(shown, "no chart after the key typed during the exchange");
  // Nothing more: a second picture would mean a key the user never typed.
  terminal.Read(500);
  const std::string& out = terminal.output();

  std::string mode = "none";
  int width_px = 0;
  int height_px = 0;
  int columns = 0;
  int rows = 0;
  size_t pictures = 0;
  // A symbols picture homes, resets and clears (the text screen's own clear
  // resets first), then draws its first row; a text redraw in 24-bit colours
  // also starts rows with a foreground colour, so the row alone does not
  // tell a picture.
  const std::string kSymbolPictureStart = "\x1b[H\x1b[0m\x1b[2J\x1b[1;1H";
  if (size_t at = out.find("\x1bP", queries_end); at != std::string::npos) {
    mode = "sixel";
    const size_t raster = out.find("q\"", at);
    const std::vector<int> numbers = NumbersAfter(out, raster + 2);
    if (numbers.size() >= 4) {
      width_px = numbers[2];
      height_px = numbers[3];
    }
    for (size_t p = at; (p = out.find("q\"", p)) != std::string::npos; ++p) ++pictures;
  } else if (size_t at = out.find("\x1b_Ga=T", queries_end); at != std::string::npos) {
    mode = "kitty";
    columns = KittyKey(out, at + 3, "c").value_or(0);
    rows = KittyKey(out, at + 3, "r").value_or(0);
    log.Check(KittyKey(out, at + 3, "f") == 100, "the kitty picture is not sent as PNG (f=100)");
    std::tie(width_px, height_px) = PngSize(FromBase64(KittyPayload(out, at)));
    for (size_t p = at; (p = out.find("\x1b_Ga=T", p)) != std::string::npos; ++p) ++pictures;
  } else if (size_t at = out.find(kSymbolPictureStart, queries_end); at != std::string::npos) {
    mode = "symbols";
    for (size_t p = at; (p = out.find(kSymbolPictureStart, p)) != std::string::npos; ++p) ++pictures;
    for (int row = 1; row <= persona->rows + 1; ++row) {
      if (out.find("\x1b[" + std::to_string(row) + ";1H", at) != std::string::npos) rows = row;
    }
  }
  log.Fact("mode", mode);
  log.Fact("pictures", pictures);
  log.Check(mode == persona->mode, std::string("mode ") + mode + ", expected " + persona->mode);
  log.Check(pictures == 1, "the program went past its first chart: an answer became a key");
  // Echoed, an answer would show as "^[[?..." after the queries.
  for (const Query& query : kQueries) {
    const char* answer = persona->*query.answer;
    if (answer == nullptr) continue;
    log.Check(out.find(std::string(answer + 1), queries_end) == std::string::npos,
              "an answer was echoed");
  }

  if (mode == "sixel") {
    log.Fact("picture_px", std::to_string(width_px) + "x" + std::to_string(height_px));
    if (persona->max_sixel_width_px > 0) {
      log.Check(width_px <= persona->max_sixel_width_px && height_px <= persona->max_sixel_height_px,
                "the sixel picture is larger than the terminal's limit");
    }
    // All rows but the last, in the terminal's true cells.
    log.Check(height_px <= (persona->rows - 1) * persona->cell_height_px,
              "the sixel picture runs into the last row");
    log.Check(width_px <= persona->columns * persona->cell_width_px, "the sixel picture is too wide");
    log.Check(width_px > 0 && std::abs(width_px * 3 - height_px * 4) <= 4 * 6 + 3 * persona->cell_width_px,
              "the sixel picture is not 4:3");
  } else if (mode == "kitty") {
    log.Fact("picture_cells", std::to_string(columns) + "x" + std::to_string(rows));
    log.Check(rows >= 1 && rows <= persona->rows - 1, "the kitty picture runs into the last row");
    log.Check(columns >= 1 && columns <= persona->columns, "the kitty picture is too wide");
    const int picture_width_px = columns * persona->cell_width_px;
    const int picture_height_px = rows * persona->cell_height_px;
    log.Check(std::abs(picture_width_px * 3 - picture_height_px * 4) <=
                  3 * persona->cell_width_px + 4 * persona->cell_height_px,
              "the kitty picture is not 4:3 in the terminal's cells");
    // Sent at the size it shows: kitty shrinking a picture drops its strokes.
    log.Fact("picture_px", std::to_string(width_px) + "x" + std::to_string(height_px));
    log.Check(width_px == picture_width_px && height_px == picture_height_px,
              "the kitty picture is not sent at the size of its cells");
    log.Check(width_px <= persona->width_px && height_px <= persona->height_px,
              "the kitty picture is larger than the window");
  } else if (mode == "symbols") {
    log.Fact("picture_rows", rows);
    log.Check(rows == persona->rows, "the symbols picture does not fill the rows");
  }

  // The rest of the program's keys: the chart again, text, the end; in a
  // terminal that the 80 x 25 text screen fits, since keys wait while it
  // does not.
  winsize large = size;
  large.ws_col = std::max<unsigned short>(size.ws_col, 80);
  large.ws_row = std::max<unsigned short>(size.ws_row, 25);
  ioctl(master, TIOCSWINSZ, &large);
  const size_t before_keys = terminal.output().size();
  terminal.Type("x");
  terminal.ReadUntil([&](const std::string& text) { return picture_begun(text, before_keys); }, 5000);
  terminal.Type("x");
  terminal.ReadUntil(
      [&](const std::string& text) { return text.find("BACK IN TEXT", before_keys) != std::string::npos; },
      5000);
  terminal.Type("x");
  int status = 0;
  bool ended = terminal.WaitForEnd(child, 10000, status);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  log.Fact("ended", ended ? "yes" : "no (killed)");
  if (!terminal.read_end().empty()) log.Fact("terminal_read_ended", terminal.read_end());
  if (ended) {
    log.Fact("exit", WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                       : "signal " + std::to_string(WTERMSIG(status)));
  }
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // What the program showed after the last keys, escapes made visible.
    std::string shown_last;
    for (char c : terminal.output().substr(before_keys)) {
      if (c == '\x1b') {
        shown_last += "\\e";
      } else if (static_cast<unsigned char>(c) < 0x20 && c != '\n') {
        shown_last += "^" + std::string(1, static_cast<char>(c + 64));
      } else {
        shown_last += c;
      }
    }
    log.Fact("back_in_text_after_keys",
             terminal.output().find("BACK IN TEXT", before_keys) != std::string::npos ? "yes" : "no");
    if (shown_last.size() > 3000) shown_last = "..." + shown_last.substr(shown_last.size() - 3000);
    log.Fact("after_keys", shown_last);
  }
  log.Check(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0,
            "the program did not end by itself with status 0");
  log.Check(terminal.output().find("BACK IN TEXT") != std::string::npos, "no text screen after the chart");
  log.Fact("result", log.failed ? "fail" : "pass");
  return log.failed ? 1 : 0;
}
