// Option values read apart from the command line's parser, so that builds
// without a command line (the web page) read them the same way.
#include "host/cli/options.h"

#include "host/script/setting_values.h"

namespace host {

bool parse_capture_list(std::string_view text, options& o) {
  std::string passes;
  bool start = false;
  bool end = false;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string_view item = text.substr(from, comma - from);
    if (item == "start") {
      start = true;
    } else if (item == "end") {
      end = true;
    } else if (item.empty()) {
      return false;
    } else {
      passes += (passes.empty() ? "" : ",") + std::string(item);
    }
    from = comma + 1;
  }
  std::set<uint32_t> numbers;
  if (!passes.empty()) {
    parsed_value<std::set<uint32_t>> parsed = parse_pass_list(passes);
    if (!parsed.value) return false;
    numbers = std::move(*parsed.value);
  }
  o.capture_passes = std::move(numbers);
  o.capture_start_screen = start;
  o.capture_end_screen = end;
  return true;
}

options with_script_settings(options run, const script_settings& carried) {
  if (!run.start_seconds) {
    run.start_seconds = carried.start_seconds;
  }
  if (!run.speed) {
    run.speed = carried.speed;
  }
  if (!run.max_passes) {
    run.max_passes = carried.max_passes;
  }
  return run;
}

}  // namespace host
