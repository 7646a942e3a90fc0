// Files of the working directory: whole reads, atomic replacement, and the
// fatal reports of both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "console/fatal_error.h"
#include "console/files.h"
#include "machines/test_machine.h"

namespace sv {
namespace {

// Gives 0 when the action returns normally, so 0 stands for success; exceptions of other types
// pass through.
int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.error_number();
  }
  return 0;
}

// Counts files and folders directly inside the folder, so a temporary file left behind raises the
// result.
size_t EntriesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(WorkingDirectory, ReplaceFileWritesExactBytesAndLeavesNoTemporary) {
  TestMachine test;
  const WorkingDirectory& files = test.files();
  files.ReplaceFile("A.DAT", "first\r\n");
  // The length 10 is needed because the text holds a zero byte, which would otherwise end the
  // string after "se".
  files.ReplaceFile("A.DAT", std::string("se\0cond\r\n\x1a", 10));
  EXPECT_EQ(files.ReadWholeFile("A.DAT"), std::string("se\0cond\r\n\x1a", 10));
  EXPECT_EQ(EntriesIn(test.folder()), 1u);
}

TEST(WorkingDirectory, FailedReplacementKeepsTheOldFile) {
  TestMachine test;
  test.files().ReplaceFile("A.DAT", "old\r\n");
  // A folder of that name cannot be replaced by a file: the rename fails
  // after the temporary file is complete.
  std::filesystem::create_directory(test.folder() / "B.DAT");
  EXPECT_EQ(ErrorOf([&] { test.files().ReplaceFile("B.DAT", "new\r\n"); }), kPathFileAccessError);
  EXPECT_TRUE(std::filesystem::is_directory(test.folder() / "B.DAT"));
  EXPECT_EQ(test.files().ReadWholeFile("A.DAT"), "old\r\n");
  // The two entries are A.DAT and the folder B.DAT; a temporary file left by the failed rename
  // would make three.
  EXPECT_EQ(EntriesIn(test.folder()), 2u);

  WorkingDirectory missing(test.folder() / "no-such-folder");
  // Only failure is required here, not a particular error number.
  EXPECT_NE(ErrorOf([&] { missing.ReplaceFile("A.DAT", "x"); }), 0);
}

TEST(WorkingDirectory, MissingFileIsFileNotFound) {
  TestMachine test;
  try {
    test.files().ReadWholeFile("HDWRE.CFG");
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kFileNotFound);
    EXPECT_EQ(error.ReportText(), "Error 53 (file not found: HDWRE.CFG)");
  }
}

TEST(WorkingDirectory, NamesStayInsideTheFolder) {
  TestMachine test;
  // Paths with a folder part, the empty name and the dot names are refused for writing and reading
  // alike. Reading "sub/X.DAT" must give the path error, not file not found, although no such file
  // exists.
  for (const char* name : {"../X.DAT", "sub/X.DAT", "/etc/passwd", "", ".", ".."}) {
    EXPECT_EQ(ErrorOf([&] { test.files().ReplaceFile(name, "x"); }), kPathFileAccessError) << name;
    EXPECT_EQ(ErrorOf([&] { test.files().ReadWholeFile(name); }), kPathFileAccessError) << name;
  }
}

}  // namespace
}  // namespace sv
