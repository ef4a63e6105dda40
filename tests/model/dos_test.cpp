/*
 * Checks the DOS file calls of the PC model against a real temporary directory: opening by name,
 * reading, closing, and the handle numbers given out. Each test builds its own dos object on the
 * data directory, so its handles start from 5 again. A failed open returns -1 and leaves its
 * details in last_open_failure(), while a read on a bad handle just gives 0 bytes.
 */
#include "pc/model/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "temp_directory.h"

namespace pc::model {
namespace {

namespace fs = std::filesystem;

// A temporary tree: root/data is the current directory, with files beside it
// and below it that no open may reach.
class dos_test : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = root_ / "data";
    fs::create_directories(data_ / "a");
    fs::create_directories(data_ / "sub");
    write(data_ / "FISH.DAT", "0123456789abcdef");
    write(data_ / "OTHER.DAT", "other");
    // This file and root/x really exist, so an open of "a/b" or "../x" that fails was refused for
    // its name and not for want of a file.
    write(data_ / "a" / "b", "below");
    write(root_ / "x", "outside");
  }
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  test_support::temp_directory temp_;
  // Must come after temp_: members are initialised in the order of their declaration, and this one
  // is taken from temp_.
  const fs::path& root_ = temp_.path();
  fs::path data_;
};

TEST_F(dos_test, ReadsAFileOfTheCurrentDirectory) {
  dos d(data_);
  const int16_t handle = d.open("FISH.DAT");
  // DOS keeps handles 0 to 4 for its standard devices, so files start at 5.
  ASSERT_GE(handle, 5);
  std::array<char, 32> buffer{};
  EXPECT_EQ(d.read(handle, buffer.data(), 4), 4);
  EXPECT_EQ(std::string(buffer.data(), 4), "0123");
  // Asks for 32 with 12 of the 16 bytes left: a short read gives what there is.
  EXPECT_EQ(d.read(handle, buffer.data(), 32), 12);
  EXPECT_EQ(std::string(buffer.data(), 12), "456789abcdef");
  EXPECT_EQ(d.read(handle, buffer.data(), 32), 0);  // at the end
  d.close(handle);
  EXPECT_EQ(d.read(handle, buffer.data(), 4), 0);  // closed
}

TEST_F(dos_test, RefusesNamesThatAreNotPlainFileNames) {
  // The last name is an existing file plus a newline, so a name must be refused as it stands and
  // not trimmed into a good one.
  const char* const names[] = {"",    "../x", "/etc/passwd", "a/b",       "a\\b",
                               "C:x", ".",    "..",          "FISH.DAT\n"};
  dos d(data_);
  for (const char* name : names) {
    EXPECT_EQ(d.open(name), -1) << '"' << name << '"';
    EXPECT_EQ(d.last_open_failure().file_name, name);
    EXPECT_EQ(d.last_open_failure().reason, "not a file name in the current directory");
  }
  EXPECT_EQ(d.open(nullptr), -1);
  // Nothing was opened: the first good open still gets the first handle.
  EXPECT_EQ(d.open("FISH.DAT"), 5);
}

TEST_F(dos_test, AFailedOpenSaysWhatWasLookedForAndWhy) {
  // Neither a FIFO nor a device may hold up the open: both are refused.
  ASSERT_EQ(mkfifo((data_ / "PIPE.DAT").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", data_ / "NULL.DAT");
  // A link is judged by what it leads to, here the FIFO.
  fs::create_symlink(data_ / "PIPE.DAT", data_ / "LINK.DAT");
  struct failure_case {
    const char* name;
    std::string reason;
  };
  const failure_case cases[] = {{"NOFILE.DAT", std::strerror(ENOENT)},
                                {"sub", std::strerror(EISDIR)},
                                {"PIPE.DAT", "not a regular file"},
                                {"LINK.DAT", "not a regular file"},
                                {"NULL.DAT", "not a regular file"}};
  dos d(data_);
  for (const auto& c : cases) {
    EXPECT_EQ(d.open(c.name), -1) << c.name;
    const auto& failure = d.last_open_failure();
    EXPECT_EQ(failure.file_name, c.name);
    // The path is the one looked for, even for a link: its target is not reported.
    EXPECT_EQ(failure.path, data_ / c.name);
    EXPECT_EQ(failure.reason, c.reason) << c.name;
  }
  // Nothing was left open: the first good open still gets the first handle.
  EXPECT_EQ(d.open("FISH.DAT"), 5);
}

TEST_F(dos_test, HandlesAreReusedAfterClose) {
  dos d(data_);
  const int16_t fish = d.open("FISH.DAT");
  const int16_t other = d.open("OTHER.DAT");
  EXPECT_EQ(fish, 5);
  EXPECT_EQ(other, 6);
  d.close(fish);
  const int16_t again = d.open("OTHER.DAT");
  // The lowest free handle is given out, and it reads its new file from the start, although handle
  // 6 has the same file open.
  EXPECT_EQ(again, 5);
  std::array<char, 8> buffer{};
  EXPECT_EQ(d.read(again, buffer.data(), 8), 5);
  EXPECT_EQ(std::string(buffer.data(), 5), "other");
  EXPECT_EQ(d.open("FISH.DAT"), 7);
}

TEST_F(dos_test, BadHandlesReadNothingAndCloseQuietly) {
  dos d(data_);
  const int16_t handle = d.open("FISH.DAT");
  std::array<char, 4> buffer{};
  // These are the result of a failed open, two device handles, the number just past the only open
  // file, and one far outside the table.
  for (const int16_t bad : std::initializer_list<int16_t>{-1, 0, 4, 6, 99}) {
    EXPECT_EQ(d.read(bad, buffer.data(), 4), 0) << bad;
    d.close(bad);
  }
  EXPECT_EQ(d.read(handle, buffer.data(), 4), 4);  // untouched by the bad closes
}

TEST_F(dos_test, RunsOutOfHandlesAsDosDoes) {
  dos d(data_);
  // Twenty handles less the five for devices leave fifteen files, handles 5 to 19.
  for (int i = 0; i < 15; ++i) ASSERT_EQ(d.open("FISH.DAT"), 5 + i);
  EXPECT_EQ(d.open("FISH.DAT"), -1);
  EXPECT_EQ(d.last_open_failure().reason, std::strerror(EMFILE));
  // With the table full, the one handle freed in its middle is the only one the next open can get.
  d.close(12);
  EXPECT_EQ(d.open("FISH.DAT"), 12);
}

}  // namespace
}  // namespace pc::model
