// What bounds the page's unseen replay of a shared run: the time its script
// waits at the title, which the replay spends in full (an hour of waiting
// costs some three seconds of the page's replay), read by the script reader.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "host/script/script_reader.h"

extern "C" {

// The seconds the script `text` (`size` bytes) waits at the title, all told;
// -1 for a script that cannot be read.
EMSCRIPTEN_KEEPALIVE double torma_title_wait_seconds(const char* text, uint32_t size) {
  try {
    double seconds = 0;
    for (const host::script_event& event :
         host::parse_script(std::string_view(text, size), "run").events) {
      if (event.what == host::script_event::kind::title_wait) seconds += event.seconds;
    }
    return seconds;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // extern "C"
