// What torma does with runs instead of playing: `--verify FILE...`,
// `--runs`, `--share RUN`, and `--script` taking a kept run by its name.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Verifies each file (host/run/run_verification.h) and prints one line a
// file, in their order, on `out`; several files go to worker processes, one
// a core, with progress on `errors` when it is a terminal. The status: 0
// when none departs and every file could be read, 1 when one departs, 2
// when one cannot be read.
int verify_command(const std::vector<std::filesystem::path>& files,
                   const std::filesystem::path& data_directory, std::FILE* out, std::FILE* errors);

// `torma --runs`: the kept runs as a table.
int list_runs_command(std::FILE* out, std::FILE* errors);

// `torma --share RUN`: the web page's link for a kept run (or any recording
// file named).
int share_command(const std::string& run, const std::string& page_address, std::FILE* out,
                  std::FILE* errors);

// The script a `--script` names: the file itself where there is one, else
// the kept run of that name (or "last"); none, with the message on `errors`,
// if there is neither.
std::optional<std::filesystem::path> script_or_kept_run(const std::filesystem::path& script,
                                                        std::FILE* errors);

}  // namespace host
