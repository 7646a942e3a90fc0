/*
 * Drives SnapshotWriter against real folders on disk and checks what it leaves there: file names,
 * PNG contents and the errors thrown. Each test builds a writer from a program name and a folder,
 * calls Write with a framebuffer, then compares the returned name with the folder's listing or the
 * decoded file. A bad folder has to fail in the constructor, while a folder lost later or a
 * blocked name has to fail in Write. The fixture gives each test its own folder, so numbering
 * starts from an empty one.
 */
#include "graphics/snapshots.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "console/fatal_error.h"
#include "graphics/chart_fixture.h"
#include "graphics/png_decode.h"
#include "support/non_plain_files.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using testing_support::ChartLikeFramebuffer;
using testing_support::DecodePng;

class Snapshots : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running at the same time out of each
    // other's folders.
    folder_ = fs::temp_directory_path() /
              ("snapshots_test_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run may have left a folder of this name, since process ids come round again; its
    // files would upset the exact listings.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A file that cannot be opened reads as an empty string, not as an error.
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Lists subfolders as well as files, by bare name. Directory iteration has no set order, so the
  // names are sorted to compare with a literal list.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  Framebuffer chart_ = ChartLikeFramebuffer(9, 640, 350, 16, 15, 1);
};

TEST_F(Snapshots, NumberedFromOneAndEachAPngOfItsChart) {
  SnapshotWriter writer("veemodel", folder_.string());
  ASSERT_TRUE(writer.enabled());
  EXPECT_EQ(writer.Write(chart_), "veemodel-01.png");
  // A different height from chart_ (480 against 350) shows whether each file holds its own chart.
  Framebuffer second = ChartLikeFramebuffer(12, 640, 480, 16, 14, 0);
  EXPECT_EQ(writer.Write(second), "veemodel-02.png");
  // Only the two files: no temporary left behind.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"veemodel-01.png", "veemodel-02.png"}));

  std::optional<testing_support::DecodedPng> first = DecodePng(ReadFile("veemodel-01.png"));
  std::optional<testing_support::DecodedPng> later = DecodePng(ReadFile("veemodel-02.png"));
  // Fatal on failure, because the lines below dereference both optionals.
  ASSERT_TRUE(first && later);
  EXPECT_EQ(first->width, 640);
  EXPECT_EQ(first->height, 350);
  EXPECT_EQ(later->height, 480);
}

TEST_F(Snapshots, EachWriterCountsOnItsOwnAndReplacesOldFiles) {
  {
    SnapshotWriter earlier("grafix7", folder_.string());
    earlier.Write(chart_);
  }
  // Read before the second writer runs, as that one writes to the same name.
  const std::string old_content = ReadFile("grafix7-01.png");
  SnapshotWriter writer("grafix7", folder_.string());
  Framebuffer other = ChartLikeFramebuffer(7, 320, 200, 16, 15, 1);
  EXPECT_EQ(writer.Write(other), "grafix7-01.png");
  EXPECT_NE(ReadFile("grafix7-01.png"), old_content);
  EXPECT_EQ(DecodePng(ReadFile("grafix7-01.png"))->width, 320);
}

TEST_F(Snapshots, NumbersGrowPastTwoDigits) {
  SnapshotWriter writer("rinfreq", folder_.string());
  Framebuffer small;
  small.Reset(1, 320, 200, 4);
  std::string name;
  // Only the last name is kept: the pass with i = 99 is the hundredth write and gives number 100.
  for (int i = 0; i < 100; ++i) name = writer.Write(small);
  EXPECT_EQ(name, "rinfreq-100.png");
  EXPECT_TRUE(fs::exists(folder_ / "rinfreq-99.png"));
  EXPECT_TRUE(fs::exists(folder_ / "rinfreq-09.png"));
}

TEST_F(Snapshots, UnsetOrEmptyWritesNothing) {
  for (std::optional<std::string_view> value : {std::optional<std::string_view>(),
                                                std::optional<std::string_view>("")}) {
    SnapshotWriter writer("veemodel", value);
    EXPECT_FALSE(writer.enabled());
    EXPECT_EQ(writer.Write(chart_), "");
  }
  EXPECT_TRUE(FileNames().empty());
}

TEST_F(Snapshots, FolderThatIsNoFolderIsReportedByName) {
  const fs::path missing = folder_ / "no-such-folder";
  const fs::path plain_file = folder_ / "a-file";
  // The temporary stream is destroyed at the end of this statement, so the file is closed before a
  // writer is given its path.
  std::ofstream(plain_file) << "x";
  for (const fs::path& path : {missing, plain_file}) {
    try {
      SnapshotWriter writer("veemodel", path.string());
      // Records the failure without leaving the test, so the other path is still tried.
      ADD_FAILURE() << "accepted " << path;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), kPathFileAccessError);
      EXPECT_NE(error.what_failed().find(path.string()), std::string::npos) << error.what_failed();
      EXPECT_NE(error.what_failed().find("SLOPINGVEE_SNAPSHOTS"), std::string::npos);
    }
  }
}

