// A recording: the keys of a live session as a script, with the machine
// settings it ran with in setting lines that a run with the script takes up,
// so that it replays exactly, and what it must give (recording_format.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/output/output_file.h"
#include "host/script/recording_format.h"
#include "host/script/script.h"

namespace host::input {

// Written through an output_file: the recording takes its name at `commit`,
// once the session is over and went well. Every write that fails throws
// std::runtime_error saying why.
class recording_writer {
 public:
  // Opens the file; throws if it cannot be written.
  explicit recording_writer(const std::filesystem::path& file);
  // The settings the session runs with, before any event.
  void write_header(uint32_t start_seconds, double speed);
  // One delivered event, flushed at once so that a crash keeps it (in the
  // temporary file).
  void write(const script_event& event);
  // A checkpoint of the game's state, as the session took it.
  void write_checkpoint(const checkpoint& point);
  // How the run ended: for a session stopped before the game ended, the pass
  // it stopped after (so that the replay stops there too); the last pass's
  // checkpoint unless written already; the result.
  void write_end(const run_result& result, const checkpoint& last);
  // The recording is complete and takes its name.
  void commit() { out_.commit(); }

 private:
  std::string name_;
  output_file out_;
};

}  // namespace host::input
