/*
 * Looks up the executable's folder through its process link and, from a programs folder, an
 * example in the sibling share tree; failed lookups give nothing instead of throwing.
 */
#include "files/installation.h"

#include <string>
#include <system_error>

namespace sv {

std::optional<std::filesystem::path> RunningProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return std::nullopt;
  return self.parent_path();
}

std::optional<std::filesystem::path> InstalledExample(const std::filesystem::path& programs_folder,
                                                      std::string_view file_name) {
  if (programs_folder.empty()) return std::nullopt;
  // Expects no trailing slash: the parent of /usr/bin is /usr, but of /usr/bin/ it is /usr/bin.
  const std::filesystem::path example =
      (programs_folder.parent_path() / std::string(kInstalledExamplesFolder) / std::string(file_name))
          .lexically_normal();
  // With an error code, a failed query returns false rather than throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(example, error)) return std::nullopt;
  return example;
}

}  // namespace sv
