/*
 * Formats the settings, events and stop pass of a session as script text and hands each piece to
 * the output file.
 */
#include "host/input/recording.h"

#include "host/script/script_writer.h"

namespace host::input {

recording_writer::recording_writer(const std::filesystem::path& file)
    : name_(file.filename().string()), out_(file, "recording") {}

void recording_writer::write_header(uint32_t start_seconds, double speed) {
  out_.write(
      "# torma recording: the keys of a session, by the pass they reached the game\n"
      "# replay: torma --headless --script " +
      name_ + "\n" + format_settings({start_seconds, speed, std::nullopt}));
}

void recording_writer::write(const script_event& event) {
  out_.write(format_event(event) + '\n');
}

void recording_writer::write_stop(uint32_t pass) {
  // The start time and speed stay empty because the header already gave them; this line adds the
  // pass to stop after.
  out_.write(format_settings({std::nullopt, std::nullopt, pass}));
}

}  // namespace host::input
