// CLI11's help in the reader's language: its headings, the help and version
// flags and the name of the options' group. The option descriptions and
// value names are the program's own, translated where they are given.
#pragma once

#include <CLI/CLI.hpp>

#include "host/words/words.h"

namespace host {

inline void translate_help(CLI::App& app) {
  const std::shared_ptr<CLI::FormatterBase> formatter = app.get_formatter();
  // TRANSLATORS: the heading of the help's first line, "Usage: torma [OPTIONS]".
  formatter->label("Usage", tr("Usage"));
  // TRANSLATORS: in the usage line, where the options go.
  formatter->label("OPTIONS", tr("OPTIONS"));
  // TRANSLATORS: in the usage line of torma-art, where its command goes.
  formatter->label("SUBCOMMAND", tr("COMMAND"));
  formatter->label("SUBCOMMANDS", tr("COMMANDS"));
  // TRANSLATORS: after an option that must be given.
  formatter->label("REQUIRED", tr("REQUIRED"));
  // TRANSLATORS: the heading of the arguments that are not options.
  formatter->label("Positionals", tr("Arguments"));
  app.set_help_flag("-h,--help", tr("Show this help and exit"));
  for (CLI::Option* option : app.get_options()) {
    // TRANSLATORS: the heading of the list of options.
    option->group(tr("Options"));
  }
  for (CLI::App* command : app.get_subcommands({})) {
    // TRANSLATORS: the heading of torma-art's list of commands.
    command->group(tr("Commands"));
    translate_help(*command);
  }
}

}  // namespace host