TEST_F(Snapshots, FailedWriteNamesTheFolderAndKeepsTheNumber) {
  const fs::path inner = folder_ / "charts";
  fs::create_directories(inner);
  SnapshotWriter writer("veemodel", inner.string());
  fs::remove_all(inner);  // gone after the start
  try {
    writer.Write(chart_);
    ADD_FAILURE() << "wrote into a removed folder";
  } catch (const FatalError& error) {
    EXPECT_NE(error.what_failed().find(inner.string()), std::string::npos) << error.what_failed();
  }
  fs::create_directories(inner);
  // The same writer goes on once the folder is back. The failed write used up no number, so this
  // one is still 01.
  EXPECT_EQ(writer.Write(chart_), "veemodel-01.png");
}

// A snapshot's name under which a FIFO or a device stands, itself or at the
// end of a link, is refused naming the folder and the file; the thing stays.
TEST_F(Snapshots, NameThatIsNoPlainFileIsRefusedAndLeftAsItWas) {
  using testing_support::NodeAt;
  struct Case {
    const char* what;
    mode_t type;  // S_IFIFO, or the device's type
    bool through_link;
  };
  // Link targets live in a subfolder, so the listing of folder_ shows just this folder and the
  // snapshot's name, and a stray temporary would stand out.
  const fs::path kept = folder_ / "kept";
  fs::create_directory(kept);
  // Tries once whether this process may create device nodes. An empty string means it may;
  // otherwise the text is the reason, printed for each device case passed over.
  const std::string device_refused = testing_support::MakeDeviceNode(kept / "probe", S_IFCHR, 1, 3);
  fs::remove(kept / "probe");
  for (Case c : {Case{"a FIFO", S_IFIFO, false}, Case{"a link to a FIFO", S_IFIFO, true},
                 Case{"a character device", S_IFCHR, false}, Case{"a link to a block device", S_IFBLK, true}}) {
    if (c.type != S_IFIFO && !device_refused.empty()) {
      std::cout << c.what << " not tried: " << device_refused << "\n";
      continue;
    }
    const fs::path name = folder_ / "veemodel-01.png";
    // Without a link the special file itself stands under the snapshot's name, so thing and name
    // are the same path.
    const fs::path thing = c.through_link ? kept / "thing" : name;
    if (c.type == S_IFIFO) {
      ASSERT_EQ(::mkfifo(thing.c_str(), 0644), 0) << c.what;
    } else {
      ASSERT_EQ(testing_support::MakeDeviceNode(thing, c.type, 240, 9), "") << c.what;
    }
    if (c.through_link) fs::create_symlink(thing, name);
    // Taken before the write, to prove afterwards that the node was neither replaced nor altered.
    const testing_support::NodeIdentity before = NodeAt(thing);
    SnapshotWriter writer("veemodel", folder_.string());
    try {
      writer.Write(chart_);
      ADD_FAILURE() << c.what << ": written";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), kPathFileAccessError) << c.what;
      // Through a link the message also names the target, since the snapshot's own name would not
      // show what is in the way.
      const std::string why = c.through_link ? thing.string() + " is not a plain file" : "not a plain file";
      EXPECT_EQ(error.what_failed(),
                "SLOPINGVEE_SNAPSHOTS folder " + folder_.string() + ": cannot write veemodel-01.png: " + why)
          << c.what;
    }
    EXPECT_EQ(NodeAt(thing), before) << c.what;
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"kept", "veemodel-01.png"})) << c.what;
    // Clears the name for the next case, whose new writer starts at 01 again. Without a link the
    // second remove finds nothing, which is no error.
    fs::remove(name);
    fs::remove(thing);
  }
  // Skips only after the loop, so the FIFO cases have run; a failure among them still counts as a
  // failure.
  if (!device_refused.empty()) GTEST_SKIP() << "FIFOs tried; devices not: " << device_refused;
}

TEST_F(Snapshots, TextModeIsNoChart) {
  SnapshotWriter writer("veemodel", folder_.string());
  // Never given a graphics mode by Reset, so there are no pixels to write; the throw must come
  // before a file is created.
  Framebuffer text_mode;
  EXPECT_THROW(writer.Write(text_mode), FatalError);
  EXPECT_TRUE(FileNames().empty());
}

}  // namespace
}  // namespace sv
