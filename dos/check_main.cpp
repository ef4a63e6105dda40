// TORMCHK.COM's entry point: the game on the keys of KEYS.DAT, then the VGA's
// state written to files for the comparison with the model.
#include "game/main.h"
#include "pc/dos/input.h"
#include "pc/dos/key_file.h"
#include "pc/dos/video_dump.h"
#include "pc/pc.h"

extern "C" int dos_main() {
  if (!pc::dos::open_key_file()) {
    static constexpr char message[] = "TORMCHK: no valid KEYS.DAT\r\n";
    pc::dos_write_stdout(message, sizeof message - 1);
    return pc::dos::key_file::bad_key_file_status;
  }
  const int status = game::main();
  return pc::dos::write_video_state() ? status : pc::dos::key_file::dump_failed_status;
}
