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
#include "support/fd_pair.h"
#include "machines/test_machine.h"
#include "support/non_plain_files.h"

namespace sv {
namespace {

using testing_support::MakeDeviceNode;
using testing_support::NodeAt;
using testing_support::NodeIdentity;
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

// The advice under a refusal names the folder as a path without a trailing
// slash, the root folder as "/" itself.
TEST(CheckFilesReplaceable, TheAdviceNamesTheFolderTheFilesAreWrittenIn) {
  TestMachine test;
  std::filesystem::create_directory(test.folder() / "B.DAT");
  auto advice_of = [](const WorkingDirectory& files, const std::vector<std::string>& names) -> std::string {
    try {
      CheckFilesReplaceable(files, names);
    } catch (const FatalError& error) {
      return error.advice();
    }
    return "no refusal";
  };
  const std::string folder = test.folder().lexically_normal().string();
  EXPECT_EQ(advice_of(WorkingDirectory(test.folder() / ""), {"NOT-THERE.DAT", "B.DAT"}),
            "The files are written in the current folder, " + folder + ": run it in a folder you may write to.");
  // In the root folder only a folder's name, refused before anything is made there.
  EXPECT_EQ(advice_of(WorkingDirectory("/"), {"tmp"}),
            "The files are written in the current folder, /: run it in a folder you may write to.");
  EXPECT_EQ(advice_of(test.files(), {"A.DAT", "C.DAT"}), "no refusal");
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

// A file a user names may stand in another folder; the refusals of a plain
// read hold there too, and the report names the file as given.
TEST(WorkingDirectory, ANamedFileIsReadWhereTheNameLeads) {
  TestMachine test;
  std::filesystem::create_directories(test.folder() / "sub" / "deeper");
  std::ofstream(test.folder() / "sub" / "X.DAT") << "in sub\r\n";
  std::ofstream(test.folder() / "Y.DAT") << "here\r\n";
  EXPECT_EQ(test.files().ReadNamedFile("sub/X.DAT"), "in sub\r\n");
  EXPECT_EQ(test.files().ReadNamedFile("sub/deeper/../X.DAT"), "in sub\r\n");
  EXPECT_EQ(test.files().ReadNamedFile("Y.DAT"), "here\r\n");
  EXPECT_EQ(test.files().ReadNamedFile((test.folder() / "sub" / "X.DAT").string()), "in sub\r\n");
  struct Case {
    std::string name;
    int error_number;
    std::string report;
  };
  const Case cases[] = {
      {"sub/Z.DAT", kFileNotFound, "Error 53 (file not found: sub/Z.DAT)"},
      {"Y.DAT/Z.DAT", kFileNotFound, "Error 53 (file not found: Y.DAT/Z.DAT)"},
      {"sub/deeper", kPathFileAccessError, "Error 75 (cannot read sub/deeper: not a plain file)"},
      {"sub/", kPathFileAccessError, "Error 75 (cannot read sub/: not a plain file)"},
      {"..", kPathFileAccessError, "Error 75 (bad file name: ..)"},
  };
  for (const Case& c : cases) {
    try {
      test.files().ReadNamedFile(c.name);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), c.error_number) << c.name;
      EXPECT_EQ(error.ReportText(), c.report) << c.name;
    }
  }
}

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(WorkingDirectory, ReplacementKeepsThePermissionBitsOfTheFile) {
  // All twelve bits: set-group-ID (a shared folder's data file), set-user-ID
  // and sticky as well as the nine of owner, group and others.
  for (mode_t mode : {0600u, 0640u, 02664u, 04755u, 01644u, 07777u}) {
    TestMachine test;
    test.files().ReplaceFile("A.DAT", "old\r\n");
    ASSERT_EQ(::chmod((test.folder() / "A.DAT").c_str(), mode), 0);
    // An owner outside the file's group may lose set-group-ID at chmod: the
    // test keeps what the system let it set.
    const mode_t arranged = ModeOf(test.folder() / "A.DAT");
    test.files().ReplaceFile("A.DAT", "new\r\n");
    EXPECT_EQ(ModeOf(test.folder() / "A.DAT"), arranged) << std::oct << mode;
    EXPECT_EQ(test.files().ReadWholeFile("A.DAT"), "new\r\n");
  }
}

// A new file gets what a plain create gives it: 0666 less the umask.
TEST(WorkingDirectory, NewFileTakesItsModeFromTheUmask) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  const mode_t before = ::umask(022);
  for (Case c : {Case{022, 0644}, Case{002, 0664}, Case{077, 0600}, Case{0, 0666}, Case{0277, 0400}}) {
    TestMachine test;
    ::umask(c.umask);
    test.files().ReplaceFile("NEW.DAT", "x");
    ::umask(before);
    EXPECT_EQ(ModeOf(test.folder() / "NEW.DAT"), c.mode) << "umask 0" << std::oct << c.umask;
  }
  ::umask(before);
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
  // Why the file system could not be had, for the skip message.
  Pipe mount_failure;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto fail = [&](const std::string& call) {
      mount_failure.Write(call + ": " + std::strerror(errno));
      ::_exit(99);
    };
    // Needs CAP_SYS_ADMIN (root). The mounts are made private first, so that
    // the tmpfs stays in this namespace; that needs "/" to be a mount point,
    // which it is not in a chroot whose root is a plain folder.
    if (::unshare(CLONE_NEWNS) != 0) fail("unshare(CLONE_NEWNS)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      fail("making the mounts of / private (is / a mount point?)");
    }
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) fail("mounting a 64 KiB tmpfs");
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
  mount_failure.CloseWrite();
  if (WEXITSTATUS(wait_status) == 99) {
    GTEST_SKIP() << "cannot mount a small file system here: " << mount_failure.ReadAll();
  }
  EXPECT_EQ(WEXITSTATUS(wait_status), 0) << "error number " << WEXITSTATUS(wait_status)
                                         << " or the old file was lost";
}

