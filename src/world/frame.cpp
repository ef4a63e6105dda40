#include "world/frame.h"

#include "display/display_state.h"
#include "display/drawing.h"
#include "display/numbers.h"
#include "display/random.h"
#include "display/vga_mode.h"
#include "world/game_state.h"

namespace game {

namespace {

// One kind of object: where its objects are and how its sprite floats.
struct object_kind {
  const int16_t* xs;
  const int16_t* ys;
  const int16_t* alive;  // null for kinds that cannot be eaten
  int16_t count;
  const sprite20* sprite;
  int16_t lift;  // lines the sprite is drawn above its shadow
  bool jitter;   // lift grows by a fresh random_below(5) per object drawn
};

enum class kind : uint8_t { lif, korg, worm, rak, v1, v2, tel };

object_kind describe(kind k) {
  const game_record& s = game_state;
  switch (k) {
    case kind::lif:
      return {s.lif_x, s.lif_y, nullptr, lif_count, &s.lif_sprite, 20, false};
    case kind::korg:
      return {s.korg_x, s.korg_y, nullptr, korg_count, &s.korg_sprite, 5, false};
    case kind::worm:
      return {s.worm_x, s.worm_y, s.worm_alive, worm_count, &s.worm_sprite, 10, true};
    case kind::rak:
      return {s.rak_x, s.rak_y, s.rak_alive, rak_count, &s.rak_sprite, 10, true};
    case kind::v1:
      return {s.v1_x, s.v1_y, nullptr, v1_count, &s.v1_sprite, 5, false};
    case kind::v2:
      return {s.v2_x, s.v2_y, nullptr, v2_count, &s.v2_sprite, 5, false};
    case kind::tel:
      break;
  }
  return {s.tel_x, s.tel_y, nullptr, tel_count, &s.tel_sprite, 15, true};
}

// A kind as one layer draws it: the screen y its objects must pass.
struct layer_entry {
  kind what;
  int16_t top_margin;
};

// Objects nearer the page's left edge than this are not drawn.
constexpr int16_t side_margin = 20;

// The object is inside the page's margins, and alive if it can be eaten.
bool visible(int16_t sx, int16_t sy, int16_t top_margin, const int16_t* alive, int16_t i) {
  const display_record& d = display_state;
  return (add16(sx, sprite20_size) < d.screen_width) & (sx > side_margin) &
         (add16(sy, sprite20_size) < d.screen_height) & (sy > top_margin) &
         (alive == nullptr || alive[i] > 0);
}

template <int n>
void draw_layer(const layer_entry (&layer)[n], bool shadows) {
  for (const layer_entry& entry : layer) {
    const object_kind k = describe(entry.what);
    for (int16_t i = 0; i < k.count; ++i) {
      const int16_t sx = add16(k.xs[i], game_state.view_x);
      const int16_t sy = add16(k.ys[i], game_state.view_y);
      if (!visible(sx, sy, entry.top_margin, k.alive, i)) {
        continue;
      }
      if (shadows) {
        draw_shadow20(sx, sy, *k.sprite);
      } else {
        const int16_t lift = k.jitter ? add16(k.lift, random_below(5)) : k.lift;
        draw_sprite20(sx, sub16(sy, lift), *k.sprite);
      }
    }
  }
}

constexpr layer_entry shadow_layer[] = {{kind::lif, 20}, {kind::korg, 20}, {kind::v1, 20},
                                        {kind::v2, 20},  {kind::tel, 20},  {kind::worm, 20},
                                        {kind::rak, 20}};
constexpr layer_entry object_layer[] = {
    {kind::korg, 25}, {kind::v1, 25}, {kind::v2, 25}, {kind::worm, 35}, {kind::rak, 35}};
constexpr layer_entry top_layer[] = {{kind::tel, 40}, {kind::lif, 40}};

}  // namespace

void draw_frame() {
  const game_record& s = game_state;
  select_draw_page(display_state.hidden_page);
  show_page(display_state.shown_page);
  fill_page(water_colour);
  const int16_t px = add16(s.player_x, s.view_x);
  const int16_t py = add16(s.player_y, s.view_y);
  draw_shadow40(px, py, s.torm_rotated);
  draw_shadows();
  draw_objects();
  draw_sprite40(px, sub16(py, player_lift), s.torm_rotated);
  scatter_specks(speck_count, speck_colour);
  draw_top_layer();
  exchange_pages();
}

void draw_shadows() {
  draw_layer(shadow_layer, true);
}

void draw_objects() {
  draw_layer(object_layer, false);
}

void draw_top_layer() {
  draw_layer(top_layer, false);
}

}  // namespace game
