/*
 * Checks a trace against the game's rules one line at a time, then checks the printed report
 * against the last line. Each call to next judges the line by itself, then against the line
 * before, and last decides whether the game should have ended. A helper keeps the first broken
 * rule while the remaining checks run on. Only a line that passes everything updates the counts,
 * flags and previous line, so lines must come in order and finish after the last one.
 */
#include "trace_checker.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace soak {

namespace {

constexpr int worm_count = 5;
constexpr int rak_count = 20;
constexpr int day_seconds = 86400;
constexpr int time_limit = 180;
constexpr uint8_t escape_make_code = 0x01;

std::string text(double value) {
  const auto whole = static_cast<long long>(value);
  return static_cast<double>(whole) == value ? std::to_string(whole) : std::to_string(value);
}

// Collects the first broken rule of a line.
class rules {
 public:
  explicit rules(const trace_record& line) : line_(line) {}

  double get(std::string_view name) { return line_.number(name); }
  const std::vector<double>& list(std::string_view name, std::size_t size) {
    const std::vector<double>& values = line_.list(name);
    if (values.size() != size) {
      fail(std::string(name) + " has " + std::to_string(values.size()) + " entries, not " +
           std::to_string(size));
    }
    return values;
  }
  // Written as a negated range test so that NaN, which is false in both comparisons, fails too. A
  // fraction such as 2.5 within 0 to 5 is also rejected, with the same message.
  void whole_within(std::string_view name, double value, double low, double high) {
    if (!(value >= low && value <= high) || std::floor(value) != value) {
      fail(std::string(name) + " is " + text(value) + ", outside " + text(low) + " to " +
           text(high));
    }
  }
  double field_within(std::string_view name, double low, double high) {
    const double value = get(name);
    whole_within(name, value, low, high);
    return value;
  }
  void require(bool holds, const std::string& what) {
    if (!holds) fail(what);
  }
  // Later failures are dropped, so the order of the checks in next decides which message is given.
  void fail(const std::string& what) {
    if (!broken_) broken_ = what;
  }
  const std::optional<std::string>& broken() const { return broken_; }

 private:
  const trace_record& line_;
  std::optional<std::string> broken_;
};

int count_of(const std::vector<double>& values, double wanted) {
  int count = 0;
  for (const double value : values) count += value == wanted ? 1 : 0;
  return count;
}

}  // namespace

