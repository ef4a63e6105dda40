// torma-page-words: the web page's translations from the compiled
// catalogues, as `torma-page-words OUT.js ru=ru.mo ...`; with `--classic
// WORDS.js SCRIPT.js NAME` after OUT.js, also those of the messages of the
// classic script SCRIPT.js, as the global NAME that WORDS.js sets.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/output/output_file.h"
#include "page_words/page_script.h"

namespace {

std::string read_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  if (!in.eof() && !in) throw std::runtime_error("cannot read " + file);
  return text;
}

void write_text(const char* file, const std::string& text) {
  host::output_file out(file, "");
  out.write(text);
  out.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(
        "usage: torma-page-words OUT.js [--classic WORDS.js SCRIPT.js NAME] LANGUAGE=FILE.mo...\n",
        stderr);
    return 2;
  }
  try {
    std::vector<std::pair<std::string, page_words::catalogue>> languages;
    int first_language = 2;
    const bool classic = argc > 2 && std::string(argv[2]) == "--classic";
    if (classic) {
      if (argc < 6) throw std::runtime_error("--classic takes WORDS.js SCRIPT.js NAME");
      first_language = 6;
    }
    for (int i = first_language; i < argc; ++i) {
      const std::string argument = argv[i];
      const std::size_t equals = argument.find('=');
      if (equals == std::string::npos || equals == 0) {
        throw std::runtime_error("expected LANGUAGE=FILE.mo, not " + argument);
      }
      const std::string file = argument.substr(equals + 1);
      const std::string text = read_text(file);
      const std::vector<uint8_t> bytes(text.begin(), text.end());
      try {
        languages.emplace_back(argument.substr(0, equals), page_words::read_mo(bytes));
      } catch (const std::runtime_error& error) {
        throw std::runtime_error(file + ": " + error.what());
      }
    }
    const std::string script = page_words::page_script(languages);
    const std::string classic_words =
        classic ? page_words::classic_script(languages, read_text(argv[4]), argv[5]) : "";
    write_text(argv[1], script);
    if (classic) write_text(argv[3], classic_words);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "torma-page-words: %s\n", error.what());
    return 1;
  }
  return 0;
}
