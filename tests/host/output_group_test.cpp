// A run's outputs named together: a failure at any one output's commit
// leaves every name as it was, and no temporary file once the outputs go.
#include "host/output/output_group.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "read_file.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using host::output_file;
using test_support::names_in;
using test_support::read_file;
using test_support::temp_directory;

const std::vector<std::string> names = {"trace.jsonl", "run.gif", "pass-00005.png"};

// Three outputs over three earlier files, written but not named.
std::vector<output_file> written_over(const temp_directory& work) {
  std::vector<output_file> outputs;
  for (const std::string& name : names) {
    work.write(name, {'o', 'l', 'd'});
    outputs.emplace_back(work.file(name), "");
    outputs.back().write("new " + name);
  }
  return outputs;
}

std::vector<output_file*> group_of(std::vector<output_file>& outputs) {
  std::vector<output_file*> group;
  for (output_file& output : outputs) group.push_back(&output);
  group.insert(group.begin() + 1, nullptr);  // an output the run did not make
  return group;
}

TEST(output_group, EveryOutputTakesItsNameAndNoTemporaryStays) {
  temp_directory work;
  {
    std::vector<output_file> outputs = written_over(work);
    host::commit_together(group_of(outputs));
  }
  for (const std::string& name : names) EXPECT_EQ(read_file(work.file(name)), "new " + name);
  EXPECT_EQ(names_in(work.path()),
            (std::vector<std::string>{"pass-00005.png", "run.gif", "trace.jsonl"}));
}

// Whichever output cannot take its name, and however the name was taken
// from it during the run, no name changes.
TEST(output_group, AFailureAtAnyOutputsCommitLeavesEveryNameAsItWas) {
  struct failure_case {
    const char* how;
    std::function<void(const fs::path&)> spoil;  // the name, after it was opened
    const char* reason;
  };
  const failure_case failures[] = {
      {"a folder made at the name",
       [](const fs::path& name) {
         fs::remove(name);
         fs::create_directory(name);
       },
       "Is a directory"},
      {"a link made at the name",
       [](const fs::path& name) {
         fs::remove(name);
         fs::create_symlink("elsewhere", name);
       },
       "File exists"},
      {"a FIFO made at the name",
       [](const fs::path& name) {
         fs::remove(name);
         ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
       },
       "File exists"},
  };
  for (const auto& failure : failures) {
    for (std::size_t failing = 0; failing < names.size(); ++failing) {
      SCOPED_TRACE(std::string(failure.how) + " at " + names[failing]);
      temp_directory work;
      std::string message;
      std::vector<std::string> before;
      {
        std::vector<output_file> outputs = written_over(work);
        failure.spoil(work.file(names[failing]));
        for (const std::string& name : names_in(work.path())) {
          if (name[0] != '.') before.push_back(name);  // the temporary files go
        }
        try {
          host::commit_together(group_of(outputs));
        } catch (const std::exception& error) {
          message = error.what();
        }
      }
      EXPECT_EQ(message,
                "cannot write \"" + work.file(names[failing]).string() + "\": " + failure.reason);
      EXPECT_EQ(names_in(work.path()), before) << "no temporary file left";
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != failing) {
          EXPECT_EQ(read_file(work.file(names[i])), "old") << names[i];
        }
      }
    }
  }
}

// The temporary file itself gone (a clean-up of hidden files during the
// run): refused before anything is renamed.
TEST(output_group, AnOutputWhoseTemporaryFileWentLeavesEveryNameAsItWas) {
  for (std::size_t failing = 0; failing < names.size(); ++failing) {
    SCOPED_TRACE(names[failing]);
    temp_directory work;
    {
      std::vector<output_file> outputs = written_over(work);
      for (const auto& entry : fs::directory_iterator(work.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("." + names[failing] + ".", 0) == 0) fs::remove(entry.path());
      }
      EXPECT_THROW(host::commit_together(group_of(outputs)), std::runtime_error);
    }
    EXPECT_EQ(names_in(work.path()),
              (std::vector<std::string>{"pass-00005.png", "run.gif", "trace.jsonl"}));
    for (const std::string& name : names) EXPECT_EQ(read_file(work.file(name)), "old") << name;
  }
}

}  // namespace
