#pragma once
// Error numbers of failures that belong to the machine the program runs on
// rather than to the program: the memory, an unexpected exception, the
// terminal or the standard streams.
namespace sv {

inline constexpr int kOutOfMemory = 7;
inline constexpr int kInternalError = 51;
inline constexpr int kDeviceIoError = 57;

}  // namespace sv
