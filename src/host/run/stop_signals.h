// SIGINT and SIGTERM during a headless run: the run ends after the pass under
// way (before play, at once), its trace and captures complete, as a window
// does when its user asks. A second signal ends torma at once.
#pragma once

#include "host/run/game_session.h"

namespace host {

class stop_signals : public session_listener {
 public:
  stop_signals();  // catches the signals from the run's start while this lives
  ~stop_signals() override;
  stop_signals(const stop_signals&) = delete;
  stop_signals& operator=(const stop_signals&) = delete;

  // The signal that stopped the run (SIGINT or SIGTERM), or 0.
  int caught() const;
  // What to say, and the status to exit with, for the caught signal.
  const char* message() const;
  int exit_status() const;

  void attached(game_session& session, pc::model::machine& machine) override;
  void title_polled() override { check(); }
  void clock_slice() override { check(); }

 private:
  void catch_signals();
  void check();
  bool catching_ = false;
  game_session* session_ = nullptr;
  bool stopping_ = false;
};

}  // namespace host
