// Screen rectangles: save and restore, image copies, paint, clear, scroll,
// box frames, the line end, the monochrome conversion, and the calls that
// are rejected.
#include "toolkit/regions.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/pacing.hpp"
#include "tests/toolkit/toolkit_test_support.hpp"
#include "toolkit/screen_output.hpp"
#include "toolkit/video_detect.hpp"

namespace {

using toolkit_test::hexRepeat;
using toolkit_test::repeat;
using toolkit_test::ToolkitTest;

class Regions : public ToolkitTest {};

// The first four members are the corners, counted from 1 and inclusive; cells is the expected
// product.
struct CellsCase {
  int16_t top, left, bottom, right, cells;
};

// Rows are bottom - top + 1 cut to a byte, and columns likewise. Rows 10 to 12 and columns 1 to 10
// give 3 * 10 = 30. Rows 5 to 3 give -1, which is FFh as a byte, so one column yields 255 and not
// an error. A caller that sizes a buffer with this must have the corners in order.
TEST(RegionCells, HeightTimesWidthFromTheLowBytes) {
  const std::array<CellsCase, 5> cases{{
      {1, 1, 25, 80, 2000},
      {4, 4, 4, 4, 1},
      {10, 1, 12, 10, 30},
      {1, 1, 256, 1, 0},  // 256 rows count as 0
      {5, 1, 3, 1, 255},  // an inverted rectangle: -1 rows is FFh
  }};
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::RegionCells(c.top, c.left, c.bottom, c.right), c.cells)
        << c.top << "," << c.left << "," << c.bottom << "," << c.right;
  }
}

// The copies made through the rig are taken first, so the comparison does not depend on the save
// routines. All three saves must come before the drawing, since each restore can only bring back
// what its buffer held at that moment. Rectangle A reaches a plain, a page and a base variant's
// neighbour without overlapping B.
TEST_F(Regions, SaveDrawRestoreGivesBackExactlyWhatWasThere) {
  rig().fillPattern(0);
  rig().fillPattern(1);
  // Rectangle A on pages 0 (plain, the active page) and 1 (Page), B on
  // page 0 (Base).
  const auto a0 = std::pair{rig().chars(3, 5, 12, 40, 0), rig().attrs(3, 5, 12, 40, 0)};
  const auto a1 = std::pair{rig().chars(3, 5, 12, 40, 1), rig().attrs(3, 5, 12, 40, 1)};
  const auto b0 = std::pair{rig().chars(15, 50, 20, 79, 0), rig().attrs(15, 50, 20, 79, 0)};
  // A has 10 * 36 = 360 cells and its buffers hold 361, so a buffer longer than the rectangle must
  // be accepted. B's buffer has exactly the 6 * 30 = 180 cells it needs.
  std::vector<int16_t> plain(static_cast<size_t>(toolkit::RegionCells(3, 5, 12, 40)) + 1);
  std::vector<int16_t> paged(plain.size());
  std::vector<int16_t> base(static_cast<size_t>(toolkit::RegionCells(15, 50, 20, 79)));

  toolkit::SaveRegion(3, 5, 12, 40, plain);
  toolkit::SaveRegionPage(3, 5, 12, 40, paged, 1);
  toolkit::SaveRegionBase(15, 50, 20, 79, base);
  // The clear comes first, or it would wipe out the frame and the text. The text lands at the
  // cursor of the page it is printed on, so the cursor is set for that page before the call.
  for (int16_t page : {0, 1}) {
    toolkit::ClearRegionPage(1, 1, 25, 80, 0x4E, page);
    toolkit::DrawBoxPage(4, 6, 18, 60, toolkit::box::kDouble, 0x1F, page);
    rig().setCursor(5, 7, page);
    toolkit::PrintAtCursorPage("scribble", 0x70, page);
  }
  toolkit::RestoreRegion(3, 5, 12, 40, plain);
  toolkit::RestoreRegionPage(3, 5, 12, 40, paged, 1);
  toolkit::RestoreRegionBase(15, 50, 20, 79, base);

  EXPECT_EQ(rig().chars(3, 5, 12, 40, 0), a0.first);
  EXPECT_EQ(rig().attrs(3, 5, 12, 40, 0), a0.second);
  EXPECT_EQ(rig().chars(3, 5, 12, 40, 1), a1.first);
  EXPECT_EQ(rig().attrs(3, 5, 12, 40, 1), a1.second);
  EXPECT_EQ(rig().chars(15, 50, 20, 79, 0), b0.first);
  EXPECT_EQ(rig().attrs(15, 50, 20, 79, 0), b0.second);
  // Outside the rectangles the drawing stays.
  EXPECT_EQ(rig().chars(13, 6, 13, 6, 0), (std::vector<std::string>{"\xBA"}));
  EXPECT_EQ(rig().attrs(24, 1, 24, 3, 1), (std::vector<std::string>{hexRepeat(0x4E, 3)}));
}

