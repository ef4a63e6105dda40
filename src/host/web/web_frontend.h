// Playing in a browser page: the picture on the page's canvas, keys from the
// page through the keyboard's typematic repeat, the speaker through WebAudio,
// and wall time kept in step with the virtual clock. The game's loop runs as
// it is; inside clock slices the frontend gives the browser its turn, often
// enough for the page to stay lively even when the run is unpaced.
#pragma once

#include <cstdint>
#include <vector>

#include "host/input/live_keys.h"
#include "host/input/pacing.h"

namespace host::web {

class web_frontend : public input::live_keys {
 public:
  // `keys_from_person`: keys typed on the page reach the game (not while a
  // script plays). `paced`: wall time follows the virtual clock.
  web_frontend(bool keys_from_person, bool paced);

  void before_pass(uint32_t pass) override;
  void video_mode_set(uint8_t mode) override;
  void speaker_changed(uint16_t hertz) override;
  void clock_slice() override;
  void finished() override;

  // Shows the picture on screen now.
  void show_picture();

 private:
  void give_browser_its_turn(double milliseconds);
  void take_page_events();

  bool keys_from_person_;
  bool paced_;
  input::pacer pacer_;
  input::interval_timer redraw_timer_;
  double last_turn_ = 0;  // wall milliseconds of the browser's last turn
  uint32_t unread_slices_ = 0;
  std::vector<uint32_t> rgba_;
};

}  // namespace host::web
