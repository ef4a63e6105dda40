// The per-pass trace: JSON Lines, one object per pass of the main loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/program_image.h"
#include "host/output/output_file.h"

namespace host {

struct pass_record {
  uint32_t pass = 0;
  uint32_t clock = 0;  // seconds since midnight, as the pass's clock check read
  std::vector<uint16_t> beeps;
};

// The trace appears under its name at `commit`, once the run is over and
// went well (see output_file); every failure to write it throws
// std::runtime_error saying why.
class trace_writer {
 public:
  explicit trace_writer(const std::filesystem::path& file);
  // Writes the pass with the game's state as it stands at its end.
  void write(const pass_record& record, const game::play_state& state);
  // The trace is complete: flushed and closed.
  void finish() { out_.finish(); }
  // It takes its name.
  void commit() { out_.commit(); }
  // The file, for a run that commits its outputs together.
  output_file& output() { return out_; }

 private:
  output_file out_;
};

// One trace line for a pass and the game's state, without its line end.
std::string trace_line(const pass_record& record, const game::play_state& state);

}  // namespace host
