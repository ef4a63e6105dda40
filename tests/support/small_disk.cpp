#include "small_disk.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

small_disk::small_disk(std::size_t bytes) {
  const std::string size = "size=" + std::to_string(bytes);
  mounted_ =
      ::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) == 0;
}

small_disk::~small_disk() {
  // MNT_DETACH unmounts even while a file there is still open.
  if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
}

void fill_the_disk(const std::filesystem::path& folder) {
  std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
  if (filler == nullptr) return;
  const std::vector<char> block(1024, 0);
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

bool make_device_node(const std::filesystem::path& file, unsigned major, unsigned minor) {
  return ::mknod(file.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

}  // namespace test_support
