// torma-page-words: the web page's translations from the compiled
// catalogues, as `torma-page-words OUT.js ru=ru.mo ...`.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/output/output_file.h"
#include "page_words/page_script.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: torma-page-words OUT.js LANGUAGE=FILE.mo...\n", stderr);
    return 2;
  }
  try {
    std::vector<std::pair<std::string, page_words::catalogue>> languages;
    for (int i = 2; i < argc; ++i) {
      const std::string argument = argv[i];
      // The first equals sign divides the argument, so "ru=a=b.mo" names language "ru" and file
      // "a=b.mo". An empty language code is refused.
      const std::size_t equals = argument.find('=');
      if (equals == std::string::npos || equals == 0) {
        throw std::runtime_error("expected LANGUAGE=FILE.mo, not " + argument);
      }
      const std::string file = argument.substr(equals + 1);
      std::ifstream in(file, std::ios::binary);
      const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      // A file that could not be opened has its fail bit set without the end-of-file bit, and
      // stops here rather than passing on as an empty catalogue.
      if (!in.eof() && !in) throw std::runtime_error("cannot read " + file);
      try {
        languages.emplace_back(argument.substr(0, equals), page_words::read_mo(bytes));
      } catch (const std::runtime_error& error) {
        throw std::runtime_error(file + ": " + error.what());
      }
    }
    // The whole script is built before the output is opened, so a bad catalogue or plural rule
    // ends the run before output_file is constructed.
    const std::string script = page_words::page_script(languages);
    host::output_file out(argv[1], "");
    out.write(script);
    out.commit();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "torma-page-words: %s\n", error.what());
    return 1;
  }
  return 0;
}
