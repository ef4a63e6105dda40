// Choosing the language: the locale of the environment and the program's
// translations, found relative to its own file as its data files are.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// What the search looks at, given in full so that a test can set every part.
struct locale_search_inputs {
  std::filesystem::path executable;       // this program's file, empty if unknown
  std::filesystem::path install_locale;   // the install's locale folder, relative to the program's
  std::filesystem::path build_directory;  // the build tree the program was built in
  std::filesystem::path build_locale;     // the translations that build made
  std::filesystem::path system_locale;    // the folder an install to its prefix uses
};

// The folders tried in order: the install's beside the program, the build
// tree's when the program runs from inside that build, the system's.
std::vector<std::filesystem::path> locale_search_order(const locale_search_inputs& inputs);

// The first of them that holds a translation of torma, if any does.
std::optional<std::filesystem::path> find_locale_directory(const locale_search_inputs& inputs);

// The inputs of this process: /proc/self/exe and the facts of its build;
// `root_from_program` leads from the program's folder in the build to the
// build's root (build_root.h).
locale_search_inputs this_process_locale_search(std::string_view root_from_program);

// Takes the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, and binds
// torma's translations. Only the categories of messages and characters
// follow the locale: numbers, times and the rest stay as C writes them.
void start_words(std::string_view root_from_program);

}  // namespace host
