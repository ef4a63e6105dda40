// The one way out: what each kind of name becomes when an output is written
// to it, committed or not, and what stays when writing fails.
#include "host/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "failing_calls.h"
#include "host/output/distinct_files.h"
#include "host/words/quoted_name.h"
#include "read_file.h"
#include "small_disk.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using host::output_file;
using test_support::names_in;
using test_support::read_file;
using test_support::temp_directory;

// The whole life of a good output: open, write, commit. Nothing is caught here, so a failure at
// any of the three steps reaches the calling test as an exception.
void write_text(const fs::path& file, const std::string& text) {
  output_file out(file, "test");
  out.write(text);
  out.commit();
}

// Only constructs the output and never writes to it, so a message returned here comes from opening
// the name alone. An output that does open is dropped uncommitted, and the result is "".
std::string failure_of(const fs::path& file) {
  try {
    output_file out(file, "test");
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

// Regular files and new names: written aside, named at commit, and the
// name's own kind (mode, link) kept.
TEST(output_file, ARegularFileOrNewNameChangesOnlyAtCommit) {
  temp_directory work;
  struct name_case {
    const char* what;
    std::string name;                 // given to the output
    std::string written;              // the file that ends up with the bytes
    std::string before;               // what that file held, "" for none
    std::vector<std::string> folder;  // the folder afterwards
  };
  // 250 letters and ".gif" make 254 bytes, one below the usual 255-byte limit on a file name. A
  // temporary name made by adding a prefix and a suffix to this one would be too long to create.
  const std::string long_name = std::string(250, 'n') + ".gif";
  work.write("old.txt", {'o', 'l', 'd'});
  work.write("target.txt", {'o', 'l', 'd'});
  // Both targets are relative, so they are resolved in the folder of the link. "made.txt" does not
  // exist until the last case commits, which keeps "dangling.txt" dangling up to then.
  fs::create_symlink("target.txt", work.file("link.txt"));
  fs::create_symlink("made.txt", work.file("dangling.txt"));
  const name_case cases[] = {
      {"a new name", "new.txt", "new.txt", "", {}},
      {"an existing file", "old.txt", "old.txt", "old", {}},
      {"a name that fills 255 bytes", long_name, long_name, "", {}},
      {"a symbolic link", "link.txt", "target.txt", "old", {}},
      {"a dangling link", "dangling.txt", "made.txt", "", {}},
  };
  // Each case writes twice to the same name: first an output that is finished but not committed,
  // then one that is committed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken afresh for each case, because the files that earlier cases committed are still in the
    // folder.
    const auto listed = names_in(work.path());
    {
      output_file out(work.file(c.name), "test");
      out.write("new bytes");
      // Finishing alone must not give the file its name: the checks below run after it and still
      // expect the old state under the name.
      out.finish();
      EXPECT_EQ(names_in(work.path()).size(), listed.size() + 1) << "one temporary file";
      // A new name has no earlier bytes to read, so only its absence is checked, by the next
      // expectation.
      if (!c.before.empty()) {
        EXPECT_EQ(read_file(work.file(c.written)), c.before);
      }
      // `exists` follows links, so "dangling.txt" is judged by its target "made.txt", which must
      // still be absent here.
      EXPECT_EQ(fs::exists(work.file(c.written)), !c.before.empty());
    }
    // The block above has ended, so the uncommitted output is destroyed. An equal listing shows
    // that its temporary file went with it.
    EXPECT_EQ(names_in(work.path()), listed) << "not committed: nothing changed";
    write_text(work.file(c.name), "new bytes");
    EXPECT_EQ(read_file(work.file(c.written)), "new bytes");
  }
  // The bytes went to the link's target. Had the commit renamed a file over the given name, the
  // link itself would now be a regular file.
  EXPECT_TRUE(fs::is_symlink(work.file("link.txt")));
  EXPECT_TRUE(fs::is_symlink(work.file("dangling.txt")));
}

// The umask of the test, set for as long as the object lives.
class umask_set {
 public:
  explicit umask_set(mode_t mask) : before_(::umask(mask)) {}
  ~umask_set() { ::umask(before_); }
  umask_set(const umask_set&) = delete;
  umask_set& operator=(const umask_set&) = delete;

 private:
  mode_t before_;
};

mode_t mode_of(const fs::path& file) {
  struct ::stat status {};
  return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Under a umask that takes bits away from every one of these modes: a
// replaced file keeps its own all the same, a new one gets what the umask
// leaves of 0666.
TEST(output_file, AReplacedFileKeepsItsModeWhateverTheUmask) {
  struct mode_case {
    mode_t umask;
    mode_t before;  // 0: a new name
    mode_t after;
  };
  const mode_case cases[] = {
      {077, 0664, 0664}, {077, 0755, 0755}, {077, 0444, 0444}, {027, 0606, 0606},
      {022, 0666, 0666}, {077, 0, 0600},    {022, 0, 0644},    {0, 0, 0666},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::oct << "umask " << c.umask << ", mode " << c.before);
    temp_directory work;
    const auto file = work.file("kept.txt");
    if (c.before != 0) {
      work.write("kept.txt", {'o', 'l', 'd'});
      ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
    }
    const umask_set mask(c.umask);
    write_text(file, "new");
    EXPECT_EQ(mode_of(file), c.after);
    EXPECT_EQ(read_file(file), "new");
  }
}

TEST(output_file, AReplacedFileKeepsItsOwner) {
  temp_directory work;
  const auto file = work.write("kept.txt", {'o', 'l', 'd'});
  // Another owner, where this test may give the file away (as root).
  if (::chown(file.c_str(), 4321, 4321) != 0) GTEST_SKIP() << "cannot give a file away";
  write_text(file, "new");
  struct ::stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4321u);
  EXPECT_EQ(read_file(file), "new");
}

