// CLI11's help in the reader's language: its headings, the help flag and
// the names of the groups of options and commands. In English the words are
// CLI11's own, so the English help stays as it was. The option descriptions
// and value names are the program's own, translated where they are given.
#pragma once

#include <CLI/CLI.hpp>
#include <algorithm>
#include <regex>
#include <string>

#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

// CLI11's formatter, with the columns of the options lined up by the
// characters of UTF-8 text rather than its bytes.
class words_formatter : public CLI::Formatter {
 public:
  // The option's names as typed: a switch's --no- form without the value
  // CLI11 would show after it.
  std::string make_option_name(const CLI::Option* option, bool is_positional) const override {
    if (is_positional) return CLI::Formatter::make_option_name(option, is_positional);
    std::string names;
    for (const std::string& name : option->get_snames()) {
      names += (names.empty() ? "-" : ",-") + name;
    }
    for (const std::string& name : option->get_lnames()) {
      names += (names.empty() ? "--" : ",--") + name;
    }
    return names;
  }

  std::string make_option(const CLI::Option* option, bool is_positional) const override {
    const std::string name =
        "  " + make_option_name(option, is_positional) + make_option_opts(option);
    const std::string description = make_option_desc(option);
    std::size_t width = 0;
    for (const char c : name) {
      width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    const std::size_t column = get_column_width();
    std::string line = name;
    if (!description.empty()) {
      line += width >= column ? "\n" + std::string(column, ' ') : std::string(column - width, ' ');
      for (const char c : description) {
        line += c;
        if (c == '\n') line += std::string(column, ' ');
      }
    }
    return line + "\n";
  }
};

// A refusal of the option library in the program's own words, with the
// hint to --help: the forms CLI11 words itself (a missing option or
// command, arguments left over, an option without its value), each a whole
// message of its own. Other refusals (a value's check) are the program's
// own words already.
inline std::string own_failure_message(const CLI::App* app, const CLI::Error& error) {
  const std::string said = error.what();
  std::smatch part;
  std::string message = said;
  if (said == "A subcommand is required") {
    std::string commands;
    for (const CLI::App* command : app->get_subcommands({})) {
      commands += (commands.empty() ? "" : ", ") + command->get_name();
    }
    // What was given in the command's place, if anything: named.
    const std::vector<std::string> given = app->remaining();
    if (given.empty()) {
      message = format(tr("a command is required, one of: %s"), commands.c_str());
    } else if (given.front().size() > 1 && given.front()[0] == '-') {
      message = format(tr("%s: no such option"), host::cut_text(given.front()).c_str());
    } else {
      message = format(tr("%s is not a command; one of: %s"), host::quoted(given.front()).c_str(),
                       commands.c_str());
    }
  } else if (std::regex_match(said, part, std::regex("(-[^ ]+) is required"))) {
    message = format(tr("%s is required"), part[1].str().c_str());
  } else if (std::regex_match(
                 said, part,
                 std::regex("The following arguments? (?:was|were) not expected: (.*)"))) {
    const std::string extras = part[1].str();
    const auto count =
        static_cast<unsigned long>(std::count(extras.begin(), extras.end(), ' ') + 1);
    message = format(
        tr_n("this argument was not expected: %s", "these arguments were not expected: %s", count),
        extras.c_str());
  } else if (std::regex_match(said, part, std::regex("(-[^ :]+): [0-9]+ required .* missing"))) {
    message = format(tr("%s needs a value"), part[1].str().c_str());
  }
  return message + "\n" + tr("Run with --help for more information.") + "\n";
}

inline void translate_help(CLI::App& app, std::shared_ptr<words_formatter> formatter = nullptr) {
  if (!formatter) formatter = std::make_shared<words_formatter>();
  app.formatter(formatter);
  // TRANSLATORS: the heading of the help's first line, "Usage: torma [OPTIONS]".
  formatter->label("Usage", tr("Usage"));
  // TRANSLATORS: in the usage line, where the options go.
  formatter->label("OPTIONS", tr("OPTIONS"));
  // TRANSLATORS: in the usage line of torma-art, where its command goes.
  formatter->label("SUBCOMMAND", tr("SUBCOMMAND"));
  formatter->label("SUBCOMMANDS", tr("SUBCOMMANDS"));
  // TRANSLATORS: after an option that must be given.
  formatter->label("REQUIRED", tr("REQUIRED"));
  // TRANSLATORS: the heading of the arguments that are not options.
  formatter->label("Positionals", tr("Positionals"));
  app.set_help_flag("-h,--help", tr("Print this help message and exit"));
  for (CLI::Option* option : app.get_options()) {
    // TRANSLATORS: the heading of the list of options.
    option->group(tr("Options"));
  }
  for (CLI::App* command : app.get_subcommands({})) {
    // TRANSLATORS: the heading of torma-art's list of commands.
    command->group(tr("Subcommands"));
    translate_help(*command, formatter);
  }
}

}  // namespace host
