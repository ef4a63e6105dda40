// Which host keys and pad buttons reach the game as the PC's arrows, Esc and
// Space. A key or button named in a binding acts as that PC key; every other
// key of the keyboard stays itself, and the pads keep their defaults (see
// gamepad_keys) for buttons not named. Bound keys go out as the PC key's own
// scan codes, through the same typematic, so a recording cannot tell them
// from the PC key.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/keys/gamepad_keys.h"
#include "host/keys/scan_codes.h"

namespace host::input {

enum class game_key { up, down, left, right, escape, space };

struct bindable_key {
  game_key key;
  const char* name;         // "up": the option is --key-up
  const char* description;  // "up arrow"
  const char* help;         // the option's help, whole, for tr()
  uint16_t usage;           // the PC key's own key
};
extern const std::array<bindable_key, 6> bindable_keys;

class key_bindings {
 public:
  // Binds each key or pad button in `names` (separated by spaces or commas:
  // "up w", "escape, pad-start") to `key`. Gives what is wrong in words
  // ("expected ..., not "x"") and binds nothing if a name is no key's, or
  // names a key or pad button bound to another game key already, or one the
  // window keeps for itself (F9, F12; Pause has no name to bind, and Enter
  // bound leaves Alt+Enter to the window).
  std::string bind(game_key key, std::string_view names);
  // What is wrong with the bindings as a whole: the Esc key bound to another
  // game key with no other key for Esc, so nothing on the keyboard could end
  // the game; empty when nothing is.
  std::string lockout() const;

  // The PC key that a host key (by usage) is: its binding, else itself.
  std::optional<pc_key> for_usage(uint16_t usage) const;
  // What each pad button holds.
  const pad_map& pads() const { return pads_; }
  // The keys and buttons that act as `key`, its own first, as bind() reads
  // them back.
  std::string names_of(game_key key) const;

 private:
  std::map<uint16_t, game_key> keyboard_;
  std::map<pad_button, game_key> pads_bound_;  // buttons named in a binding
  pad_map pads_ = default_pad_map();
};

}  // namespace host::input
