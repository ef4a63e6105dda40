// Any text offered as a key script: refused with a message naming a line,
// or read as events and settings that write out as a script reading back the
// same (waits are written to the millisecond), and that writes out again
// byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/script/script_reader.h"
#include "host/script/script_writer.h"

namespace {

std::string written(const host::key_script& script) {
  std::string text = host::format_settings(script.settings);
  for (const host::script_event& event : script.events) {
    text += host::format_event(event) + "\n";
  }
  return text;
}

// Waits are written to the millisecond: one read back is the same wait when
// it writes the same line.
bool same_event(const host::script_event& a, const host::script_event& b) {
  if (a.what == host::script_event::kind::title_wait && b.what == a.what) {
    return host::format_event(a) == host::format_event(b);
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  host::key_script script;
  try {
    script = host::parse_script(text, "keys.txt");
  } catch (const host::script_error& error) {
    if (std::string_view(error.what()).find("keys.txt") == std::string_view::npos) {
      std::abort();  // a refusal names the script
    }
    return 0;
  }
  const std::string once = written(script);
  const host::key_script again = host::parse_script(once, "written");
  if (again.settings != script.settings || again.events.size() != script.events.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < script.events.size(); ++i) {
    if (!same_event(script.events[i], again.events[i])) {
      std::abort();
    }
  }
  if (written(again) != once) {
    std::abort();
  }
  return 0;
}