std::optional<std::string> trace_checker::next(const trace_record& line, uint8_t port_byte) {
  rules r(line);
  try {
    r.require(!over_, "a pass ran after the pass that ended the game");
    const double pass = r.get("pass");
    r.require(pass == passes_ + 1,
              "pass " + text(pass) + " follows pass " + std::to_string(passes_));

    const double worms = r.field_within("worms_eaten", 0, worm_count);
    const double raks = r.field_within("raks_eaten", 0, rak_count);
    const double all_eaten = r.field_within("all_eaten", 0, 1);
    const double caught = r.field_within("caught_in_net", 0, 1);
    const double game_over = r.field_within("game_over", 0, 1);
    const std::vector<double>& worm_alive = r.list("worm_alive", worm_count);
    const std::vector<double>& rak_alive = r.list("rak_alive", rak_count);
    const std::vector<double>& rak_x = r.list("rak_x", rak_count);
    const std::vector<double>& rak_y = r.list("rak_y", rak_count);
    for (const double alive : worm_alive) r.whole_within("worm_alive", alive, 0, 1);
    for (const double alive : rak_alive) r.whole_within("rak_alive", alive, 0, 1);
    for (const double x : rak_x) r.whole_within("rak_x", x, -1000, 1000);
    for (const double y : rak_y) r.whole_within("rak_y", y, -1000, 1000);
    // An alive flag of 0 means eaten: worms_eaten 2 needs exactly two zeros among the five flags.
    r.require(count_of(worm_alive, 0) == worms, "worms_eaten does not count the eaten worms");
    r.require(count_of(rak_alive, 0) == raks, "raks_eaten does not count the eaten raks");
    r.require((all_eaten == 1) == (worms == worm_count && raks == rak_count),
              "all_eaten is " + text(all_eaten) + " with " + text(worms) + " worms and " +
                  text(raks) + " raks eaten");

    const double heading = r.get("heading");
    r.require(heading >= -6.28 && heading <= 6.28,
              "heading " + text(heading) + " is outside -6.28 to 6.28");
    const double speed = r.field_within("speed", -20, 20);
    const double step_x = r.field_within("step_x", -20, 20);
    const double step_y = r.field_within("step_y", -20, 20);
    // A step_x of -7 needs a scroll_x of 8, and a step of 0 still needs 1.
    r.require(r.get("scroll_x") == std::abs(step_x) + 1, "scroll_x is not |step_x| + 1");
    r.require(r.get("scroll_y") == std::abs(step_y) + 1, "scroll_y is not |step_y| + 1");
    r.field_within("view_x", -1000, 1000);
    r.field_within("view_y", -1000, 1000);
    // The sums allow -860 to 1180 for x and -901 to 1141 for y.
    r.field_within("player_x", 160 - 1000 - 20, 160 + 1000 + 20);
    r.field_within("player_y", 120 - 1000 - 21, 120 + 1000 + 21);
    const double shown = r.field_within("shown_page", 0, 1);
    r.require(r.field_within("hidden_page", 0, 1) == 1 - shown,
              "both pages are page " + text(shown));
    const double clock = r.field_within("clock", 0, day_seconds - 1);
    const double end_time = r.field_within("end_time", 0, day_seconds - 1);
    r.field_within("random_state", 0, 4294967295.0);

    // Has no fixed length: it must be empty in a pass without a catch, so it is fetched without
    // the size check.
    const std::vector<double>& beeps = line.list("beeps");
    for (const double hertz : beeps) {
      r.require(hertz == 600 || hertz == 700, "a beep of " + text(hertz) + " Hz");
    }

    if (previous_) {
      const trace_record& before = *previous_;
      r.require(worms >= before.number("worms_eaten"), "worms_eaten fell");
      r.require(raks >= before.number("raks_eaten"), "raks_eaten fell");
      r.require(caught >= before.number("caught_in_net"), "caught_in_net went back to 0");
      r.require(end_time == before.number("end_time"), "end_time changed");
      const std::vector<double>& raks_before = before.list("rak_alive");
      for (std::size_t i = 0; i < rak_alive.size(); ++i) {
        // Tested on the line before, so a rak may still move in the pass in which it is eaten.
        if (raks_before[i] == 0) {
          r.require(rak_alive[i] == 0, "an eaten rak came back");
          r.require(rak_x[i] == before.list("rak_x")[i] && rak_y[i] == before.list("rak_y")[i],
                    "an eaten rak moved");
        }
      }
      const std::vector<double>& worms_before = before.list("worm_alive");
      for (std::size_t i = 0; i < worm_alive.size(); ++i) {
        r.require(worms_before[i] == 1 || worm_alive[i] == 0, "an eaten worm came back");
      }
    }
    // One key changes the speed by at most 1; a net sets it to 0.
    const double speed_before = previous_ ? previous_->number("speed") : 0;
    // From 12 the next speed may be 11, 12, 13 or 0; the first line is judged as if it followed
    // speed 0.
    r.require(speed == 0 || std::abs(speed - speed_before) <= 1,
              "speed went from " + text(speed_before) + " to " + text(speed));
    // Each catch beeps once, worms before raks.
    const double worms_then = previous_ ? previous_->number("worms_eaten") : 0;
    const double raks_then = previous_ ? previous_->number("raks_eaten") : 0;
    r.require(count_of(beeps, 600) == worms - worms_then, "worm beeps do not match worms eaten");
    r.require(count_of(beeps, 700) == raks - raks_then, "rak beeps do not match raks eaten");
    for (std::size_t i = 1; i < beeps.size(); ++i) {
      r.require(beeps[i - 1] <= beeps[i], "a rak's beep came before a worm's");
    }

    // The game ends exactly when Esc is in the port, everything is eaten or
    // the time is up.
    const int left =
        ((static_cast<int>(end_time) - static_cast<int>(clock)) % day_seconds + day_seconds) %
        day_seconds;
    const bool escape = port_byte == escape_make_code;
    // The seconds left wrap at midnight: end_time 100 with clock 86390 gives 110. A clock 5
    // seconds past the end gives 86395, and a value above the limit therefore counts as time up.
    const bool time_up = left == 0 || left > time_limit;
    // Works both ways: an ending without a cause breaks it, and so does a cause without an ending.
    r.require((game_over == 1) == (escape || all_eaten == 1 || time_up),
              "game_over is " + text(game_over) + " (Esc " + (escape ? "in" : "not in") +
                  " the port, all_eaten " + text(all_eaten) + ", " + std::to_string(left) +
                  " s left)");
    // Must stay ahead of the updates below, or a rejected line would count as a pass and become
    // the one to compare with.
    if (r.broken()) return r.broken();

    ++passes_;
    over_ = game_over == 1;
    // With several causes at once Esc comes first, then everything eaten. The value means
    // something only once over_ is set, since an ordinary line in mid-game also stores time_limit.
    ending_ = escape           ? ending::escape
              : all_eaten == 1 ? ending::everything_eaten
                               : ending::time_limit;
    worms_ = static_cast<int>(worms);
    raks_ = static_cast<int>(raks);
    caught_ = caught == 1;
    all_eaten_ = all_eaten == 1;
    // A copy, because the caller's record lasts for only one turn of its loop.
    previous_ = line;
    return std::nullopt;
  } catch (const std::out_of_range& error) {
    // Reached when a field is missing or a list stands where one number is expected, as get and
    // list throw then.
    return std::string("the line is not a whole trace line: ") + error.what();
  }
}

std::optional<std::string> trace_checker::finish(std::string_view console) const {
  if (passes_ == 0) return "the trace is empty";
  if (!over_) return "the game did not end in the last pass";
  std::string report = "Все!\n";
  if (all_eaten_) report += "Вы поели всех!\n";
  if (caught_) report += "Вы погибли в сетях!\n";
  report += "Съедено мотылей: " + std::to_string(worms_) +
            ".\nСъедено раков: " + std::to_string(raks_) + ".\n";
  // Only the end is compared, so the console may hold other text before the report.
  if (!console.ends_with(report)) {
    // Quotes up to 40 bytes more than the report is long; the min keeps the start of substr from
    // going below 0 on short output.
    const std::size_t tail = std::min<std::size_t>(console.size(), report.size() + 40);
    return "the report does not match the last pass: it ends \"" +
           std::string(console.substr(console.size() - tail)) + "\", not \"" + report + "\"";
  }
  return std::nullopt;
}

}  // namespace soak
