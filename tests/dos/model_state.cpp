#include "model_state.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "captured_output.h"
#include "game/main.h"
#include "game/program_image.h"
#include "host/output/console_writer.h"
#include "host/run/game_session.h"
#include "pc/model/machine.h"
#include "read_file.h"

namespace dos_test {

namespace {

std::vector<uint8_t> read_bytes(const std::filesystem::path& file) {
  const std::string bytes = test_support::read_file(file);
  return {bytes.begin(), bytes.end()};
}

void write_bytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

constexpr std::size_t sequencer_reset = 0x19;
constexpr std::size_t sequencer_memory_mode = 0x19 + 0x04;
constexpr std::size_t graphics_colour_dont_care = 0x1E + 0x07;

std::string register_name(std::size_t i) {
  if (i < 0x19) return "CRTC " + hex(static_cast<unsigned>(i)) + "h";
  if (i < 0x1E) return "sequencer " + hex(static_cast<unsigned>(i - 0x19)) + "h";
  if (i < 0x27) return "graphics " + hex(static_cast<unsigned>(i - 0x1E)) + "h";
  return "Miscellaneous Output";
}

// Up to a few differing bytes of one file, named by `where`.
template <typename Name>
void compare(std::ostringstream& out, const char* file, const std::vector<uint8_t>& dos,
             const std::vector<uint8_t>& model, Name where) {
  if (dos.size() != model.size()) {
    out << file << ": DOS wrote " << dos.size() << " bytes, the model has " << model.size() << "\n";
    return;
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < dos.size(); ++i) {
    if (dos[i] == model[i]) continue;
    if (++count <= 5) {
      out << file << " " << where(i) << ": DOS " << hex(dos[i]) << "h, model " << hex(model[i])
          << "h\n";
    }
  }
  if (count > 5) out << file << ": " << count << " bytes differ in all\n";
}

}  // namespace

model_run run_on_model(const std::vector<host::script_event>& script,
                       std::optional<uint32_t> max_passes, const std::filesystem::path& data) {
  // Each run starts like a fresh start of the program.
  game::reset_program_image();

  const test_support::captured_output console_file;
  model_run run;
  {
    host::console_writer console(console_file.file(), host::console_encoding::cp866);
    host::session_options options;
    options.script = script;
    options.max_passes = max_passes;
    host::game_session session(std::move(options), console);
    pc::model::machine_config config;
    config.data_directory = data;
    config.start_seconds = 0;
    config.observer = &session;
    pc::model::machine machine(config);
    session.attach(machine);
    run.status = machine.run(&game::main);
    session.finish();

    const pc::model::vga& vga = machine.video();
    if (vga.graphics_mode()) {
      for (int p = 0; p < 4; ++p) {
        run.video.planes[p].assign(vga.plane(p).begin(), vga.plane(p).end());
      }
    } else {
      for (unsigned offset = 0; offset < 0x8000; ++offset) {
        run.video.text.push_back(vga.text_memory(static_cast<uint16_t>(offset)));
      }
    }
    for (int i = 0; i < 256; ++i) {
      run.video.dac.insert(run.video.dac.end(), vga.dac(i).begin(), vga.dac(i).end());
    }
    for (uint8_t i = 0; i < 0x19; ++i) run.video.registers.push_back(vga.crtc(i));
    for (uint8_t i = 0; i < 0x05; ++i) run.video.registers.push_back(vga.sequencer(i));
    for (uint8_t i = 0; i < 0x09; ++i) run.video.registers.push_back(vga.graphics(i));
    run.video.registers.push_back(vga.misc_output());
  }
  run.console = console_file.text();

  const game::game_record& world = game::current_play_state().world;
  run.worms_eaten = world.worms_eaten;
  run.raks_eaten = world.raks_eaten;
  run.caught_in_net = world.caught_in_net != 0;
  return run;
}

video_state read_video_state(const std::filesystem::path& folder) {
  video_state state;
  // The planes in graphics, the text memory in text: only one of the two.
  const auto read_if_there = [](const std::filesystem::path& file) {
    return std::filesystem::exists(file) ? read_bytes(file) : std::vector<uint8_t>{};
  };
  for (int p = 0; p < 4; ++p) state.planes[p] = read_if_there(folder / plane_file_names[p]);
  state.text = read_if_there(folder / text_file_name);
  state.dac = read_bytes(folder / dac_file_name);
  state.registers = read_bytes(folder / registers_file_name);
  return state;
}

void write_video_state(const video_state& state, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (int p = 0; p < 4; ++p) {
    if (!state.planes[p].empty()) write_bytes(folder / plane_file_names[p], state.planes[p]);
  }
  if (!state.text.empty()) write_bytes(folder / text_file_name, state.text);
  write_bytes(folder / dac_file_name, state.dac);
  write_bytes(folder / registers_file_name, state.registers);
}

std::string differences(const video_state& dos, const video_state& model) {
  std::ostringstream out;
  for (int p = 0; p < 4; ++p) {
    // Plane p, offset o holds pixel 4 * (o % 80) + p of row o / 80 of the
    // page starting at a multiple of 19,200 (240 rows of 80 bytes).
    compare(out, plane_file_names[p], dos.planes[p], model.planes[p], [p](std::size_t o) {
      std::ostringstream at;
      at << "offset " << o << " (page " << o / 19200 << ", x " << 4 * (o % 80) + p << ", y "
         << o % 19200 / 80 << ")";
      return at.str();
    });
  }
  compare(out, text_file_name, dos.text, model.text, [](std::size_t o) {
    std::ostringstream at;
    at << (o % 2 ? "attribute" : "character") << " of row " << o / 160 << ", column "
       << o % 160 / 2;
    return at.str();
  });
  compare(out, dac_file_name, dos.dac, model.dac, [](std::size_t i) {
    static const char* const components[] = {"red", "green", "blue"};
    return "entry " + std::to_string(i / 3) + " " + components[i % 3];
  });
  // DOSBox reads the sequencer's reset register (00h) as 00h, which on a VGA
  // would hold the sequencer in reset and blank the screen; it does not
  // model that register, so it is not compared.
  std::vector<uint8_t> dos_registers = dos.registers;
  if (dos_registers.size() == model.registers.size() && dos_registers.size() > sequencer_reset) {
    dos_registers[sequencer_reset] = model.registers[sequencer_reset];
    // In text mode DOSBox's BIOS sets Memory Mode to 07h, which on a VGA
    // would turn odd/even addressing off and break text memory at 0xB800,
    // and Colour Don't Care to 0Fh; a VGA BIOS sets 02h and 00h, as the
    // model does. DOSBox ignores both for text, so they are not compared.
    if (!model.text.empty()) {
      for (std::size_t i : {sequencer_memory_mode, graphics_colour_dont_care}) {
        dos_registers[i] = model.registers[i];
      }
    }
  }
  compare(out, registers_file_name, dos_registers, model.registers, register_name);
  return out.str();
}

}  // namespace dos_test
