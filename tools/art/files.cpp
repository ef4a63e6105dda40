#include "art/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "art/error.h"
#include "host/output/output_file.h"
#include "host/output/output_group.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace art {

using host::format;
using host::tr;

namespace {

// Closes the descriptor however the read ends.
struct open_file {
  int descriptor;
  ~open_file() {
    if (descriptor >= 0) ::close(descriptor);
  }
};

[[noreturn]] void too_large(const std::string& path) {
  throw art_error(format(tr("%s: is larger than the %zu bytes an input may have"),
                         host::quoted_name(path).c_str(), largest_input));
}

}  // namespace

std::vector<uint8_t> read_file_bytes(const std::string& path) {
  // Not held by a FIFO without a writer: what is not a file is refused.
  const open_file in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (in.descriptor < 0) {
    throw art_error(
        format(tr("%s: cannot open: %s"), host::quoted_name(path).c_str(), std::strerror(errno)));
  }
  struct ::stat status {};
  if (::fstat(in.descriptor, &status) != 0) {
    throw art_error(
        format(tr("%s: cannot open: %s"), host::quoted_name(path).c_str(), std::strerror(errno)));
  }
  if (!S_ISREG(status.st_mode)) {
    throw art_error(format(tr("%s: is not a regular file"), host::quoted_name(path).c_str()));
  }
  if (static_cast<uint64_t>(status.st_size) > largest_input) too_large(path);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t got = 0;
  // One byte more than it said it held shows a file that is still growing.
  uint8_t more = 0;
  for (;;) {
    uint8_t* into = got < bytes.size() ? bytes.data() + got : &more;
    const std::size_t room = got < bytes.size() ? bytes.size() - got : 1;
    const ssize_t n = ::read(in.descriptor, into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw art_error(format(tr("%s: read failed"), host::quoted_name(path).c_str()));
    if (n == 0) break;
    if (got >= bytes.size()) {
      if (bytes.size() >= largest_input) too_large(path);
      bytes.push_back(more);
      got = bytes.size();
      continue;
    }
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

std::string read_file_text(const std::string& path) {
  const std::vector<uint8_t> bytes = read_file_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  write_files_together({{path, bytes}});
}

void write_files_together(const std::vector<file_bytes>& files) {
  std::vector<host::output_file> outputs;
  outputs.reserve(files.size());
  for (const file_bytes& file : files) {
    outputs.emplace_back(file.path, "");
    outputs.back().write(file.bytes.data(), file.bytes.size());
    outputs.back().finish();
  }
  std::vector<host::output_file*> group;
  for (host::output_file& output : outputs) group.push_back(&output);
  host::commit_together(group);
}

}  // namespace art
