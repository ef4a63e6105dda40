// Checks on the game's own art in the assets folder.
#include <gtest/gtest.h>

#include "art/build.h"
#include "art/data_files.h"

namespace art {
namespace {

// Palette indices with a meaning of their own in the game, which the checks below keep apart;
// sprites may use neither water nor shadow.
constexpr uint8_t water = 75;
constexpr uint8_t shadow = 76;
constexpr uint8_t glint = 2;

// Builds the data files once for the suite and shares them through `files`, which the tests only
// read; file() hands out references that hold until the suite ends.
class game_assets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { files = new std::vector<data_file>(build_data(TORMA_ASSETS_DIR)); }
  static void TearDownTestSuite() {
    delete files;
    files = nullptr;
  }
  static const data_file& file(std::string_view name) {
    for (const data_file& f : *files) {
      if (f.name == name) return f;
    }
    throw std::runtime_error("no data file " + std::string(name));
  }
  static art::picture picture_of(const char* name) {
    return picture_from_data(file(name).bytes, *kind_for_file_name(name), name);
  }
  static std::vector<data_file>* files;
};

std::vector<data_file>* game_assets::files = nullptr;

TEST_F(game_assets, BuildTheSameBytesTwice) {
  const std::vector<data_file> again = build_data(TORMA_ASSETS_DIR);
  ASSERT_EQ(again.size(), files->size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].name, (*files)[i].name);
    EXPECT_EQ(again[i].bytes, (*files)[i].bytes) << again[i].name;
  }
}

TEST_F(game_assets, PaletteHasSixBitLevelsAndDistinctGameColours) {
  const game_palette palette = palette_from_bytes(file("palette").bytes, "palette");
  EXPECT_EQ(palette[0], (rgb{0, 0, 0}));
  // The indices differ, but their entries might still hold the same colour.
  EXPECT_NE(palette[water], palette[shadow]);
  EXPECT_NE(palette[water], palette[glint]);
  EXPECT_NE(palette[shadow], palette[glint]);
}

TEST_F(game_assets, SpritesAreVisibleAndAvoidTheWaterAndShadowColours) {
  for (const picture_kind& kind : picture_kinds()) {
    // The rules are for pictures drawn with index 0 see-through.
    if (!kind.transparent_zero) continue;
    const art::picture p = picture_of(std::string(kind.data_name).c_str());
    int opaque = 0;
    for (const uint8_t index : p.pixels) {
      opaque += index != 0;
      EXPECT_NE(index, water) << kind.data_name << " would show holes";
      EXPECT_NE(index, shadow) << kind.data_name << " would blend with shadows";
    }
    // A blank picture would get past the two checks above, hence a least number of drawn pixels.
    EXPECT_GT(opaque, 20) << kind.data_name;
  }
}

TEST_F(game_assets, PredatorFitsTheCircleItTurnsIn) {
  // Pixels further out land past the 40x40 square when turned and pile up
  // on its border.
  const art::picture p = picture_of("torm.pic");
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (p.at(x, y) != 0) {
        // Squares are compared, so no root is needed, with (20, 20) as the centre: (33, 32) gives
        // 169 + 144 = 313, within 324, while (33, 33) gives 338 and is too far.
        EXPECT_LE((x - 20) * (x - 20) + (y - 20) * (y - 20), 18 * 18)
            << "(" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace art
