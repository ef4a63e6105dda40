/*
 * Drives an emulated VGA card through its ports and its memory window, then compares registers,
 * plane bytes, palette entries and rendered pictures with literal values or with bytes read
 * straight from the planes. Most tests work on a bare card, while one runs a small program inside
 * a whole machine to cover word-sized port writes. Order matters: a mode set clears memory and
 * reloads registers, so it comes first, followed by unchaining, the 240-line timing, the plane
 * fill and the start address. The helpers build on one indexed register write, which leaves its
 * index selected on the card.
 */
#include "pc/model/vga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "pc/model/machine.h"
#include "pc/pc.h"

namespace pc::model {
namespace {

// The data port sits one above the index port for the sequencer (0x3C4), graphics controller
// (0x3CE) and CRT controller (0x3D4). The index must go out first, because the data write lands in
// whichever register was last selected.
void write_register(vga& v, uint16_t index_port, uint8_t index, uint8_t value) {
  v.out_byte(index_port, index);
  v.out_byte(static_cast<uint16_t>(index_port + 1), value);
}

// Mode 0x13 with chain-4 and doubleword addressing off: four planes, 80
// bytes a row.
void unchain(vga& v) {
  // 0x06 has bit 3, chain 4, clear and bit 2 set, so odd/even addressing stays off as well.
  write_register(v, 0x3C4, 0x04, 0x06);
  // Doubleword addressing goes off here and byte addressing comes on with the next write. Both are
  // needed for rows of 80 bytes in each plane instead of 320.
  write_register(v, 0x3D4, 0x14, 0x00);
  write_register(v, 0x3D4, 0x17, 0xE3);
}

// The CRT controller sequence that stretches mode 0x13 to 240 lines.
void set_240_lines(vga& v) {
  // The order counts: 0x2C in register 0x11 has bit 7 clear, which unlocks registers 6 and 7 for
  // the next two writes, and 0xAC sets the lock again. Display end becomes 0x1DF, from 0xDF plus
  // bit 8 held in bit 1 of 0x3E. That is 480 scan lines, or 240 rows at the two lines a row left
  // by mode 0x13.
  const std::pair<uint8_t, uint8_t> writes[] = {{0x11, 0x2C}, {0x06, 0x0D}, {0x07, 0x3E},
                                                {0x10, 0xEA}, {0x11, 0xAC}, {0x12, 0xDF},
                                                {0x15, 0xE7}, {0x16, 0x06}};
  for (const auto& [index, value] : writes) write_register(v, 0x3D4, index, value);
}

// Takes two register writes, high byte first: 0x4B00 puts 0x4B in register 0x0C and 0x00 in 0x0D.
void set_start_address(vga& v, uint16_t start) {
  write_register(v, 0x3D4, 0x0C, static_cast<uint8_t>(start >> 8));
  write_register(v, 0x3D4, 0x0D, static_cast<uint8_t>(start));
}

// `rows` rows of 320 unchained pixels from a window offset, read straight
// from the planes, 80 bytes a row.
std::vector<uint8_t> unchained_rows(const vga& v, uint16_t start, int rows) {
  std::vector<uint8_t> pixels;
  for (unsigned r = 0; r < static_cast<unsigned>(rows); ++r) {
    for (unsigned x = 0; x < 320; ++x) {
      // Four neighbouring pixels share one offset, one in each plane: x = 319 is plane 3, byte 79
      // of the row. The mask wraps an offset past 64 KiB to the start of the plane.
      pixels.push_back(v.plane(static_cast<int>(x & 3u))[(start + r * 80u + x / 4u) & 0xFFFFu]);
    }
  }
  return pixels;
}

// Bit p lets writes through to plane p. The register keeps its value until the next write to it or
// the next mode set.
void set_map_mask(vga& v, uint8_t mask) {
  write_register(v, 0x3C4, 0x02, mask);
}

class vga_test : public ::testing::Test {
 protected:
  void SetUp() override { v.set_bios_mode(0x13); }
  vga v;
};

// The getter is a member pointer, so one table can check registers of the sequencer, the CRT
// controller and the graphics controller.
struct word_write {
  uint16_t port;
  uint16_t value;
  uint8_t (vga::*read)(uint8_t) const;
  uint8_t index;
  uint8_t expected;
};
// In each row the low byte of the value equals the index and the high byte equals the expected
// content. The CRT controller indexes are all above 7, so the write lock plays no part.
constexpr word_write word_writes[] = {
    {0x3C4, 0x0F02, &vga::sequencer, 0x02, 0x0F}, {0x3C4, 0x0604, &vga::sequencer, 0x04, 0x06},
    {0x3D4, 0x0014, &vga::crtc, 0x14, 0x00},      {0x3D4, 0xE317, &vga::crtc, 0x17, 0xE3},
    {0x3D4, 0x4B0C, &vga::crtc, 0x0C, 0x4B},      {0x3CE, 0x0805, &vga::graphics, 0x05, 0x08},
};

// Runs as the program inside the machine. The port call names no card, so the test also shows that
// it reaches the video card of the running machine.
int write_words() {
  for (const auto& w : word_writes) pc::out_word(w.port, w.value);
  return 0;
}

TEST(vga_ports, AWordWriteSelectsWithItsLowByteAndSetsWithItsHighByte) {
  auto m = std::make_unique<machine>(machine_config{});
  ASSERT_EQ(m->run(write_words), 0);
  for (const auto& w : word_writes) {
    EXPECT_EQ((m->video().*w.read)(w.index), w.expected)
        << "port " << std::hex << w.port << " value " << w.value;
  }
}

// All the indexed writes come before the reads, so each index port has to remember its own
// selection. Miscellaneous output is written at 0x3C2 but read at 0x3CC.
TEST_F(vga_test, DataPortsReadBackTheSelectedRegister) {
  write_register(v, 0x3D4, 0x13, 0x50);
  write_register(v, 0x3CE, 0x08, 0x3C);
  write_register(v, 0x3C4, 0x02, 0x05);
  v.out_byte(0x3C2, 0xE3);
  EXPECT_EQ(v.in_byte(0x3D5), 0x50);
  EXPECT_EQ(v.in_byte(0x3CF), 0x3C);
  EXPECT_EQ(v.in_byte(0x3C5), 0x05);
  EXPECT_EQ(v.in_byte(0x3CC), 0xE3);
  // Only the index changes here, so the read returns what mode 0x13 loaded into register 9.
  v.out_byte(0x3D4, 0x09);
  EXPECT_EQ(v.in_byte(0x3D5), 0x41);
}

TEST_F(vga_test, CrtcRegisters0To7AreLockedWhileRegister0x11Bit7IsSet) {
  struct lock_case {
    uint8_t index, value, locked_result;
  };
  // Register 7 starts as 0x1F and only its bit 4 follows a locked write: 0x00 gives 0x0F, while
  // 0xF0 leaves 0x1F.
  const lock_case cases[] = {
      {0x00, 0x12, 0x5F},                      // locked
      {0x06, 0x0D, 0xBF},                      // locked
      {0x07, 0x00, 0x0F},                      // all but line compare bit 8 locked
      {0x07, 0xF0, 0x1F}, {0x08, 0x55, 0x55},  // beyond the lock
      {0x12, 0xDF, 0xDF},
  };
  ASSERT_TRUE(v.crtc(0x11) & 0x80);  // as mode 0x13 leaves it
  // Each case uses two new cards, so a value stored by one case cannot pass for the result of
  // another.
  for (const auto& c : cases) {
    vga locked;
    locked.set_bios_mode(0x13);
    write_register(locked, 0x3D4, c.index, c.value);
    EXPECT_EQ(locked.crtc(c.index), c.locked_result) << "index " << int{c.index};

    vga unlocked;
    unlocked.set_bios_mode(0x13);
    write_register(unlocked, 0x3D4, 0x11, 0x0E);
    write_register(unlocked, 0x3D4, c.index, c.value);
    EXPECT_EQ(unlocked.crtc(c.index), c.value) << "index " << int{c.index};
  }
}

TEST_F(vga_test, MapMaskSelectsThePlanesAnUnchainedWriteReaches) {
  // 0xF3 checks that the upper four bits are ignored: it must act as 0x3 and reach planes 0 and 1.
  for (const uint8_t mask :
       std::initializer_list<uint8_t>{0x0, 0x1, 0x2, 0x4, 0x8, 0x5, 0xA, 0xF, 0xF3}) {
    v.set_bios_mode(0x13);
    unchain(v);
    set_map_mask(v, mask);
    v.write_window(0x1235, 0xA5);
    for (int p = 0; p < vga::plane_count; ++p) {
      EXPECT_EQ(v.plane(p)[0x1235], (mask >> p) & 1 ? 0xA5 : 0x00)
          << "mask " << int{mask} << " plane " << p;
      // 0x1234 is where chain 4 would put a write to 0x1235, so a byte here would mean the window
      // was still chained.
      EXPECT_EQ(v.plane(p)[0x1234], 0);
    }
  }
}

TEST_F(vga_test, Chain4PutsEachByteInThePlaneOfItsLowAddressBits) {
  struct chained_case {
    uint16_t offset;
    int plane;
    uint16_t plane_offset;
  };
  // The plane is the offset's low two bits and the address within it is the offset with those bits
  // cleared, not shifted out: 321 goes to plane 1 at 320.
  const chained_case cases[] = {{0, 0, 0}, {1, 1, 0},     {2, 2, 0},          {3, 3, 0},
                                {4, 0, 4}, {321, 1, 320}, {0xFFFF, 3, 0xFFFC}};
  for (const auto& c : cases) {
    v.set_bios_mode(0x13);
    v.write_window(c.offset, 0x77);
    for (int p = 0; p < vga::plane_count; ++p) {
      const auto& plane = v.plane(p);
      // Counting over the whole plane also catches stray copies at other addresses.
      const auto written = std::count(plane.begin(), plane.end(), 0x77);
      EXPECT_EQ(written, p == c.plane ? 1 : 0) << "offset " << c.offset << " plane " << p;
    }
    EXPECT_EQ(v.plane(c.plane)[c.plane_offset], 0x77) << "offset " << c.offset;
  }
  v.set_bios_mode(0x13);
  // Chain 4 picks the plane, but the Map Mask can still veto it: offset 5 belongs to plane 1 and
  // is dropped, offset 6 to plane 2 and is stored.
  set_map_mask(v, 0x0D);  // plane 1 masked off
  v.write_window(5, 0x77);
  v.write_window(6, 0x66);
  EXPECT_EQ(v.plane(1)[4], 0);
  EXPECT_EQ(v.plane(2)[4], 0x66);
}

// A Map Mask of one plane set in chain 4 or with the window unmapped, and
// kept when the window becomes planar: the window's state decides.
TEST_F(vga_test, ASinglePlaneMapMaskWritesAsTheWindowStands) {
  set_map_mask(v, 0x02);  // chain 4: plane 1 at the address rounded down
  v.write_window(5, 0x77);
  v.write_window(6, 0x66);
  EXPECT_EQ(v.plane(1)[4], 0x77);
  EXPECT_EQ(v.plane(1)[5], 0);
  EXPECT_EQ(v.plane(1)[6], 0);
  EXPECT_EQ(v.plane(2)[4], 0);

  write_register(v, 0x3CE, 0x06, 0x0D);  // memory map 3: segment 0xB800
  // Unchaining and the new mask happen while the window is away from A000. The mask is not written
  // again after remapping, so the later write proves that it was kept.
  unchain(v);
  set_map_mask(v, 0x04);
  v.write_window(0x10, 0x41);
  EXPECT_EQ(v.plane(2)[0x10], 0);

  write_register(v, 0x3CE, 0x06, 0x05);  // memory map 1: 0xA000, 64 KiB
  v.write_window(0x10, 0x42);
  EXPECT_EQ(v.plane(2)[0x10], 0x42);
  write_register(v, 0x3C4, 0x04, 0x0E);  // chain 4 again
  v.write_window(0x13, 0x43);            // plane 3, masked off
  EXPECT_EQ(v.plane(3)[0x10], 0);
  // Offset 0x12 is plane 2 at 0x10 under chain 4, so it replaces the 0x42 stored there by the
  // planar write.
  v.write_window(0x12, 0x44);
  EXPECT_EQ(v.plane(2)[0x10], 0x44);
  EXPECT_EQ(v.plane(2)[0x12], 0);
}

TEST_F(vga_test, TheWindowReachesMemoryOnlyWhileMappedAtSegmentA000) {
  write_register(v, 0x3CE, 0x06, 0x0D);  // memory map 3: segment 0xB800
  v.write_window(0x10, 0x41);
  EXPECT_EQ(v.plane(0)[0x10], 0x00);
  write_register(v, 0x3CE, 0x06, 0x01);  // memory map 0: 0xA000, 128 KiB
  v.write_window(0x10, 0x42);
  EXPECT_EQ(v.plane(0)[0x10], 0x42);

  v.set_bios_mode(0x03);
  v.write_window(0x10, 0x41);
  // 0x20 is the blank that mode 3 put there; the write through the A000 window must not replace
  // it.
  EXPECT_EQ(v.plane(0)[0x10], 0x20);
  EXPECT_FALSE(v.graphics_mode());
  EXPECT_EQ(v.scan_out().width, 720);  // text, 80 cells of 9 dots
  EXPECT_EQ(v.scan_out().height, 400);
}

TEST_F(vga_test, Mode13hClearsMemoryAndLoadsTheStandardState) {
  unchain(v);
  set_map_mask(v, 0x0F);
  // The memory is dirtied first so that the later check for zeros means something. With all four
  // planes enabled, each write marks the same offset in every plane.
  for (unsigned offset = 0; offset < vga::plane_bytes; offset += 7) {
    v.write_window(static_cast<uint16_t>(offset), 0xEE);
  }
  set_start_address(v, 0x4B00);
  v.set_bios_mode(0x13);
  for (int p = 0; p < vga::plane_count; ++p) {
    const auto& plane = v.plane(p);
    EXPECT_TRUE(std::all_of(plane.begin(), plane.end(), [](uint8_t b) { return b == 0; }))
        << "plane " << p;
  }
  EXPECT_EQ(v.bios_mode(), 0x13);
  EXPECT_TRUE(v.graphics_mode());
  EXPECT_EQ(v.start_address(), 0);
  EXPECT_EQ(v.displayed_rows(), 200);
  EXPECT_EQ(v.row_bytes(), 320);
  EXPECT_EQ(v.misc_output(), 0x63);
}

TEST_F(vga_test, Mode13hLoadsTheBiosDefaultPalette) {
  struct entry {
    int index;
    std::array<uint8_t, 3> levels;
  };
  // Levels have 6 bits, up to 0x3F. The samples cover the 16 basic colours, the greys from 16 to
  // 31, the colour runs that begin at 32, 104 and 176, and the black entries from 248.
  const entry entries[] = {
      {0, {0x00, 0x00, 0x00}},   {1, {0x00, 0x00, 0x2A}},   {6, {0x2A, 0x15, 0x00}},
      {15, {0x3F, 0x3F, 0x3F}},  {16, {0x00, 0x00, 0x00}},  {23, {0x18, 0x18, 0x18}},
      {31, {0x3F, 0x3F, 0x3F}},  {32, {0x00, 0x00, 0x3F}},  {33, {0x10, 0x00, 0x3F}},
      {40, {0x3F, 0x00, 0x00}},  {55, {0x00, 0x10, 0x3F}},  {56, {0x1F, 0x1F, 0x3F}},
      {80, {0x2D, 0x2D, 0x3F}},  {104, {0x00, 0x00, 0x1C}}, {128, {0x0E, 0x0E, 0x1C}},
      {176, {0x00, 0x00, 0x10}}, {234, {0x10, 0x0D, 0x0B}}, {247, {0x0B, 0x0C, 0x10}},
      {248, {0x00, 0x00, 0x00}}, {255, {0x00, 0x00, 0x00}},
  };
  for (const auto& e : entries) EXPECT_EQ(v.dac(e.index), e.levels) << "entry " << e.index;
}

TEST_F(vga_test, DisplayedRowsCountScanLinesPerRow) {
  struct rows_case {
    uint8_t overflow, display_end, max_scan_line;
    int rows;
  };
  // Rows are the display end plus one, divided by the low five bits of register 9 plus one, and
  // halved again if its bit 7 is set. Bits 1 and 6 of the overflow value are bits 8 and 9 of the
  // display end. In the first case 0x18F + 1 = 400 lines, and 0x41 means two lines a row, giving
  // 200.
  const rows_case cases[] = {
      {0x1F, 0x8F, 0x41, 200},   // mode 0x13: 400 lines, two per row
      {0x1F, 0x8F, 0x00, 400},   // one line per row
      {0x1F, 0x8F, 0x80, 200},   // double scan
      {0x1F, 0x8F, 0x81, 100},   // both
      {0x1F, 0x8F, 0x4F, 25},    // text: 16 lines per character row
      {0x1D, 0x8F, 0x00, 144},   // bit 8 of the display end clear
      {0x42, 0xFF, 0x00, 1024},  // bits 8 and 9 set
  };
  write_register(v, 0x3D4, 0x11, 0x0E);  // unlock
  for (const auto& c : cases) {
    write_register(v, 0x3D4, 0x07, c.overflow);
    write_register(v, 0x3D4, 0x12, c.display_end);
    write_register(v, 0x3D4, 0x09, c.max_scan_line);
    EXPECT_EQ(v.displayed_rows(), c.rows)
        << std::hex << int{c.overflow} << ' ' << int{c.display_end} << ' ' << int{c.max_scan_line};
  }
}

TEST_F(vga_test, The240LineSequenceShows240Rows) {
  unchain(v);
  set_240_lines(v);
  EXPECT_EQ(v.displayed_rows(), 240);
  EXPECT_EQ(v.row_bytes(), 80);
}

// A byte that tells plane and offset apart over the parts of the planes
// that the scan-out cases read.
uint8_t pattern(int plane, unsigned offset) {
  // The high-byte term is essential: offset * 5 alone repeats every 256 bytes, so pages at 0 and
  // 0x4B00 would look the same. With it, plane 0 holds 0 at offset 0 and 225 at 0x4B00.
  return static_cast<uint8_t>(offset * 5 + (offset >> 8) * 3 + plane * 64);
}

TEST_F(vga_test, ScanOutShowsAnUnchainedPageFromItsStartAddress) {
  struct page_case {
    bool tall;
    uint16_t start;
  };
  const page_case cases[] = {{false, 0}, {true, 0}, {false, 0x4B00}, {true, 0x4B00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "240 lines " << c.tall << " start " << c.start);
    v.set_bios_mode(0x13);
    unchain(v);
    if (c.tall) set_240_lines(v);
    for (int p = 0; p < vga::plane_count; ++p) {
      // One plane is enabled at a time, since an unchained write puts the same byte in every
      // enabled plane.
      set_map_mask(v, static_cast<uint8_t>(1 << p));
      for (unsigned offset = 0; offset < vga::plane_bytes; ++offset) {
        v.write_window(static_cast<uint16_t>(offset), pattern(p, offset));
      }
    }
    set_start_address(v, c.start);

    const indexed_picture picture = v.scan_out();
    const int rows = c.tall ? 240 : 200;
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, rows);
    ASSERT_EQ(picture.indices.size(), 320u * rows);
    // The first four pixels take one from each plane, the fifth moves to the next byte, and the
    // others probe row ends and the last row.
    const std::pair<int, int> pixels[] = {{0, 0},   {1, 0},          {2, 0},         {3, 0},
                                          {4, 0},   {319, 0},        {0, 1},         {161, 100},
                                          {0, 199}, {319, rows - 1}, {158, rows - 1}};
    for (const auto& [x, y] : pixels) {
      // For pixel 161, 100 with start 0x4B00 this is plane 1, offset 19200 + 8000 + 40 = 27240,
      // which holds 134.
      EXPECT_EQ(picture.at(x, y), pattern(x % 4, c.start + y * 80u + x / 4u))
          << "pixel " << x << ", " << y;
    }
    EXPECT_EQ(unchained_rows(v, c.start, rows), picture.indices);
  }
}

TEST_F(vga_test, TheComposedPageIsTheOneOfTwoThatIsNotShown) {
  unchain(v);
  set_240_lines(v);
  for (int p = 0; p < vga::plane_count; ++p) {
    set_map_mask(v, static_cast<uint8_t>(1 << p));
    for (unsigned offset = 0; offset < vga::plane_bytes; ++offset) {
      v.write_window(static_cast<uint16_t>(offset), pattern(p, offset));
    }
  }
  // 19200 bytes, or 0x4B00, so the second page begins right where the first ends.
  const uint16_t page_bytes = 80 * 240;
  for (const uint16_t shown : {uint16_t{0}, page_bytes}) {
    SCOPED_TRACE(::testing::Message() << "shown page at " << shown);
    set_start_address(v, shown);
    const uint16_t other = shown == 0 ? page_bytes : 0;
    const indexed_picture composed = v.composed_page();
    ASSERT_EQ(composed.height, 240);
    EXPECT_EQ(composed.indices, unchained_rows(v, other, 240));
    // The two pages must differ, or the comparison above would also pass for the page on show.
    EXPECT_NE(composed.indices, v.scan_out().indices);
  }
}

TEST_F(vga_test, ScanOutOfMode13hIsTheWindowByteByByte) {
  for (unsigned offset = 0; offset < 320u * 200u; ++offset) {
    // 251 shares no factor with 320, so each of the 200 rows begins with a different value and a
    // misplaced row shows up.
    v.write_window(static_cast<uint16_t>(offset), static_cast<uint8_t>(offset % 251));
  }
  const indexed_picture picture = v.scan_out();
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  const std::pair<int, int> pixels[] = {{0, 0},   {1, 0}, {3, 0},    {5, 0},
                                        {319, 0}, {7, 1}, {319, 199}};
  for (const auto& [x, y] : pixels) {
    EXPECT_EQ(picture.at(x, y), (y * 320 + x) % 251) << "pixel " << x << ", " << y;
  }
  EXPECT_EQ(picture.palette[15], (rgb{255, 255, 255}));
}

TEST_F(vga_test, DacTakesThreeLevelsAnEntryAndMovesOn) {
  v.out_byte(0x3C8, 254);
  // Eleven levels fill entries 254, 255 and 0 and leave entry 1 two thirds done. Only the low six
  // bits count: 0xFF is stored as 0x3F, 0x41 as 0x01 and 0xC0 as 0x00.
  const uint8_t levels[] = {0x01, 0x02, 0xFF, 0x10, 0x20, 0x30, 0x41, 0x3E, 0xC0, 0x15, 0x2A};
  for (const uint8_t level : levels) v.out_byte(0x3C9, level);
  EXPECT_EQ(v.dac(254), (std::array<uint8_t, 3>{0x01, 0x02, 0x3F}));
  EXPECT_EQ(v.dac(255), (std::array<uint8_t, 3>{0x10, 0x20, 0x30}));
  EXPECT_EQ(v.dac(0), (std::array<uint8_t, 3>{0x01, 0x3E, 0x00}));  // wrapped round
  // Two levels of entry 1 so far: the entry changes only with the third.
  EXPECT_EQ(v.dac(1), (std::array<uint8_t, 3>{0x00, 0x00, 0x2A}));
  EXPECT_EQ(v.in_byte(0x3C8), 1);

  v.out_byte(0x3C8, 7);  // a new index starts again at red
  for (const uint8_t level : std::initializer_list<uint8_t>{0x05, 0x06, 0x07})
    v.out_byte(0x3C9, level);
  EXPECT_EQ(v.dac(7), (std::array<uint8_t, 3>{0x05, 0x06, 0x07}));

  // Reading has its own index port and also moves on after three levels, so the fourth read is the
  // red of entry 255.
  v.out_byte(0x3C7, 254);
  EXPECT_EQ(v.in_byte(0x3C9), 0x01);
  EXPECT_EQ(v.in_byte(0x3C9), 0x02);
  EXPECT_EQ(v.in_byte(0x3C9), 0x3F);
  EXPECT_EQ(v.in_byte(0x3C9), 0x10);
}

TEST_F(vga_test, DacLevelsWidenTo8Bits) {
  // The widened values spread 0 to 63 over the full 0 to 255: a plain shift by two would give 80
  // for 20 and 252 for 63, not 81 and 255.
  const std::pair<uint8_t, uint8_t> cases[] = {{0, 0}, {10, 40}, {20, 81}, {30, 121}, {63, 255}};
  v.out_byte(0x3C8, 100);
  for (const auto& [level, widened] : cases) {
    EXPECT_EQ(widen_dac_level(level), widened) << int{level};
    // The index is set once before the loop; three equal levels complete a grey entry and move on,
    // so case i lands in entry 100 + i.
    for (int i = 0; i < 3; ++i) v.out_byte(0x3C9, level);
  }
  const auto palette = v.palette();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const uint8_t w = cases[i].second;
    EXPECT_EQ(palette[100 + i], (rgb{w, w, w})) << "entry " << 100 + i;
  }
}

}  // namespace
}  // namespace pc::model
