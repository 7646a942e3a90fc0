#include <stdlib.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The programs on a pseudo-terminal take its kind from the environment:
  // the same for every run, whatever terminal the tests were started from.
  ::setenv("TERM", "xterm", 1);
  ::unsetenv("COLORTERM");
  ::unsetenv("NO_COLOR");
  return RUN_ALL_TESTS();
}
