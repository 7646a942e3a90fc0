// A whole veemodel run scripted through a pipe, as `printf ... | veemodel`
// runs it, with three rejected entries (three beeps): on the pipe machine a
// beep's wait of 8 ticks takes no time, so the run costs its computation
// and its charts (one key "k" for each).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "machines/program_runner.h"
#include "programs/veemodel/veemodel_flow.h"

namespace {

constexpr char kScript[] =
    "x28,0,.2\n28,40,.2\n.5,0\n13,.005\n0\n10\n10\n20,10,40\n20,30,40\nkk13\nkkn\n";

void BM_ScriptedRunWithThreeRejectedEntries(benchmark::State& state) {
  std::string folder_pattern = (std::filesystem::temp_directory_path() / "bench-run-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(folder_pattern.data());
  sv::WorkingDirectory(folder).ReplaceFile("HDWRE.CFG", "9,640,350\r\n");
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (auto _ : state) {
    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0) state.SkipWithError("no pipe");
    ssize_t written = ::write(input[1], kScript, sizeof kScript - 1);
    ::close(input[1]);
    const int status = sv::RunProgramOn("veemodel", sv::RunVeemodel,
                                        sv::ProgramStreams{input[0], null_fd, null_fd},
                                        sv::WorkingDirectory(folder));
    ::close(input[0]);
    if (status != 0 || written <= 0) state.SkipWithError("the scripted run failed");
  }
  ::close(null_fd);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScriptedRunWithThreeRejectedEntries)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
