#pragma once
// The working directory in which every data and configuration file name of
// the suite is resolved, and the two ways the suite touches a file: read it
// whole, or replace it whole. A replacement is written to a temporary file in
// the same directory and renamed over the old one only when complete, so a
// failed run never leaves a half-written file or destroys the previous one.
// The replacement keeps what the user arranged: an existing file's
// permission bits stay, and a name that is a symbolic link has the file it
// points to replaced, the link staying a link. Neither reads nor writes
// anything that is not a plain file under a name (a folder, FIFO or device,
// or one a link leads to), and no read goes past kMaxReadBytes.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_calls.h"

namespace sv {

// The largest data or configuration file read: far above anything the suite
// writes (a NEC-2 report of ours is well under 1 MiB), far below what would
// strain the memory of a small machine.
inline constexpr size_t kMaxReadBytes = size_t{16} << 20;

// The error number of a failed write: 70 (permission denied) for a refused
// one, 61 (disk full) when no space is left, 75 (file access error) else.
int WriteErrorNumber(int error);

class WorkingDirectory {
 public:
  // `calls` must outlive the working directory; tests hand in their own.
  explicit WorkingDirectory(std::filesystem::path folder, const FileCalls& calls = SystemFileCalls())
      : folder_(std::move(folder)), calls_(&calls) {}

  std::filesystem::path PathOf(std::string_view file_name) const;
  bool Exists(std::string_view file_name) const;
  // The whole file. Fatal: "file not found" when there is none, "permission
  // denied" when it may not be read, "file access error" for anything else
  // that is not a plain readable file (a folder, FIFO or device) and for a
  // file of more than kMaxReadBytes, refused as soon as it is seen to be.
  std::string ReadWholeFile(std::string_view file_name) const;
  // The same for a file a user named (grafix7's FILE): a plain name is the
  // working folder's, a name with a folder in it is taken relative to the
  // working folder (or as it stands, when absolute). Reports name it as
  // given.
  std::string ReadNamedFile(std::string_view user_name) const;
  // Replace the file with `content` (written as given: the caller puts the
  // CR LF line ends in). Failure is fatal and leaves the old file untouched;
  // when no temporary file can be made the report names the folder. A name
  // that is, or links to, something that exists and is no plain file is
  // "file access error" before anything is written; a link to nothing
  // creates the file it leads to.
  void ReplaceFile(std::string_view file_name, std::string_view content) const;

  // Whether ReplaceFile could write `file_name` now: what stands under the
  // name (or at the end of its links) is no folder, FIFO or device, and a
  // temporary file can be made beside it (it is made and removed again).
  // Fails as ReplaceFile would, with the same report, and writes nothing
  // under the name itself. A program checks its files with it at the start,
  // before the dialogue, instead of finding them unwritable at its end.
  void CheckReplaceable(std::string_view file_name) const;

  // Removes a file the program wrote for its own use (a solver's deck or
  // report that served its purpose): only a plain file, never what a link
  // leads to, and nothing at all where there is none or it cannot be
  // removed. Never fatal: a file left behind loses nothing.
  void RemoveWorkFile(std::string_view file_name) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::string ReadPath(const std::filesystem::path& path, std::string_view file_name) const;

  std::filesystem::path folder_;
  const FileCalls* calls_;
};

// CheckReplaceable for each of `file_names`, the first failure with an
// advice line naming the folder ("... run it in a folder you may write
// to").
void CheckFilesReplaceable(const WorkingDirectory& files, const std::vector<std::string>& file_names);

}  // namespace sv
