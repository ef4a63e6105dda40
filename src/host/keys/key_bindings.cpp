#include "host/keys/key_bindings.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "host/script/quoted_text.h"
#include "host/words/words.h"

namespace host::input {

const std::array<bindable_key, 6> bindable_keys = {{
    {game_key::up, "up", "up arrow",
     tr_noop("More keys or pad buttons for the PC's up arrow, as \"w keypad-8 pad-y\""), 0x52},
    {game_key::down, "down", "down arrow",
     tr_noop("More keys or pad buttons for the PC's down arrow, as \"s keypad-2 pad-a\""), 0x51},
    {game_key::left, "left", "left arrow",
     tr_noop("More keys or pad buttons for the PC's left arrow, as \"a keypad-4 pad-x\""), 0x50},
    {game_key::right, "right", "right arrow",
     tr_noop("More keys or pad buttons for the PC's right arrow, as \"d keypad-6 pad-b\""), 0x4F},
    {game_key::escape, "escape", "Esc",
     tr_noop("More keys or pad buttons for the PC's Esc, as \"q pad-guide\""), 0x29},
    {game_key::space, "space", "Space",
     tr_noop("More keys or pad buttons for the PC's Space, as \"return pad-rightshoulder\""), 0x2C},
}};

namespace {

// The window keeps these for itself: F9 pauses, F12 saves the picture.
constexpr uint16_t f9_usage = 0x42;
constexpr uint16_t f12_usage = 0x45;

struct pad_name {
  pad_button button;
  const char* name;
};
constexpr pad_name pad_names[] = {
    {pad_button::a, "pad-a"},
    {pad_button::b, "pad-b"},
    {pad_button::x, "pad-x"},
    {pad_button::y, "pad-y"},
    {pad_button::back, "pad-back"},
    {pad_button::guide, "pad-guide"},
    {pad_button::start, "pad-start"},
    {pad_button::left_shoulder, "pad-leftshoulder"},
    {pad_button::right_shoulder, "pad-rightshoulder"},
    {pad_button::dpad_up, "pad-up"},
    {pad_button::dpad_down, "pad-down"},
    {pad_button::dpad_left, "pad-left"},
    {pad_button::dpad_right, "pad-right"},
    {pad_button::stick_up, "stick-up"},
    {pad_button::stick_down, "stick-down"},
    {pad_button::stick_left, "stick-left"},
    {pad_button::stick_right, "stick-right"},
};

const bindable_key& bindable(game_key key) {
  return bindable_keys[static_cast<std::size_t>(key)];
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<pad_button> pad_button_named(std::string_view name) {
  const std::string wanted = lower(name);
  for (const pad_name& p : pad_names) {
    if (wanted == p.name) return p.button;
  }
  return std::nullopt;
}

std::vector<std::string_view> split_names(std::string_view text) {
  std::vector<std::string_view> names;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t,", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \t,", start), text.size());
    names.push_back(text.substr(start, end - start));
    at = end;
  }
  return names;
}

}  // namespace

std::string key_bindings::bind(game_key key, std::string_view names) {
  // Each refusal a whole message with the name given in it.
  const auto refuse = [](std::string_view name) {
    return format(tr("expected key names such as w, up, keypad-8, pad-a or stick-left, not %s"),
                  quoted(std::string(name)).c_str());
  };
  const auto bound_already = [](game_key other, std::string_view name) {
    // TRANSLATORS: the option the key is bound to, then the key's name.
    return format(tr("a key bound to --key-%s already, not %s"), bindable(other).name,
                  quoted(std::string(name)).c_str());
  };
  std::map<uint16_t, game_key> keyboard = keyboard_;
  std::map<pad_button, game_key> pads_bound = pads_bound_;
  pad_map pads = pads_;
  const std::vector<std::string_view> list = split_names(names);
  if (list.empty()) {
    return refuse(names);
  }
  for (const std::string_view name : list) {
    if (const auto usage = usage_named(name)) {
      if (*usage == f9_usage || *usage == f12_usage) {
        // TRANSLATORS: F9 pauses the window, F12 saves its picture.
        return format(tr("%s is the window's own key (F9 pauses, F12 saves the picture); it "
                         "cannot be bound"),
                      quoted(std::string(name)).c_str());
      }
      const auto bound = keyboard.find(*usage);
      if (bound != keyboard.end() && bound->second != key) {
        return bound_already(bound->second, name);
      }
      keyboard[*usage] = key;
    } else if (const auto button = pad_button_named(name)) {
      const auto bound = pads_bound.find(*button);
      if (bound != pads_bound.end() && bound->second != key) {
        return bound_already(bound->second, name);
      }
      pads_bound[*button] = key;
      pads[*button] = bindable(key).usage;
    } else {
      return refuse(name);
    }
  }
  keyboard_ = std::move(keyboard);
  pads_bound_ = std::move(pads_bound);
  pads_ = std::move(pads);
  return {};
}

std::string key_bindings::lockout() const {
  const uint16_t escape = bindable(game_key::escape).usage;
  const auto own = keyboard_.find(escape);
  if (own == keyboard_.end() || own->second == game_key::escape) return {};
  for (const auto& [usage, target] : keyboard_) {
    if (target == game_key::escape) return {};
  }
  return format(tr("--key-%s: escape would leave no key for the PC's Esc, which ends the game; "
                   "give it another with --key-escape"),
                bindable(own->second).name);
}

std::optional<pc_key> key_bindings::for_usage(uint16_t usage) const {
  const auto bound = keyboard_.find(usage);
  return pc_key_for_usage(bound != keyboard_.end() ? bindable(bound->second).usage : usage);
}

std::string key_bindings::names_of(game_key key) const {
  const uint16_t own = bindable(key).usage;
  std::string names;
  const auto add = [&names](std::string_view name) {
    names += names.empty() ? "" : " ";
    names += name;
  };
  const auto bound = keyboard_.find(own);
  if (bound == keyboard_.end() || bound->second == key) add(usage_name(own));
  for (const auto& [usage, target] : keyboard_) {
    if (target == key && usage != own) add(usage_name(usage));
  }
  for (const pad_name& p : pad_names) {
    const auto held = pads_.find(p.button);
    if (held != pads_.end() && held->second == own) add(p.name);
  }
  return names;
}

}  // namespace host::input
