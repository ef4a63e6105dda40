#include "host/output/temporary_files.h"

#include <unistd.h>

#include <array>
#include <atomic>

namespace host {

namespace {

// A run's outputs are few, but every capture waits for the run's end: a
// table this long holds them all for any run a person asks for. A name that
// finds no room is still removed by its owner; only a run cut short by a
// signal would leave it behind.
std::array<std::atomic<const char*>, 4096> noted{};

}  // namespace

void remember_temporary_file(const char* name) {
  for (auto& slot : noted) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, name)) return;
  }
}

void forget_temporary_file(const char* name) {
  for (auto& slot : noted) {
    const char* expected = name;
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

void remove_temporary_files() {
  for (auto& slot : noted) {
    const char* name = slot.exchange(nullptr);
    if (name != nullptr) ::unlink(name);
  }
}

}  // namespace host
