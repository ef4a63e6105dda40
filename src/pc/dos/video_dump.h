// The check program's record of the VGA: what video memory and the
// registers hold, read back from the adapter and written to files in the
// current directory.
#pragma once

namespace pc::dos {

// In graphics, PLANE0.DAT to PLANE3.DAT: each plane's 65,536 bytes, read
// through Read Map Select. In text, TEXT.DAT: the 32 KiB of text memory at
// segment 0xB800, characters and attributes as the CPU sees them. DAC.DAT: the 256 DAC entries as
// 6-bit levels, red, green, blue. REGS.DAT: CRT controller 00h-18h, sequencer 00h-04h, graphics
// controller 00h-08h, Miscellaneous Output: 40 bytes. Registers are read
// before the planes, since reading planes changes Read Map Select.
// False if a file could not be written.
bool write_video_state();

}  // namespace pc::dos
