// The one way out for every file that torma and torma-art write. A regular
// file, or a name that is not there yet, is written to a temporary file in
// the same folder (created exclusively, so that no other file is ever
// opened in its place), flushed to the disk and renamed over the name only
// at `commit`: until then, and after any failure, the name keeps what it
// had. A replaced file's mode (and, where allowed, owner) is kept. A
// symbolic link, dangling too, is followed and what it names is written so.
// A device, a FIFO and a descriptor of this process (/dev/fd/N,
// /dev/stdout) are written to directly, never replaced; a folder is refused.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace host {

class output_file {
 public:
  // Opens the file; throws std::runtime_error("cannot write <what> "<file>":
  // <reason>") if it cannot. `what` may be empty.
  output_file(std::filesystem::path file, std::string what);
  // Without `commit`, the temporary file goes and the name keeps what it had.
  ~output_file();
  output_file(output_file&& other) noexcept;
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;
  output_file& operator=(output_file&&) = delete;

  // The stream to write to, until `finish`.
  std::FILE* stream() const { return stream_; }
  // The name as given, for messages.
  const std::filesystem::path& file() const { return file_; }
  // Written under a temporary name (false: directly to a device or FIFO).
  bool replaces() const { return !temporary_.empty(); }

  // Writes all of `bytes` and flushes them to the file; throws as the
  // constructor does.
  void write(const void* bytes, std::size_t count);
  void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
  // Everything is written: checks that it was, flushes it to the disk and
  // closes the file; throws as the constructor does, and the temporary file
  // is then gone. Nothing more can be written.
  void finish();
  // Finishes if that is not done yet, and gives the file its name (the
  // folder synced after, where it can be). Several outputs that go together
  // are committed by `commit_together` (output_group.h).
  void commit();
  // Finishes if that is not done yet, and checks that the name can take the
  // file: its folder is still there and writable, and the name is free or a
  // plain file still (not a folder, link, device or FIFO made meanwhile).
  // Throws as the constructor does, and the temporary file is then gone.
  void check_name();
  // Renames the finished, checked file to its name; throws as the
  // constructor does. The folder is not synced.
  void take_name();
  // The folder the name is in (".": the working folder).
  std::filesystem::path folder() const;
  // Throws the message for a failure with this errno value (EIO for 0); the
  // temporary file goes.
  [[noreturn]] void fail(int error);
  // The same with the reason in words (a library's own message).
  [[noreturn]] void fail(const std::string& reason);

 private:
  void open_direct(int descriptor);
  void open_temporary(const std::filesystem::path& target, const struct ::stat* existing);
  void remove_temporary();

  std::filesystem::path file_;
  std::string what_;
  std::filesystem::path target_;     // what the name leads to: renamed over at commit
  std::filesystem::path temporary_;  // empty when written directly
  std::FILE* stream_ = nullptr;
  bool finished_ = false;
};

// The names just given in `folder` put on the disk too, as far as the folder
// can be synced: each file is whole under its name already, so a folder that
// cannot be is no failure.
void sync_folder(const std::filesystem::path& folder);

}  // namespace host