// 25 * 80 cells fill the buffer of 2000 exactly. The first cell is compared by hand because a
// swapped byte order in both save and restore would cancel out and still pass the round trip.
TEST_F(Regions, AFullScreenRoundTripRestoresEveryByte) {
  rig().fillPattern(0);
  const auto before = rig().pageBytes(0);
  std::vector<int16_t> buffer(2000);
  toolkit::SaveRegion(1, 1, 25, 80, buffer);
  EXPECT_EQ(static_cast<uint16_t>(buffer[0]), before[0] | (before[1] << 8)) << "character low, attribute high";
  toolkit::ClearRegion(1, 1, 25, 80, 0x1F);
  toolkit::RestoreRegion(1, 1, 25, 80, buffer);
  EXPECT_EQ(rig().pageBytes(0), before);
}

// The span begins at the cell for row 5, column 10, which is index 4 * 80 + 9 = 329, and the width
// of 80 is the step from one image row to the next. The character depends on the index and the
// attribute on the image row, so a wrong step or start shows up in the comparison.
TEST_F(Regions, ShowImageRegionCopiesARectangleOutOfAScreenImage) {
  std::vector<int16_t> image(2000);
  for (size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<int16_t>(('a' + i % 26) | (((i / 80) & 0x7F) << 8));
  }
  rig().fillPattern();
  const auto above = rig().chars(1, 1, 4, 80);
  const auto leftOf = rig().chars(5, 1, 8, 9);
  toolkit::ShowImageRegion(5, 10, 8, 20, 80, std::span<const int16_t>(image).subspan(4 * 80 + 9));
  for (int r = 5; r <= 8; ++r) {
    for (int c = 10; c <= 20; ++c) {
      const auto cell = static_cast<uint16_t>(image[static_cast<size_t>((r - 1) * 80 + (c - 1))]);
      ASSERT_EQ(rig().charAt(r, c), cell & 0xFF) << r << "," << c;
      ASSERT_EQ(rig().attrAt(r, c), cell >> 8) << r << "," << c;
    }
  }
  EXPECT_EQ(rig().chars(1, 1, 4, 80), above);
  EXPECT_EQ(rig().chars(5, 1, 8, 9), leftOf);
}

// A colour of -1 means that attributes are left alone. For a clear this still writes the blanks;
// for a paint, which writes attributes alone, nothing remains to be done. The 3 rows of 8 cells
// and 2 rows of 10 cells give the lengths of the expected strings.
TEST_F(Regions, PaintChangesAttributesOnlyAndClearCharactersOnlyWithMinusOne) {
  rig().fillPattern();
  const auto chars = rig().chars(2, 2, 4, 9);
  toolkit::PaintRegion(2, 2, 4, 9, 0x5C);
  EXPECT_EQ(rig().chars(2, 2, 4, 9), chars);
  EXPECT_EQ(rig().attrs(2, 2, 4, 9), std::vector<std::string>(3, hexRepeat(0x5C, 8)));

  const auto attrs = rig().attrs(10, 3, 11, 12);
  toolkit::ClearRegion(10, 3, 11, 12, -1);
  EXPECT_EQ(rig().chars(10, 3, 11, 12), std::vector<std::string>(2, repeat(' ', 10)));
  EXPECT_EQ(rig().attrs(10, 3, 11, 12), attrs);

  toolkit::ClearRegion(10, 3, 11, 12, 0x2A);
  EXPECT_EQ(rig().attrs(10, 3, 11, 12), std::vector<std::string>(2, hexRepeat(0x2A, 10)));

  // Painting with "characters only" has nothing to write.
  const auto page = rig().pageBytes();
  toolkit::PaintRegionBase(1, 1, 25, 80, -1);
  EXPECT_EQ(rig().pageBytes(), page);
}

