// torma-dos-keys: turns a key script into the key file of TORMCHK.COM.
//   torma-dos-keys SCRIPT KEYS.DAT [MAX_PASSES]
// Without MAX_PASSES the script's own `# max-passes N` line applies, if any.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/exit_status.h"
#include "host/options.h"
#include "key_file_writer.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: torma-dos-keys SCRIPT KEYS.DAT [MAX_PASSES]\n");
    return host::exit_status::error;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw host::script_error(std::string("cannot read script ") + argv[1]);
    const auto script = host::parse_script(text.str(), argv[1]);
    std::optional<uint32_t> max_passes = host::read_script_settings(text.str()).max_passes;
    if (argc == 4) {
      uint32_t value = 0;
      const char* end = argv[3] + std::strlen(argv[3]);
      const auto [last, error] = std::from_chars(argv[3], end, value);
      if (error != std::errc() || last != end) {
        std::fprintf(stderr, "torma-dos-keys: MAX_PASSES must be a whole number\n");
        return host::exit_status::error;
      }
      max_passes = value;
    }
    torma_dos::write_key_file(argv[2], script, max_passes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "torma-dos-keys: %s\n", error.what());
    return host::exit_status::error;
  }
  return host::exit_status::ok;
}
