#include "host/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>

#include "host/output/temporary_files.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr int longest_link_chain = 40;  // as the kernel follows
constexpr std::size_t longest_file_name = 255;
constexpr long proc_file_system = 0x9fa0;

// The descriptor of this process that a name stands for: /dev/fd/N,
// /proc/self/fd/N (and this process's number for self), /dev/stdout.
std::optional<int> own_descriptor(const fs::path& name) {
  const std::string text = name.lexically_normal().string();
  if (text == "/dev/stdin") return 0;
  if (text == "/dev/stdout") return 1;
  if (text == "/dev/stderr") return 2;
  const std::string process = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string_view folder :
       {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
        std::string_view("/proc/thread-self/fd/"), std::string_view(process)}) {
    if (text.size() > folder.size() && text.compare(0, folder.size(), folder) == 0) {
      int descriptor = -1;
      const char* first = text.data() + folder.size();
      const char* last = text.data() + text.size();
      const auto [end, error] = std::from_chars(first, last, descriptor);
      if (error == std::errc() && end == last && descriptor >= 0) return descriptor;
    }
  }
  return std::nullopt;
}

// A link in /proc names an open file, not a path to follow.
bool in_proc(const fs::path& name) {
  struct statfs folder {};
  const fs::path parent = name.parent_path().empty() ? fs::path(".") : name.parent_path();
  return ::statfs(parent.c_str(), &folder) == 0 && folder.f_type == proc_file_system;
}

// ".NAME.XXXXXXXX.part", cut so that it fits a file name's 255 bytes
// (never inside a UTF-8 sequence).
std::string temporary_name(const std::string& name, uint32_t number) {
  char tail[16];
  std::snprintf(tail, sizeof tail, ".%08x.part", number);
  std::size_t kept = std::min(name.size(), longest_file_name - 1 - std::strlen(tail));
  while (kept > 0 && kept < name.size() &&
         (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
    --kept;
  }
  return "." + name.substr(0, kept) + tail;
}

}  // namespace

output_file::output_file(fs::path file, std::string what)
    : file_(std::move(file)), what_(std::move(what)) {
  fs::path name = file_;
  for (int hop = 0; hop <= longest_link_chain; ++hop) {
    if (const std::optional<int> descriptor = own_descriptor(name)) {
      const int copy = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 3);
      if (copy < 0) fail(errno);
      open_direct(copy);
      return;
    }
    struct ::stat status {};
    if (::lstat(name.c_str(), &status) != 0) {
      if (errno != ENOENT) fail(errno);
      open_temporary(name, nullptr);  // a new name (or what a dangling link names)
      return;
    }
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (S_ISLNK(status.st_mode)) {
      if (!in_proc(name)) {
        std::error_code error;
        const fs::path link = fs::read_symlink(name, error);
        if (error) fail(error.value());
        name = link.is_absolute() ? link : name.parent_path() / link;
        continue;
      }
      // Another process's open file: written as it is, from its start.
      if (::stat(name.c_str(), &status) != 0) fail(errno);
      if (S_ISREG(status.st_mode)) flags |= O_TRUNC;
    } else if (S_ISREG(status.st_mode)) {
      open_temporary(name, &status);
      return;
    }
    if (S_ISDIR(status.st_mode)) fail(EISDIR);
    // A device or a FIFO: written as it is, never replaced.
    const int descriptor = ::open(name.c_str(), flags);
    if (descriptor < 0) fail(errno);
    open_direct(descriptor);
    return;
  }
  fail(ELOOP);
}

void output_file::open_direct(int descriptor) {
  stream_ = ::fdopen(descriptor, "wb");
  if (stream_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    fail(error);
  }
}

