/*
 * Runs a flow with no terminal, on state held in memory: keys come from a queue, time is a
 * counter, and beeps, presented screens and started programs are recorded for a test to look at.
 * Keys are queued before the flow needs them, because waiting on an empty queue is a fatal error.
 * Run turns the ways a flow can end into a returned error or a recorded outcome.
 */
#include "machines/test_machine.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "console/program_end.h"

namespace sv {
namespace {

std::filesystem::path MakeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "slopingvee-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-ended buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) Fail(kPathFileAccessError, "cannot make a test folder");
  return std::filesystem::path(buffer.data());
}

}  // namespace

// A folder given by the caller leaves owned_folder_ empty, which is how the destructor knows not
// to remove it.
TestMachine::TestMachine(std::optional<std::filesystem::path> folder)
    : owned_folder_(folder ? std::filesystem::path() : MakeTemporaryFolder()),
      files_(folder ? *folder : owned_folder_),
      machine_{screen_, *this, *this, *this, files_, graphics_, *this, *this} {}

TestMachine::~TestMachine() {
  if (!owned_folder_.empty()) {
    // With an error code, a failed removal is reported there and not thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(owned_folder_, ignored);
  }
}

void TestMachine::Type(std::string_view text) {
  for (char character : text) keys_.push_back(Key{character == '\n' ? kEnterKey : character, 0});
}

// An extended key has 0 as its character and carries the scan code in the second field, which Type
// leaves 0.
void TestMachine::PressExtended(uint8_t scan_code) { keys_.push_back(Key{0, scan_code}); }

std::optional<FatalError> TestMachine::Run(const std::function<void(Machine&)>& flow) {
  try {
    flow(machine_);
  } catch (const FatalError& error) {
    return error;
  } catch (const ProgramReplaced& replaced) {
    started_program_ = replaced.program_name;
  } catch (const ProgramEnd&) {
    program_ended_ = true;
  }
  return std::nullopt;
}

std::vector<std::string> TestMachine::ScreenRows() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(screen_.RowTextTrimmed(row));
  return rows;
}

std::vector<std::string> TestMachine::NonEmptyRows() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text = screen_.RowTextTrimmed(row);
    // Rows count from 1, so "HELLO" on the third row gives "3:HELLO".
    if (!text.empty()) rows.push_back(std::to_string(row) + ":" + text);
  }
  return rows;
}

bool TestMachine::KeyWaiting() { return !keys_.empty(); }

std::optional<Key> TestMachine::ReadKey() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void TestMachine::WaitForKey() {
  if (keys_.empty()) Fail(kInputPastEnd, "input past end");
}

uint64_t TestMachine::Ticks() { return ticks_; }

void TestMachine::SleepUntilTick(uint64_t tick) {
  // Time jumps without waiting and does not run back: at tick 100, sleeping until 90 leaves 100.
  if (tick > ticks_) ticks_ = tick;
}

void TestMachine::Tone() { ++beep_count_; }

void TestMachine::Present() { presented_screens_.push_back(ScreenRows()); }

void TestMachine::StartInPlace(std::string_view program_name) {
  // The flow must not continue after this call, so the exception unwinds it up to Run, which
  // records the name.
  throw ProgramReplaced{std::string(program_name)};
}

int TestMachine::RunToEnd(std::string_view program_name) {
  programs_run_.emplace_back(program_name);
  return program_run_ ? program_run_(*this, program_name) : 0;
}

}  // namespace sv
