#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

#include "console/fatal_error.h"

namespace sv {
namespace {

[[noreturn]] void FailWriting(std::string_view file_name, int error) {
  Fail(WriteErrorNumber(error), "cannot write " + std::string(file_name) + ": " + std::strerror(error));
}

// The file a name finally stands for: symbolic links followed, each
// relative one from the folder of the link, up to the system's limit.
std::filesystem::path FinalTarget(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;
  for (int links = 0; links < kMaxLinks; ++links) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return path;  // the rename then reports what is wrong
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  Fail(kPathFileAccessError, "too many symbolic links: " + path.string());
}

// The name must stay a plain file name inside the working directory.
void CheckPlainName(std::string_view file_name) {
  if (file_name.empty() || file_name.find('/') != std::string_view::npos ||
      file_name == "." || file_name == "..") {
    Fail(kPathFileAccessError, "bad file name: " + std::string(file_name));
  }
}

std::string TooLarge() {
  return "larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB";
}

// The report for a name under which no plain file stands, naming what a
// link leads to.
std::string NotPlainFile(std::string_view file_name, const std::filesystem::path& named,
                         const std::filesystem::path& target) {
  std::string text = "cannot write " + std::string(file_name) + ": ";
  if (target != named) text += target.string() + " is ";
  return text + "not a plain file";
}

}  // namespace

const FileCalls& SystemFileCalls() {
  static const FileCalls calls;
  return calls;
}

int WriteErrorNumber(int error) {
  if (error == ENOSPC || error == EDQUOT) return kDiskFull;
  if (error == EACCES || error == EPERM || error == EROFS) return kPermissionDenied;
  return kPathFileAccessError;
}

std::filesystem::path WorkingDirectory::PathOf(std::string_view file_name) const {
  CheckPlainName(file_name);
  return folder_ / std::string(file_name);
}

bool WorkingDirectory::Exists(std::string_view file_name) const {
  std::error_code error;
  return std::filesystem::is_regular_file(PathOf(file_name), error);
}

std::string WorkingDirectory::ReadWholeFile(std::string_view file_name) const {
  return ReadPath(PathOf(file_name), file_name);
}

std::string WorkingDirectory::ReadNamedFile(std::string_view user_name) const {
  if (user_name.find('/') == std::string_view::npos) return ReadWholeFile(user_name);
  return ReadPath(folder_ / std::string(user_name), user_name);
}

std::string WorkingDirectory::ReadPath(const std::filesystem::path& path, std::string_view file_name) const {
  // O_NONBLOCK: a FIFO of that name must not block the open; it is refused
  // below with everything else that is not a plain file.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) Fail(kFileNotFound, "file not found: " + std::string(file_name));
    Fail(error == EACCES || error == EPERM ? kPermissionDenied : kPathFileAccessError,
         "cannot read " + std::string(file_name) + ": " + std::strerror(error));
  }
  auto refuse = [&](const std::string& why) {
    ::close(descriptor);
    Fail(kPathFileAccessError, "cannot read " + std::string(file_name) + ": " + why);
  };
  // A folder, FIFO or device (a link to /dev/zero would never end) is no data file.
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) refuse("not a plain file");
  if (static_cast<uintmax_t>(status.st_size) > kMaxReadBytes) refuse(TooLarge());
  std::string content;
  content.reserve(static_cast<size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t count = calls_->read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) refuse(std::strerror(errno));
    if (count == 0) break;
    // The file may grow while it is read.
    if (static_cast<size_t>(count) > kMaxReadBytes - content.size()) refuse(TooLarge());
    content.append(buffer, static_cast<size_t>(count));
  }
  ::close(descriptor);
  return content;
}

namespace {

// Where a replacement of `file_name` goes and how: the final target, its
// permission bits, and the temporary file opened beside it.
struct Replacement {
  std::filesystem::path path;
  mode_t mode = 0;
  std::vector<char> temporary_name;
  int descriptor = -1;
};

Replacement StartReplacement(std::string_view file_name, const std::filesystem::path& named) {
  Replacement replacement;
  replacement.path = FinalTarget(named);
  const std::filesystem::path& path = replacement.path;
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // An existing file keeps its permission bits; a new one gets what a plain
  // create would give it.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    // The rename would put a plain file in place of the folder, FIFO or
    // device (a link to /dev/null would make it a file).
    if (!S_ISREG(existing.st_mode)) Fail(kPathFileAccessError, NotPlainFile(file_name, named, path));
    replacement.mode = existing.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    replacement.mode = 0666 & ~mask;
  }

  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  replacement.temporary_name.assign(temporary.begin(), temporary.end());
  replacement.temporary_name.push_back('\0');
  replacement.descriptor = ::mkstemp(replacement.temporary_name.data());
  if (replacement.descriptor < 0) {
    int error = errno;
    Fail(WriteErrorNumber(error), "cannot write " + std::string(file_name) +
                                      ": no temporary file in the folder " + folder.string() +
                                      ": " + std::strerror(error));
  }
  return replacement;
}

}  // namespace

void WorkingDirectory::CheckReplaceable(std::string_view file_name) const {
  Replacement replacement = StartReplacement(file_name, PathOf(file_name));
  ::close(replacement.descriptor);
  ::unlink(replacement.temporary_name.data());
}

void WorkingDirectory::RemoveWorkFile(std::string_view file_name) const {
  const std::filesystem::path path = PathOf(file_name);
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  ::unlink(path.c_str());
}

void WorkingDirectory::ReplaceFile(std::string_view file_name, std::string_view content) const {
  const std::filesystem::path named = PathOf(file_name);
  Replacement replacement = StartReplacement(file_name, named);
  const std::filesystem::path& path = replacement.path;
  const mode_t mode = replacement.mode;
  const int descriptor = replacement.descriptor;
  std::vector<char>& name_buffer = replacement.temporary_name;
  struct stat existing {};
  auto abandon = [&](int error) {
    calls_->close(descriptor);
    ::unlink(name_buffer.data());
    FailWriting(file_name, error);
  };
  size_t written = 0;
  while (written < content.size()) {
    ssize_t count = calls_->write(descriptor, content.data() + written, content.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) abandon(errno);
    written += static_cast<size_t>(count);
  }
  // mkstemp creates the file 0600.
  if (calls_->fchmod(descriptor, mode) != 0) abandon(errno);
  // A write the disk could not keep shows only here: the old file stays.
  if (calls_->fsync(descriptor) != 0) abandon(errno);
  if (calls_->close(descriptor) != 0) {
    int error = errno;
    ::unlink(name_buffer.data());
    FailWriting(file_name, error);
  }
  // What stands under the name may have changed while the file was written.
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    ::unlink(name_buffer.data());
    Fail(kPathFileAccessError, NotPlainFile(file_name, named, path));
  }
  if (calls_->rename(name_buffer.data(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(name_buffer.data());
    FailWriting(file_name, error);
  }
}

void CheckFilesReplaceable(const WorkingDirectory& files, const std::vector<std::string>& file_names) {
  try {
    for (const std::string& file_name : file_names) files.CheckReplaceable(file_name);
  } catch (const FatalError& error) {
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::absolute(files.folder(), ignored).lexically_normal();
    std::string shown = folder.string();
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    throw error.WithAdvice("The files are written in the current folder, " + shown +
                           ": run it in a folder you may write to.");
  }
}

}  // namespace sv
