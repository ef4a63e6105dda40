// The runs a player keeps: every game played in the window, its recording a
// file NAME.txt in the runs folder ($XDG_STATE_HOME/torma/runs, by default
// ~/.local/state/torma/runs), NAME the local time it began
// (2027-01-04-005505). The keep policy (keep_policy.h) decides which stay.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/run/keep_policy.h"
#include "host/script/recording_format.h"

namespace host {

// $XDG_STATE_HOME/torma/runs, or ~/.local/state/torma/runs when that is
// unset or not absolute (the XDG rules); none without either.
std::optional<std::filesystem::path> default_runs_folder(
    const std::optional<std::string>& xdg_state_home, const std::optional<std::string>& home);
// The same for this process's environment.
std::optional<std::filesystem::path> this_process_runs_folder();

struct listed_run {
  std::string name;
  std::filesystem::path file;
  int64_t when = 0;                  // when it was kept, seconds since 1970
  std::optional<run_result> result;  // none: its recording says none (or is unreadable)
};

// The runs in `folder`, oldest first (none if there is no such folder).
std::vector<listed_run> list_kept_runs(const std::filesystem::path& folder);

// A name for a run that began at `began`, not yet taken in `folder`.
std::string new_run_name(const std::filesystem::path& folder, std::time_t began);

// The file of the kept run `name` (as the list shows it, with or without
// .txt), or of the newest for "last"; none if there is none.
std::optional<std::filesystem::path> find_kept_run(const std::filesystem::path& folder,
                                                   std::string_view name);

// Removes the runs the policy does not keep; gives the names it removed.
// Call only once the newest run is safely kept: a run not written leaves the
// list as it was.
std::vector<std::string> drop_unkept_runs(const std::filesystem::path& folder,
                                          keep_limits limits = {});

// The list as `torma --runs` shows it: a heading, then one line a run
// (when, ending, worms, raks, seconds, name), newest last.
std::string runs_table(const std::vector<listed_run>& runs);

}  // namespace host
