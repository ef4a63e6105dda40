#include "host/words/start_words.h"

#include <libintl.h>

#include <clocale>
#include <system_error>

#include "host/words/build_root.h"
#include "host/words/words_build_config.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// True if the folder holds torma's messages in some language.
bool holds_translations(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    // A code of its own, so a failed look at one language does not end the walk.
    std::error_code missing;
    if (fs::is_regular_file(entry->path() / "LC_MESSAGES" / "torma.mo", missing)) {
      return true;
    }
  }
  return false;
}

// True if the folder is the build tree or lies inside it.
bool inside(const fs::path& folder, const fs::path& tree) {
  if (folder.empty() || tree.empty()) return false;
  std::error_code error;
  const fs::path a = fs::weakly_canonical(folder, error);
  const fs::path b = fs::weakly_canonical(tree, error);
  if (error) return false;
  const fs::path relative = a.lexically_relative(b);
  // With a tree of /b, /b/src becomes src and is inside, while /c becomes ../c and is not; the
  // tree itself gives a single dot and counts as inside.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<fs::path> locale_search_order(const locale_search_inputs& inputs) {
  std::vector<fs::path> folders;
  const fs::path program_folder = inputs.executable.parent_path();
  if (!inputs.executable.empty()) {
    // For example, /usr/bin with ../share/locale becomes /usr/share/locale.
    folders.push_back((program_folder / inputs.install_locale).lexically_normal());
  }
  if (inside(program_folder, inputs.build_directory)) {
    folders.push_back(inputs.build_locale);
  }
  if (!inputs.system_locale.empty()) {
    folders.push_back(inputs.system_locale);
  }
  return folders;
}

std::optional<fs::path> find_locale_directory(const locale_search_inputs& inputs) {
  for (const fs::path& folder : locale_search_order(inputs)) {
    if (holds_translations(folder)) return folder;
  }
  return std::nullopt;
}

locale_search_inputs this_process_locale_search(std::string_view root_from_program) {
  locale_search_inputs inputs;
  inputs.executable = this_program();
  inputs.install_locale = install_locale_directory;
  inputs.build_directory = build_root_of(inputs.executable, root_from_program);
  if (!inputs.build_directory.empty()) {
    inputs.build_locale = inputs.build_directory / build_locale_directory;
  }
  inputs.system_locale = system_locale_directory;
  return inputs;
}

void start_words(std::string_view root_from_program) {
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  if (const std::optional<fs::path> folder =
          find_locale_directory(this_process_locale_search(root_from_program))) {
    bindtextdomain("torma", folder->c_str());
  }
  // Always UTF-8, as the window, the terminal's game text and the page are.
  bind_textdomain_codeset("torma", "UTF-8");
}

}  // namespace host
