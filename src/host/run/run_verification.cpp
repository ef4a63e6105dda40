#include "host/run/run_verification.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "game/main.h"
#include "game/program_image.h"
#include "host/output/console_writer.h"
#include "host/run/game_session.h"
#include "host/script/script_reader.h"
#include "host/settings/exit_status.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace {

// A stream that takes the game's console text and keeps none of it.
std::FILE* discarding_stream() {
  cookie_io_functions_t functions{};
  functions.write = [](void*, const char*, std::size_t count) -> ssize_t {
    return static_cast<ssize_t>(count);
  };
  return fopencookie(nullptr, "w", functions);
}

struct stream_closer {
  void operator()(std::FILE* stream) const {
    if (stream) std::fclose(stream);
  }
};

// Compares the replay's checkpoints with the recording's as they come, and
// stops the replay at the first that differs.
class checkpoint_comparison : public session_listener {
 public:
  explicit checkpoint_comparison(const std::vector<checkpoint>& recorded) : recorded_(recorded) {}

  void attached(game_session& session, pc::model::machine&) override { session_ = &session; }

  void checkpoint_taken(const checkpoint& point) override {
    if (departs_at_) return;
    // A recorded checkpoint the replay went past unchecked is its last
    // pass's: the game ended there, and the replay did not.
    while (next_ < recorded_.size() && recorded_[next_].pass <= point.pass) {
      if (recorded_[next_] != point) {
        depart(recorded_[next_].pass);
        return;
      }
      ++next_;
    }
  }

  void run_ended(const run_result&, const checkpoint& last) override {
    if (departs_at_) return;
    for (; next_ < recorded_.size(); ++next_) {
      if (recorded_[next_] != last) {
        departs_at_ = recorded_[next_].pass;
        return;
      }
    }
  }

  const std::optional<uint32_t>& departs_at() const { return departs_at_; }

 private:
  void depart(uint32_t pass) {
    departs_at_ = pass;
    session_->stop_after_pass();
  }

  const std::vector<checkpoint>& recorded_;
  std::size_t next_ = 0;
  game_session* session_ = nullptr;
  std::optional<uint32_t> departs_at_;
};

// A verification while another game runs on this thread (the page's game,
// waiting between its passes for the browser) puts that game's state back
// as it was: the game's records are the program's, one for both.
class game_kept_aside {
 public:
  game_kept_aside() : running_(pc::model::machine::current() != nullptr) {
    if (running_) game::copy_program_image(copy_);
  }
  ~game_kept_aside() {
    if (running_) game::restore_program_image(copy_);
  }
  game_kept_aside(const game_kept_aside&) = delete;
  game_kept_aside& operator=(const game_kept_aside&) = delete;

 private:
  bool running_;
  game::program_image_copy copy_{};
};

run_verdict unreadable(std::string why) {
  run_verdict verdict;
  verdict.what = run_verdict::outcome::unreadable;
  verdict.why = std::move(why);
  return verdict;
}

// The replay's result agrees with the recorded one: the same counts and
// time, and the same ending where the game itself ended (a session that
// was stopped replays as stopped at its pass limit).
bool same_result(const run_result& replayed, const run_result& recorded) {
  const bool same_ending = game_ended(recorded.ending) ? replayed.ending == recorded.ending
                                                       : !game_ended(replayed.ending);
  return same_ending && replayed.worms == recorded.worms && replayed.raks == recorded.raks &&
         replayed.net == recorded.net && replayed.passes == recorded.passes &&
         replayed.centiseconds == recorded.centiseconds;
}

}  // namespace