// What stands under a name that is written decides whether it is written:
// anything that exists and is no plain file, under the name or at the end of
// its links, is refused before a temporary file is made (so a full disk does
// not change the report), and stays as it was
// (a rename would have put a plain file in its place).
struct NoPlainFileCase {
  const char* what;
  // Makes the thing in `elsewhere` (when the name links to it) or under
  // `name`; returns the path of the thing itself.
  std::function<std::filesystem::path(const std::filesystem::path& name, const std::filesystem::path& elsewhere)> make;
  // The report's tail after "cannot write A.DAT: ", with {} for `elsewhere`.
  std::string why;
};

void ExpectRefusedAndUntouched(const NoPlainFileCase& c) {
  TestMachine test;
  const std::filesystem::path elsewhere = test.folder() / "kept";
  std::filesystem::create_directory(elsewhere);
  const std::filesystem::path name = test.folder() / "A.DAT";
  const std::filesystem::path thing = c.make(name, elsewhere);
  const NodeIdentity before = NodeAt(thing);
  ASSERT_NE(before.type, 0u) << c.what;
  const NodeIdentity name_before = NodeAt(name);
  const size_t entries_here = EntriesIn(test.folder());
  const size_t entries_elsewhere = EntriesIn(elsewhere);
  std::string why = c.why;
  if (size_t at = why.find("{}"); at != std::string::npos) why.replace(at, 2, elsewhere.string());
  // On a full disk: a refusal that came only after the temporary file was
  // written would report the disk (61), not what stands under the name.
  FileCalls full_disk;
  full_disk.write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  try {
    WorkingDirectory(test.folder(), full_disk).ReplaceFile("A.DAT", "new\r\n");
    ADD_FAILURE() << c.what << ": written";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.ReportText(), "Error 75 (cannot write A.DAT: " + why + ")") << c.what;
  }
  EXPECT_EQ(NodeAt(thing), before) << c.what;
  EXPECT_EQ(NodeAt(name), name_before) << c.what << ": the name itself changed";
  EXPECT_EQ(EntriesIn(test.folder()), entries_here) << c.what << ": a temporary file beside the name";
  EXPECT_EQ(EntriesIn(elsewhere), entries_elsewhere) << c.what << ": a temporary file beside the target";
}

std::filesystem::path Fifo(const std::filesystem::path& path) {
  EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
  return path;
}

TEST(WorkingDirectory, ReplacingAFifoOrFolderIsRefusedAndLeavesItAsItWas) {
  using std::filesystem::path;
  const NoPlainFileCase cases[] = {
      {"a FIFO", [](const path& name, const path&) { return Fifo(name); }, "not a plain file"},
      {"a folder",
       [](const path& name, const path&) {
         std::filesystem::create_directory(name);
         return name;
       },
       "not a plain file"},
      {"a link to a FIFO",
       [](const path& name, const path& elsewhere) {
         std::filesystem::create_symlink("kept/P", name);
         return Fifo(elsewhere / "P");
       },
       "{}/P is not a plain file"},
      {"a link to a link to a FIFO",
       [](const path& name, const path& elsewhere) {
         std::filesystem::create_symlink(elsewhere / "L", name);
         std::filesystem::create_symlink("P", elsewhere / "L");
         return Fifo(elsewhere / "P");
       },
       "{}/P is not a plain file"},
      {"a link to a folder",
       [](const path& name, const path& elsewhere) {
         std::filesystem::create_symlink(elsewhere, name);
         return elsewhere;
       },
       "{} is not a plain file"},
  };
  for (const NoPlainFileCase& c : cases) ExpectRefusedAndUntouched(c);
}

