#include "host/input/recording.h"

#include <cstdio>
#include <stdexcept>

#include "host/number_text.h"

namespace host::input {

recording_writer::recording_writer(const std::filesystem::path& file)
    : name_(file.filename().string()), out_(file, std::ios::binary | std::ios::trunc) {
  if (!out_) {
    throw std::runtime_error("cannot write recording " + file.string());
  }
}

void recording_writer::write_header(uint32_t start_seconds, double speed) {
  char time[16];
  std::snprintf(time, sizeof time, "%02u:%02u:%02u", start_seconds / 3600 % 24,
                start_seconds / 60 % 60, start_seconds % 60);
  out_ << "# torma recording: the keys of a session, by the pass they reached the game\n"
       << "# replay: torma --headless --script " << name_ << "\n"
       << "# start-time " << time << "\n"
       << "# speed " << shortest_text(speed) << "\n";
  out_.flush();
}

void recording_writer::write(const script_event& event) {
  out_ << format_event(event) << '\n';
  out_.flush();
}

void recording_writer::write_stop(uint32_t pass) {
  out_ << "# max-passes " << pass << '\n';
  out_.flush();
}

}  // namespace host::input
