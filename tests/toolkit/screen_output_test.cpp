// Text straight into video memory: the cursor routines and their page and
// base variants, PrintAt's monitor codes, the array printers, reading the
// screen back, and the attribute conversions.
#include "toolkit/screen_output.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/toolkit/toolkit_test_support.hpp"
#include "toolkit/input.hpp"
#include "toolkit/toolkit_state.hpp"
#include "toolkit/video_detect.hpp"

namespace {

using toolkit_test::hexRepeat;
using toolkit_test::repeat;
using toolkit_test::Rig;
using toolkit_test::ToolkitTest;

class ScreenOutput : public ToolkitTest {};

// The rectangle read back is one cell wider on both sides, which shows that the text's neighbours
// keep their blank and attribute 07. The BIOS counts the cursor from 0, so row 3, column 10 is
// stored as 2 and 9.
TEST_F(ScreenOutput, PrintAtCursorWritesTextAndColourAndLeavesTheCursor) {
  rig().setCursor(3, 10);
  toolkit::PrintAtCursor("Hello", 0x1E);
  EXPECT_EQ(rig().chars(3, 9, 3, 15), std::vector<std::string>{" Hello "});
  EXPECT_EQ(rig().attrs(3, 9, 3, 15), std::vector<std::string>{"07" + hexRepeat(0x1E, 5) + "07"});
  EXPECT_EQ(rig().machine.bios().cursorRow(0), 2);
  EXPECT_EQ(rig().machine.bios().cursorColumn(0), 9);
  // A console print that follows starts where the cursor was.
  rig().runtime.print("X");
  EXPECT_EQ(rig().charAt(3, 10), 'X');
}

// The colour and the monitor code 3 are valid, so the empty text is the one reason for writing
// nothing.
TEST_F(ScreenOutput, EmptyTextWritesNothing) {
  rig().fillPattern();
  rig().setCursor(5, 5);
  const auto before = rig().pageBytes();
  toolkit::PrintAtCursor("", 0x4F);
  toolkit::PrintAtCursorPage("", 0x4F, -1);
  toolkit::PrintAtCursorBase("", 0x4F);
  toolkit::PrintAt("", 0x4F, 3, 5, 5);
  EXPECT_EQ(rig().pageBytes(), before);
  EXPECT_EQ(rig().machine.bios().cursorRow(0), 4);
  EXPECT_EQ(rig().machine.bios().cursorColumn(0), 4);
}

// The attributes of the whole row are compared, not just those under the 15 characters, so a
// colour written beyond the text would be noticed too.
TEST_F(ScreenOutput, ColourMinusOneKeepsTheAttributes) {
  rig().fillPattern();
  const auto attrsBefore = rig().attrs(7, 1, 7, 80);
  rig().setCursor(7, 1);
  toolkit::PrintAtCursor("characters only", -1);
  EXPECT_EQ(rig().chars(7, 1, 7, 15), std::vector<std::string>{"characters only"});
  EXPECT_EQ(rig().attrs(7, 1, 7, 80), attrsBefore);
}

// Cells are written one after another in video memory, where column 80 is followed by column 1 of
// the next row. From column 78 three characters fit, and d and e go to row 3.
TEST_F(ScreenOutput, TextPastTheRowEndGoesOnAtTheNextRow) {
  rig().setCursor(2, 78);
  toolkit::PrintAtCursor("abcde", 0x70);
  EXPECT_EQ(rig().chars(2, 78, 2, 80), std::vector<std::string>{"abc"});
  EXPECT_EQ(rig().chars(3, 1, 3, 3), std::vector<std::string>{"de "});
}

TEST_F(ScreenOutput, ThePlainVariantLeavesTheMousePointerAsItWas) {
  int16_t present = 0;
  toolkit::InitMouse(present);
  toolkit::ShowMouse();
  // Asserted and not just expected: if the pointer were not visible to begin with, the check after
  // the print would say nothing about the print.
  ASSERT_TRUE(rig().machine.mouse().pointer().visible);
  toolkit::PrintAtCursor("x", 7);
  EXPECT_TRUE(rig().machine.mouse().pointer().visible) << "hidden for the access and shown again";
}

// The page and base variants on an adapter with eight pages.
TEST_F(ScreenOutput, PageAndBaseVariants) {
  for (pc::AdapterKind adapter : {pc::AdapterKind::Ega, pc::AdapterKind::Vga}) {
    boot(adapter);
    SCOPED_TRACE(rig().machine.adapter().name);
    // The two pages have different cursors, so the place where a text appears tells which page's
    // cursor was used as well as which page was written.
    rig().setCursor(2, 3, 0);
    rig().setCursor(4, 6, 1);

    toolkit::PrintAtCursorPage("one", 0x1F, 1);
    EXPECT_EQ(rig().chars(4, 6, 4, 8, 1), std::vector<std::string>{"one"});
    EXPECT_EQ(rig().chars(4, 6, 4, 8, 0), std::vector<std::string>{"   "}) << "page 0 untouched";

    toolkit::PrintAtCursorPage("zero", 0x2F, -1);  // the active page is 0
    EXPECT_EQ(rig().chars(2, 3, 2, 6, 0), std::vector<std::string>{"zero"});

    rig().setActivePage(1);
    toolkit::PrintAtCursor("act", 0x3F);
    EXPECT_EQ(rig().chars(4, 6, 4, 8, 1), std::vector<std::string>{"act"}) << "the active page at its cursor";
    EXPECT_EQ(rig().attrs(4, 6, 4, 8, 1), std::vector<std::string>{hexRepeat(0x3F, 3)});

    // Base: page 0 of the segment, at the cursor of the active page (1).
    toolkit::PrintAtCursorBase("base", 0x4F);
    // The base variant mixes two sources: the memory of page 0 and the cursor of page 1. The text
    // is therefore at row 4, column 6 of page 0 and not at page 0's own cursor, and page 1 still
    // shows the earlier text.
    EXPECT_EQ(rig().chars(4, 6, 4, 9, 0), std::vector<std::string>{"base"});
    EXPECT_EQ(rig().chars(4, 6, 4, 9, 1), std::vector<std::string>{"act "});
  }
}

// The segment is the one that must receive the text; the other must stay as it was. waits tells
// whether the status port has to be read before each cell.
struct PrintAtCase {
  int16_t monitor;
  uint16_t segment;  // 0: nothing written
  bool waits;
};

// The code alone decides, whatever adapter is booted. 1, -1, -2, -4 and -6 go to the monochrome
// segment, 2, 3, -3, -5 and -7 to the colour one, and just 2 and -3 wait. 0103h has the low byte 3
// and acts like 3; a code outside the range writes nothing.
TEST_F(ScreenOutput, PrintAtChoosesSegmentAndWaitFromTheMonitorCode) {
  const std::array<PrintAtCase, 14> cases{{
      {1, pc::kMonoSegment, false},
      {2, pc::kColourSegment, true},
      {3, pc::kColourSegment, false},
      {-1, pc::kMonoSegment, false},
      {-2, pc::kMonoSegment, false},
      {-3, pc::kColourSegment, true},
      {-4, pc::kMonoSegment, false},
      {-5, pc::kColourSegment, false},
      {-6, pc::kMonoSegment, false},
      {-7, pc::kColourSegment, false},
      {0, 0, false},
      {4, 0, false},
      {-8, 0, false},
      {0x0103, pc::kColourSegment, false},  // the low byte counts
  }};
  for (const auto& c : cases) {
    boot(pc::AdapterKind::Cga);  // a status port that toggles, so a wait can finish
    SCOPED_TRACE(testing::Message() << "monitor " << c.monitor);
    const uint64_t readsBefore = rig().statusReads();
    toolkit::PrintAt("Hi", 0x5A, c.monitor, 3, 11);
    // Row 3, column 11 in 80 columns: two full rows of 160 bytes and ten cells of two bytes make
    // 340.
    const uint32_t offset = 2 * 160 + 10 * 2;
    for (uint16_t segment : {pc::kMonoSegment, pc::kColourSegment}) {
      const uint32_t at = (static_cast<uint32_t>(segment) << 4) + offset;
      const bool written = segment == c.segment;
      // Unwritten cells differ by segment: the colour memory holds blanks after the boot, while
      // the monochrome memory of this machine is still 0.
      EXPECT_EQ(rig().machine.memory().read8(at), written ? 'H' : (segment == pc::kColourSegment ? ' ' : 0));
      EXPECT_EQ(rig().machine.memory().read8(at + 2), written ? 'i' : (segment == pc::kColourSegment ? ' ' : 0));
      if (written) {
        EXPECT_EQ(rig().machine.memory().read8(at + 1), 0x5A);
      }
    }
    if (c.waits) {
      EXPECT_GE(rig().statusReads() - readsBefore, 4u) << "each of the two cells waits for a retrace";
    } else {
      EXPECT_EQ(rig().statusReads(), readsBefore);
    }
  }
}

// The caller must know the screen layout: a row is taken as 160 bytes even in a 40-column mode.
// The stored monitor code stays 0 because the code passed in is all that PrintAt uses.
TEST_F(ScreenOutput, PrintAtAssumesEightyColumnsAndAsksNoOne) {
  rig().runtime.width(40);
  toolkit::PrintAt("x", 7, 3, 2, 1);
  // Row 2 of an 80-column layout is 160 bytes in, row 5 of the 40-column one.
  EXPECT_EQ(rig().machine.memory().read8((static_cast<uint32_t>(pc::kColourSegment) << 4) + 160), 'x');
  EXPECT_EQ(toolkit::detail::state().monitor, 0) << "PrintAt does not detect the adapter";
}

// Code 2 asks for a wait that can never be satisfied here, so the wait has to end by itself and
// the character must be written all the same.
TEST_F(ScreenOutput, PrintAtWithTheWaitOnAMachineWithoutAColourStatusPortDoesNotHang) {
  boot(pc::AdapterKind::Mda);  // 3DAh reads FFh: the retrace bit never goes off
  toolkit::PrintAt("ok", 7, 2, 1, 1);
  EXPECT_EQ(rig().machine.memory().read8(static_cast<uint32_t>(pc::kColourSegment) << 4), 'o');
}

// firstChar counts from 1 and width is the number of cells filled in each row. The expected rows
// are eight columns wide, so they also show what lies to the right of the window.
struct ArrayCase {
  const char* name;
  int16_t firstChar;
  int16_t width;
  int16_t colour;
  std::vector<std::string> chars;  // rows 4-6, columns 10-17
  std::vector<std::string> attrs;
};

// Each element is shown from firstChar on and padded with blanks to the width. With 3 and 4, alpha
// gives pha and one blank, while be ends before its third character and gives four blanks in the
// colour. The count of 3 stops before the fourth element.
TEST_F(ScreenOutput, PrintArrayShowsAWindowOfEachElement) {
  const std::vector<std::string> items{"alpha", "be", "", "unused"};
  const std::string old = hexRepeat(0x07, 8);
  const std::vector<ArrayCase> cases{
      {"from the first character",
       1,
       6,
       0x1E,
       {"alpha   ", "be      ", "        "},
       {hexRepeat(0x1E, 6) + "0707", hexRepeat(0x1E, 6) + "0707", hexRepeat(0x1E, 6) + "0707"}},
      {"from the third character",
       3,
       4,
       0x2F,
       {"pha     ", "        ", "        "},
       {hexRepeat(0x2F, 4) + hexRepeat(7, 4), hexRepeat(0x2F, 4) + hexRepeat(7, 4),
        hexRepeat(0x2F, 4) + hexRepeat(7, 4)}},
      {"past every element's end",
       9,
       3,
       0x30,
       {"        ", "        ", "        "},
       {hexRepeat(0x30, 3) + hexRepeat(7, 5), hexRepeat(0x30, 3) + hexRepeat(7, 5),
        hexRepeat(0x30, 3) + hexRepeat(7, 5)}},
      {"characters only, blanks too", 2, 8, -1, {"lpha    ", "e       ", "        "}, {old, old, old}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boot(pc::AdapterKind::Vga);
    // Marks in the cells that the blanks must overwrite.
    for (int r = 4; r <= 6; ++r) {
      for (int col = 10; col <= 17; ++col) rig().setCell(r, col, '#', 0x07);
    }
    rig().setCursor(4, 10);
    toolkit::PrintArray(items, 3, c.firstChar, c.width, c.colour);
    auto expected = c.chars;
    // The table writes blanks to the right of the window, but those cells must keep their marks.
    // With a width of 6 the last two columns are turned back into #. The attribute rows need no
    // such step, as the marks have 07 already.
    for (auto& row : expected) {
      for (size_t i = static_cast<size_t>(c.width); i < row.size(); ++i) row[i] = '#';
    }
    EXPECT_EQ(rig().chars(4, 10, 6, 17), expected);
    EXPECT_EQ(rig().attrs(4, 10, 6, 17), c.attrs);
  }
}

// PrintArray works with page 0, both cursor and memory, even while page 1 is active; this differs
// from PrintAtCursor, which follows the active page. In the page variant -1 selects the active
// page, so the second print lands at page 1's cursor.
TEST_F(ScreenOutput, PrintArrayUsesPageZerosCursorAndThePageVariantItsPage) {
  const std::vector<std::string> items{"ab", "cd"};
  rig().setCursor(2, 2, 0);
  rig().setCursor(10, 20, 1);
  rig().setActivePage(1);
  toolkit::PrintArray(items, 2, 1, 2, 0x17);
  EXPECT_EQ(rig().chars(2, 2, 3, 3, 0), (std::vector<std::string>{"ab", "cd"}));
  toolkit::PrintArrayPage(items, 2, 1, 2, 0x17, -1);
  EXPECT_EQ(rig().chars(10, 20, 11, 21, 1), (std::vector<std::string>{"ab", "cd"}));
  toolkit::PrintArrayPage(std::span<const std::string>(items).subspan(1), 1, 1, 2, 0x17, 0);
  EXPECT_EQ(rig().chars(2, 2, 2, 3, 0), (std::vector<std::string>{"cd"})) << "the span starts at the element given";
}

// The elements follow each other without separators, so element n starts at byte n * 5. The second
// starts with two, and from its second character it gives wo, its own two trailing blanks and two
// more as padding up to the width of 6.
TEST_F(ScreenOutput, PrintFixedArrayStepsByTheElementLength) {
  const std::string bytes = "one  two  three";  // three elements of five bytes
  const std::span<const uint8_t> first(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  rig().setCursor(5, 1);
  toolkit::PrintFixedArray(first, 5, 3, 2, 6, 0x1F);
  EXPECT_EQ(rig().chars(5, 1, 7, 6), (std::vector<std::string>{"ne    ", "wo    ", "hree  "}));
  EXPECT_EQ(rig().attrs(5, 1, 7, 6), (std::vector<std::string>(3, hexRepeat(0x1F, 6))));
}

// A rejected call writes no part of its rows: asking for three rows of two elements does not print
// the two that exist. For the fixed array, 3 * 4 = 12 bytes are needed and 8 are there.
TEST_F(ScreenOutput, ArrayPrintersRejectWhatTheyCannotPrint) {
  rig().fillPattern();
  rig().setCursor(1, 1);
  const auto before = rig().pageBytes();
  const std::vector<std::string> items{"a", "b"};
  toolkit::PrintArray(items, 3, 1, 5, 7);    // more rows than elements
  toolkit::PrintArray(items, 0, 1, 5, 7);    // no rows
  toolkit::PrintArray(items, 256, 1, 5, 7);  // low byte 0
  toolkit::PrintArray(items, 2, 1, 0, 7);    // no width
  toolkit::PrintArray(items, 2, 0, 5, 7);    // a first character before the element
  toolkit::PrintArrayPage(items, 5, 1, 5, 7, 0);
  const std::string bytes = "abcdefgh";
  const std::span<const uint8_t> first(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  toolkit::PrintFixedArray(first, 4, 3, 1, 4, 7);  // 12 bytes wanted
  toolkit::PrintFixedArray(first, -1, 1, 1, 4, 7);
  EXPECT_EQ(rig().pageBytes(), before);
}

// The length of the string passed in sets how many cells are read, so the caller has to size it
// first. Four characters from row 3, column 79 cover the last two cells of that row and the first
// two of row 4. An empty string reads nothing.
TEST_F(ScreenOutput, ReadScreenTextReplacesTheCharactersInPlace) {
  rig().fillPattern(1);
  rig().setCell(3, 79, 'x', 0x70, 1);
  rig().setCell(3, 80, 'y', 0x70, 1);
  rig().setCell(4, 1, 'z', 0x70, 1);
  std::string text = "....";
  toolkit::ReadScreenText(3, 79, text, 1);
  EXPECT_EQ(text, std::string("xyz") + static_cast<char>(rig().charAt(4, 2, 1)));
  std::string empty;
  toolkit::ReadScreenText(1, 1, empty, -1);
  EXPECT_TRUE(empty.empty());
}

// On a CGA (and the MCGA, which is classified as one) every access of a
// cell waits for its own retrace; on every other adapter no status port is
// read.
TEST_F(ScreenOutput, OnlyTheCgaReadsTheStatusPort) {
  for (const auto& profile : pc::allAdapterProfiles()) {
    boot(profile.kind);
    SCOPED_TRACE(profile.name);
    // The result decides which expectation applies, so an adapter is judged by how it is
    // classified and not by its name.
    const bool cga = toolkit::DetectMonitor() == 3;  // the Hercules probe reads 3BAh; count from here
    const uint64_t before = rig().statusReads();
    rig().setCursor(1, 1);
    toolkit::PrintAtCursor("twelve chars", 0x07);
    std::string back(12, ' ');
    toolkit::ReadScreenText(1, 1, back, -1);
    EXPECT_EQ(back, "twelve chars");
    const uint64_t reads = rig().statusReads() - before;
    if (cga) {  // the CGA, and the MCGA classified as one
      // Twelve cells are written and twelve read back, and the load waits just as the store does:
      // 24 accesses with two reads each make 48.
      EXPECT_GE(reads, 2u * 24u) << "at least two reads for each of 24 accesses";
    } else {
      EXPECT_EQ(reads, 0u);
    }
  }
}

struct AttributeCase {
  int16_t foreground, background, attribute;
};

// The foreground's bit of value 16 is the blink flag and moves to the top bit of the attribute.
// For 17 on 1 that is 80h + 10h + 1 = 91h, or 145. Splitting reverses it, so blinking comes back
// as a foreground above 15.
TEST(Attributes, MakeAndSplit) {
  const std::array<AttributeCase, 6> cases{{
      {17, 1, 145},  // blinking blue on blue
      {7, 0, 0x07},
      {15, 1, 0x1F},
      {0, 7, 0x70},
      {31, 7, 0xFF},
      {4, 4, 0x44},
  }};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.foreground << "," << c.background);
    EXPECT_EQ(toolkit::MakeAttribute(c.foreground, c.background), c.attribute);
    // Both start with a value that no attribute can produce, so an output left unset fails the
    // comparison.
    int16_t fg = -99, bg = -99;
    toolkit::SplitAttribute(c.attribute, fg, bg);
    EXPECT_EQ(fg, c.foreground);
    EXPECT_EQ(bg, c.background);
  }
  // Only the documented bits count.
  EXPECT_EQ(toolkit::MakeAttribute(0x20 | 3, 0x08 | 2), 0x23);
}

}  // namespace
