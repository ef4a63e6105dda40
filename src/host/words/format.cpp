/*
 * Runs vsnprintf twice, first to measure the text and then to write it; an empty or failed result
 * gives an empty string.
 */
#include "host/words/words.h"

#include <cstdarg>
#include <cstdio>

namespace host {

std::string format(const char* pattern, ...) {
  std::va_list values;
  va_start(values, pattern);
  std::va_list again;
  // The measuring call uses up its list, so the second needs a copy.
  va_copy(again, values);
  const int length = std::vsnprintf(nullptr, 0, pattern, values);
  va_end(values);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, again);
    text.resize(static_cast<std::size_t>(length));
  }
  va_end(again);
  return text;
}

}  // namespace host
