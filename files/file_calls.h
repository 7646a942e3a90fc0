#pragma once
// The system calls by which a file is read and replaced, as one table that a
// working directory is given. The suite uses the system's own; a test hands a
// table in which one call fails the way a failing disk would (an EIO at
// fsync, a short read that never ends), which no real file system does on
// demand.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>

namespace sv {

struct FileCalls {
  ssize_t (*read)(int descriptor, void* buffer, size_t count) = ::read;
  ssize_t (*write)(int descriptor, const void* buffer, size_t count) = ::write;
  int (*fchmod)(int descriptor, mode_t mode) = ::fchmod;
  int (*fsync)(int descriptor) = ::fsync;
  int (*close)(int descriptor) = ::close;
  int (*rename)(const char* from, const char* to) = ::rename;
};

// The table of the system's calls.
const FileCalls& SystemFileCalls();

}  // namespace sv
