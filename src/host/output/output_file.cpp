#include "host/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

namespace host {

namespace {

// An existing name that is not a regular file: written in place.
bool written_in_place(const std::filesystem::path& file) {
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

output_file::output_file(std::filesystem::path file, std::string what)
    : file_(std::move(file)), what_(std::move(what)), renamed_to_(file_) {
  if (written_in_place(file_)) {
    stream_ = std::fopen(file_.c_str(), "wb");
    if (stream_ == nullptr) fail(errno);
    return;
  }
  // A fresh name beside the file, created with the file's usual permissions.
  // A symbolic link keeps pointing where it did: what it names is replaced.
  std::error_code link_error;
  if (std::filesystem::is_symlink(file_, link_error)) {
    const std::filesystem::path target = std::filesystem::weakly_canonical(file_, link_error);
    if (!link_error) renamed_to_ = target;
  }
  std::random_device entropy;
  const std::filesystem::path folder = renamed_to_.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = folder / ("." + renamed_to_.filename().string() + "." +
                                                      std::to_string(entropy()) + ".part");
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      fail(errno);
    }
    stream_ = ::fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
      const int error = errno;
      ::close(descriptor);
      ::unlink(candidate.c_str());
      fail(error);
    }
    temporary_ = candidate;
    return;
  }
  fail(EEXIST);
}

output_file::~output_file() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void output_file::write(const std::string& bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size() ||
      std::fflush(stream_) != 0) {
    fail(errno != 0 ? errno : EIO);
  }
}

void output_file::commit() {
  errno = 0;
  const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int error = errno != 0 ? errno : EIO;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (written && !closed) error = errno;
  if (!written || !closed) fail(error);
  if (!temporary_.empty()) {
    if (::rename(temporary_.c_str(), renamed_to_.c_str()) != 0) fail(errno);
    temporary_.clear();
  }
}

void output_file::fail(int error) const {
  throw std::runtime_error("cannot write " + what_ + (what_.empty() ? "" : " ") + file_.string() +
                           ": " + std::strerror(error));
}

}  // namespace host
