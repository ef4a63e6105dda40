#include "host/settings/user_folders.h"

#include <cstdlib>

namespace host {

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

bool usable_folder(const std::optional<std::string>& folder) {
  return folder && !folder->empty() && std::filesystem::path(*folder).is_absolute();
}

std::optional<std::filesystem::path> base_folder(const std::optional<std::string>& xdg_home,
                                                 const std::optional<std::string>& home,
                                                 std::string_view under_home) {
  if (usable_folder(xdg_home)) return std::filesystem::path(*xdg_home);
  if (usable_folder(home)) return std::filesystem::path(*home) / under_home;
  return std::nullopt;
}

}  // namespace host