// Each variant gets its own two columns of row 1, so a write to the wrong page would show as a
// foreign pair in that page's string. The base variant must reach page 0 although page 1 is
// active. Cells not painted still have attribute 07.
TEST_F(Regions, PaintVariantsReachTheirPages) {
  rig().setActivePage(1);
  toolkit::PaintRegion(1, 1, 1, 2, 0x11);
  toolkit::PaintRegionPage(1, 3, 1, 4, 0x22, 2);
  toolkit::PaintRegionBase(1, 5, 1, 6, 0x33);
  EXPECT_EQ(rig().attrs(1, 1, 1, 6, 1), (std::vector<std::string>{"1111" + hexRepeat(7, 4)}));
  EXPECT_EQ(rig().attrs(1, 1, 1, 6, 2), (std::vector<std::string>{"07072222" + hexRepeat(7, 2)}));
  EXPECT_EQ(rig().attrs(1, 1, 1, 6, 0), (std::vector<std::string>{hexRepeat(7, 4) + "3333"}));
}

// The arguments of scroll are top, left, bottom, right, distance and page. Both expected lists
// describe the rectangle after the call, one string per row, with two hex digits for each
// attribute.
struct ScrollCase {
  const char* name;
  void (*scroll)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t);
  int16_t distance;
  std::vector<std::string> chars;
  std::vector<std::string> attrs;
};

// The rectangle rows 2-4, columns 3-6 holds abcd / efgh / ijkl with
// attributes 11-14, 21-24, 31-34.
TEST_F(Regions, ScrollingMovesCellsAndBlanksWhatIsLeftBehindKeepingItsAttributes) {
  // Attributes travel with their characters, but a vacated cell gets a blank and keeps the
  // attribute it had before. For up 2, the row ijkl with 31-34 moves to the top, and the two rows
  // below turn blank with their own 21-24 and 31-34. For left 3, d brings its 14 to the first
  // column and the other three cells keep 12, 13 and 14.
  const std::vector<ScrollCase> cases{
      {"up 1", toolkit::ScrollRegionUp, 1, {"efgh", "ijkl", "    "}, {"21222324", "31323334", "31323334"}},
      {"up 2", toolkit::ScrollRegionUp, 2, {"ijkl", "    ", "    "}, {"31323334", "21222324", "31323334"}},
      {"down 1", toolkit::ScrollRegionDown, 1, {"    ", "abcd", "efgh"}, {"11121314", "11121314", "21222324"}},
      {"down 2", toolkit::ScrollRegionDown, 2, {"    ", "    ", "abcd"}, {"11121314", "21222324", "11121314"}},
      {"left 1", toolkit::ScrollRegionLeft, 1, {"bcd ", "fgh ", "jkl "}, {"12131414", "22232424", "32333434"}},
      {"left 3", toolkit::ScrollRegionLeft, 3, {"d   ", "h   ", "l   "}, {"14121314", "24222324", "34323334"}},
      {"right 1", toolkit::ScrollRegionRight, 1, {" abc", " efg", " ijk"}, {"11111213", "21212223", "31313233"}},
      {"right 2", toolkit::ScrollRegionRight, 2, {"  ab", "  ef", "  ij"}, {"11121112", "21222122", "31323132"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boot(pc::AdapterKind::Vga);
    // The pattern goes in before the twelve cells, as it would overwrite them otherwise. It gives
    // the surroundings content that a stray write would change.
    rig().fillPattern(1);
    const std::array<const char*, 3> text{"abcd", "efgh", "ijkl"};
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 4; ++col) {
        // The high digit of the attribute names the row and the low digit the column: r = 1 and
        // col = 2 give 23h, the attribute of g. Every cell is therefore unique and can be traced
        // after the move.
        rig().setCell(2 + r, 3 + col, static_cast<uint8_t>(text[static_cast<size_t>(r)][col]),
                      static_cast<uint8_t>(0x11 + 0x10 * r + col), 1);
      }
    }
    // Takes rows 1-5 and columns 1-8, one cell or more beyond the rectangle on every side, and
    // masks the rectangle itself. String indexes 1 to 3 are screen rows 2 to 4, and offset 2 is
    // column 3.
    const auto around = [&] {
      auto g = rig().chars(1, 1, 5, 8, 1);
      for (int r = 1; r <= 3; ++r) g[static_cast<size_t>(r)].replace(2, 4, "....");
      return g;
    };
    const auto aroundBefore = around();
    c.scroll(2, 3, 4, 6, c.distance, 1);
    EXPECT_EQ(rig().chars(2, 3, 4, 6, 1), c.chars);
    EXPECT_EQ(rig().attrs(2, 3, 4, 6, 1), c.attrs);
    EXPECT_EQ(around(), aroundBefore) << "nothing outside the rectangle moves";
  }
}

