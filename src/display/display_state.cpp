/*
 * Holds the single display record that drawing reads, and its reset.
 */
#include "display/display_state.h"

namespace game {

display_record display_state;

// Leaves shown_page and hidden_page equal, both 0.
void reset_display_state() {
  display_state = {};
}

}  // namespace game
