// Where torma finds the game's data files when --data does not say.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What the search looks at: the environment and the program's own place,
// given in full so that a test can set every part.
struct data_search_inputs {
  std::optional<std::string> torma_data;     // $TORMA_DATA
  std::optional<std::string> xdg_data_home;  // $XDG_DATA_HOME
  std::optional<std::string> xdg_data_dirs;  // $XDG_DATA_DIRS
  std::optional<std::string> home;           // $HOME
  std::filesystem::path executable;          // this program's file, empty if unknown
  std::filesystem::path install_data;        // the data folder relative to the program's folder
  std::filesystem::path build_directory;     // the build tree the program was built in
  std::filesystem::path build_data;          // the data files that build made
};

// One place to look, and what to call it in messages.
struct data_place {
  std::string name;  // e.g. "$TORMA_DATA", or the folder itself
  std::filesystem::path directory;
};

// The places in the order they are tried: $TORMA_DATA; the install's own
// data folder next to the program's; $XDG_DATA_HOME/torma (by default
// ~/.local/share/torma); each $XDG_DATA_DIRS/torma (by default
// /usr/local/share and /usr/share); the build tree's data when the program
// runs from that build.
std::vector<data_place> data_search_order(const data_search_inputs& inputs);

// The data files the game loads from this folder, in the order it loads them.
std::vector<std::filesystem::path> data_files_in(const std::filesystem::path& directory);

// True if the folder holds the data files the game loads.
bool holds_data_files(const std::filesystem::path& directory);
// Why the folder cannot serve as the data folder, in a few words ("no such
// folder", "not a folder", "no rak.pic in it"); empty if it can.
std::string why_not_data_folder(const std::filesystem::path& directory);

// A $TORMA_DATA that is set is the one place searched: the error names it
// and why it cannot serve. Otherwise the first place that holds the files
// wins, and when none does, the error names each place searched with why.
struct data_search_result {
  std::optional<std::filesystem::path> directory;  // the place that holds the files
  std::string error;                               // otherwise: one line saying why there is none
};
data_search_result find_data_directory(const data_search_inputs& inputs);

// The inputs of this process: its environment, /proc/self/exe and the
// facts of its build; `root_from_program` leads from the program's folder in
// the build to the build's root (host/words/build_root.h).
data_search_inputs this_process_data_search(std::string_view root_from_program);

// The search order in words, for --help.
extern const char* const data_search_help;

}  // namespace host