run_verdict verify_recording(std::string_view text, const std::string& source,
                             const std::filesystem::path& data_directory) {
  key_script script;
  recording_facts facts;
  try {
    script = parse_script(text, source);
    facts = read_recording_facts(text, source);
  } catch (const script_error& error) {
    return unreadable(error.what());
  }
  if (facts.format > recording_format_version) {
    return unreadable(format(tr("%s: recording format %d is newer than this torma reads (%d)"),
                             source.c_str(), facts.format, recording_format_version));
  }

  const game_kept_aside kept_aside;
  session_options settings;
  settings.script = std::move(script.events);
  settings.max_passes = script.settings.max_passes;
  settings.script_given = true;
  const std::unique_ptr<std::FILE, stream_closer> discarded(discarding_stream());
  console_writer console(discarded.get(), console_encoding::cp866);
  checkpoint_comparison comparison(facts.checkpoints);
  std::optional<game_session> session;
  std::optional<pc::model::machine> machine;
  int status = exit_status::ok;
  try {
    session.emplace(std::move(settings), console);
    session->mute_console(true);
    session->set_listener(&comparison);
    pc::model::machine_config config;
    config.data_directory = data_directory;
    config.start_seconds = script.settings.start_seconds.value_or(0);
    config.speed = script.settings.speed.value_or(1.0);
    config.observer = &*session;
    machine.emplace(config);
    session->attach(*machine);
    comparison.attached(*session, *machine);
    game::reset_program_image();
    status = machine->run(&game::main);
    session->finish();
  } catch (const std::exception& error) {
    return unreadable(error.what());
  }
  if (status == exit_status::data_file) {
    const auto& failure = machine->disk_operating_system().last_open_failure();
    return unreadable(format(tr("cannot open data file %s: %s"), quoted_name(failure.path).c_str(),
                             failure.reason.c_str()));
  }
  if (!session->stop_reason().empty() && !comparison.departs_at()) {
    return unreadable(source + ": " + session->stop_reason());
  }

  run_verdict verdict;
  verdict.torma_version = facts.torma_version;
  verdict.result = session->result();
  if (facts.result && !game_ended(facts.result->ending) && !game_ended(verdict.result->ending)) {
    verdict.result->ending = facts.result->ending;  // how the session was stopped
  }
  if (comparison.departs_at()) {
    verdict.what = run_verdict::outcome::departs;
    verdict.departs_at = *comparison.departs_at();
    verdict.result = facts.result;
  } else if (facts.result && !same_result(*verdict.result, *facts.result)) {
    verdict.what = run_verdict::outcome::departs;
    verdict.departs_at = facts.result->passes;
    verdict.result = facts.result;
  } else if (facts.checkpoints.empty()) {
    verdict.what = run_verdict::outcome::unverified;
  } else {
    verdict.what = run_verdict::outcome::verified;
  }
  return verdict;
}

std::string verdict_words(const run_verdict& verdict) {
  switch (verdict.what) {
    case run_verdict::outcome::verified:
      return "verified " + result_words(*verdict.result);
    case run_verdict::outcome::unverified:
      return "unverified " + result_words(*verdict.result);
    case run_verdict::outcome::departs:
      return "departs " + std::to_string(verdict.departs_at) +
             (verdict.result ? " " + result_words(*verdict.result) : "");
    case run_verdict::outcome::unreadable:
      return "unreadable " + verdict.why;
  }
  return "unreadable";
}

std::string result_sentence(const run_result& result) {
  std::string sentence =
      std::string(ending_phrase(result.ending)) + ", " +
      format(tr_n("%d worm", "%d worms", static_cast<unsigned long>(result.worms)), result.worms) +
      ", " +
      format(tr_n("%d rak", "%d raks", static_cast<unsigned long>(result.raks)), result.raks) +
      ", " + format(tr("%s s"), seconds_text(result.centiseconds).c_str()) + ", " +
      format(tr_n("%u pass", "%u passes", result.passes), static_cast<unsigned>(result.passes));
  if (result.net) sentence += ", " + std::string(tr("caught in a net"));
  return sentence;
}

std::string verdict_sentence(const run_verdict& verdict) {
  switch (verdict.what) {
    case run_verdict::outcome::verified:
      return format(tr("verified: %s"), result_sentence(*verdict.result).c_str());
    case run_verdict::outcome::unverified:
      return format(tr("unverified (no checkpoints): %s"),
                    result_sentence(*verdict.result).c_str());
    case run_verdict::outcome::departs:
      return verdict.torma_version.empty()
                 ? format(tr("departs from the recording at the checkpoint of pass %u"),
                          static_cast<unsigned>(verdict.departs_at))
                 : format(tr("departs from the recording at the checkpoint of pass %u "
                             "(recorded by torma %s)"),
                          static_cast<unsigned>(verdict.departs_at), verdict.torma_version.c_str());
    case run_verdict::outcome::unreadable:
      return format(tr("cannot be read: %s"), verdict.why.c_str());
  }
  return {};
}

}  // namespace host