TEST(WorkingDirectory, ReplacingADeviceNodeIsRefusedAndKeepsItsNumbers) {
  using std::filesystem::path;
  {
    TestMachine probe;
    const std::string why_not = MakeDeviceNode(probe.folder() / "probe", S_IFCHR, 1, 3);
    if (!why_not.empty()) GTEST_SKIP() << why_not;
  }
  // 1,3 is what /dev/null is; 240-254 are numbers no driver has.
  auto device = [](mode_t type, unsigned major_number, unsigned minor_number) {
    return [=](const path& at) {
      EXPECT_EQ(MakeDeviceNode(at, type, major_number, minor_number), "");
      return at;
    };
  };
  const NoPlainFileCase cases[] = {
      {"a character device", [&](const path& name, const path&) { return device(S_IFCHR, 1, 3)(name); },
       "not a plain file"},
      {"a block device", [&](const path& name, const path&) { return device(S_IFBLK, 240, 7)(name); },
       "not a plain file"},
      {"a link to a character device",
       [&](const path& name, const path& elsewhere) {
         std::filesystem::create_symlink(elsewhere / "null", name);
         return device(S_IFCHR, 1, 3)(elsewhere / "null");
       },
       "{}/null is not a plain file"},
      {"a relative link to a block device",
       [&](const path& name, const path& elsewhere) {
         std::filesystem::create_symlink("kept/disk", name);
         return device(S_IFBLK, 240, 7)(elsewhere / "disk");
       },
       "{}/disk is not a plain file"},
  };
  for (const NoPlainFileCase& c : cases) ExpectRefusedAndUntouched(c);
}

// Something else put under the name while the new file is written (here at
// its fsync) is not replaced either.
std::filesystem::path fifo_to_make;

int FsyncWhileAFifoTakesTheName(int descriptor) {
  std::filesystem::remove(fifo_to_make);
  if (::mkfifo(fifo_to_make.c_str(), 0644) != 0) return -1;
  return ::fsync(descriptor);
}

TEST(WorkingDirectory, NameTakenByAFifoDuringTheWriteIsNotReplaced) {
  TestMachine test;
  test.files().ReplaceFile("A.DAT", "old\r\n");
  fifo_to_make = test.folder() / "A.DAT";
  FileCalls calls;
  calls.fsync = FsyncWhileAFifoTakesTheName;
  try {
    WorkingDirectory(test.folder(), calls).ReplaceFile("A.DAT", "new\r\n");
    ADD_FAILURE() << "written";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.ReportText(), "Error 75 (cannot write A.DAT: not a plain file)");
  }
  EXPECT_EQ(NodeAt(fifo_to_make).type, static_cast<mode_t>(S_IFIFO));
  EXPECT_EQ(EntriesIn(test.folder()), 1u) << "a temporary file left";
}

// The largest file read is 16 MiB; one byte more is refused from its size,
// before any of it is read.
size_t bytes_read = 0;

ssize_t CountingRead(int descriptor, void* buffer, size_t count) {
  ssize_t got = ::read(descriptor, buffer, count);
  if (got > 0) bytes_read += static_cast<size_t>(got);
  return got;
}

// A file that grows while it is read, to four times the limit (a bound that
// keeps a reader without a limit from taking all memory).
ssize_t GrowingRead(int, void* buffer, size_t count) {
  if (bytes_read >= size_t{64} << 20) return 0;
  std::memset(buffer, 'x', count);
  bytes_read += count;
  return static_cast<ssize_t>(count);
}

