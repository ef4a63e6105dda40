// The temporary files that outputs are being written to, known in one table
// so that a run cut short by a signal can remove them from its handler
// before it ends.
#pragma once

namespace host {

// Notes a temporary file (the name must stay valid until it is forgotten).
void remember_temporary_file(const char* name);
void forget_temporary_file(const char* name);
// Removes every temporary file still noted; safe in a signal handler.
void remove_temporary_files();

}  // namespace host
