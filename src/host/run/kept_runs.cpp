#include "host/run/kept_runs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <tuple>

#include "host/script/script_reader.h"
#include "host/settings/user_folders.h"
#include "host/words/words.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view run_suffix = ".txt";

// The result a kept run's file says, if it can be read and says one.
std::optional<run_result> result_in(const fs::path& file) {
  try {
    return read_recording_facts(read_script_text(file), file.string()).result;
  } catch (const script_error&) {
    return std::nullopt;
  }
}

// The width of UTF-8 text in characters.
std::size_t width_of(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string padded(std::string_view text, std::size_t width, bool right) {
  const std::size_t shown = width_of(text);
  const std::string fill(shown < width ? width - shown : 0, ' ');
  return right ? fill + std::string(text) : std::string(text) + fill;
}

}  // namespace

std::optional<fs::path> default_runs_folder(const std::optional<std::string>& xdg_state_home,
                                            const std::optional<std::string>& home) {
  const std::optional<fs::path> folder = base_folder(xdg_state_home, home, ".local/state");
  if (!folder) return std::nullopt;
  return *folder / "torma" / "runs";
}

std::optional<fs::path> this_process_runs_folder() {
  return default_runs_folder(environment_variable("XDG_STATE_HOME"), environment_variable("HOME"));
}

std::vector<listed_run> list_kept_runs(const fs::path& folder) {
  std::vector<listed_run> runs;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string file_name = entry.path().filename().string();
    // Not a run: a temporary file of one being written, or any other file.
    if (file_name.starts_with(".") || !file_name.ends_with(run_suffix) ||
        !entry.is_regular_file(error)) {
      continue;
    }
    listed_run run;
    run.name = file_name.substr(0, file_name.size() - run_suffix.size());
    run.file = entry.path();
    struct ::stat status {};
    if (::stat(entry.path().c_str(), &status) == 0) run.when = status.st_mtime;
    run.result = result_in(entry.path());
    runs.push_back(std::move(run));
  }
  std::sort(runs.begin(), runs.end(), [](const listed_run& a, const listed_run& b) {
    return std::tie(a.when, a.name) < std::tie(b.when, b.name);
  });
  return runs;
}

std::string new_run_name(const fs::path& folder, std::time_t began) {
  std::tm local{};
  localtime_r(&began, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string name = stamp;
  std::error_code error;
  for (int more = 2; fs::exists(folder / (name + std::string(run_suffix)), error); ++more) {
    name = std::string(stamp) + "-" + std::to_string(more);
  }
  return name;
}

std::optional<fs::path> find_kept_run(const fs::path& folder, std::string_view name) {
  const std::vector<listed_run> runs = list_kept_runs(folder);
  if (name == "last") {
    if (runs.empty()) return std::nullopt;
    return runs.back().file;
  }
  if (name.ends_with(run_suffix)) name.remove_suffix(run_suffix.size());
  for (const listed_run& run : runs) {
    if (run.name == name) return run.file;
  }
  return std::nullopt;
}

std::vector<std::string> drop_unkept_runs(const fs::path& folder, keep_limits limits) {
  const std::vector<listed_run> listed = list_kept_runs(folder);
  std::vector<kept_run> runs;
  for (const listed_run& run : listed) {
    // A run whose result cannot be read counts as the poorest.
    runs.push_back({run.name, run.when, run.result.value_or(run_result{})});
  }
  const std::vector<bool> keep = runs_to_keep(runs, limits);
  std::vector<std::string> dropped;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    std::error_code error;
    if (!keep[i] && fs::remove(listed[i].file, error)) dropped.push_back(listed[i].name);
  }
  return dropped;
}

std::string runs_table(const std::vector<listed_run>& runs) {
  const std::vector<std::string> heading = {tr("when"), tr("ending"),  tr("worms"),
                                            tr("raks"), tr("seconds"), tr("name")};
  std::vector<std::vector<std::string>> rows = {heading};
  for (const listed_run& run : runs) {
    const std::time_t when = static_cast<std::time_t>(run.when);
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
    if (run.result) {
      rows.push_back({stamp, ending_phrase(run.result->ending), std::to_string(run.result->worms),
                      std::to_string(run.result->raks), seconds_text(run.result->centiseconds),
                      run.name});
    } else {
      rows.push_back({stamp, "?", "?", "?", "?", run.name});
    }
  }
  std::vector<std::size_t> widths(heading.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], width_of(row[i]));
  }
  std::string table;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const bool number = i >= 2 && i <= 4;
      if (i > 0) line += "  ";
      line += i + 1 == row.size() ? row[i] : padded(row[i], widths[i], number);
    }
    table += line + "\n";
  }
  return table;
}

}  // namespace host
