// Files of the working directory: whole reads, atomic replacement, and the
// fatal reports of both.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

#include "console/fatal_error.h"
#include "files/files.h"
#include "console/fd_pair.h"
#include "machines/test_machine.h"

namespace sv {
namespace {

using testing_support::Pipe;

int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.error_number();
  }
  return 0;
}

size_t EntriesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(WorkingDirectory, ReplaceFileWritesExactBytesAndLeavesNoTemporary) {
  TestMachine test;
  const WorkingDirectory& files = test.files();
  files.ReplaceFile("A.DAT", "first\r\n");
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
  EXPECT_EQ(EntriesIn(test.folder()), 2u);

  WorkingDirectory missing(test.folder() / "no-such-folder");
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
  for (const char* name : {"../X.DAT", "sub/X.DAT", "/etc/passwd", "", ".", ".."}) {
    EXPECT_EQ(ErrorOf([&] { test.files().ReplaceFile(name, "x"); }), kPathFileAccessError) << name;
    EXPECT_EQ(ErrorOf([&] { test.files().ReadWholeFile(name); }), kPathFileAccessError) << name;
  }
}

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(WorkingDirectory, ReplacementKeepsThePermissionBitsOfTheFile) {
  TestMachine test;
  test.files().ReplaceFile("A.DAT", "old\r\n");
  ::chmod((test.folder() / "A.DAT").c_str(), 0600);
  test.files().ReplaceFile("A.DAT", "new\r\n");
  EXPECT_EQ(ModeOf(test.folder() / "A.DAT"), 0600u);
  ::chmod((test.folder() / "A.DAT").c_str(), 0640);
  test.files().ReplaceFile("A.DAT", "newer\r\n");
  EXPECT_EQ(ModeOf(test.folder() / "A.DAT"), 0640u);
  EXPECT_EQ(test.files().ReadWholeFile("A.DAT"), "newer\r\n");
}

TEST(WorkingDirectory, ReplacementThroughASymbolicLinkReplacesItsTarget) {
  TestMachine test;
  const std::filesystem::path elsewhere = test.folder() / "kept";
  std::filesystem::create_directory(elsewhere);
  test.files().ReplaceFile("A.DAT", "unused");
  {
    std::ofstream target(elsewhere / "REAL.DAT");
    target << "old";
  }
  ::chmod((elsewhere / "REAL.DAT").c_str(), 0604);
  std::filesystem::remove(test.folder() / "A.DAT");
  // A relative link, resolved from the link's own folder.
  std::filesystem::create_symlink("kept/REAL.DAT", test.folder() / "A.DAT");
  test.files().ReplaceFile("A.DAT", "new\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(test.folder() / "A.DAT"));
  EXPECT_EQ(test.files().ReadWholeFile("A.DAT"), "new\r\n");
  EXPECT_EQ(ModeOf(elsewhere / "REAL.DAT"), 0604u);
  EXPECT_EQ(EntriesIn(elsewhere), 1u) << "a temporary file left beside the target";

  // A link to a file not there yet creates it.
  std::filesystem::create_symlink(elsewhere / "NEW.DAT", test.folder() / "B.DAT");
  test.files().ReplaceFile("B.DAT", "b");
  EXPECT_TRUE(std::filesystem::is_symlink(test.folder() / "B.DAT"));
  EXPECT_EQ(test.files().ReadWholeFile("B.DAT"), "b");
}

// Runs `check` in a child process as an unprivileged user (root writes into
// any folder); returns its exit status, or -1 when that cannot be arranged.
int RunUnprivileged(const std::function<int()>& check) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(99);
    }
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WorkingDirectory, FolderWithoutRoomForATemporaryFileIsNamedInTheReport) {
  TestMachine test;
  test.files().ReplaceFile("A.DAT", "old\r\n");
  ::chmod(test.folder().c_str(), 0555);
  ::chmod((test.folder() / "A.DAT").c_str(), 0666);
  std::string report;
  Pipe message;
  int status = RunUnprivileged([&] {
    try {
      test.files().ReplaceFile("A.DAT", "new\r\n");
    } catch (const FatalError& error) {
      message.Write(error.ReportText());
      return error.error_number();
    }
    return 0;
  });
  message.CloseWrite();
  report = message.ReadAll();
  ::chmod(test.folder().c_str(), 0700);
  if (status == 99) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(status, kPermissionDenied) << report;
  EXPECT_NE(report.find("folder " + test.folder().string()), std::string::npos) << report;
  EXPECT_NE(report.find("Permission denied"), std::string::npos) << report;
  EXPECT_EQ(test.files().ReadWholeFile("A.DAT"), "old\r\n");
}