// The last steps of a commit failing one by one: the bytes flushed, synced
// to the disk, the file closed. Each failure is reported with its reason,
// the old file keeps what it had and no temporary file stays.
TEST(output_file, ACommitWhoseFlushSyncOrCloseFailsKeepsTheOldFile) {
  using test_support::failing_call;
  struct failure_case {
    const char* what;
    failing_call call;
    int error;
  };
  const failure_case cases[] = {
      {"the flush", failing_call::flush, ENOSPC},
      {"the sync", failing_call::sync, EIO},
      {"the close", failing_call::close, EDQUOT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    temp_directory work;
    const auto file = work.write("trace.jsonl", {'o', 'l', 'd'});
    std::string message;
    try {
      output_file out(file, "trace");
      // Left in the stream's buffer: only the commit's flush sends it.
      ASSERT_GE(std::fputs("new bytes", out.stream()), 0);
      test_support::fail_next(c.call, c.error);
      out.commit();
    } catch (const std::exception& error) {
      message = error.what();
    }
    test_support::fail_next(failing_call::none, 0);
    EXPECT_EQ(message,
              "cannot write trace " + host::quoted_name(file) + ": " + std::strerror(c.error));
    EXPECT_EQ(read_file(file), "old");
    EXPECT_EQ(names_in(work.path()), std::vector<std::string>{"trace.jsonl"});
  }
}

// A device that fails every write, made by the test: what was left for the
// commit's flush is reported, and the device stays a device.
TEST(output_file, ACommitToAFullDeviceSaysSo) {
  temp_directory work;
  const auto node = work.file("full");
  if (!test_support::make_device_node(node, 1, 7)) GTEST_SKIP() << "cannot make device nodes";
  std::string message;
  try {
    output_file out(node, "trace");
    ASSERT_GE(std::fputs("new bytes", out.stream()), 0);
    out.commit();
  } catch (const std::exception& error) {
    message = error.what();
  }
  EXPECT_EQ(message, "cannot write trace " + host::quoted_name(node) + ": No space left on device");
  struct ::stat status {};
  ASSERT_EQ(::stat(node.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// What already has the temporary file's form of name is never opened: the
// temporary file is made anew beside it.
TEST(output_file, ATemporaryNameThatExistsIsLeftAlone) {
  temp_directory work;
  work.write("victim.txt", {'k', 'e', 'e', 'p'});
  // Both names are links to "victim.txt". Opening either one for writing would follow the link and
  // overwrite the victim, so its contents reveal whether that happened.
  for (const auto& name : {".out.gif.part", "out.gif.partial"}) {
    fs::create_symlink(work.file("victim.txt"), work.file(name));
  }
  write_text(work.file("out.gif"), "new");
  EXPECT_EQ(read_file(work.file("victim.txt")), "keep");
  EXPECT_EQ(read_file(work.file("out.gif")), "new");
  // Four names and no fifth: both links are still there, and the temporary file that was really
  // used became "out.gif".
  EXPECT_EQ(names_in(work.path()), (std::vector<std::string>{".out.gif.part", "out.gif",
                                                             "out.gif.partial", "victim.txt"}));
}

// Devices, FIFOs and this process's descriptors are written as they are;
// a folder is refused before anything is written.
TEST(output_file, WhatIsNotAFileIsWrittenDirectlyNeverReplaced) {
  temp_directory work;
  const auto node = work.file("null");
  // Major 1, minor 3 is the null device on Linux. Creating a node needs privileges, and without
  // them the FIFO, descriptor and folder checks below are skipped as well.
  if (!test_support::make_device_node(node, 1, 3)) GTEST_SKIP() << "cannot make device nodes";
  write_text(node, "gone");
  struct ::stat status {};
  ASSERT_EQ(::stat(node.c_str(), &status), 0);
  // Still a character device; a commit by rename would have put a regular file in its place.
  EXPECT_TRUE(S_ISCHR(status.st_mode));

  const auto fifo = work.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string heard;
  // Opening a FIFO for writing blocks until someone opens it for reading, so the reader needs a
  // thread of its own. It sees the end of the data when the output closes, and `heard` may be read
  // only after the join.
  std::thread reader([&] { heard = read_file(fifo); });
  write_text(fifo, "through the pipe");
  reader.join();
  EXPECT_EQ(heard, "through the pipe");
  ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));

  // A descriptor open on a file: written where it stands, the file kept.
  const auto log = work.write("log.txt", {'a', '\n'});
  // Opened for appending, so that "b\n" lands after the "a\n" already in the file instead of over
  // it.
  const int descriptor = ::open(log.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(::stat(log.c_str(), &status), 0);
  // The inode number tells the file itself from a new one of the same name; it must be equal after
  // the write.
  const ino_t inode = status.st_ino;
  write_text("/dev/fd/" + std::to_string(descriptor), "b\n");
  ::close(descriptor);
  EXPECT_EQ(read_file(log), "a\nb\n");
  ASSERT_EQ(::stat(log.c_str(), &status), 0);
  EXPECT_EQ(status.st_ino, inode);

  fs::create_directory(work.file("folder"));
  EXPECT_EQ(failure_of(work.file("folder")),
            "cannot write test " + host::quoted_name(work.file("folder")) + ": Is a directory");
  // The refusal also left no temporary file inside the folder.
  EXPECT_EQ(names_in(work.file("folder")), std::vector<std::string>{});
}

TEST(output_file, AWriteThatFailsSaysWhyAndKeepsTheOldFile) {
  test_support::small_disk disk(16 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // The line break in the name must appear as \x0A in the message, while the file on the disk
  // keeps the raw byte.
  const auto file = disk.path() / "trace\n.jsonl";
  write_text(file, "old");
  std::string message;
  try {
    output_file out(file, "trace");
    // 64 KiB cannot fit on a disk of 16 KiB. Whether the write or the commit is what throws does
    // not matter here, as both are inside the `try`.
    out.write(std::string(64 * 1024, 'x'));
    out.commit();
  } catch (const std::exception& error) {
    message = error.what();
  }
  EXPECT_EQ(message, "cannot write trace \"" + (disk.path() / "trace\\x0A.jsonl").string() +
                         "\": No space left on device");
  EXPECT_EQ(read_file(file), "old");
  // One entry only: the partly written temporary file is gone, so a full disk gets its space back.
  EXPECT_EQ(names_in(disk.path()), std::vector<std::string>{"trace\n.jsonl"});
}

TEST(distinct_files, TwoNamesForOneFileAreFound) {
  temp_directory work;
  const auto data = work.write("rak.pic", {1});
  fs::create_symlink(data, work.file("alias.pic"));
  const auto node = work.file("null");
  // Device nodes are needed for the last check only, so failing to make one does not skip the
  // rest.
  const bool nodes = test_support::make_device_node(node, 1, 3);
  using files = std::vector<host::named_file>;
  struct overlap_case {
    const char* what;
    files outputs;
    bool refused;
  };
  const files inputs = {{"the data file", data}};
  const overlap_case cases[] = {
      {"different new names", {{"--trace", work.file("t")}, {"--gif", work.file("g")}}, false},
      {"one new name twice",
       {{"--trace", work.file("x")}, {"--gif", work.path() / "." / "x"}},
       true},
      {"a data file", {{"--trace", data}}, true},
      {"a link to a data file", {{"--gif", work.file("alias.pic")}}, true},
      {"a dangling link and its target",
       {{"--trace", work.file("made")}, {"--record", work.file("dangling")}},
       true},
  };
  // The table holds nothing but paths, so this link may be made after it, though it must exist
  // before the loop. Its target "made" is never created: the two names have to be matched without
  // a file to compare.
  fs::create_symlink("made", work.file("dangling"));
  for (const auto& c : cases) {
    EXPECT_EQ(host::same_file_twice(c.outputs, inputs).has_value(), c.refused) << c.what;
  }
  // With no inputs, the clash is between two outputs. The later one in the list, --gif, is named
  // first in the message.
  EXPECT_EQ(*host::same_file_twice({{"--trace", work.file("x")}, {"--gif", work.file("x")}}, {}),
            "--gif " + host::quoted_name(work.file("x")) + " and --trace " +
                host::quoted_name(work.file("x")) +
                " are the same file; one output would overwrite the other");
  if (nodes) {
    EXPECT_FALSE(host::same_file_twice({{"--trace", node}, {"--gif", node}}, {}))
        << "a null device may take any number of outputs";
  }
}

}  // namespace
