#pragma once
// Running the NEC-2 solver nec2c on one deck of the working folder. The
// solver is found on PATH, started with execv and a fixed argument list (no
// shell), with standard input and output on /dev/null; its report goes into
// memory and from there, whole, into the report file, so that a solver that
// fails or is stopped leaves no partial file behind.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/files.h"

namespace sv {

inline constexpr std::string_view kNecSolverName = "nec2c";
inline constexpr std::string_view kNecInstallHint = "sudo apt-get install nec2c";

struct NecSolver {
  std::filesystem::path executable;
  // A solve that takes longer is stopped (SIGKILL) and reported.
  std::chrono::milliseconds time_limit{std::chrono::seconds(120)};
};

// The first executable regular file `program_name` in the absolute folders
// of `search_path` (colon-separated, as PATH). Empty and relative entries
// are passed over: the working folder is never searched.
std::optional<std::filesystem::path> FindOnSearchPath(std::string_view program_name, std::string_view search_path);

// nec2c on this process's PATH, if there is one.
std::optional<NecSolver> FindNecSolver();

// Runs the solver on `deck_name` in `files` (nec2c -i deck -o report, in
// that folder) and returns the report text after writing it to
// `report_name` there. Every way the solve can fail is fatal and names the
// deck: the solver cannot be started (file not found / permission denied),
// is killed by a signal, exits with a non-zero status (its first message is
// quoted; the report, if any, is still written for reading), or does not end
// within the time limit (it is killed).
std::string SolveNecDeck(const NecSolver& solver, const WorkingDirectory& files, std::string_view deck_name,
                         std::string_view report_name);

}  // namespace sv
