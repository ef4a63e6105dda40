#include "host/settings/options.h"

#include <system_error>

#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace {

// Whether two paths name the same file (false when either does not exist).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

std::optional<std::string> refusal(const options& o) {
  if (const std::string locked_out = o.keys.lockout(); !locked_out.empty()) {
    return locked_out;
  }
  if ((!o.capture_passes.empty() || o.capture_start_screen || o.capture_end_screen) &&
      !o.capture_directory) {
    return std::string(tr("--capture needs --capture-dir"));
  }
  if (o.script_file && o.trace_file && same_file(*o.script_file, *o.trace_file)) {
    return format(tr("--trace: %s is the script; writing the trace would overwrite it"),
                  quoted_name(*o.trace_file).c_str());
  }
  if (o.script_file && o.gif_file && same_file(*o.script_file, *o.gif_file)) {
    return format(tr("--gif: %s is the script; writing the replay would overwrite it"),
                  quoted_name(*o.gif_file).c_str());
  }
  // A recording is of the keys a person types, which a headless run or a
  // scripted one has none of.
  if (o.record_file && o.headless) {
    return std::string(tr("--record records the keys typed in the window; run without --headless"));
  }
  if (o.record_file && o.script_file) {
    return std::string(
        tr("--record records the keys typed in the window; it cannot be used with --script"));
  }
  const int commands =
      (o.verify_files.empty() ? 0 : 1) + (o.list_runs ? 1 : 0) + (o.share_run ? 1 : 0);
  if (commands > 1) {
    return std::string(tr("--verify, --runs and --share each do a thing of their own: give one"));
  }
  return std::nullopt;
}

void take_capture_list(options& o, capture_list list) {
  o.capture_passes = std::move(list.passes);
  o.capture_start_screen = list.start_screen;
  o.capture_end_screen = list.end_screen;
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
