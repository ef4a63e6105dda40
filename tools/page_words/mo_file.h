// A compiled gettext catalogue (.mo), as msgfmt writes it: its messages and
// the rule that picks a plural form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace page_words {

struct message {
  std::string english;               // the msgid (the singular, for plurals)
  std::vector<std::string> written;  // the translation; one entry a plural form
};

struct catalogue {
  std::string plural_rule;  // the C expression of n after "plural=", "n != 1" if none
  std::vector<message> messages;
};

// Reads the bytes of a .mo file; throws std::runtime_error if they are not one.
catalogue read_mo(const std::vector<uint8_t>& bytes);

}  // namespace page_words
