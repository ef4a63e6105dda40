/*
 * Builds a binary key file in memory, then writes it in one go. key_file_bytes puts down one
 * header and then one record for each event, in script order. append copies these structs as they
 * lie in memory, so their declared layout is the file format.
 */
#include "host/script/key_file_writer.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "host/script/key_names.h"
#include "host/script/title_wait.h"
#include "host/words/words.h"
#include "pc/dos/key_file.h"

namespace host {

namespace {

namespace key_file = pc::dos::key_file;

// Padding and byte order go into the file unchanged, and T must be trivially copyable for its
// bytes to mean anything there.
template <typename T>
void append(std::vector<uint8_t>& bytes, const T& value) {
  const auto* first = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), first, first + sizeof value);
}

uint8_t kind_of(script_event::kind what) {
  switch (what) {
    case script_event::kind::key_down:
      return key_file::key_down;
    case script_event::kind::key_up:
      return key_file::key_up;
    case script_event::kind::raw_byte:
      return key_file::raw_byte;
    case script_event::kind::title_wait:
      break;
  }
  return key_file::title_wait;
}

}  // namespace

std::vector<uint8_t> key_file_bytes(const std::vector<script_event>& script,
                                    std::optional<uint32_t> max_passes) {
  std::vector<uint8_t> bytes;
  key_file::header header{};
  std::memcpy(header.magic, key_file::magic, sizeof header.magic);
  header.max_passes = max_passes.value_or(key_file::no_pass_limit);
  append(bytes, header);
  for (const script_event& event : script) {
    key_file::record record{};
    record.pass = event.pass;
    record.what = kind_of(event.what);
    record.code = event.code;
    // Only a press gets a character: enter (0x1C) gets 0x0D, while a release keeps the record's
    // initial value.
    if (event.what == script_event::kind::key_down) {
      record.character = character_for(event.code);
    }
    if (event.what == script_event::kind::title_wait) {
      record.milliseconds = title_wait_milliseconds(event.seconds);
    }
    append(bytes, record);
  }
  return bytes;
}

void write_key_file(const std::filesystem::path& file, const std::vector<script_event>& script,
                    std::optional<uint32_t> max_passes) {
  // Built before the file is opened, as opening it empties an existing one.
  const std::vector<uint8_t> bytes = key_file_bytes(script, max_passes);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, so this one test after flushing
  // covers all three steps.
  if (!out.flush()) {
    throw std::runtime_error(format(tr("cannot write key file %s"), file.c_str()));
  }
}

}  // namespace host
