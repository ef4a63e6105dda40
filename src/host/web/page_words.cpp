// torma's own words on the web page: the page holds the translations (made
// by the build from po/*.po) and the language its reader chose.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <unordered_set>

#include "host/words/words.h"

EM_JS(char*, torma_page_translate, (const char* english, const char* plural, double n), {
  var text =
      Module.tormaPage.translate(UTF8ToString(english), plural ? UTF8ToString(plural) : null, n);
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

namespace host {

namespace {

// Each text the page gave, kept for as long as the program runs, since a
// message is used as the literal it replaces.
const char* kept(char* text) {
  static std::unordered_set<std::string> texts;
  const char* result = texts.insert(text).first->c_str();
  std::free(text);
  return result;
}

}  // namespace

const char* tr(const char* english) {
  return kept(torma_page_translate(english, nullptr, 0));
}

const char* tr_n(const char* singular, const char* plural, unsigned long n) {
  return kept(torma_page_translate(singular, plural, static_cast<double>(n)));
}

}  // namespace host
