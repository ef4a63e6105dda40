#include "soak_run.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

#include "host/run/game_run.h"
#include "host/script/script_writer.h"
#include "host/settings/exit_status.h"
#include "pilots.h"

namespace soak {

namespace {

using host::script_event;
using kind = script_event::kind;

// A run that has not ended after this many passes never will.
constexpr uint32_t pass_limit = 50'000;

// A release is the make code with the top bit set, so letting go of 0x4B leaves 0xCB. A title_wait
// is no key and gives 0.
uint8_t port_byte_of(const script_event& event) {
  switch (event.what) {
    case kind::key_down:
    case kind::raw_byte:
      return event.code;
    case kind::key_up:
      return static_cast<uint8_t>(event.code | 0x80);
    case kind::title_wait:
      break;
  }
  return 0;
}

// Delivers the pilot's keys and notes what the keyboard port holds in each
// pass.
class pilot_listener : public host::session_listener {
 public:
  pilot_listener(pilot& who, uint8_t port_after_title) : pilot_(who), port_(port_after_title) {}

  void attached(host::game_session& session, pc::model::machine&) override { session_ = &session; }
  void before_pass(uint32_t pass) override {
    // Pass 0 is the title, whose events come from the script file; skipping it keeps index pass -
    // 1 right in port_in_pass.
    if (pass == 0) return;
    for (const script_event& event : pilot_.before_pass(pass)) {
      session_->deliver(event);
      // The last event of a pass wins: Esc followed by 0x4B in one pass leaves 0x4B, and a pass
      // without events keeps the byte of the one before.
      port_ = port_byte_of(event);
      played.push_back(event);
    }
    port_in_pass.push_back(port_);
  }

  std::vector<script_event> played;
  std::vector<uint8_t> port_in_pass;  // index = pass - 1

 private:
  pilot& pilot_;
  host::game_session* session_ = nullptr;
  uint8_t port_;
};

std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

}  // namespace

const char* player_name(run_plan::player who) {
  switch (who) {
    case run_plan::player::autopilot:
      return "autopilot";
    case run_plan::player::noisy_autopilot:
      return "autopilot with random keys";
    case run_plan::player::random_keys:
      return "random keys";
  }
  return "?";
}

run_plan plan_for(uint64_t seed) {
  std::mt19937_64 random(seed);
  // Each call draws from the generator, so adding, removing or reordering draws gives other plans
  // for the same seeds.
  const auto below = [&random](uint64_t n) { return random() % n; };
  run_plan plan;
  plan.seed = seed;
  plan.who = static_cast<run_plan::player>(seed % 3);
  // Some runs cross midnight.
  plan.start_seconds = static_cast<uint32_t>(below(4) == 0 ? 86400 - 1 - below(200) : below(86400));
  plan.speed = below(4) == 0 ? 2 : 1;
  // Of the 20 values, 0 to 11 give no wait, 12 to 17 a wait below 20, 18 a wait of 180 to 209, and
  // 19 no wait but Esc as the key.
  const uint64_t title = below(20);
  if (title >= 12 && title < 18) {
    plan.title.push_back({0, kind::title_wait, 0, static_cast<double>(below(20000)) / 1000});
  } else if (title == 18) {
    // Late enough that the first pass ends the game.
    plan.title.push_back({0, kind::title_wait, 0, 180 + static_cast<double>(below(30))});
  }
  static constexpr uint8_t title_keys[] = {0x39, 0x1C, 0x48, 0x4B};
  const uint8_t code = title == 19 ? uint8_t{0x01} : title_keys[below(4)];
  // The key is the last title event, which play relies on when it takes the port byte from
  // title.back().
  plan.title.push_back({0, kind::key_down, code, 0});
  return plan;
}

run_result play(const run_plan& plan, const std::filesystem::path& data,
                const std::filesystem::path& work) {
  run_result result;
  result.script = host::format_settings({plan.start_seconds, plan.speed, std::nullopt});
  for (const script_event& event : plan.title) result.script += host::format_event(event) + "\n";

  host::options options;
  options.headless = true;
  options.data_directory = data;
  options.script_file = work / "title.txt";
  options.trace_file = work / "trace.jsonl";
  options.start_seconds = plan.start_seconds;
  options.speed = plan.speed;
  options.max_passes = pass_limit;
  // The temporary stream closes at the end of the statement, so the file is written out before
  // run_game starts.
  std::ofstream(*options.script_file, std::ios::binary) << result.script;

  std::unique_ptr<pilot> who;
  if (plan.who == run_plan::player::random_keys) {
    who = std::make_unique<random_keys>(plan.seed);
  } else {
    who = std::make_unique<autopilot>(plan.seed, plan.who == run_plan::player::noisy_autopilot);
  }
  pilot_listener listener(*who, port_byte_of(plan.title.back()));
  std::FILE* console = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  const int status = host::run_game(options, {console, errors}, &listener, false);
  const std::string shown = contents(console);
  const std::string messages = contents(errors);
  // Added before any check, so that a failing run also hands back its whole script.
  for (const script_event& event : listener.played) {
    result.script += host::format_event(event) + "\n";
  }

  const auto fail = [&result](const std::string& what) {
    result.fault = what;
    return result;
  };
  if (status != host::exit_status::ok || !messages.empty()) {
    return fail("torma ended with status " + std::to_string(status) + ": " + messages);
  }
  std::ifstream trace(*options.trace_file, std::ios::binary);
  trace_checker checker;
  for (std::string line; std::getline(trace, line);) {
    const auto record = trace_record::parse(line);
    // passes() counts accepted lines, so the line in hand is one more.
    const uint32_t pass = checker.passes() + 1;
    if (!record) return fail("pass " + std::to_string(pass) + ": not a trace line: " + line);
    const uint8_t port = pass <= listener.port_in_pass.size() ? listener.port_in_pass[pass - 1] : 0;
    if (const auto broken = checker.next(*record, port)) {
      return fail("pass " + std::to_string(pass) + ": " + *broken);
    }
  }
  if (const auto broken = checker.finish(shown)) return fail(*broken);
  result.passes = checker.passes();
  result.how_it_ended = checker.how_it_ended();
  result.worms_eaten = checker.worms_eaten();
  result.raks_eaten = checker.raks_eaten();
  result.caught_in_net = checker.caught_in_net();
  return result;
}

}  // namespace soak
