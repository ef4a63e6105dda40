// The signals that end a run early, for the headless run and the window
// alike: SIGINT, SIGTERM, SIGHUP and SIGPIPE (and the window's display going
// away) end the run after the pass under way (before play, at once), and
// what it wrote is kept, as when its user asks it to stop. A second signal
// while it finishes changes nothing; a third (SIGPIPE, which every write to a
// pipe without a reader raises, never counts) ends torma at once, its
// temporary files removed and every earlier output as it was. A hang-up or
// broken pipe that torma was started to ignore (nohup) stays ignored.
#pragma once

#include "host/run/game_session.h"

namespace host {

class stop_signals : public session_listener {
 public:
  stop_signals();  // nothing caught yet
  ~stop_signals() override;
  stop_signals(const stop_signals&) = delete;
  stop_signals& operator=(const stop_signals&) = delete;

  // Catches the signals from now on, while this lives. Before the first
  // output opens, but after the script is read: a pipe may hold that back,
  // and a signal meanwhile ends torma at once, as it would any reader.
  // Until `restart_waits`, a signal interrupts the wait it comes in (an
  // output's open that blocks: a FIFO without a reader, a slow device), so
  // that the run ends at once.
  void catch_signals();
  // Play begins: a wait a signal comes in is entered again (the run ends
  // after the pass under way, its writes whole); before the outputs open
  // again, `interrupt_waits`.
  void restart_waits();
  void interrupt_waits();
  // The window lost its display: the run ends as for a hang-up.
  void display_lost();

  // The signal that stopped the run (SIGHUP for a display lost), or 0.
  int caught() const;
  // What to say, and the status to exit with, for what stopped the run.
  const char* message() const;
  int exit_status() const;

  void attached(game_session& session, pc::model::machine& machine) override;
  void title_polled() override { check(); }
  void clock_slice() override { check(); }

 private:
  void check();
  void set_restarting(bool restart);
  bool catching_ = false;
  game_session* session_ = nullptr;
  bool stopping_ = false;
};

// The signal caught so far in this process (0: none, or none caught).
int caught_stop_signal();

}  // namespace host
