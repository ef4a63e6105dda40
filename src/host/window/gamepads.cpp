/*
 * Turns SDL's game controller events into the game's key changes. Arrival opens a pad and files it
 * in open_ under its instance id. Button and axis events are first reduced to the project's own
 * names, then passed with that id to keys_, whose key changes go back to the caller. Removal
 * closes the pad and lets keys_ answer for it.
 */
#include "host/window/gamepads.h"

namespace host::window {

namespace {

using input::pad_axis;
using input::pad_button;

pad_button button_of(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return pad_button::a;
    case SDL_CONTROLLER_BUTTON_BACK:
      return pad_button::back;
    case SDL_CONTROLLER_BUTTON_START:
      return pad_button::start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return pad_button::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return pad_button::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return pad_button::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return pad_button::dpad_right;
    // Buttons without a name here still reach keys_, as other.
    default:
      return pad_button::other;
  }
}

pad_axis axis_of(uint8_t axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return pad_axis::left_x;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return pad_axis::left_y;
    default:
      return pad_axis::other;
  }
}

}  // namespace

gamepads::~gamepads() {
  for (const auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

std::vector<input::key_change> gamepads::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is a device index, while the other events handled below carry the instance
      // id; hence the lookup of the id before filing.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) break;  // SDL has no mapping for it after all
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // SDL counts opens of the same pad, so a second arrival only drops the extra reference.
      if (!open_.emplace(id, controller).second) SDL_GameControllerClose(controller);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto found = open_.find(event.cdevice.which);
      if (found == open_.end()) break;
      SDL_GameControllerClose(found->second);
      open_.erase(found);
      return keys_.removed(event.cdevice.which);
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return keys_.button(event.cbutton.which, button_of(event.cbutton.button),
                          event.type == SDL_CONTROLLERBUTTONDOWN);
    case SDL_CONTROLLERAXISMOTION:
      return keys_.axis(event.caxis.which, axis_of(event.caxis.axis), event.caxis.value);
    default:
      break;
  }
  return {};
}

}  // namespace host::window