// What stands under a name that is read decides the report; none of it may
// block (a FIFO without a writer) or be read without end (a link to
// /dev/zero).
TEST(WorkingDirectory, ReadingWhatIsNoPlainFileIsReportedWithoutBlocking) {
  using Make = std::function<void(const std::filesystem::path&)>;
  struct Case {
    const char* what;
    Make make;
    const char* report;
  };
  const Case cases[] = {
      {"nothing", [](const std::filesystem::path&) {}, "Error 53 (file not found: HDWRE.CFG)"},
      {"a link to nowhere", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/no/such/file", path); },
       "Error 53 (file not found: HDWRE.CFG)"},
      {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
       "Error 75 (cannot read HDWRE.CFG: not a plain file)"},
      {"a FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       "Error 75 (cannot read HDWRE.CFG: not a plain file)"},
      {"a link to /dev/zero", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "Error 75 (cannot read HDWRE.CFG: not a plain file)"},
  };
  for (const Case& c : cases) {
    TestMachine test;
    c.make(test.folder() / "HDWRE.CFG");
    try {
      test.files().ReadWholeFile("HDWRE.CFG");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.ReportText(), c.report) << c.what;
    }
  }
}

TEST(WorkingDirectory, FileThatMayNotBeReadIsPermissionDenied) {
  TestMachine test;
  test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
  ::chmod(test.folder().c_str(), 0755);
  ::chmod((test.folder() / "HDWRE.CFG").c_str(), 0);
  Pipe message;
  int status = RunUnprivileged([&] {
    try {
      test.files().ReadWholeFile("HDWRE.CFG");
    } catch (const FatalError& error) {
      message.Write(error.ReportText());
      return error.error_number();
    }
    return 0;
  });
  message.CloseWrite();
  const std::string report = message.ReadAll();
  ::chmod(test.folder().c_str(), 0700);
  if (status == 99) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(status, kPermissionDenied) << report;
  EXPECT_EQ(report, "Error 70 (cannot read HDWRE.CFG: Permission denied)");
}

TEST(WorkingDirectory, FullDiskIsErrorSixtyOneAndKeepsTheOldFile) {
  // A tiny file system of its own, in a mount namespace of a child process.
  TestMachine test;
  const std::filesystem::path small = test.folder() / "small";
  std::filesystem::create_directory(small);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
      ::_exit(99);
    }
    WorkingDirectory files(small);
    files.ReplaceFile("A.DAT", "old\r\n");
    int number = 0;
    try {
      files.ReplaceFile("A.DAT", std::string(1 << 20, 'x'));
    } catch (const FatalError& error) {
      number = error.error_number();
    }
    const bool old_kept = files.ReadWholeFile("A.DAT") == "old\r\n";
    ::_exit(number == kDiskFull && old_kept ? 0 : number == 0 ? 1 : number);
  }
  int wait_status = 0;
  ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
  ASSERT_TRUE(WIFEXITED(wait_status));
  if (WEXITSTATUS(wait_status) == 99) GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(WEXITSTATUS(wait_status), 0) << "error number " << WEXITSTATUS(wait_status)
                                         << " or the old file was lost";
}

TEST(WorkingDirectory, WriteErrorNumbers) {
  struct Case {
    int error;
    int number;
  };
  for (Case c : {Case{EACCES, kPermissionDenied}, Case{EPERM, kPermissionDenied},
                 Case{EROFS, kPermissionDenied}, Case{ENOSPC, kDiskFull}, Case{EDQUOT, kDiskFull},
                 Case{EIO, kPathFileAccessError}, Case{EISDIR, kPathFileAccessError}}) {
    EXPECT_EQ(WriteErrorNumber(c.error), c.number) << std::strerror(c.error);
  }
}

}  // namespace
}  // namespace sv
