// A recording: the keys of a live session as a script, with the machine
// settings it ran with in setting lines that a run with the script takes up,
// so that it replays exactly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/script/script.h"

namespace host::input {

class recording_writer {
 public:
  // Opens the file; throws std::runtime_error if it cannot be written.
  explicit recording_writer(const std::filesystem::path& file);
  // The settings the session runs with, before any event.
  void write_header(uint32_t start_seconds, double speed);
  // One delivered event, flushed at once so that a crash keeps it.
  void write(const script_event& event);
  // The session was stopped by its user after this pass.
  void write_stop(uint32_t pass);

 private:
  std::string name_;
  std::ofstream out_;
};

}  // namespace host::input
