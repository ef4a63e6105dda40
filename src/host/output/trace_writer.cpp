/*
 * Turns each pass into one line of JSON and appends it to the trace's output file. write hands the
 * record and the game's state to trace_line, which builds the object by hand, field by field, so
 * the keys come out in the order of the calls there.
 */
#include "host/output/trace_writer.h"

#include <stdexcept>

#include "host/script/number_text.h"

namespace host {

namespace {

// std::to_string widens small integers, so a byte prints as a number and not as a character. A
// count of 0 gives [].
template <typename T>
std::string json_list(const T* values, std::size_t count) {
  std::string text = "[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) {
      text += ',';
    }
    text += std::to_string(values[i]);
  }
  return text + "]";
}

}  // namespace

trace_writer::trace_writer(const std::filesystem::path& file) : out_(file, "trace") {}

void trace_writer::write(const pass_record& record, const game::play_state& state) {
  out_.write(trace_line(record, state) + '\n');
}

std::string trace_line(const pass_record& record, const game::play_state& state) {
  const game::game_record& s = state.world;
  std::string line = "{";
  // A line of length 1 holds only the opening brace, so the first field gets no comma. Nothing is
  // escaped or quoted here: value must already be JSON text, such as 12 or [1,0].
  const auto field = [&line](const char* name, const std::string& value) {
    if (line.size() > 1) {
      line += ',';
    }
    line += '"';
    line += name;
    line += "\":";
    line += value;
  };
  const auto number = [](auto value) { return std::to_string(value); };
  field("pass", number(record.pass));
  field("player_x", number(s.player_x));
  field("player_y", number(s.player_y));
  field("view_x", number(s.view_x));
  field("view_y", number(s.view_y));
  field("heading", shortest_text(s.heading));
  field("speed", number(s.speed));
  field("step_x", number(s.step_x));
  field("step_y", number(s.step_y));
  field("scroll_x", number(s.scroll_x));
  field("scroll_y", number(s.scroll_y));
  field("worms_eaten", number(s.worms_eaten));
  field("raks_eaten", number(s.raks_eaten));
  field("all_eaten", number(s.all_eaten));
  field("caught_in_net", number(s.caught_in_net));
  field("game_over", number(s.game_over));
  field("rak_x", json_list(s.rak_x, game::rak_count));
  field("rak_y", json_list(s.rak_y, game::rak_count));
  field("rak_alive", json_list(s.rak_alive, game::rak_count));
  field("worm_alive", json_list(s.worm_alive, game::worm_count));
  field("random_state", number(state.random_state));
  field("shown_page", number(state.display.shown_page));
  field("hidden_page", number(state.display.hidden_page));
  // The frequencies in the order they were set; a pass without beeps gives [].
  field("beeps", json_list(record.beeps.data(), record.beeps.size()));
  field("clock", number(record.clock));
  field("end_time", number(s.end_time));
  return line + "}";
}

}  // namespace host
