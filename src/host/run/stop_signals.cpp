#include "host/run/stop_signals.h"

#include <csignal>

#include "host/output/temporary_files.h"
#include "host/settings/exit_status.h"
#include "host/words/words.h"

namespace host {

namespace {

constexpr int stopping_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int signal_count = sizeof stopping_signals / sizeof stopping_signals[0];

volatile std::sig_atomic_t caught_signal = 0;
volatile std::sig_atomic_t signals_seen = 0;
volatile std::sig_atomic_t lost_display = 0;
struct sigaction previous[signal_count] {};
bool installed[signal_count] = {};

void note_signal(int signal) {
  if (caught_signal == 0) {
    caught_signal = signal;
  }
  // Every write to a pipe without a reader raises SIGPIPE again: only
  // what a person or a program sends counts towards ending torma at once.
  if (signal == SIGPIPE) return;
  // Two are common (a group kill, `timeout`, Ctrl+C pressed twice) and
  // finishing is quick; a third means it is not wanted.
  signals_seen = signals_seen + 1;
  if (signals_seen >= 3) {
    remove_temporary_files();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

// The handler for every stopping signal. Without `restart`, a wait the
// signal comes in (an open of a FIFO without a reader, of a slow device)
// ends with EINTR instead of being entered again.
const struct sigaction& handling(bool restart) {
  static struct sigaction action {};
  action = {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  for (const int signal : stopping_signals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = restart ? SA_RESTART : 0;
  return action;
}

}  // namespace

stop_signals::stop_signals() {
  caught_signal = 0;
  signals_seen = 0;
  lost_display = 0;
}

void stop_signals::catch_signals() {
  if (catching_) return;
  catching_ = true;
  for (int i = 0; i < signal_count; ++i) {
    // A hang-up or broken pipe that torma was started to ignore (nohup)
    // stays ignored. Interrupts are caught even so: a shell starts a
    // script's background jobs with them ignored, and a kill of one is
    // still meant.
    const int signal = stopping_signals[i];
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    if (before.sa_handler == SIG_IGN && (signal == SIGHUP || signal == SIGPIPE)) continue;
    installed[i] = sigaction(signal, &handling(false), &previous[i]) == 0;
  }
}

void stop_signals::interrupt_waits() {
  set_restarting(false);
}

void stop_signals::restart_waits() {
  set_restarting(true);
}

void stop_signals::set_restarting(bool restart) {
  for (int i = 0; i < signal_count; ++i) {
    if (installed[i]) sigaction(stopping_signals[i], &handling(restart), nullptr);
  }
}

stop_signals::~stop_signals() {
  for (int i = 0; i < signal_count; ++i) {
    if (installed[i]) sigaction(stopping_signals[i], &previous[i], nullptr);
    installed[i] = false;
  }
}

void stop_signals::display_lost() {
  lost_display = 1;
  if (caught_signal == 0) caught_signal = SIGHUP;
}

int stop_signals::caught() const {
  return caught_signal;
}

int caught_stop_signal() {
  return caught_signal;
}

const char* stop_signals::message() const {
  if (lost_display && caught_signal == SIGHUP) return tr("the display went away; the game stopped");
  switch (caught_signal) {
    case SIGTERM:
      return tr("terminated; the game stopped");
    case SIGHUP:
      return tr("hung up; the game stopped");
    case SIGPIPE:
      return tr("the output's reader went away; the game stopped");
    default:
      return tr("interrupted; the game stopped");
  }
}

int stop_signals::exit_status() const {
  switch (caught_signal) {
    case SIGTERM:
      return exit_status::terminated;
    case SIGHUP:
      return exit_status::hung_up;
    case SIGPIPE:
      return exit_status::broken_pipe;
    default:
      return exit_status::interrupted;
  }
}

void stop_signals::attached(game_session& session, pc::model::machine&) {
  session_ = &session;
}

void stop_signals::check() {
  if (caught_signal != 0 && !stopping_ && session_ != nullptr) {
    stopping_ = true;
    session_->stop_after_pass();
  }
}

}  // namespace host
