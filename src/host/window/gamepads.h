// The gamepads SDL finds, opened as they are plugged in and closed as they
// are pulled out, and their events as the game's keys (see gamepad_keys).
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>
#include <utility>
#include <vector>

#include "host/keys/gamepad_keys.h"

namespace host::window {

class gamepads {
 public:
  explicit gamepads(input::pad_map map = input::default_pad_map()) : keys_(std::move(map)) {}
  ~gamepads();
  gamepads(const gamepads&) = delete;
  gamepads& operator=(const gamepads&) = delete;

  // The key changes an event of SDL's game controller support makes; none
  // for other events.
  std::vector<input::key_change> handle(const SDL_Event& event);

 private:
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  input::gamepad_keys keys_;
};

}  // namespace host::window
