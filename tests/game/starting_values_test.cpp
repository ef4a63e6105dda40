// The game's own figures as play begins: what start-up leaves in the records
// and how many objects of each kind the pond holds, checked against the
// numbers the game must have, not against the code's own names for them.
#include <gtest/gtest.h>

#include <iterator>

#include "game/play.h"
#include "game_test.h"

namespace {

class starting_values_test : public game_test {
 protected:
  starting_values_test() {
    test_support::write_fixture_data(data_);
    machine().keys().press(0x39, ' ');  // the key that leaves the title
  }
};

TEST_F(starting_values_test, StartUpLeavesTheGamesStartingFigures) {
  ASSERT_EQ(run([] { game::start_play(); }), 0);
  const game::game_record& s = state();
  const game::display_record& d = display();
  struct figure_case {
    const char* what;
    int32_t value;
    int32_t figure;
  };
  const figure_case cases[] = {
      {"screen width", d.screen_width, 320},
      {"screen height in play", d.screen_height, 240},
      {"bytes a row in a plane", d.row_bytes, 80},
      {"page shown", d.shown_page, 1},
      {"page composed", d.hidden_page, 0},
      {"speed", s.speed, 0},
      {"speed step", s.speed_step, 1},
      {"speed limit", s.speed_limit, 20},
      {"escape factor of the raks", s.flee_speed, 7},
      {"player x", s.player_x, 100},
      {"player y", s.player_y, 100},
      {"view x", s.view_x, 0},
      {"view y", s.view_y, 0},
      {"worms eaten", s.worms_eaten, 0},
      {"raks eaten", s.raks_eaten, 0},
      {"game over", s.game_over, 0},
      {"all eaten", s.all_eaten, 0},
      {"caught in a net", s.caught_in_net, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.figure) << c.what;
  EXPECT_EQ(s.heading, 0.0);
  EXPECT_EQ(s.turn_step, 0.5233333333333333);
  // A turn step of one twelfth of 6.28: twelve turns reach the wrap's bound.
  EXPECT_EQ(s.turn_step, 6.28 / 12);
}

TEST_F(starting_values_test, ThePondHoldsTheGamesCountOfEachKind) {
  const game::game_record& s = state();
  struct count_case {
    const char* kind;
    std::size_t xs, ys;
    std::size_t figure;
  };
  const count_case cases[] = {
      {"lif", std::size(s.lif_x), std::size(s.lif_y), 1500},
      {"korg", std::size(s.korg_x), std::size(s.korg_y), 40},
      {"worm", std::size(s.worm_x), std::size(s.worm_y), 5},
      {"rak", std::size(s.rak_x), std::size(s.rak_y), 20},
      {"v1", std::size(s.v1_x), std::size(s.v1_y), 10},
      {"v2", std::size(s.v2_x), std::size(s.v2_y), 10},
      {"tel", std::size(s.tel_x), std::size(s.tel_y), 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.xs, c.figure) << c.kind;
    EXPECT_EQ(c.ys, c.figure) << c.kind;
  }
  EXPECT_EQ(std::size(s.worm_alive), 5u);
  EXPECT_EQ(std::size(s.rak_alive), 20u);
  // Sprites of 20 by 20 and the player's of 40 by 40, a byte a pixel.
  EXPECT_EQ(sizeof s.worm_sprite, 400u);
  EXPECT_EQ(sizeof s.torm_sprite, 1600u);
  EXPECT_EQ(sizeof s.torm_rotated, 1600u);
}

}  // namespace
