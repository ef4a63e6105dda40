// A disk of a few kilobytes, a tmpfs mounted on a fresh folder for as long as
// the object lives, on which writes run out of room as on a full disk. Only
// where the test may mount one (as root, outside a locked-down container):
// `mounted()` says, so that a test can skip without it.
#pragma once

#include <cstddef>
#include <filesystem>

#include "temp_directory.h"

namespace test_support {

class small_disk {
 public:
  explicit small_disk(std::size_t bytes);
  ~small_disk();
  small_disk(const small_disk&) = delete;
  small_disk& operator=(const small_disk&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  temp_directory folder_;
  bool mounted_ = false;
};

// Writes into `folder` until its disk has no room left.
void fill_the_disk(const std::filesystem::path& folder);

// Makes a character device node at `file` (major, minor: 1, 3 is a null
// device, 1, 7 a full one); false where nodes cannot be made.
bool make_device_node(const std::filesystem::path& file, unsigned major, unsigned minor);

}  // namespace test_support
