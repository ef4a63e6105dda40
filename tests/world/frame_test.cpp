#include <gtest/gtest.h>

#include <utility>

#include "display/drawing.h"
#include "display/random.h"
#include "display/vga_mode.h"
#include "game_test.h"
#include "world/frame.h"

namespace {

// A frame with every object parked off screen but the ones a test places.
class frame_test : public game_test {
 protected:
  frame_test() {
    enter_play_mode(0);
    game::game_record& s = state();
    display().shown_page = 1;
    display().hidden_page = 0;
    const auto park = [](int16_t* xs, int16_t* ys, int count) {
      for (int i = 0; i < count; ++i) xs[i] = ys[i] = -3000;
    };
    park(s.lif_x, s.lif_y, game::lif_count);
    park(s.korg_x, s.korg_y, game::korg_count);
    park(s.worm_x, s.worm_y, game::worm_count);
    park(s.rak_x, s.rak_y, game::rak_count);
    park(s.v1_x, s.v1_y, game::v1_count);
    park(s.v2_x, s.v2_y, game::v2_count);
    park(s.tel_x, s.tel_y, game::tel_count);
    for (int i = 0; i < game::worm_count; ++i) s.worm_alive[i] = 1;
    for (int i = 0; i < game::rak_count; ++i) s.rak_alive[i] = 1;
    s.player_x = s.player_y = 3000;  // the player far off as well: no shadow on screen
    fill(s.lif_sprite, 50);
    fill(s.korg_sprite, 51);
    fill(s.worm_sprite, 52);
    fill(s.rak_sprite, 53);
    fill(s.v1_sprite, 54);
    fill(s.v2_sprite, 55);
    fill(s.tel_sprite, 56);
  }
  static void fill(game::sprite20& sprite, uint8_t colour) {
    std::fill(std::begin(sprite), std::end(sprite), colour);
  }
  // Generator values one frame takes from the generator's image state: 400
  // for the specks and one a jittered object, told by the state the game's
  // generator reaches after that many.
  uint32_t values_taken() {
    game::reset_random();
    run([] { game::draw_frame(); });
    const std::pair<uint32_t, uint32_t> state_after[] = {
        {400, 0x846861B1u}, {401, 0x409A27A6u}, {402, 0xEE5AC95Fu}};
    for (const auto& [values, state] : state_after) {
      if (game::random_state == state) return values;
    }
    return 0;  // none of these
  }
};

TEST_F(frame_test, ObjectsInsideTheMarginsAreDrawnAndTakeJitter) {
  struct visibility_case {
    int16_t sx, sy;
    uint32_t values;  // 400 for the specks plus one per visible net
  };
  const visibility_case cases[] = {{21, 100, 401},  {299, 100, 401}, {20, 100, 400},
                                   {300, 100, 400}, {100, 219, 401}, {100, 220, 400},
                                   {100, 41, 401},  {100, 40, 400}};
  for (const auto& c : cases) {
    state().tel_x[0] = c.sx;
    state().tel_y[0] = c.sy;
    EXPECT_EQ(values_taken(), c.values) << c.sx << "," << c.sy;
  }
}

TEST_F(frame_test, NearTheTopAShadowShowsWithoutItsSprite) {
  state().korg_x[0] = 100;
  state().korg_y[0] = 25;  // shadows need sy > 20, korg sprites sy > 25
  run([] { game::draw_frame(); });
  EXPECT_EQ(pixel(0, 105, 30), 76);
  EXPECT_NE(pixel(0, 105, 22), 51);
  state().korg_y[0] = 26;
  run([] { game::draw_frame(); });
  EXPECT_EQ(pixel(80 * 240, 105, 22), 51);  // this frame went to page 1
}

TEST_F(frame_test, EveryShadowShowsOnlyBelowTheTopMargin) {
  struct kind_case {
    const char* kind;
    int16_t* xs;
    int16_t* ys;
  };
  game::game_record& s = state();
  const kind_case kinds[] = {{"lif", s.lif_x, s.lif_y}, {"korg", s.korg_x, s.korg_y},
                             {"v1", s.v1_x, s.v1_y},    {"v2", s.v2_x, s.v2_y},
                             {"tel", s.tel_x, s.tel_y}, {"worm", s.worm_x, s.worm_y},
                             {"rak", s.rak_x, s.rak_y}};
  for (const auto& k : kinds) {
    for (const int16_t sy : {int16_t{20}, int16_t{21}}) {
      SCOPED_TRACE(::testing::Message() << k.kind << " at screen y " << sy);
      k.xs[0] = 100;
      k.ys[0] = sy;
      const uint16_t page = static_cast<uint16_t>(display().hidden_page * 80 * 240);
      run([] { game::draw_frame(); });
      // The shadow covers the object's 20 by 20 cell; a few specks may fall on it.
      int shadow = 0;
      for (int y = sy; y < sy + 20; ++y) {
        for (int x = 100; x < 120; ++x) shadow += pixel(page, x, y) == 76;
      }
      if (sy > 20) {
        EXPECT_GT(shadow, 380);
      } else {
        EXPECT_EQ(shadow, 0);
      }
      k.xs[0] = k.ys[0] = -3000;
    }
  }
}

// Each kind's sprite: not drawn at its top margin, drawn one line below it,
// its lift (with the jitter of worms, raks and nets) above its shadow.
TEST_F(frame_test, EachKindsSpriteShowsBelowItsMarginLiftedAboveItsShadow) {
  struct kind_case {
    const char* kind;
    int16_t* xs;
    int16_t* ys;
    uint8_t colour;  // the fixture's for the kind's sprite
    int16_t margin;  // the last screen y at which the sprite is not drawn
    int16_t lowest_lift, highest_lift;
  };
  game::game_record& s = state();
  const kind_case kinds[] = {
      {"korg", s.korg_x, s.korg_y, 51, 25, 5, 5}, {"v1", s.v1_x, s.v1_y, 54, 25, 5, 5},
      {"v2", s.v2_x, s.v2_y, 55, 25, 5, 5},       {"worm", s.worm_x, s.worm_y, 52, 35, 10, 14},
      {"rak", s.rak_x, s.rak_y, 53, 35, 10, 14},  {"tel", s.tel_x, s.tel_y, 56, 40, 15, 19},
      {"lif", s.lif_x, s.lif_y, 50, 40, 20, 20},
  };
  for (const auto& k : kinds) {
    for (const int16_t sy : {k.margin, static_cast<int16_t>(k.margin + 1), int16_t{150}}) {
      SCOPED_TRACE(::testing::Message() << k.kind << " at screen y " << sy);
      k.xs[0] = 100;
      k.ys[0] = sy;
      const uint16_t page = static_cast<uint16_t>(display().hidden_page * 80 * 240);
      run([] { game::draw_frame(); });
      int top = 240;  // the sprite's top row: the first with its colour
      for (int x = 100; x < 120; ++x) {
        for (int y = 0; y < top; ++y) {
          if (pixel(page, x, y) == k.colour) top = y;
        }
      }
      if (sy == k.margin) {
        EXPECT_EQ(top, 240) << "no sprite at the margin";
      } else {
        EXPECT_GE(top, sy - k.highest_lift);
        EXPECT_LE(top, sy - k.lowest_lift);
      }
      k.xs[0] = k.ys[0] = -3000;
    }
  }
}

TEST_F(frame_test, ThePlayerIsDrawnFifteenLinesAboveItsShadow) {
  state().player_x = state().player_y = 150;
  for (int i = 0; i < 1600; ++i) state().torm_rotated[i] = 60;
  run([] { game::draw_frame(); });
  EXPECT_NE(pixel(0, 160, 134), 60);
  EXPECT_EQ(pixel(0, 160, 135), 60);
  EXPECT_EQ(pixel(0, 160, 174), 60);
  EXPECT_EQ(pixel(0, 160, 175), 76);  // the shadow's last 15 rows show below it
  EXPECT_EQ(pixel(0, 160, 189), 76);
  EXPECT_NE(pixel(0, 160, 190), 76);
}

// The water is colour 75, the specks colour 2, a hundred of them: nothing
// else shows on an empty pond.
TEST_F(frame_test, TheWaterIsSeventyFiveWithSpecksOfColourTwo) {
  run([] { game::draw_frame(); });
  int water = 0, specks = 0, other = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint8_t colour = pixel(0, x, y);
      (colour == 75 ? water : colour == 2 ? specks : other) += 1;
    }
  }
  EXPECT_EQ(other, 0);
  EXPECT_GE(specks, 100) << "every speck covers two pixels or three";
  EXPECT_LE(specks, 300);
  EXPECT_EQ(water + specks, 320 * 240);
}

