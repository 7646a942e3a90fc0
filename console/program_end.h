#pragma once
// A normal end of the whole program from deep inside a flow: a plot's data
// warning, once its key has come, ends the program as its last step would.
// EndProgram throws ProgramEnd; the program runner catches it and exits with
// status 0 after showing what is pending, and the test machine records it.
// It is not a failure and carries nothing; files close through RAII on the
// way out as they do at any end.
namespace sv {

struct ProgramEnd {};

[[noreturn]] inline void EndProgram() { throw ProgramEnd{}; }

}  // namespace sv
