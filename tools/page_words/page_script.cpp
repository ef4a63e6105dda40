#include "page_words/page_script.h"

#include <stdexcept>
#include <string_view>

namespace page_words {

namespace {

// A JavaScript string literal of UTF-8 text.
std::string quoted(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<') {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The plural rule, which becomes code on the page: only n, numbers, spaces,
// parentheses and the operators of C that JavaScript shares.
std::string checked_rule(const std::string& rule) {
  if (rule.empty() || rule.find_first_not_of("n0123456789 ()?:!=<>&|%+-*/") != std::string::npos) {
    throw std::runtime_error("the plural rule \"" + rule + "\" is not plain arithmetic on n");
  }
  return rule;
}

}  // namespace

std::string page_script(const std::vector<std::pair<std::string, catalogue>>& languages) {
  std::string out =
      "// torma's messages in other languages, made by the build from po/*.po: a\n"
      "// module of the page, which its language module imports.\n"
      "export const translations = {\n";
  for (const auto& [code, words] : languages) {
    out += "  " + quoted(code) + ": {\n";
    out +=
        "    plural: function (n) { return Number(" + checked_rule(words.plural_rule) + "); },\n";
    out += "    messages: {\n";
    for (const message& m : words.messages) {
      out += "      " + quoted(m.english) + ": ";
      if (m.written.size() == 1) {
        out += quoted(m.written.front());
      } else {
        out += "[";
        for (std::size_t i = 0; i < m.written.size(); ++i) {
          out += (i == 0 ? "" : ", ") + quoted(m.written[i]);
        }
        out += "]";
      }
      out += ",\n";
    }
    out += "    },\n  },\n";
  }
  return out + "};\n";
}

std::string classic_script(const std::vector<std::pair<std::string, catalogue>>& languages,
                           std::string_view source, std::string_view name) {
  std::string out =
      "// The translations of the words of a classic script of the page, made by the\n"
      "// build from po/*.po: a page opened from a file loads no module.\n"
      "var " +
      std::string(name) + " = {\n";
  for (const auto& [code, words] : languages) {
    out += "  " + quoted(code) + ": {\n";
    for (const message& m : words.messages) {
      if (m.written.size() != 1 || source.find(quoted(m.english)) == std::string_view::npos) {
        continue;
      }
      out += "    " + quoted(m.english) + ": " + quoted(m.written.front()) + ",\n";
    }
    out += "  },\n";
  }
  return out + "};\n";
}

}  // namespace page_words
