/*
 * Drives the gamepad code with real SDL events from a virtual pad and checks the key changes it
 * returns. A test sets a button or an axis, then calls pump(), which passes SDL's waiting events
 * through the fixture's one gamepads object. That object remembers what is held from one pump to
 * the next, so the steps of the test depend on their order.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "host/window/gamepads.h"

namespace host::input {

// Sits in key_change's own namespace, where the test library looks for it, so that failures show
// usages in hex.
void PrintTo(const key_change& change, std::ostream* out) {
  *out << "0x" << std::hex << change.usage << (change.down ? " down" : " up");
}

}  // namespace host::input

namespace host::window {
namespace {

using input::key_change;

constexpr uint16_t esc = 0x29, space = 0x2C, right = 0x4F, up = 0x52;

// SDL's own game controller events, from a virtual pad.
class virtual_pad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before SDL_Init, which would otherwise install handlers for interrupt and terminate
    // signals and turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      GTEST_SKIP() << "no game controller support: " << SDL_GetError();
    }
  }
  void TearDown() override { SDL_Quit(); }

  int attach() {
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "torma test pad";
    return SDL_JoystickAttachVirtualEx(&pad);
  }
  // The key changes of every event SDL has now.
  std::vector<key_change> pump() {
    // A virtual pad's new state becomes events when the joysticks are updated, so this comes
    // before the queue is emptied.
    SDL_JoystickUpdate();
    std::vector<key_change> changes;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      for (const key_change& c : pads.handle(event)) changes.push_back(c);
    }
    return changes;
  }

  gamepads pads;
};

TEST_F(virtual_pad, APluggedInPadSteersAndLettingGoOfItReleasesItsKeys) {
  const int device = attach();
  ASSERT_GE(device, 0) << SDL_GetError();
  EXPECT_EQ(pump(), std::vector<key_change>{});
  // SDL finds a joystick by instance id only once it is open. The test opens none itself, so a
  // result here shows that handling the arrival event did.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr) << "the pad was not opened when it came";

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(pump(), (std::vector<key_change>{{space, true}}));
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  EXPECT_EQ(pump(), (std::vector<key_change>{{space, false}}));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(pump(), (std::vector<key_change>{{right, true}}));
  // The stick moves further the same way while the key is already down, so no second press may
  // come.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 31000);
  EXPECT_EQ(pump(), std::vector<key_change>{});
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  EXPECT_EQ(pump(), (std::vector<key_change>{{up, true}}));
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  EXPECT_EQ(pump(), (std::vector<key_change>{{esc, true}}));

  // SDL lets go of the pad's buttons and centres its stick as it goes; in
  // whatever order, every key it held comes up.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  auto released = pump();
  // Sorting by usage gives a fixed order to compare: 0x29, 0x4F, 0x52. Space was let go earlier,
  // so it must not come up again.
  std::sort(released.begin(), released.end(),
            [](const key_change& a, const key_change& b) { return a.usage < b.usage; });
  EXPECT_EQ(released, (std::vector<key_change>{{esc, false}, {right, false}, {up, false}}));

  // Plugged in again, it plays again.
  const int again = attach();
  ASSERT_GE(again, 0) << SDL_GetError();
  // Lets the pad be opened; without it the lookup below would find nothing.
  pump();
  SDL_Joystick* second = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(again));
  ASSERT_NE(second, nullptr);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_BACK, 1);
  EXPECT_EQ(pump(), (std::vector<key_change>{{esc, true}}));
}

}  // namespace
}  // namespace host::window