TEST(WorkingDirectory, ReadingStopsPastSixteenMebibytes) {
  constexpr off_t kLimit = off_t{16} * 1024 * 1024;
  FileCalls counting;
  counting.read = CountingRead;
  TestMachine test;
  const WorkingDirectory files(test.folder(), counting);
  for (off_t size : {kLimit - 1, kLimit, kLimit + 1, off_t{200} << 20}) {
    const std::filesystem::path path = test.folder() / "GRAFIX7.DAT";
    { std::ofstream(path) << "x"; }
    std::filesystem::resize_file(path, static_cast<uintmax_t>(size));  // sparse: no disk used
    bytes_read = 0;
    if (size <= kLimit) {
      EXPECT_EQ(files.ReadWholeFile("GRAFIX7.DAT").size(), static_cast<size_t>(size));
      EXPECT_EQ(bytes_read, static_cast<size_t>(size));
      continue;
    }
    try {
      files.ReadWholeFile("GRAFIX7.DAT");
      ADD_FAILURE() << size << " bytes read";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.ReportText(), "Error 75 (cannot read GRAFIX7.DAT: larger than 16 MiB)") << size;
    }
    EXPECT_EQ(bytes_read, 0u) << "read before the size was looked at";
  }

  // One that grows while it is read stops once past the limit.
  FileCalls growing;
  growing.read = GrowingRead;
  test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
  bytes_read = 0;
  try {
    WorkingDirectory(test.folder(), growing).ReadWholeFile("HDWRE.CFG");
    ADD_FAILURE() << "a growing file read to its end";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.ReportText(), "Error 75 (cannot read HDWRE.CFG: larger than 16 MiB)");
  }
  EXPECT_GT(bytes_read, static_cast<size_t>(kLimit));
  EXPECT_LE(bytes_read, static_cast<size_t>(kLimit) + 65536);
}

// A replacement fails at each of its calls as a failing disk would make it:
// the report names the file and the system's reason, the old file is kept
// byte for byte and no temporary file is left.
template <int kError>
ssize_t FailingWrite(int, const void*, size_t) {
  errno = kError;
  return -1;
}
// Half of what was asked, then the failure.
ssize_t ShortThenFailingWrite(int descriptor, const void* buffer, size_t count) {
  static bool wrote = false;
  wrote = !wrote;
  if (!wrote) {
    errno = EIO;
    return -1;
  }
  return ::write(descriptor, buffer, count / 2);
}
int FailingFchmod(int, mode_t) {
  errno = EPERM;
  return -1;
}
template <int kError>
int FailingFsync(int) {
  errno = kError;
  return -1;
}
int FailingClose(int descriptor) {
  ::close(descriptor);
  errno = EIO;
  return -1;
}
int FailingRename(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

TEST(WorkingDirectory, FailureAtEachStepOfAReplacementKeepsTheOldFile) {
  struct Case {
    const char* step;
    void (*fault)(FileCalls&);
    const char* report;
  };
  const Case cases[] = {
      {"write: EIO", [](FileCalls& calls) { calls.write = FailingWrite<EIO>; },
       "Error 75 (cannot write A.DAT: Input/output error)"},
      {"write: ENOSPC", [](FileCalls& calls) { calls.write = FailingWrite<ENOSPC>; },
       "Error 61 (cannot write A.DAT: No space left on device)"},
      {"write: half, then EIO", [](FileCalls& calls) { calls.write = ShortThenFailingWrite; },
       "Error 75 (cannot write A.DAT: Input/output error)"},
      {"fchmod: EPERM", [](FileCalls& calls) { calls.fchmod = FailingFchmod; },
       "Error 70 (cannot write A.DAT: Operation not permitted)"},
      {"fsync: EIO", [](FileCalls& calls) { calls.fsync = FailingFsync<EIO>; },
       "Error 75 (cannot write A.DAT: Input/output error)"},
      {"fsync: ENOSPC", [](FileCalls& calls) { calls.fsync = FailingFsync<ENOSPC>; },
       "Error 61 (cannot write A.DAT: No space left on device)"},
      {"close: EIO", [](FileCalls& calls) { calls.close = FailingClose; },
       "Error 75 (cannot write A.DAT: Input/output error)"},
      {"rename: EXDEV", [](FileCalls& calls) { calls.rename = FailingRename; },
       "Error 75 (cannot write A.DAT: Invalid cross-device link)"},
  };
  const std::string old_content("old\r\n\0\x1a", 7);
  for (const Case& c : cases) {
    TestMachine test;
    test.files().ReplaceFile("A.DAT", old_content);
    FileCalls calls;
    c.fault(calls);
    try {
      WorkingDirectory(test.folder(), calls).ReplaceFile("A.DAT", std::string(100000, 'n'));
      ADD_FAILURE() << c.step << ": no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.ReportText(), c.report) << c.step;
    }
    const std::string kept = test.files().ReadWholeFile("A.DAT");
    EXPECT_TRUE(kept == old_content) << c.step << ": the file now holds " << kept.size() << " bytes";
    EXPECT_EQ(EntriesIn(test.folder()), 1u) << c.step << ": a temporary file left";
  }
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
