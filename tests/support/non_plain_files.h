#pragma once
// Things that stand under a file name and are no plain file (FIFOs, device
// nodes), made in a test's own folder, and what identifies them afterwards:
// a write that replaced one leaves a plain file, or a node of other numbers.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

namespace sv::testing_support {

struct NodeIdentity {
  mode_t type = 0;  // S_IFIFO, S_IFCHR, ... ; 0 when nothing is there
  dev_t numbers = 0;  // major and minor of a device
  ino_t inode = 0;
  off_t size = 0;
  bool operator==(const NodeIdentity&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const NodeIdentity& node) {
  return out << "type 0" << std::oct << node.type << std::dec << " device " << major(node.numbers) << ","
             << minor(node.numbers) << " inode " << node.inode << " size " << node.size;
}

// What stands under `path` itself (a link is not followed).
inline NodeIdentity NodeAt(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return {};
  return {static_cast<mode_t>(status.st_mode & S_IFMT), status.st_rdev, status.st_ino, status.st_size};
}

// A character (S_IFCHR) or block (S_IFBLK) device node; the reason when it
// cannot be made (mknod needs root, and a container may refuse it even so).
inline std::string MakeDeviceNode(const std::filesystem::path& path, mode_t type, unsigned major_number,
                                  unsigned minor_number) {
  if (::mknod(path.c_str(), type | 0666, makedev(major_number, minor_number)) == 0) return "";
  return "cannot make device nodes here (mknod: " + std::string(std::strerror(errno)) +
         "; needs root with CAP_MKNOD)";
}

}  // namespace sv::testing_support
