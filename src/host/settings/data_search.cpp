#include "host/settings/data_search.h"

#include <array>
#include <string_view>

#include "host/settings/build_config.h"
#include "host/settings/user_folders.h"
#include "host/words/build_root.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace {

namespace fs = std::filesystem;

bool same_directory(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, error) && !error;
}

}  // namespace

const char* const data_search_help = tr_noop(
    "Data files: --data DIR, else $TORMA_DATA, else ../share/torma beside the program, else\n"
    "$XDG_DATA_HOME/torma (~/.local/share/torma), else each $XDG_DATA_DIRS/torma\n"
    "(/usr/local/share/torma, /usr/share/torma), else the build's data when run from the build.\n");

std::vector<data_place> data_search_order(const data_search_inputs& inputs) {
  std::vector<data_place> places;
  if (inputs.torma_data && !inputs.torma_data->empty()) {
    places.push_back({"$TORMA_DATA (" + *inputs.torma_data + ")", fs::path(*inputs.torma_data)});
  }
  if (!inputs.executable.empty()) {
    const fs::path directory =
        (inputs.executable.parent_path() / inputs.install_data).lexically_normal();
    places.push_back({directory.string(), directory});
  }
  if (usable_folder(inputs.xdg_data_home)) {
    const fs::path directory = fs::path(*inputs.xdg_data_home) / "torma";
    places.push_back({"$XDG_DATA_HOME/torma (" + directory.string() + ")", directory});
  } else if (usable_folder(inputs.home)) {
    const fs::path directory = fs::path(*inputs.home) / ".local/share/torma";
    places.push_back({directory.string(), directory});
  }
  const std::string dirs = inputs.xdg_data_dirs && !inputs.xdg_data_dirs->empty()
                               ? *inputs.xdg_data_dirs
                               : "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
    const std::optional<std::string> folder = dirs.substr(start, colon - start);
    if (usable_folder(folder)) {
      const fs::path directory = fs::path(*folder) / "torma";
      places.push_back({directory.string(), directory});
    }
    start = colon + 1;
  }
  if (!inputs.executable.empty() &&
      same_directory(inputs.executable.parent_path(), inputs.build_directory)) {
    places.push_back({inputs.build_data.string(), inputs.build_data});
  }
  return places;
}

std::vector<fs::path> data_files_in(const fs::path& directory) {
  std::vector<fs::path> files;
  for (const std::string_view name : data_file_names) files.push_back(directory / name);
  return files;
}

bool holds_data_files(const fs::path& directory) {
  return why_not_data_folder(directory).empty();
}

std::string why_not_data_folder(const fs::path& directory) {
  std::error_code error;
  const fs::file_status status = fs::status(directory, error);
  if (!fs::exists(status)) {
    // TRANSLATORS: why a folder searched for the data files cannot serve.
    return tr("no such folder");
  }
  if (!fs::is_directory(status)) {
    // TRANSLATORS: why a folder searched for the data files cannot serve.
    return tr("not a folder");
  }
  for (const std::string_view name : data_file_names) {
    if (!fs::is_regular_file(directory / name, error)) {
      // TRANSLATORS: why a folder searched for the data files cannot serve: the file it lacks.
      return format(tr("no %s in it"), std::string(name).c_str());
    }
  }
  return {};
}

data_search_result find_data_directory(const data_search_inputs& inputs) {
  data_search_result result;
  // A $TORMA_DATA that is set is meant: if it cannot serve, that is said,
  // not passed over for another place.
  if (inputs.torma_data) {
    const fs::path directory(*inputs.torma_data);
    const std::string why = inputs.torma_data->empty()
                                ? std::string(tr("it is set but empty"))
                                : format(tr("cannot use %s: %s"), quoted_name(directory).c_str(),
                                         why_not_data_folder(directory).c_str());
    if (inputs.torma_data->empty() || !holds_data_files(directory)) {
      result.error = "torma: $TORMA_DATA: " + why + "\n";
    } else {
      result.directory = directory;
    }
    return result;
  }
  std::string searched;
  for (const data_place& place : data_search_order(inputs)) {
    const std::string why = why_not_data_folder(place.directory);
    if (why.empty()) {
      result.directory = place.directory;
      return result;
    }
    searched += (searched.empty() ? "" : ", ") + place.name + ": " + why;
  }
  result.error =
      "torma: " +
      (searched.empty()
           ? std::string(tr("cannot find the game's data files, and there is nowhere to search; "
                            "name their folder with --data DIR"))
           : format(tr("cannot find the game's data files; searched %s; name their folder with "
                       "--data DIR"),
                    searched.c_str())) +
      "\n";
  return result;
}

data_search_inputs this_process_data_search(std::string_view root_from_program) {
  data_search_inputs inputs;
  inputs.torma_data = environment_variable("TORMA_DATA");
  inputs.xdg_data_home = environment_variable("XDG_DATA_HOME");
  inputs.xdg_data_dirs = environment_variable("XDG_DATA_DIRS");
  inputs.home = environment_variable("HOME");
  inputs.executable = this_program();
  inputs.install_data = install_data_directory;
  inputs.build_directory = build_root_of(inputs.executable, root_from_program);
  if (!inputs.build_directory.empty()) {
    inputs.build_data = inputs.build_directory / build_data_directory;
  }
  return inputs;
}

}  // namespace host
