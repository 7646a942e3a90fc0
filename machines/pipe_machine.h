#pragma once
// The machine of a scripted run: standard input is not a terminal (or
// standard output is not). Keys are the bytes of the input (PipeKeyboard),
// the screen goes out row by row as a transcript (TranscriptWriter), the
// beep makes no sound but keeps its wait, and the clock is the real one.
#include "machines/hosted_machine.h"
#include "console/monotonic_clock.h"
#include "console/pipe_keyboard.h"
#include "console/transcript_writer.h"

namespace sv {

class PipeMachine : public HostedMachine, private Speaker, private Display, private ProgramStarter {
 public:
  PipeMachine(int input_fd, int output_fd, const WorkingDirectory& files);
  ~PipeMachine() override;
  PipeMachine(const PipeMachine&) = delete;
  PipeMachine& operator=(const PipeMachine&) = delete;

  Machine& machine() override { return machine_; }
  // Write out the row the cursor stands on, if anything is pending on it.
  void Finish() override;

 private:
  void Tone() override {}
  void Present() override {}
  [[noreturn]] void StartInPlace(std::string_view program_name) override;

  TextScreen screen_;
  TranscriptWriter transcript_;
  PipeKeyboard keyboard_;
  MonotonicClock clock_;
  Framebuffer graphics_;
  Machine machine_;
};

}  // namespace sv
