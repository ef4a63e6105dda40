// torma's own words in the reader's language, through gettext: messages,
// help and notes. The game's console text never passes here.
#pragma once

#include <string>

namespace host {

// The message in the language of the locale, as UTF-8; the English text
// itself where there is no translation.
const char* tr(const char* english) __attribute__((format_arg(1)));

// The form of a message for the number n, as the language counts.
const char* tr_n(const char* singular, const char* plural, unsigned long n)
    __attribute__((format_arg(1))) __attribute__((format_arg(2)));

// Marks a message for the template where it is defined; tr() translates it
// where it is shown.
constexpr const char* tr_noop(const char* english) {
  return english;
}

// printf-style formatting into a string: translations may reorder the
// values with %1$s, %2$s.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace host
