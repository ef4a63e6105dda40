// The game's data files damaged: one of the ten (chosen by the first byte)
// is replaced by the rest of the input, or is missing, a folder or a FIFO, and
// the game runs through start-up and two passes on the model's DOS. Any
// damage ends in a run or in the one-line refusal; nothing else.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/run/game_run.h"
#include "temp_directory.h"

namespace {

struct fixture {
  fixture() {
    test_support::write_fixture_data(data);
    const std::string keys = "0 space down\n1 left down\n2 up down\n";
    options.script_file = work.write("keys.txt", {keys.begin(), keys.end()});
    options.headless = true;
    options.data_directory = data.path();
    options.console = host::console_encoding::cp866;
    options.max_passes = 2;
    for (const std::string& name : test_support::data_file_names()) {
      originals.push_back(data.read(name));
    }
    sink = std::fopen("/dev/null", "w");
  }
  test_support::temp_directory data;
  test_support::temp_directory work;
  host::options options;
  std::vector<std::vector<uint8_t>> originals;
  std::FILE* sink = nullptr;
};

enum class damage { replaced, missing, folder, fifo };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fixture f;
  if (size < 2) {
    return 0;
  }
  const auto& names = test_support::data_file_names();
  const std::size_t which = data[0] % names.size();
  const auto how = static_cast<damage>(data[1] % 4);
  const std::filesystem::path file = f.data.path() / names[which];
  std::filesystem::remove(file);
  switch (how) {
    case damage::replaced:
      f.data.write(names[which], {data + 2, data + size});
      break;
    case damage::missing:
      break;
    case damage::folder:
      std::filesystem::create_directory(file);
      break;
    case damage::fifo:
      mkfifo(file.c_str(), 0600);
      break;
  }
  const int status = host::run_game(f.options, {f.sink, f.sink}, nullptr, false);
  const bool may_fail = how != damage::replaced;
  if (status != 0 && !(may_fail && status == 1)) {
    std::abort();
  }
  std::filesystem::remove_all(file);
  f.data.write(names[which], f.originals[which]);
  return 0;
}
