#include "host/output/distinct_files.h"

#include <sys/stat.h>

#include <map>
#include <utility>
#include <variant>

#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// What a name leads to: an existing file, or the new name it would make.
using identity = std::variant<std::pair<dev_t, ino_t>, std::string>;

// Null for a character device, which any number of outputs may share.
std::optional<identity> identity_of(const fs::path& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) {
    if (S_ISCHR(status.st_mode)) return std::nullopt;
    return identity(std::pair(status.st_dev, status.st_ino));
  }
  // Not there (or a dangling link): the name it would be made under.
  fs::path made = name;
  std::error_code error;
  for (int hop = 0; hop < 40 && fs::is_symlink(made, error); ++hop) {
    const fs::path link = fs::read_symlink(made, error);
    if (error) break;
    made = link.is_absolute() ? link : made.parent_path() / link;
  }
  const fs::path folder =
      fs::weakly_canonical(made.parent_path().empty() ? fs::path(".") : made.parent_path(), error);
  return identity(((error ? made.parent_path() : folder) / made.filename()).string());
}

}  // namespace

std::optional<std::string> same_file_twice(const std::vector<named_file>& outputs,
                                           const std::vector<named_file>& inputs) {
  std::map<identity, const named_file*> seen;
  for (const named_file& input : inputs) {
    if (const auto id = identity_of(input.file)) seen.emplace(*id, &input);
  }
  const auto is_input = [&inputs](const named_file* file) {
    return file >= inputs.data() && file < inputs.data() + inputs.size();
  };
  for (const named_file& output : outputs) {
    const auto id = identity_of(output.file);
    if (!id) continue;
    const auto [where, fresh] = seen.emplace(*id, &output);
    if (fresh) continue;
    const named_file& other = *where->second;
    const std::string name = quoted_name(output.file);
    const std::string other_name = quoted_name(other.file);
    if (!is_input(&other)) {
      return format(tr("%s %s and %s %s are the same file; one output would overwrite the other"),
                    output.role.c_str(), name.c_str(), other.role.c_str(), other_name.c_str());
    }
    // A whole message for each kind of input, as a translation words each its own way.
    const char* pattern =
        other.role == "the script"
            ? tr("%s %s and the script %s are the same file; writing it would overwrite the "
                 "script")
        : other.role == "the data file"
            ? tr("%s %s and the data file %s are the same file; writing it would overwrite the "
                 "data file")
        : other.role == "the input"
            ? tr("%s %s and the input %s are the same file; writing it would overwrite the input")
            : nullptr;
    if (pattern == nullptr) {
      return output.role + " " + name + " and " + other.role + " " + other_name +
             " are the same file; writing it would overwrite " + other.role;
    }
    return format(pattern, output.role.c_str(), name.c_str(), other_name.c_str());
  }
  return std::nullopt;
}

}  // namespace host
