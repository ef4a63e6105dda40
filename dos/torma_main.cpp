// TORMA.COM's entry point: the game, its keys from the keyboard.
#include "game/main.h"
#include "pc/dos/input.h"

extern "C" int dos_main() {
  return game::main();
}
