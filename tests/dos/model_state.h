// A key script played on the modelled PC to the same point as the check
// program TORMCHK.COM stops at, and what the VGA then holds, in the form
// the check program writes it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/script/script.h"

namespace dos_test {

struct video_state {
  std::array<std::vector<uint8_t>, 4> planes;  // 65,536 bytes each, in graphics
  std::vector<uint8_t> text;                   // in text: 32 KiB at segment 0xB800
  std::vector<uint8_t> dac;                    // 256 entries x red, green, blue (6-bit)
  // CRT controller 00h-18h, sequencer 00h-04h, graphics controller 00h-08h,
  // Miscellaneous Output.
  std::vector<uint8_t> registers;
};

// The check program's file names, and how each file of a state is found.
inline const char* const plane_file_names[4] = {"PLANE0.DAT", "PLANE1.DAT", "PLANE2.DAT",
                                                "PLANE3.DAT"};
inline constexpr char text_file_name[] = "TEXT.DAT";
inline constexpr char dac_file_name[] = "DAC.DAT";
inline constexpr char registers_file_name[] = "REGS.DAT";

struct model_run {
  int status = -1;
  video_state video;
  std::string console;  // the game's standard output, exact bytes
  // What the game did, from its state at the end.
  int worms_eaten = 0;
  int raks_eaten = 0;
  bool caught_in_net = false;
};

// Runs the game from a fresh start on a model whose current directory is
// `data`, like `torma --headless --script ... --max-passes N`.
model_run run_on_model(const std::vector<host::script_event>& script,
                       std::optional<uint32_t> max_passes, const std::filesystem::path& data);

// Reads the files the check program wrote into `folder`: the planes or the
// text memory, whichever it did not write, stay empty; a missing DAC or
// register file throws.
video_state read_video_state(const std::filesystem::path& folder);
void write_video_state(const video_state& state, const std::filesystem::path& folder);

// Where two states differ, in words ("" when they agree byte for byte).
std::string differences(const video_state& dos, const video_state& model);

}  // namespace dos_test
