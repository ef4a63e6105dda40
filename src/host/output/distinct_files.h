// Before a run: every file it will write must be a file of its own, neither
// another of its outputs nor one of its inputs (the script, the data files,
// a configuration file), or one would overwrite the other.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct named_file {
  std::string role;  // how messages call it: "--trace", "the script"
  std::filesystem::path file;
};

// Null when every output is a file of its own; otherwise the message naming
// both. Two names are the same file when they lead to the same file (device
// and inode, through links) or to the same new name. A character device
// (/dev/null, a terminal) replaces nothing and may be named any number of
// times.
std::optional<std::string> same_file_twice(const std::vector<named_file>& outputs,
                                           const std::vector<named_file>& inputs);

}  // namespace host
