#include <stdlib.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The environment the tests run in, the same under ctest, from a shell or
  // from any terminal: the programs on a pseudo-terminal take its kind from
  // TERM, draw no pictures (a test that wants them sets
  // SLOPINGVEE_GRAPHICS itself) and save no snapshots.
  ::setenv("TERM", "xterm", 1);
  ::unsetenv("COLORTERM");
  ::unsetenv("NO_COLOR");
  ::setenv("SLOPINGVEE_GRAPHICS", "none", 1);
  ::unsetenv("SLOPINGVEE_SNAPSHOTS");
  ::unsetenv("SLOPINGVEE_PIPE_KEYS");
  return RUN_ALL_TESTS();
}