// A page of -1 stands for the active one, here page 2. The rectangle is a single column of two
// rows, the smallest height that a distance of 1 can scroll.
TEST_F(Regions, ScrollOnTheActivePage) {
  rig().setActivePage(2);
  rig().setCell(2, 1, 'x', 0x4F, 2);
  toolkit::ScrollRegionUp(1, 1, 2, 1, 1, -1);
  EXPECT_EQ(rig().charAt(1, 1, 2), 'x');
  EXPECT_EQ(rig().attrAt(1, 1, 2), 0x4F);
}

// The array order has to match the names bound from it in the test below, as the six values are
// taken apart by position.
struct BoxCase {
  int16_t style;
  std::array<uint8_t, 6> chars;  // horizontal, vertical, top-left, top-right, bottom-left, bottom-right
};

// Styles 1 to 4 select a set of line characters; 219 and the star, code 42, are themselves the
// character used for all six parts. The interior is recorded before the call because a box draws
// its border and must leave the cells inside alone, attributes included.
TEST_F(Regions, DrawBoxStyles) {
  const std::array<BoxCase, 6> cases{{
      {1, {196, 179, 218, 191, 192, 217}},
      {2, {205, 186, 201, 187, 200, 188}},
      {3, {205, 179, 213, 184, 212, 190}},
      {4, {196, 186, 214, 183, 211, 189}},
      {219, {219, 219, 219, 219, 219, 219}},
      {'*', {'*', '*', '*', '*', '*', '*'}},
  }};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    boot(pc::AdapterKind::Vga);
    rig().fillPattern();
    const auto interior = rig().chars(3, 4, 3, 6);
    const auto interiorAttrs = rig().attrs(3, 4, 3, 6);
    toolkit::DrawBox(2, 3, 4, 7, c.style, 0x1E);
    const auto [h, v, tl, tr, bl, br] = c.chars;
    const auto s = [](std::initializer_list<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); };
    EXPECT_EQ(rig().chars(2, 3, 4, 7), (std::vector<std::string>{
                                           s({tl, h, h, h, tr}),
                                           s({v}) + interior[0] + s({v}),
                                           s({bl, h, h, h, br}),
                                       }));
    EXPECT_EQ(rig().attrs(2, 3, 4, 7), (std::vector<std::string>{
                                           hexRepeat(0x1E, 5),
                                           "1e" + interiorAttrs[0] + "1e",
                                           hexRepeat(0x1E, 5),
                                       }));
  }
}

// Two by two is the smallest box accepted: four corners with no side between them.
TEST_F(Regions, DrawBoxOfTwoByTwoAndWithColourMinusOne) {
  rig().fillPattern();
  const auto attrs = rig().attrs(5, 5, 6, 6);
  toolkit::DrawBox(5, 5, 6, 6, toolkit::box::kSingle, -1);
  EXPECT_EQ(rig().chars(5, 5, 6, 6), (std::vector<std::string>{"\xDA\xBF", "\xC0\xD9"}));
  EXPECT_EQ(rig().attrs(5, 5, 6, 6), attrs);
}

// The segment follows from the controller port in the BIOS data, so changing that port is enough
// to send the box to the monochrome segment. No DetectMonitor call is needed first.
TEST_F(Regions, DrawBoxFindsTheSegmentByItselfAndAddsThePage) {
  // The CRT controller port says monochrome: B000h, whatever DetectMonitor
  // would say.
  rig().machine.bios().setCrtPort(pc::kMonoCrtPort);
  toolkit::DrawBox(1, 1, 2, 2, 219, 0x07);
  EXPECT_EQ(rig().machine.memory().read8(static_cast<uint32_t>(pc::kMonoSegment) << 4), 219);
  EXPECT_EQ(rig().charAt(1, 1), ' ') << "nothing on the colour segment";
  // The colour port has to be back before the next call, or the page 3 box would go to the
  // monochrome segment, where charAt does not look.
  rig().machine.bios().setCrtPort(pc::kColourCrtPort);

  toolkit::DrawBoxPage(1, 1, 2, 2, 219, 0x07, 3);
  EXPECT_EQ(rig().charAt(2, 2, 3), 219);
  EXPECT_EQ(rig().charAt(2, 2, 0), ' ');
  EXPECT_EQ(rig().statusReads(), 0u) << "an EGA or VGA answers: no retrace wait";

  boot(pc::AdapterKind::Cga);
  toolkit::DrawBox(1, 1, 3, 3, 1, 0x07);
  // A wait that sees the retrace bit off and then on takes at least two reads. A 3 by 3 frame has
  // 9 - 1 = 8 border cells.
  EXPECT_GE(rig().statusReads(), 2u * 8u) << "no EGA or VGA: each of the 8 cells waits";
}

