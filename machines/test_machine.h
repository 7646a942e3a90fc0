#pragma once
// The machine of the in-process tests: keys come from a script, the clock
// advances at once when waited on, and the screen, the beeps and the files
// can be inspected afterwards. A wait for a key when the script is used up
// is the fatal "input past end", so a test never hangs.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/fatal_error.h"
#include "console/machine.h"
#include "files/files.h"

namespace sv {

// What a flow's hand-over to another program of the suite ends with on the
// test machine: the start is recorded and the flow ends, as it would.
struct ProgramReplaced {
  std::string program_name;
};

class TestMachine : private Keyboard, private Clock, private Speaker, private Display, private ProgramStarter {
 public:
  // Files are resolved in `folder`; without one, in a fresh temporary folder
  // that is removed with the machine.
  explicit TestMachine(std::optional<std::filesystem::path> folder = std::nullopt);
  ~TestMachine() override;
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  // Script keys: every character is one key, '\n' is Enter.
  void Type(std::string_view text);
  void PressExtended(uint8_t scan_code);

  // Run a flow to its end, to its hand-over, to its EndProgram from inside
  // or to its fatal error, which is returned.
  std::optional<FatalError> Run(const std::function<void(Machine&)>& flow);

  Machine& machine() { return machine_; }
  TextScreen& screen() { return screen_; }
  const WorkingDirectory& files() const { return files_; }
  const std::filesystem::path& folder() const { return files_.folder(); }
  Framebuffer& graphics() { return graphics_; }
  int beep_count() const { return beep_count_; }
  // The program the flow handed over to, if it did.
  const std::optional<std::string>& started_program() const { return started_program_; }
  // The programs the flow ran to their end (RunToEnd), in order.
  const std::vector<std::string>& programs_run() const { return programs_run_; }
  // What such a program does on this machine (the keys it takes, the status
  // it ends with); by default it takes nothing and ends with 0.
  void SetProgramRun(std::function<int(TestMachine&, std::string_view program_name)> run) {
    program_run_ = std::move(run);
  }
  // Whether the flow ended the whole program from inside (EndProgram).
  bool program_ended() const { return program_ended_; }
  // The text rows (as ScreenRows) at each Present() a flow made itself.
  const std::vector<std::vector<std::string>>& presented_screens() const { return presented_screens_; }
  uint64_t ticks() const { return ticks_; }
  size_t keys_left() const { return keys_.size(); }
  // Rows 1-25 as text, right-trimmed, one string each (index 0 is row 1).
  std::vector<std::string> ScreenRows() const;
  // The trimmed rows that hold anything, "row:text" each, for compact checks.
  std::vector<std::string> NonEmptyRows() const;

 private:
  bool KeyWaiting() override;
  std::optional<Key> ReadKey() override;
  void WaitForKey() override;
  uint64_t Ticks() override;
  void SleepUntilTick(uint64_t tick) override;
  void Tone() override;
  void Present() override;
  [[noreturn]] void StartInPlace(std::string_view program_name) override;
  int RunToEnd(std::string_view program_name) override;

  std::filesystem::path owned_folder_;
  WorkingDirectory files_;
  TextScreen screen_;
  std::deque<Key> keys_;
  uint64_t ticks_ = 1000;
  int beep_count_ = 0;
  Framebuffer graphics_;
  std::optional<std::string> started_program_;
  std::vector<std::string> programs_run_;
  std::function<int(TestMachine&, std::string_view)> program_run_;
  bool program_ended_ = false;
  std::vector<std::vector<std::string>> presented_screens_;
  Machine machine_;
};

}  // namespace sv
