#include "host/input/recording.h"

#include <stdexcept>

#include "host/script/script_writer.h"

namespace host::input {

recording_writer::recording_writer(const std::filesystem::path& file)
    : name_(file.filename().string()), out_(file, std::ios::binary | std::ios::trunc) {
  if (!out_) {
    throw std::runtime_error("cannot write recording " + file.string());
  }
}

void recording_writer::write_header(uint32_t start_seconds, double speed) {
  out_ << "# torma recording: the keys of a session, by the pass they reached the game\n"
       << "# replay: torma --headless --script " << name_ << "\n"
       << format_settings({start_seconds, speed, std::nullopt});
  out_.flush();
}

void recording_writer::write(const script_event& event) {
  out_ << format_event(event) << '\n';
  out_.flush();
}

void recording_writer::write_stop(uint32_t pass) {
  out_ << format_settings({std::nullopt, std::nullopt, pass});
  out_.flush();
}

}  // namespace host::input
