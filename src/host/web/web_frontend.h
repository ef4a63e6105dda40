// Playing in a browser page: the picture on the page's canvas, keys and
// gamepads from the page through the keyboard's typematic repeat, the
// speaker through WebAudio, and wall time kept in step with the virtual
// clock. The game's loop runs as it is; inside clock slices the frontend
// gives the browser its turn, often enough for the page to stay lively even
// when the run is unpaced. A replay can be held, stepped a pass at a time,
// sped up or slowed down, and started at a later pass, by the rules the
// window keeps (host/input/replay_watching.h).
#pragma once

#include <cstdint>
#include <vector>

#include "host/input/live_keys.h"
#include "host/input/pacing.h"
#include "host/keys/gamepad_keys.h"

namespace host::web {

struct web_play {
  // Keys typed on the page reach the game (not while a script plays).
  bool keys_from_person = true;
  // Wall time follows the virtual clock.
  bool paced = true;
  // Unpaced, except while the title waits for a person's key.
  bool paced_title = false;
  // Runs unpaced and unseen up to the start of this pass, then goes on as
  // asked: a replay taken up again at a pass of its own (going back).
  uint32_t skip_to_pass = 0;
  // Held from the start of the title (or of `skip_to_pass`) until the page
  // lets it go; the start-up before it runs unseen.
  bool start_held = false;
};

class web_frontend : public input::live_keys {
 public:
  explicit web_frontend(const web_play& play);

  void attached(game_session& session, pc::model::machine& machine) override;
  void before_pass(uint32_t pass) override;
  void video_mode_setting(uint8_t mode) override;
  void video_mode_set(uint8_t mode) override;
  void speaker_changed(uint16_t hertz) override;
  void clock_slice() override;
  void ran(double real_seconds) override;
  void finished() override;

  // Shows the picture on screen now.
  void show_picture();

 private:
  bool paced() const;
  bool paused() const override { return held_; }
  bool skipping() const { return !skip_left_; }
  void leave_skip();
  void give_browser_its_turn(double milliseconds);
  void take_page_events();
  void take_pad_keys(const std::vector<input::key_change>& changes);
  void hold_while_held();
  // Wall time as the pacer sees it: real time at the replay's rate.
  uint64_t paced_wall();
  void set_rate(double rate);

  web_play play_;
  input::pacer pacer_;
  input::interval_timer redraw_timer_;
  input::gamepad_keys pads_;
  double last_turn_ = 0;  // wall milliseconds of the browser's last turn
  uint32_t unread_slices_ = 0;
  bool start_up_shown_ = false;
  bool playing_ = false;  // the title is over and passes of play run
  bool skip_left_ = false;
  bool held_ = false;
  bool step_ = false;
  double rate_ = 1;
  double rate_wall_base_ = 0;  // paced wall milliseconds at the last change of rate
  double rate_real_base_ = 0;  // real wall milliseconds then
  std::vector<uint32_t> rgba_;
};

}  // namespace host::web
