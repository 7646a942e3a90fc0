#include "machines/program_runner.h"

#include <unistd.h>

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "console/word_wrap.h"
#include "pipe/fd_output.h"
#include "console/program_end.h"
#include "terminal/terminal_description.h"
#include "terminal/terminal_size.h"
#include "graphics/snapshots.h"
#include "graphics/terminal_image.h"
#include "machines/hosted_machine.h"
#include "machines/pipe_machine.h"
#include "machines/terminal_machine.h"

namespace sv {
namespace {

// The machine for the streams, with the charts shown as the environment says
// (SLOPINGVEE_GRAPHICS, only a terminal reads it) and saved where it says
// (SLOPINGVEE_SNAPSHOTS, as "<program>-<NN>.png"). A wrong value of either is
// fatal here, before the terminal is taken. A terminal that cannot move its
// cursor (TERM=dumb) gets the transcript, as a pipe would, with its keys
// read raw; the text screen's colours are those terminfo and the
// environment allow (COLORTERM, NO_COLOR).
std::unique_ptr<HostedMachine> MakeMachine(std::string_view program_name, const ProgramStreams& streams,
                                           const WorkingDirectory& files) {
  SnapshotWriter snapshots = SnapshotWriter::FromEnvironment(std::string(program_name));
  if (::isatty(streams.input_fd) == 1 && ::isatty(streams.output_fd) == 1) {
    const TerminalDescription terminal = DescribeTerminalOfProcess();
    if (terminal.cursor_addressing) {
      return std::make_unique<TerminalMachine>(streams.input_fd, streams.output_fd, files,
                                               ChooseTerminalGraphicsOfProcess(), std::move(snapshots),
                                               terminal.colours);
    }
  }
  return std::make_unique<PipeMachine>(streams.input_fd, streams.output_fd, files, std::move(snapshots));
}

// The report's lines at `width`: the report and its advice, each broken at
// word boundaries.
std::vector<std::string> ReportLines(const FatalError& error, size_t width) {
  std::vector<std::string> lines = WrapWords(error.ReportText(), width);
  for (std::string& line : WrapWords(error.advice(), width)) lines.push_back(std::move(line));
  return lines;
}

// The report on a new line of the screen, wrapped at its 80 columns, shown;
// on standard error as well when standard output is not a terminal, or when
// the screen cannot show it: wrapped at the width of a terminal there, one
// line each for the report and its advice in a file or a pipe (so that a
// script reads it whole).
void Report(HostedMachine& host, const FatalError& error, const ProgramStreams& streams) {
  bool shown = false;
  try {
    host.BeforeFatalReport();
    TextScreen& screen = host.machine().screen;
    if (screen.cursor_column() != 1) screen.NewLine();
    for (const std::string& line : ReportLines(error, kScreenColumns)) screen.PrintLine(line);
    host.Finish();
    shown = true;
  } catch (...) {
    // The screen's own device failed; standard error is what is left.
  }
  if (!shown || ::isatty(streams.output_fd) != 1) {
    std::string lines;
    const std::optional<TerminalSize> size = QueryTerminalSize(streams.error_fd);
    if (size) {
      for (const std::string& line : ReportLines(error, static_cast<size_t>(size->columns))) lines += line + "\n";
    } else {
      lines = error.ReportText() + "\n";
      if (!error.advice().empty()) lines += error.advice() + "\n";
    }
    WriteAllIgnoringErrors(streams.error_fd, lines);
  }
}

}  // namespace

int RunProgramOn(std::string_view program_name, const std::function<void(Machine&)>& flow,
                 const ProgramStreams& streams, const WorkingDirectory& files) {
  // Without a machine there is no screen: the message goes to standard error.
  auto setup_failed = [&](const FatalError& error) {
    WriteAllIgnoringErrors(streams.error_fd, error.ReportText() + "\n");
    return error.error_number();
  };
  std::unique_ptr<HostedMachine> host;
  try {
    host = MakeMachine(program_name, streams, files);
  } catch (const FatalError& error) {
    return setup_failed(error);
  } catch (const std::exception& exception) {
    return setup_failed(FatalError(kInternalError, std::string("internal error: ") + exception.what()));
  }

  std::optional<FatalError> failure;
  try {
    try {
      flow(host->machine());
    } catch (const ProgramEnd&) {
      // Ended from inside the flow, normally.
    }
    host->Finish();
    return 0;
  } catch (const FatalError& error) {
    failure = error;
  } catch (const std::bad_alloc&) {
    failure.emplace(kOutOfMemory, "out of memory");
  } catch (const std::exception& exception) {
    failure.emplace(kInternalError, std::string("internal error: ") + exception.what());
  } catch (...) {
    failure.emplace(kInternalError, "internal error: unknown exception");
  }
  Report(*host, *failure, streams);
  return failure->error_number();
}

int RunProgram(std::string_view program_name, const std::function<void(Machine&)>& flow) {
  return RunProgramOn(program_name, flow, ProgramStreams{}, WorkingDirectory("."));
}

}  // namespace sv
