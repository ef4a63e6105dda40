#include "host/words/build_root.h"

#include <system_error>

#include "host/words/words_build_config.h"

namespace host {

namespace fs = std::filesystem;

fs::path build_root_of(const fs::path& executable, std::string_view root_from_program) {
  if (executable.empty()) return {};
  const fs::path root = (executable.parent_path() / root_from_program).lexically_normal();
  std::error_code error;
  if (!fs::is_regular_file(root / build_root_marker, error)) return {};
  return root;
}

fs::path this_program() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) executable.clear();
  return executable;
}

}  // namespace host
