// The web page's translations as a module it imports (`translations`): the catalogues of the
// languages, each with its plural rule as a function of n.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "page_words/mo_file.h"

namespace page_words {

// The script for the languages given as (code, catalogue) pairs. Throws
// std::runtime_error if a plural rule holds more than C arithmetic on n.
std::string page_script(const std::vector<std::pair<std::string, catalogue>>& languages);

// A classic script for a script of the page that runs where no module
// loads: the global `name`, each language's translations of the messages
// whose English `source` (that script's text) holds as a string literal.
std::string classic_script(const std::vector<std::pair<std::string, catalogue>>& languages,
                           std::string_view source, std::string_view name);

}  // namespace page_words
