// The values of machine settings as text, read the same way from the command
// line and from a script's setting lines, with the same checks and the same
// messages.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A value read from text, or why the text is not one.
template <typename T>
struct parsed_value {
  std::optional<T> value;
  std::string error;  // set when there is no value: what was expected, and the text
};

// "HH:MM:SS", each two digits, as seconds since midnight.
parsed_value<uint32_t> parse_time_of_day(std::string_view text);
// The machine's speed: a number from pc::model::slowest_speed to
// fastest_speed, the range its clock keeps exact (1: the standard machine).
parsed_value<double> parse_speed(std::string_view text);
// A count of passes: a whole number that fits 32 bits.
parsed_value<uint32_t> parse_pass_count(std::string_view text);
// A whole number from `least` to `most`.
parsed_value<int> parse_whole_number(std::string_view text, int least, int most);
// One of the words `choices`, as given.
parsed_value<std::string> parse_choice(std::string_view text,
                                       const std::vector<std::string_view>& choices);
// "0,1,250" as a set of passes.
parsed_value<std::set<uint32_t>> parse_pass_list(std::string_view text);

// What to save as pictures: passes, and the two text screens.
struct capture_list {
  std::set<uint32_t> passes;
  bool start_screen = false;  // start.png: the text screen the start-up leaves
  bool end_screen = false;    // end.png: the screen as the program leaves it
};
// "start,0,250,end": passes, and the words start and end for the text screens.
parsed_value<capture_list> parse_capture_list(std::string_view text);

}  // namespace host
