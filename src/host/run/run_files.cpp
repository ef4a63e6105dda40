#include "host/run/run_files.h"

#include <cstdio>

#include "host/output/distinct_files.h"
#include "host/run/capture_names.h"
#include "host/settings/data_search.h"

namespace host {

std::optional<std::string> outputs_overlap(const options& options,
                                           const std::vector<std::filesystem::path>& more_inputs) {
  std::vector<named_file> outputs;
  if (options.trace_file) outputs.push_back({"--trace", *options.trace_file});
  if (options.gif_file) outputs.push_back({"--gif", *options.gif_file});
  if (options.record_file) outputs.push_back({"--record", *options.record_file});
  if (options.capture_directory) {
    const std::filesystem::path& folder = *options.capture_directory;
    if (options.capture_start_screen) {
      outputs.push_back({"--capture start", folder / start_capture_name});
    }
    if (options.capture_end_screen) outputs.push_back({"--capture end", folder / end_capture_name});
    for (const uint32_t pass : options.capture_passes) {
      outputs.push_back({"--capture " + std::to_string(pass), folder / pass_capture_name(pass)});
    }
  }
  std::vector<named_file> inputs;
  if (options.script_file) inputs.push_back({"the script", *options.script_file});
  if (!options.data_directory.empty()) {
    for (const auto& file : data_files_in(options.data_directory)) {
      inputs.push_back({"the data file", file});
    }
  }
  for (const auto& file : more_inputs) inputs.push_back({"the input", file});
  return same_file_twice(outputs, inputs);
}

}  // namespace host