// From column 75 the clear covers 80 - 75 + 1 = 6 cells. The cursor is set on page 1, which is
// also made active, so a routine that took page 0's cursor would blank the wrong place.
TEST_F(Regions, ClearToLineEndBlanksFromTheCursorOfTheActivePage) {
  rig().fillPattern(1);
  rig().setActivePage(1);
  rig().setCursor(6, 75, 1);
  const auto attrs = rig().attrs(6, 75, 6, 80, 1);
  const auto before = rig().chars(6, 70, 6, 74, 1);
  toolkit::ClearToLineEnd(-1);
  EXPECT_EQ(rig().chars(6, 75, 6, 80, 1), (std::vector<std::string>{"      "}));
  EXPECT_EQ(rig().attrs(6, 75, 6, 80, 1), attrs);
  EXPECT_EQ(rig().chars(6, 70, 6, 74, 1), before);
  EXPECT_NE(rig().charAt(7, 1, 1), ' ') << "stops at the row's end";
  rig().setCursor(6, 80, 1);
  const uint8_t left = rig().attrAt(6, 79, 1);
  toolkit::ClearToLineEnd(0x4F);
  EXPECT_EQ(rig().attrAt(6, 80, 1), 0x4F) << "one cell when the cursor is in the last column";
  EXPECT_EQ(rig().attrAt(6, 79, 1), left);
}

struct MonoCase {
  uint16_t attribute, mono;
};

// Where the foreground is not 0, the results equal (attribute AND 88h) OR 07h: the blink and
// intensity bits stay and the colours are dropped. 9Eh gives 88h OR 07h = 8Fh. With foreground 0
// the attribute is unchanged, so 30h keeps its background.
TEST(MakeMonoImage, WhiteOnBlackUnlessTheForegroundIsBlack) {
  const std::array<MonoCase, 7> cases{{
      {0x1F, 0x0F},
      {0x9E, 0x8F},
      {0x70, 0x70},
      {0x30, 0x30},
      {0x07, 0x07},
      {0x4C, 0x0F},
      {0xF1, 0x87},
  }};
  std::vector<int16_t> buffer;
  for (const auto& c : cases) buffer.push_back(static_cast<int16_t>(c.attribute << 8 | 'q'));
  buffer.push_back(0x1F41);  // beyond the count: stays
  toolkit::MakeMonoImage(buffer, static_cast<int16_t>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(static_cast<uint16_t>(buffer[i]), cases[i].mono << 8 | 'q') << std::hex << cases[i].attribute;
  }
  EXPECT_EQ(buffer.back(), 0x1F41);

  // The converted cells would come out the same if converted again. The last one, still 1Fh, is
  // what proves that a count larger than the buffer is rejected whole and not cut to the buffer's
  // size.
  auto copy = buffer;
  toolkit::MakeMonoImage(buffer, static_cast<int16_t>(buffer.size() + 1));  // more cells than the buffer has
  toolkit::MakeMonoImage(buffer, 0);
  EXPECT_EQ(buffer, copy);
}