void output_file::open_temporary(const fs::path& target, const struct ::stat* existing) {
  target_ = target;
  const fs::path folder = target.parent_path();
  const std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") fail(EISDIR);
  std::random_device entropy;
  // A new file gets the usual permissions; a replaced one keeps its own.
  const mode_t mode = existing ? existing->st_mode & 0777 : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = folder / temporary_name(name, entropy());
    const int descriptor =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      fail(errno);
    }
    temporary_ = candidate;
    remember_temporary_file(temporary_.c_str());
    if (existing) {
      // Owner first: a change of owner clears the set-ID bits.
      if (::fchown(descriptor, existing->st_uid, existing->st_gid) != 0) {
        // Only the owner's group, or nothing, may be given away: kept as made.
      }
      ::fchmod(descriptor, existing->st_mode & 07777);
    }
    open_direct(descriptor);
    return;
  }
  fail(EEXIST);
}

output_file::output_file(output_file&& other) noexcept
    : file_(std::move(other.file_)),
      what_(std::move(other.what_)),
      target_(std::move(other.target_)),
      stream_(other.stream_),
      finished_(other.finished_) {
  if (!other.temporary_.empty()) {
    forget_temporary_file(other.temporary_.c_str());
    temporary_ = std::move(other.temporary_);
    other.temporary_.clear();
    remember_temporary_file(temporary_.c_str());
  }
  other.stream_ = nullptr;
  other.finished_ = true;
}

output_file::~output_file() {
  if (stream_ != nullptr) std::fclose(stream_);
  remove_temporary();
}

void output_file::remove_temporary() {
  if (temporary_.empty()) return;
  forget_temporary_file(temporary_.c_str());
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

void output_file::write(const void* bytes, std::size_t count) {
  errno = 0;
  if (std::fwrite(bytes, 1, count, stream_) != count || std::fflush(stream_) != 0) {
    fail(errno);
  }
}

void output_file::finish() {
  if (finished_) return;
  finished_ = true;
  errno = 0;
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int error = errno;
  // The bytes are on the disk before the name leads to them.
  if (written && replaces() && ::fsync(::fileno(stream_)) != 0) {
    written = false;
    error = errno;
  }
  errno = 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (written && !closed) error = errno;
  if (!written || !closed) fail(error);
}

void output_file::commit() {
  finish();
  if (temporary_.empty()) return;
  check_name();
  take_name();
  sync_folder(folder());
}

void sync_folder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
}

std::filesystem::path output_file::folder() const {
  return target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
}

void output_file::check_name() {
  finish();
  if (temporary_.empty()) return;
  struct ::stat status {};
  if (::lstat(temporary_.c_str(), &status) != 0) fail(errno);
  if (!S_ISREG(status.st_mode)) fail(EEXIST);
  if (::lstat(target_.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) fail(EISDIR);
    if (!S_ISREG(status.st_mode)) fail(EEXIST);
  } else if (errno != ENOENT) {
    fail(errno);
  }
  if (::access(folder().c_str(), W_OK | X_OK) != 0) fail(errno);
}

void output_file::take_name() {
  finish();
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
  forget_temporary_file(temporary_.c_str());
  temporary_.clear();
}

void output_file::fail(int error) {
  fail(std::string(std::strerror(error != 0 ? error : EIO)));
}

void output_file::fail(const std::string& reason) {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  finished_ = true;
  remove_temporary();
  // A whole message for each kind of output, as a translation words each its own way.
  const char* pattern = what_ == "trace"               ? tr("cannot write trace %s: %s")
                        : what_ == "GIF"               ? tr("cannot write GIF %s: %s")
                        : what_ == "recording"         ? tr("cannot write recording %s: %s")
                        : what_ == "the configuration" ? tr("cannot write the configuration %s: %s")
                        : what_.empty()                ? tr("cannot write %s: %s")
                                                       : nullptr;
  if (pattern == nullptr) {
    throw std::runtime_error("cannot write " + what_ + " " + quoted_name(file_) + ": " + reason);
  }
  throw std::runtime_error(format(pattern, quoted_name(file_).c_str(), reason.c_str()));
}

}  // namespace host
