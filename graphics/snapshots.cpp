/*
 * Saves numbered PNG files to a folder that is checked once, at construction. An engaged folder_
 * is the on switch: without it, writing returns an empty name before encoding anything.
 */
#include "graphics/snapshots.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "console/fatal_error.h"
#include "graphics/png_image.h"

namespace sv {
namespace {

constexpr const char* kSnapshotsVariable = "SLOPINGVEE_SNAPSHOTS";

std::string SnapshotName(const std::string& program_name, int number) {
  char digits[16];
  // The 02 is a minimum width: 7 gives "07" and 100 gives "100".
  std::snprintf(digits, sizeof digits, "%02d", number);
  return program_name + "-" + digits + ".png";
}

}  // namespace

SnapshotWriter::SnapshotWriter(std::string program_name, std::optional<std::string_view> folder)
    : program_name_(std::move(program_name)) {
  if (!folder || folder->empty()) return;
  std::filesystem::path path{std::string(*folder)};
  std::error_code error;
  // With the error_code overload a failed lookup returns false instead of throwing, so it ends in
  // the same fatal error.
  if (!std::filesystem::is_directory(path, error)) {
    Fail(kPathFileAccessError, std::string(kSnapshotsVariable) + ": no folder " + path.string());
  }
  // Creating or renaming an entry in a directory needs search permission as well as write
  // permission.
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    Fail(kPermissionDenied, std::string(kSnapshotsVariable) + ": cannot write in folder " +
                                path.string());
  }
  folder_.emplace(std::move(path));
}

SnapshotWriter SnapshotWriter::FromEnvironment(std::string program_name) {
  const char* value = std::getenv(kSnapshotsVariable);
  // A string_view must not be built from a null pointer, so unset is handled apart.
  if (value == nullptr) return SnapshotWriter(std::move(program_name), std::nullopt);
  return SnapshotWriter(std::move(program_name), std::string_view(value));
}

std::string SnapshotWriter::Write(const Framebuffer& framebuffer) {
  if (!folder_) return std::string();
  const std::string png = EncodePng(framebuffer);
  const std::string name = SnapshotName(program_name_, written_count_ + 1);
  try {
    folder_->ReplaceFile(name, png);
  } catch (const FatalError& failure) {
    // Keeps the original error number and adds the folder to the text.
    Fail(failure.error_number(), std::string(kSnapshotsVariable) + " folder " +
                                     folder_->folder().string() + ": " + failure.what_failed());
  }
  // Counted only after the file is in place, so a failed write leaves its number for the next
  // attempt.
  ++written_count_;
  return name;
}

}  // namespace sv