// Every call outside the limits is rejected and writes nothing.
TEST_F(Regions, RejectedCallsWriteNothing) {
  rig().fillPattern();
  const auto before = rig().pageBytes();
  // Nine cells are one short of the 2 * 5 rectangle. The big buffer has room for 256 rows or
  // columns, so those calls fail for their limits and not for lack of cells.
  std::vector<int16_t> small(9, 0x1234);
  const auto smallBefore = small;
  std::vector<int16_t> big(70000, 0x0741);

  toolkit::SaveRegion(1, 1, 2, 5, small);  // ten cells into nine
  toolkit::SaveRegionPage(1, 1, 2, 5, small, 0);
  toolkit::SaveRegionBase(1, 1, 2, 5, small);
  toolkit::RestoreRegion(1, 1, 2, 5, small);
  toolkit::RestoreRegionPage(1, 1, 2, 5, small, 0);
  toolkit::RestoreRegionBase(1, 1, 2, 5, small);
  toolkit::RestoreRegion(5, 1, 4, 5, big);                                            // bottom above top
  toolkit::RestoreRegion(1, 5, 2, 4, big);                                            // right left of left
  toolkit::RestoreRegion(1, 1, 256, 1, big);                                          // 256 rows
  toolkit::RestoreRegion(1, 1, 1, 256, big);                                          // 256 columns
  // The second row starts 80 cells in and takes 5, hence 80 + 5 = 85. The unused rest of the last
  // image row does not have to exist.
  toolkit::ShowImageRegion(1, 1, 2, 5, 80, std::span<const int16_t>(big).first(84));  // needs 85
  toolkit::ShowImageRegion(1, 1, 2, 5, -1, big);
  toolkit::PaintRegion(3, 1, 2, 1, 0x11);
  toolkit::ClearRegion(3, 1, 2, 1, 0x11);
  toolkit::ClearRegionPage(1, 3, 1, 2, 0x11, 0);
  // A distance must be at least 1 and less than the height or width it moves along. For this 3 by
  // 3 rectangle 1 and 2 are valid; 3 would move every cell out, and it is refused instead of
  // clearing the rectangle.
  for (int16_t d : {0, -1, 3, 4}) {
    toolkit::ScrollRegionUp(1, 1, 3, 3, d, 0);
    toolkit::ScrollRegionDown(1, 1, 3, 3, d, 0);
    toolkit::ScrollRegionLeft(1, 1, 3, 3, d, 0);
    toolkit::ScrollRegionRight(1, 1, 3, 3, d, 0);
  }
  toolkit::DrawBox(1, 1, 1, 5, 1, 0x11);  // one row
  toolkit::DrawBox(1, 1, 5, 1, 1, 0x11);  // one column
  toolkit::DrawBoxPage(2, 1, 1, 5, 1, 0x11, 0);
  EXPECT_EQ(rig().pageBytes(), before);
  EXPECT_EQ(small, smallBefore) << "a save into a buffer too small writes none of it";
}

TEST_F(Regions, CgaWaitsForEachCellAndOtherAdaptersNever) {
  for (pc::AdapterKind adapter : {pc::AdapterKind::Cga, pc::AdapterKind::Mcga, pc::AdapterKind::Mda}) {
    boot(adapter);
    SCOPED_TRACE(rig().machine.adapter().name);
    // Detection comes before the count starts, because its probing may read a status port too and
    // those reads are not part of the cell accesses.
    toolkit::DetectMonitor();
    const uint64_t before = rig().statusReads();
    std::vector<int16_t> buffer(20);
    toolkit::SaveRegion(1, 1, 4, 5, buffer);
    toolkit::RestoreRegion(1, 1, 4, 5, buffer);
    toolkit::ScrollRegionUp(1, 1, 4, 5, 1, -1);
    const uint64_t reads = rig().statusReads() - before;
    // Save 20 loads, restore 20 stores, scroll 15 loads, 15 stores and 5
    // blanks: 75 accesses.
    if (adapter == pc::AdapterKind::Mda) {
      EXPECT_EQ(reads, 0u);
    } else {
      EXPECT_GE(reads, 2u * 75u) << "an MCGA is classified as a CGA";
    }
  }
}

TEST_F(Regions, OnlyCallsThatWriteCostDrawingTime) {
  pc::MachineConfig config = toolkit_test::configFor(pc::AdapterKind::Vga);
  config.speed = 1;
  boot(config);
  std::vector<int16_t> buffer(2000);
  // Detection is done before the first time is taken, so that its cost cannot slip into the
  // measured calls.
  toolkit::DetectMonitor();
  uint64_t t = rig().machine.now();
  toolkit::SaveRegion(1, 1, 25, 80, buffer);
  EXPECT_EQ(rig().machine.now(), t) << "reading costs nothing";
  toolkit::RestoreRegion(1, 1, 25, 80, buffer);
  // A drawing call costs a fixed amount plus an amount for each cell of its rectangle.
  EXPECT_EQ(rig().machine.now() - t, pc::pacing::kVideoCallMicros + 2000 * pc::pacing::kVideoCellMicros);
  t = rig().machine.now();
  toolkit::ScrollRegionUp(1, 1, 10, 10, 2, 0);
  // The scroll is charged for the whole 10 * 10 rectangle, although with a distance of 2 just 80
  // cells are moved and 20 blanked.
  EXPECT_EQ(rig().machine.now() - t, pc::pacing::kVideoCallMicros + 100 * pc::pacing::kVideoCellMicros);
}

}  // namespace
