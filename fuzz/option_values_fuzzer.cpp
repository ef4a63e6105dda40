// The command line as a user might type it: words separated by NUL bytes
// after `torma --headless`. Every command line is refused with a message or
// gives options that a machine can be built from; the value parsers alone
// give a value or say why not.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/script/setting_values.h"
#include "pc/model/machine.h"

namespace {

// Words that would read a file (the script) are left out: what a run reads
// is the data-file and script targets' concern.
bool reads_a_file(const std::string& word) {
  return word.find("script") != std::string::npos;
}

template <typename T>
void expect_value_or_reason(const host::parsed_value<T>& parsed) {
  if (parsed.value.has_value() == !parsed.error.empty()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  expect_value_or_reason(host::parse_time_of_day(text));
  expect_value_or_reason(host::parse_speed(text));
  expect_value_or_reason(host::parse_pass_count(text));
  expect_value_or_reason(host::parse_pass_list(text));
  expect_value_or_reason(host::parse_capture_list(text));

  std::vector<std::string> words = {"torma", "--headless"};
  std::size_t start = 0;
  while (start <= text.size() && words.size() < 12) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::erase_if(words, reads_a_file);
  std::vector<const char*> argv;
  for (const std::string& word : words) {
    argv.push_back(word.c_str());
  }
  const host::parsed_command_line command =
      host::parse_command_line(static_cast<int>(argv.size()), argv.data());
  if (command.run) {
    pc::model::machine_config config;
    config.data_directory = command.run->data_directory;
    config.speed = command.run->speed.value_or(host::standard_speed);
    config.start_seconds = command.run->start_seconds.value_or(0);
    const pc::model::machine machine(config);
  } else if (command.message.empty()) {
    std::abort();  // a refusal says why
  }
  return 0;
}
