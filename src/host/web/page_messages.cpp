// Messages the page shows in torma's own words, made by the same code as the
// command line's: outside text quoted as torma quotes it, and a setting given
// twice refused as the command line refuses an option given twice.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/output/quoted_name.h"
#include "host/words/words.h"

namespace {

// A copy on the module's heap, for the page to read and free.
char* for_page(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

extern "C" {

// The text (its bytes and their count, NULs included) as messages quote it.
EMSCRIPTEN_KEEPALIVE char* torma_quoted_name(const char* bytes, uint32_t size) {
  return for_page(host::quoted_name(std::string_view(bytes, size)));
}

// The message for an option (with its dashes) given more than once.
EMSCRIPTEN_KEEPALIVE char* torma_option_given_twice(const char* option) {
  return for_page("torma: " + host::format(host::tr("%s: expected one value"), option));
}

}  // extern "C"
