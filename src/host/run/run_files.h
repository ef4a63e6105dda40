// The files a run reads and writes, as the options name them, checked before
// the run starts: no output may be another output or one of the inputs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/settings/options.h"

namespace host {

// Null when every output of the run is a file of its own; otherwise the
// message (exit status 2). `more_inputs` are further files the run reads,
// such as a configuration file.
std::optional<std::string> outputs_overlap(
    const options& options, const std::vector<std::filesystem::path>& more_inputs = {});

}  // namespace host
