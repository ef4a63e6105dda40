// Data files for runs in DOSBox and on the model: the ten files at their
// sizes, filled from a fixed generator so that every sprite has holes and
// colours all over, and every byte value occurs in the palette.
#pragma once

#include <filesystem>

namespace dos_test {

void write_fixture_data(const std::filesystem::path& folder);

}  // namespace dos_test
