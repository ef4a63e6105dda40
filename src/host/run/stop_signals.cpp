#include "host/run/stop_signals.h"

#include <csignal>

#include "host/cli/exit_status.h"

namespace host {

namespace {

volatile std::sig_atomic_t caught_signal = 0;
struct sigaction previous_interrupt {};
struct sigaction previous_termination {};

void note_signal(int signal) {
  if (caught_signal != 0) {
    // Asked twice: the run is stuck or the user will not wait.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  caught_signal = signal;
}

}  // namespace

stop_signals::stop_signals() {
  caught_signal = 0;
}

// Caught from the run's start only: while the script is still being read (a
// pipe may hold it back) a signal ends torma at once, as it would any reader.
void stop_signals::catch_signals() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previous_interrupt);
  sigaction(SIGTERM, &action, &previous_termination);
  catching_ = true;
}

stop_signals::~stop_signals() {
  if (catching_) {
    sigaction(SIGINT, &previous_interrupt, nullptr);
    sigaction(SIGTERM, &previous_termination, nullptr);
  }
}

int stop_signals::caught() const {
  return caught_signal;
}

const char* stop_signals::message() const {
  return caught_signal == SIGTERM ? "terminated; the game stopped"
                                  : "interrupted; the game stopped";
}

int stop_signals::exit_status() const {
  return caught_signal == SIGTERM ? exit_status::terminated : exit_status::interrupted;
}

void stop_signals::attached(game_session& session, pc::model::machine&) {
  session_ = &session;
  catch_signals();
}

void stop_signals::check() {
  if (caught_signal != 0 && !stopping_ && session_ != nullptr) {
    stopping_ = true;
    session_->stop_after_pass();
  }
}

}  // namespace host
