// Shows the game's console bytes (code page 866 with CR LF) on the host:
// converted to UTF-8 with plain line ends, or passed through unchanged.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace host {

enum class console_encoding { utf8, cp866 };

// The UTF-8 form of one code page 866 byte.
const char* cp866_to_utf8(unsigned char byte);

class console_writer {
 public:
  console_writer(std::FILE* sink, console_encoding encoding) : sink_(sink), encoding_(encoding) {}
  // Writes one piece at once; a CR is held back until the next byte shows
  // whether it ends a line.
  void write(const char* bytes, std::size_t count);
  // The PC cleared its text screen (a mode set): on a terminal, text that
  // follows starts on a line of its own, as it would on the cleared screen.
  void screen_cleared();
  // A message of torma's own is about to be shown: the game's text so far
  // ends its line first, if it has not.
  void end_line();
  bool at_line_start() const { return at_line_start_ && !pending_carriage_return_; }
  // The game's output is over: writes a CR still held back and, as UTF-8,
  // ends a last line the game left open, so that what follows (torma's own
  // messages, the shell's prompt) starts on a line of its own. Code page 866
  // bytes stay exactly as the game wrote them.
  void finish();
  // The errno of the first write that failed (0: none has).
  int write_error() const { return error_; }

 private:
  void flush();

  std::FILE* sink_;
  console_encoding encoding_;
  bool pending_carriage_return_ = false;
  bool at_line_start_ = true;
  int error_ = 0;
};

}  // namespace host
