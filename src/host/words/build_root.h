// Whether a program runs from the build tree it was built in. The build's
// root holds a marker file, looked for at the path from the program's folder
// that its build names, so that no build's absolute path is compiled in and
// an installed program, far from any build, finds nothing there.
#pragma once

#include <filesystem>
#include <string_view>

namespace host {

// The build's root if the program file at `executable` lies where its build
// wrote it (`root_from_program`, e.g. ".." for a program in tools/, leads
// from its folder to a folder holding the marker), else an empty path.
std::filesystem::path build_root_of(const std::filesystem::path& executable,
                                    std::string_view root_from_program);

// This process's own file (/proc/self/exe), empty if unknown.
std::filesystem::path this_program();

}  // namespace host
