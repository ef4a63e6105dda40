/*
 * Serves a program's file and clock calls from the host. Open files sit in a table of C streams,
 * and a handle is a slot's index plus a fixed base. Opening fills the lowest free slot, while
 * reading and closing turn the handle back into its slot; a closed slot stays in the table as null
 * until reused. The time of day comes only from the start time and the virtual time passed in.
 */
#include "pc/model/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace pc::model {

namespace {

constexpr int16_t first_handle = 5;  // 0 to 4 are DOS's standard handles
// A program's handle table has 20 entries, five of them taken.
constexpr std::size_t max_open_files = 15;
constexpr uint64_t nanoseconds_per_second = 1'000'000'000;
constexpr uint64_t seconds_per_day = 24 * 60 * 60;

// A name that can only mean a file of the current directory.
bool plain_file_name(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* c = name; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    // Both separators and the drive colon are refused, so joining the name to the directory cannot
    // leave it.
    if (byte < 0x20 || byte == 0x7F || byte == '/' || byte == '\\' || byte == ':') return false;
  }
  return true;
}

}  // namespace

dos::dos(std::filesystem::path current_directory, uint32_t start_seconds)
    : directory_(std::move(current_directory)), start_seconds_(start_seconds) {}

dos::~dos() {
  for (std::FILE* file : files_) {
    if (file != nullptr) std::fclose(file);
  }
}

int16_t dos::open(const char* file_name) {
  const auto fail = [this, file_name](std::filesystem::path path, const char* reason) {
    // A later successful open leaves this record as it was.
    last_failure_ = {file_name != nullptr ? file_name : "", std::move(path), reason};
    return int16_t{-1};
  };
  if (!plain_file_name(file_name)) return fail({}, "not a file name in the current directory");

  std::filesystem::path path = directory_ / file_name;
  std::size_t slot = 0;
  while (slot < files_.size() && files_[slot] != nullptr) ++slot;
  // Checked before the host file is opened, so there is no descriptor to give back here.
  if (slot == max_open_files) return fail(std::move(path), std::strerror(EMFILE));

  // Opened without blocking and checked before use, so that a FIFO or a
  // device in the directory is refused instead of waiting for a writer.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return fail(std::move(path), std::strerror(errno));
  struct stat status {};
  const char* refusal = nullptr;
  if (::fstat(descriptor, &status) != 0) {
    refusal = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    refusal = std::strerror(EISDIR);
  } else if (!S_ISREG(status.st_mode)) {
    refusal = "not a regular file";
  }
  std::FILE* file = nullptr;
  if (refusal == nullptr) {
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    file = ::fdopen(descriptor, "rb");
    if (file == nullptr) refusal = std::strerror(errno);
  }
  // No stream has taken over the descriptor, so it must be closed here; after a successful fdopen,
  // fclose closes it.
  if (file == nullptr) {
    ::close(descriptor);
    return fail(std::move(path), refusal);
  }
  if (slot == files_.size()) {
    files_.push_back(file);
  } else {
    files_[slot] = file;
  }
  // Slot 0 gives handle 5 and slot 14, the last, gives 19.
  return static_cast<int16_t>(first_handle + slot);
}

uint16_t dos::read(int16_t handle, void* buffer, uint16_t count) {
  // Handles 0 to 4 and negative ones come out below zero and are turned away: -1 gives -6.
  const long slot = long{handle} - first_handle;
  if (slot < 0 || static_cast<std::size_t>(slot) >= files_.size()) return 0;
  std::FILE* file = files_[static_cast<std::size_t>(slot)];
  if (file == nullptr || buffer == nullptr) return 0;
  return static_cast<uint16_t>(std::fread(buffer, 1, count, file));
}

void dos::close(int16_t handle) {
  const long slot = long{handle} - first_handle;
  if (slot < 0 || static_cast<std::size_t>(slot) >= files_.size()) return;
  // A reference, so that the null below lands in the table and frees the slot.
  std::FILE*& file = files_[static_cast<std::size_t>(slot)];
  if (file == nullptr) return;
  std::fclose(file);
  file = nullptr;
}

dos::clock_reading dos::read_clock(uint64_t virtual_nanoseconds) const {
  const uint64_t day_nanoseconds = seconds_per_day * nanoseconds_per_second;
  // Each term is cut to less than a day before the sum, which therefore cannot overflow. Starting
  // at 86,399 s, two seconds later reads 1 s.
  const uint64_t since_midnight = (start_seconds_ % seconds_per_day * nanoseconds_per_second +
                                   virtual_nanoseconds % day_nanoseconds) %
                                  day_nanoseconds;
  const auto seconds = static_cast<uint32_t>(since_midnight / nanoseconds_per_second);
  // With 3,661.25 s since midnight this gives 1, 1, 1 and 25 hundredths.
  return {{
              static_cast<uint8_t>(seconds / 3600),
              static_cast<uint8_t>(seconds / 60 % 60),
              static_cast<uint8_t>(seconds % 60),
              static_cast<uint8_t>(since_midnight % nanoseconds_per_second / 10'000'000),
          },
          seconds};
}

}  // namespace pc::model
