// A run's outputs named together: all or none. Every output is first
// finished (written, flushed, on the disk under its temporary name) and its
// name checked; only when every one is ready are they renamed, one after
// another, with the signals that stop a run held back meanwhile. A failure
// before the first rename leaves every name as it was.
//
// The one window left is between the renames: the system renames one name
// at a time, so if a rename fails there (a folder made at a checked name in
// that instant, the disk failing) or the process is killed outright
// (SIGKILL, a power cut), the outputs renamed before it are the new ones and
// the rest keep what they had. Nothing but renames happens in it.
#pragma once

#include <vector>

#include "host/output/output_file.h"

namespace host {

// Commits the outputs as a group (null entries are passed over); throws as
// output_file does, for the first that cannot be committed.
void commit_together(const std::vector<output_file*>& outputs);

}  // namespace host
