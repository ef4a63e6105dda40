// torma-dos-keys: turns a key script into the key file of TORMCHK.COM.
//   torma-dos-keys SCRIPT KEYS.DAT [MAX_PASSES]
// Without MAX_PASSES the script's own `# max-passes N` line applies, if any.
#include <cstdio>
#include <exception>

#include "host/script/key_file_writer.h"
#include "host/script/script_reader.h"
#include "host/script/setting_values.h"
#include "host/settings/exit_status.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: torma-dos-keys SCRIPT KEYS.DAT [MAX_PASSES]\n");
    return host::exit_status::error;
  }
  try {
    const host::key_script script = host::read_script(argv[1]);
    std::optional<uint32_t> max_passes = script.settings.max_passes;
    if (argc == 4) {
      const auto limit = host::parse_pass_count(argv[3]);
      if (!limit.value) {
        std::fprintf(stderr, "torma-dos-keys: MAX_PASSES: %s\n", limit.error.c_str());
        return host::exit_status::error;
      }
      max_passes = limit.value;
    }
    host::write_key_file(argv[2], script.events, max_passes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "torma-dos-keys: %s\n", error.what());
    return host::exit_status::error;
  }
  return host::exit_status::ok;
}
