// A temporary file to hand to code that writes to a std::FILE*, such as the
// game's console or torma's messages, and what was written to it.
#pragma once

#include <cstdio>
#include <string>

namespace test_support {

class captured_output {
 public:
  captured_output();  // throws std::runtime_error if no temporary file can be made
  ~captured_output();
  captured_output(const captured_output&) = delete;
  captured_output& operator=(const captured_output&) = delete;

  std::FILE* file() const { return file_; }
  // Everything written so far.
  std::string text() const;

 private:
  std::FILE* file_;
};

}  // namespace test_support
