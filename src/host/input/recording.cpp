#include "host/input/recording.h"

#include "host/script/script_writer.h"
#include "host/settings/build_config.h"

namespace host::input {

recording_writer::recording_writer(const std::filesystem::path& file)
    : name_(file.filename().string()), out_(file, "recording") {}

void recording_writer::write_header(uint32_t start_seconds, double speed) {
  out_.write(
      "# torma recording: the keys of a session, by the pass they reached the game\n"
      "# replay: torma --headless --script " +
      name_ + "\n" + format_recording_version(host::version) +
      format_settings({start_seconds, speed, std::nullopt}));
}

void recording_writer::write(const script_event& event) {
  out_.write(format_event(event) + '\n');
}

void recording_writer::write_checkpoint(const checkpoint& point) {
  out_.write(format_checkpoint(point));
}

void recording_writer::write_end(const run_result& result, const checkpoint& last) {
  std::string lines;
  if (!game_ended(result.ending)) {
    lines += format_settings({std::nullopt, std::nullopt, result.passes});
  }
  if (last.pass > 0 && last.pass % checkpoint_interval != 0) {
    lines += format_checkpoint(last);
  }
  out_.write(lines + format_result(result));
}

}  // namespace host::input