TEST_F(frame_test, EatenPreyHasNoShadowNoSpriteAndNoJitter) {
  state().worm_x[0] = state().worm_y[0] = 100;
  state().rak_x[0] = state().rak_y[0] = 150;
  EXPECT_EQ(values_taken(), 402u);
  state().worm_alive[0] = 0;
  state().rak_alive[0] = 0;
  EXPECT_EQ(values_taken(), 400u);
  EXPECT_EQ(pixel(80 * 240, 105, 105), 75);
}

TEST_F(frame_test, LayersStackNetsAndLifOverThePlayerOverTheRest) {
  // A lif over a net over the player over a korg, all at one place.
  state().player_x = state().player_y = 90;
  for (int i = 0; i < 1600; ++i) state().torm_rotated[i] = 60;
  state().korg_x[0] = 100;
  state().korg_y[0] = 80;  // sprite top at 75
  state().tel_x[0] = 100;
  state().tel_y[0] = 140;  // sprite top 121 to 125
  state().lif_x[0] = 140;
  state().lif_y[0] = 120;  // sprite top at 100
  run([] { game::draw_frame(); });
  EXPECT_EQ(pixel(0, 100, 76), 60);   // the player (75 to 114) over the korg
  EXPECT_EQ(pixel(0, 105, 127), 56);  // the net over the player
  EXPECT_EQ(pixel(0, 145, 105), 50);  // the lif over the player
  EXPECT_EQ(pixel(0, 95, 125), 76);   // the player's shadow below
}

TEST_F(frame_test, LifIsDrawnOverNets) {
  state().tel_x[0] = 200;
  state().tel_y[0] = 140;  // sprite 121 to 144 at the lowest
  state().lif_x[0] = 200;
  state().lif_y[0] = 145;  // sprite 125 to 144
  run([] { game::draw_frame(); });
  EXPECT_EQ(pixel(0, 205, 130), 50);
  EXPECT_EQ(pixel(0, 205, 140), 50);
}

TEST_F(frame_test, PagesAlternateAndTheShownOneIsTheLastComposed) {
  run([] { game::draw_frame(); });
  EXPECT_EQ(display().shown_page, 0);
  EXPECT_EQ(display().hidden_page, 1);
  EXPECT_EQ(vga().start_address(), 80 * 240);  // page 1 shown while page 0 was drawn
  EXPECT_EQ(pixel(0, 0, 0), 75);
  EXPECT_EQ(pixel(80 * 240, 0, 0), 0);
  run([] { game::draw_frame(); });
  EXPECT_EQ(vga().start_address(), 0);
  EXPECT_EQ(pixel(80 * 240, 0, 0), 75);
}

}  // namespace
