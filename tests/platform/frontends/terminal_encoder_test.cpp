// The terminal frame encoder and frame composition: what goes to the
// terminal for a frame, checked byte for byte where the exact bytes are
// the point (minimal moves, merged colours), and by property elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontends/terminal/frame_encoder.hpp"
#include "platform/frontends/terminal/glyphs.hpp"
#include "platform/frontends/terminal/terminal_env.hpp"
#include "platform/pc/machine.hpp"

namespace terminal {
namespace {

// Makes encoder output readable in failure messages: ESC becomes \e, other control bytes and DEL
// become hex, so ESC [ H LF prints as \e[H\x0a. The loop variable is unsigned because bytes of
// 0x80 and above, as in UTF-8 glyphs, must not compare as negative and be taken for control codes.
std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1B) {
      out += "\\e";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Overlapping matches count separately, because the search resumes one byte after the start of the
// last match.
size_t count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// The terminal is as wide as the frame unless a test changes the placement, so the frame's last
// column is also the terminal's last column, where cursor tracking is a special case.
Frame blankFrame(int columns = 80, int rows = 25, uint8_t attribute = 0x07) {
  Frame f;
  f.columns = columns;
  f.rows = rows;
  f.cells.assign(static_cast<size_t>(columns * rows), FrameCell{' ', attribute});
  f.placement.terminalColumns = columns;
  return f;
}

// The encoder remembers what it last sent, so the result is only the difference from the previous
// call on the same `e`. Many tests therefore encode once and drop the result, just to set that
// starting point.
std::string encode(FrameEncoder& e, const Frame& f) {
  std::string out;
  e.encode(f, out);
  return out;
}

TEST(TerminalEncoder, FirstFrameClearsAndPaintsEverything) {
  FrameEncoder e;
  const std::string out = encode(e, blankFrame());
  // Searching backwards from position 0 can match only there, so this is a prefix test; the same
  // idiom is used further down.
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << printable(out.substr(0, 20));
  // With default capabilities blanks are written out one by one rather than erased, and the cursor
  // is hidden, so no cursor-shape sequence adds a space of its own.
  EXPECT_EQ(count(out, " "), 80u * 25u);
  // One colour for the whole screen: one SGR.
  EXPECT_EQ(count(out, "m"), 2u) << "the reset and one colour change";
  EXPECT_NE(out.find("\x1b[37;40m"), std::string::npos);
}

TEST(TerminalEncoder, RepeatedFrameCostsNothing) {
  FrameEncoder e;
  Frame f = blankFrame();
  f.cursorVisible = true;
  f.cursorRow = 3;
  f.cursorColumn = 4;
  encode(e, f);
  // The cursor's position and visibility are remembered as well as the cells, so even a shown
  // cursor is not sent again.
  EXPECT_EQ(encode(e, f), "");
}

TEST(TerminalEncoder, OneChangedCellCostsAMoveAndTheCharacter) {
  FrameEncoder e;
  Frame f = blankFrame();
  encode(e, f);
  f.at(10, 20).character = 'X';
  // Frame cells count from 0 and terminal positions from 1, so (10, 20) becomes 11;21. No colour
  // is sent, because 37;40 is still in force from the first frame.
  EXPECT_EQ(encode(e, f), "\x1b[11;21HX");

  // With the cursor shown elsewhere, the cursor goes back afterwards.
  f.cursorVisible = true;
  f.cursorRow = 24;
  f.cursorColumn = 0;
  // Absorbs the bytes that show and place the cursor, so that the next result holds only the cell
  // change and the cursor's return.
  encode(e, f);
  f.at(10, 20).character = 'Y';
  const std::string out = encode(e, f);
  // Column 1 is the default of the move sequence and is left out: row 24, column 0 becomes just
  // 25H.
  EXPECT_EQ(out, "\x1b[11;21HY\x1b[25H");
  EXPECT_LE(out.size(), 40u);

  // A new colour costs one SGR with only what changed.
  f.at(10, 20).attribute = 0x1E;
  // Attribute 0x1E is foreground 14 (93) on background 1 (44). The character is sent again
  // although it is the same, since a terminal cell can only be recoloured by rewriting it.
  EXPECT_EQ(encode(e, f), "\x1b[11;21H\x1b[93;44mY\x1b[25H");
}

TEST(TerminalEncoder, MovesAreMinimal) {
  FrameEncoder e;
  Frame f = blankFrame();
  encode(e, f);
  // Adjacent cells: no move between them; a long gap on the same row: CSI G;
  // a one-cell gap: the unchanged cell is rewritten (one byte, not five).
  f.at(5, 10).character = 'a';
  f.at(5, 11).character = 'b';
  f.at(5, 13).character = 'c';
  f.at(5, 40).character = 'd';
  f.at(6, 0).character = 'e';
  // After "ab" the cursor is at column 12; the blank there is rewritten to reach 'c' at 13. The
  // gap from 14 to 40 is longer than a five-byte move to column 41. The carriage return works for
  // the last step because this frame starts at the terminal's left edge.
  EXPECT_EQ(encode(e, f), "\x1b[6;11Hab c\x1b[41Gd\n\re") << "the next row: a line feed and a carriage return";
}

TEST(TerminalEncoder, ColourRunsAreMerged) {
  FrameEncoder e;
  Frame f = blankFrame();
  encode(e, f);
  for (int c = 0; c < 10; ++c) f.at(2, c) = FrameCell{'x', 0x1E};
  for (int c = 10; c < 20; ++c) f.at(2, c) = FrameCell{'y', 0x4F};
  const std::string out = encode(e, f);
  // Twenty changed cells need two colour sequences, one where each run starts: 0x1E gives 93;44
  // and 0x4F gives 97;41.
  EXPECT_EQ(out, "\x1b[3H\x1b[93;44mxxxxxxxxxx\x1b[97;41myyyyyyyyyy");
}

TEST(TerminalEncoder, ColourMappingPerDepth) {
  struct Case {
    ColourDepth depth;
    uint8_t attribute;
    std::string sgr;
  };
  // PC colours have blue in bit 0 and red in bit 2, ANSI colours the other way round, so those
  // bits swap: in 0x6E background 6 becomes 3 (43) and foreground 14 becomes bright 3 (93). In
  // true colour, PC colour 6 is brown, with green at 85 rather than 170.
  const std::vector<Case> cases = {
      {ColourDepth::Ansi16, 0x01, "\x1b[34;40m"},   // PC blue is ANSI 4
      {ColourDepth::Ansi16, 0x04, "\x1b[31;40m"},   // PC red is ANSI 1
      {ColourDepth::Ansi16, 0x0C, "\x1b[91;40m"},   // bright red
      {ColourDepth::Ansi16, 0x6E, "\x1b[93;43m"},   // yellow on brown
      {ColourDepth::Ansi8, 0x0C, "\x1b[1;31;40m"},  // bright becomes bold
      {ColourDepth::Ansi8, 0x14, "\x1b[31;44m"},
      {ColourDepth::TrueColour, 0x0C, "\x1b[38;2;255;85;85;48;2;0;0;0m"},
      {ColourDepth::TrueColour, 0x16, "\x1b[38;2;170;85;0;48;2;0;0;170m"},
  };
  for (const Case& c : cases) {
    // A new encoder for each case has no colour in force, so the complete sequence appears and not
    // just the part that differs from the case before.
    FrameEncoder e(TerminalCaps{c.depth, Charset::Utf8, false});
    Frame f = blankFrame(1, 1, c.attribute);
    f.at(0, 0).character = 'A';
    const std::string out = encode(e, f);
    EXPECT_NE(out.find(c.sgr + "A"), std::string::npos) << "depth " << static_cast<int>(c.depth) << " attribute "
                                                        << static_cast<int>(c.attribute) << ": " << printable(out);
  }
}

TEST(TerminalEncoder, MonochromeLooks) {
  struct Case {
    uint8_t attribute;
    std::string expected;  // SGR and character
  };
  // In monochrome the attribute selects a look, not a hue: foreground 1 is underlined grey instead
  // of blue, and 0x00 sends a space in place of the 'A', so the hidden character never reaches the
  // terminal.
  const std::vector<Case> cases = {
      {0x07, "\x1b[37;40mA"},   {0x0F, "\x1b[97;40mA"}, {0x70, "\x1b[30;47mA"},  // reverse video
      {0x01, "\x1b[4;37;40mA"},                                                  // underline
      {0x00, "\x1b[30;40m "},                                                    // not displayed
  };
  for (const Case& c : cases) {
    FrameEncoder e;
    Frame f = blankFrame(1, 1, c.attribute);
    f.monochrome = true;
    f.at(0, 0).character = 'A';
    const std::string out = encode(e, f);
    EXPECT_NE(out.find(c.expected), std::string::npos)
        << "attribute " << static_cast<int>(c.attribute) << ": " << printable(out);
  }
}

// No byte of video memory reaches the terminal as a control character,
// whatever the character set.
TEST(TerminalEncoder, NoControlCodeReachesTheTerminal) {
  for (Charset cs : {Charset::Utf8, Charset::DecGraphics, Charset::Ascii}) {
    FrameEncoder e(TerminalCaps{ColourDepth::Ansi16, cs, false});
    Frame f = blankFrame(16, 16);
    // The 16 x 16 frame has exactly one cell for each of the 256 codes.
    for (int code = 0; code < 256; ++code) f.cells[static_cast<size_t>(code)].character = static_cast<uint8_t>(code);
    const std::string out = encode(e, f);
    for (size_t i = 0; i < out.size(); ++i) {
      const auto c = static_cast<unsigned char>(out[i]);
      // ESC is exempt because it starts the encoder's own sequences. Line feeds and carriage
      // returns would fail too; none are expected, because each row ends in the terminal's last
      // column and the next one is then reached by an absolute move.
      const bool control = (c < 0x20 && c != 0x1B) || c == 0x7F;
      ASSERT_FALSE(control) << "charset " << static_cast<int>(cs) << " byte " << i << " is " << static_cast<int>(c);
    }
  }
}

TEST(TerminalEncoder, CharactersPerCharset) {
  struct Case {
    Charset charset;
    uint8_t code;
    std::string expected;
  };
  // ESC ( 0 switches to the DEC line-drawing set, where q is a horizontal line and l a corner, and
  // ESC ( B switches back. That set has single lines only, so the double corner C9h becomes a
  // single one; 82h is not in it and falls back to plain "e" without a switch.
  const std::vector<Case> cases = {
      {Charset::Utf8, 0x00, " "},
      {Charset::Utf8, 0x01, "\xe2\x98\xba"},  // ☺
      {Charset::Utf8, 0x07, "\xe2\x80\xa2"},  // • rather than a bell
      {Charset::Utf8, 0xC9, "\xe2\x95\x94"},  // ╔
      {Charset::Utf8, 0x7F, "\xe2\x8c\x82"},  // ⌂
      {Charset::DecGraphics, 0xC4, "\x1b(0q\x1b(B"},
      {Charset::DecGraphics, 0xC9, "\x1b(0l\x1b(B"},
      {Charset::DecGraphics, 0x82, "e"},
      {Charset::Ascii, 0xC4, "-"},
      {Charset::Ascii, 0xB3, "|"},
      {Charset::Ascii, 0xDA, "+"},
      {Charset::Ascii, 0x01, "o"},
  };
  for (const Case& c : cases) {
    FrameEncoder e(TerminalCaps{ColourDepth::Ansi16, c.charset, false});
    Frame f = blankFrame(1, 1);
    f.at(0, 0).character = c.code;
    const std::string out = encode(e, f);
    // Attribute 0x07 ends its colour sequence in 40m and the cursor is hidden, so what follows is
    // just the one character with its set switches, and equality also catches stray bytes.
    const std::string tail = out.substr(out.find("40m") + 3);
    EXPECT_EQ(tail, c.expected) << "charset " << static_cast<int>(c.charset) << " code " << static_cast<int>(c.code);
  }
  // Every code has an ASCII stand-in that is printable.
  for (int code = 0; code < 256; ++code) {
    const char a = asciiFor(static_cast<uint8_t>(code));
    EXPECT_TRUE(a >= 0x20 && a <= 0x7E) << code;
  }
  // The DEC set is used in runs: one switch for a line of box characters.
  FrameEncoder e(TerminalCaps{ColourDepth::Ansi16, Charset::DecGraphics, false});
  Frame f = blankFrame(10, 1);
  for (int c = 0; c < 10; ++c) f.at(0, c).character = 0xCD;
  const std::string out = encode(e, f);
  EXPECT_EQ(count(out, "\x1b(0"), 1u) << printable(out);
}

TEST(TerminalEncoder, CursorShapeAndVisibility) {
  EXPECT_EQ(cursorShapeFor(6, 7, false), CursorShape::Underline);
  EXPECT_EQ(cursorShapeFor(0, 7, false), CursorShape::Block);
  EXPECT_EQ(cursorShapeFor(4, 7, false), CursorShape::Block);
  EXPECT_EQ(cursorShapeFor(11, 12, true), CursorShape::Underline);
  EXPECT_EQ(cursorShapeFor(0, 13, true), CursorShape::Block);
  EXPECT_EQ(cursorShapeFor(7, 1, false), CursorShape::Block);  // wraps round the cell

  FrameEncoder e;
  Frame f = blankFrame();
  f.cursorVisible = true;
  f.cursorRow = 1;
  f.cursorColumn = 2;
  const std::string first = encode(e, f);
  // The cursor is moved and shaped before it is shown, so it does not flash up at an old place.
  // Shape 3 is a blinking underline, shape 1 a blinking block.
  EXPECT_NE(first.find("\x1b[2;3H\x1b[3 q\x1b[?25h"), std::string::npos) << printable(first.substr(first.size() - 30));
  f.cursorShape = CursorShape::Block;
  EXPECT_EQ(encode(e, f), "\x1b[1 q");
  f.cursorVisible = false;
  EXPECT_EQ(encode(e, f), "\x1b[?25l");
}

TEST(TerminalEncoder, SynchronizedUpdateOnlyForLargeFrames) {
  FrameEncoder e(TerminalCaps{ColourDepth::Ansi16, Charset::Utf8, true});
  Frame f = blankFrame();
  const std::string full = encode(e, f);
  EXPECT_EQ(full.rfind("\x1b[?2026h", 0), 0u);
  // The closing sequence is eight bytes long and must be the very last thing sent, or part of the
  // frame would fall outside the update.
  EXPECT_EQ(full.substr(full.size() - 8), "\x1b[?2026l");
  f.at(0, 0).character = 'Z';
  // The one-cell change takes four bytes; the two wrapping sequences would add sixteen. Both
  // coordinates are 1 and are left out.
  EXPECT_EQ(encode(e, f), "\x1b[HZ");
}

TEST(TerminalEncoder, PlacementOffsetsAndRepaints) {
  FrameEncoder e;
  Frame f = blankFrame();
  // Rows above, columns to the left, and the terminal's width: cell (0, 0) lands on row 3, column
  // 11.
  f.placement = Placement{2, 10, 100};
  encode(e, f);
  f.at(0, 0).character = 'Q';
  EXPECT_EQ(encode(e, f), "\x1b[3;11HQ");
  // A new placement (the terminal was resized) repaints everything.
  f.placement = Placement{0, 0, 80};
  // The cells are unchanged, but the terminal still shows them at the old offset, so the
  // remembered frame is of no use.
  EXPECT_EQ(encode(e, f).rfind("\x1b[0m\x1b[2J", 0), 0u);
  // Writing the terminal's last column leaves the cursor position unknown.
  encode(e, f);
  f.at(0, 79).character = '1';
  f.at(1, 0).character = '2';
  // After a character in the last column a terminal may hold the wrap back, so the encoder cannot
  // count on where the cursor is. It uses an absolute move to row 2 instead of the shorter line
  // feed and carriage return.
  EXPECT_EQ(encode(e, f), "\x1b[1;80H1\x1b[2H2");
}

// A screen of distinct rows, for the moves below.
Frame rowsFrame(int shiftRows = 0, int shiftColumns = 0) {
  Frame f = blankFrame();
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const int sr = r + shiftRows, sc = c + shiftColumns;
      // A shifted frame holds the same cells at other places: cell (0, 0) of rowsFrame(1) is 'H'
      // on 0x11, as is cell (1, 0) of rowsFrame(). Letters step by 7 a row and repeat only after
      // 26 rows, so no two rows here are alike. The colour, changing with the row, keeps a move by
      // one row distinct from a move by seven columns.
      f.at(r, c) = FrameCell{static_cast<uint8_t>('A' + (sr * 7 + sc) % 26), static_cast<uint8_t>(0x10 + (sr % 5))};
    }
  }
  return f;
}

TEST(TerminalEncoder, AScreenThatMovedIsShiftedByTheTerminal) {
  TerminalCaps caps;
  caps.scrolling = true;
  {
    // Up by a line: the region scrolled, the line that came in written.
    FrameEncoder e(caps);
    encode(e, rowsFrame());
    const std::string out = encode(e, rowsFrame(1));
    // Colours are reset first, since some terminals fill the line that scrolls in with the current
    // background. Then the scroll region is set to rows 1-25, scrolled up by one and released
    // again.
    EXPECT_EQ(out.rfind("\x1b[m\x1b[1;25r\x1b[S\x1b[r", 0), 0u) << printable(out);
    // Only the 80 cells of the new bottom row need writing, against 2000 for a full repaint.
    EXPECT_LT(out.size(), 200u) << printable(out);
  }
  {
    // Left by two columns: two characters deleted in every line.
    FrameEncoder e(caps);
    encode(e, rowsFrame());
    const std::string out = encode(e, rowsFrame(0, 2));
    EXPECT_EQ(count(out, "\x1b[2P"), 25u) << printable(out);
    // Each line gets at most 20 bytes on average for its move, its deletion and the two characters
    // that come in at the right.
    EXPECT_LT(out.size(), 25u * 20) << printable(out);
  }
  {
    // Right by two columns in a wider terminal: the two cells pushed out
    // are deleted first, so nothing lands beside the screen.
    FrameEncoder e(caps);
    Frame a = rowsFrame(0, 2), b = rowsFrame();
    // The screen covers columns 5-84 of 100, so there are cells to its right. The deletion draws
    // them two columns left and the insertion pushes them back, which leaves them where they were.
    a.placement = b.placement = Placement{0, 5, 100};
    encode(e, a);
    const std::string out = encode(e, b);
    EXPECT_EQ(count(out, "\x1b[2P"), 25u) << printable(out);
    EXPECT_EQ(count(out, "\x1b[2@"), 25u) << printable(out);
  }
  {
    // Without the capability, cells are written.
    FrameEncoder e;
    encode(e, rowsFrame());
    const std::string out = encode(e, rowsFrame(1));
    EXPECT_EQ(out.find("\x1b[S"), std::string::npos);
  }
}

TEST(TerminalEncoder, LongRunsOfBlanksAreErasedWhereTheTerminalKeepsTheColour) {
  TerminalCaps caps;
  caps.backgroundColourErase = true;
  FrameEncoder e(caps);
  const std::string first = encode(e, blankFrame(80, 25, 0x17));
  // The erase sequence fills 80 cells with the current background, so it gives the right picture
  // only on terminals that have this capability.
  EXPECT_EQ(count(first, "\x1b[80X"), 25u) << "each row erased in blue";
  EXPECT_LT(first.size(), 25u * 12) << printable(first);
  Frame f = blankFrame(80, 25, 0x17);
  for (int c = 10; c < 60; ++c) f.at(3, c).attribute = 0x40;
  // Attribute 0x40 is black on red, 30;41, and the bar from column 10 to 59 is 50 cells.
  EXPECT_EQ(encode(e, f), "\x1b[4;11H\x1b[30;41m\x1b[50X") << "a bar painted red";
  // A run too short to gain is written.
  Frame g = f;
  for (int c = 10; c < 14; ++c) g.at(5, c).attribute = 0x20;
  // Erasing does not move the cursor, so it is still at column 10 of row 3, and two line feeds
  // bring it to the start of the new run. Foreground 0 is unchanged, so only the background is
  // sent. Four spaces are no longer than the four-byte erase would be.
  EXPECT_EQ(encode(e, g), "\n\n\x1b[42m    ") << "two rows down from the bar";
}

TEST(TerminalEncoder, WrongCellCountIsDrawnBlankNotReadPastTheEnd) {
  FrameEncoder e;
  Frame f = blankFrame(10, 2);
  // Leaves 3 cells where 10 x 2 needs 20; the output must still cover all 20 positions.
  f.cells.resize(3);
  const std::string out = encode(e, f);
  EXPECT_EQ(count(out, " "), 20u);
}

TEST(TerminalEncoder, NoticeIsCentred) {
  const std::string out = encodeNotice(10, 40, "abcd\nxy");
  // Two lines in 10 rows leave 4 above, so the first is on row 5. "abcd" leaves (40 - 4) / 2 = 18
  // columns to its left and starts at 19; "xy" leaves 19 and starts at 20.
  EXPECT_NE(out.find("\x1b[5;19Habcd"), std::string::npos) << printable(out);
  EXPECT_NE(out.find("\x1b[6;20Hxy"), std::string::npos) << printable(out);
}

// The notice of a terminal that is too small must be read whole on it: at
// 40 columns its lines wrap between words, each centred.
TEST(TerminalEncoder, NoticeWrapsToANarrowTerminal) {
  const std::string text = "The terminal has 40 x 20 cells; showkit needs 80 x 25.\nMake the window larger to go on.";
  const std::string out = encodeNotice(20, 40, text);
  // Up to "showkit" the line has 39 characters, and "needs" would take it to 45, so it breaks
  // there. That makes three lines, with (20 - 3) / 2 = 8 rows above them.
  EXPECT_NE(out.find("\x1b[9;1HThe terminal has 40 x 20 cells; showkit"), std::string::npos) << printable(out);
  EXPECT_NE(out.find("\x1b[10;14Hneeds 80 x 25."), std::string::npos) << printable(out);
  EXPECT_NE(out.find("\x1b[11;5HMake the window larger to go on."), std::string::npos) << printable(out);
  // A word wider than the terminal is cut, nothing of it lost.
  const std::string cut = encodeNotice(5, 4, "abcdefghij");
  // Ten letters at width 4 become 4 + 4 + 2. The last piece is centred like any line, hence column
  // 2.
  EXPECT_NE(cut.find("\x1b[2;1Habcd\x1b[3;1Hefgh\x1b[4;2Hij"), std::string::npos) << printable(cut);
}

// buildFrame against a real machine's text page.
class BuildFrame : public ::testing::Test {
 protected:
  // Must stay declared before the machine, which is constructed from it: members are built in this
  // order and destroyed in reverse.
  pc::NullHost host_;
  pc::Machine machine_{pc::MachineConfig{}, host_};

  // Writes straight into the 80-column text page, two bytes a cell with the character first, so
  // cell (0, 1) is at offset 2.
  void put(int row, int column, uint8_t c, uint8_t a) {
    const uint32_t at = machine_.textPageAddress(0) + static_cast<uint32_t>((row * 80 + column) * 2);
    machine_.memory().write8(at, c);
    machine_.memory().write8(at + 1, a);
  }
};

TEST_F(BuildFrame, BlinkPhaseBlanksBlinkingCells) {
  put(0, 0, 'B', 0x8C);
  put(0, 1, 'N', 0x0C);
  const Frame on = buildFrame(machine_.textView(), nullptr, true, {});
  const Frame off = buildFrame(machine_.textView(), nullptr, false, {});
  // Bit 7 of 0x8C is the blink flag and is removed in both phases. In the off phase only the
  // character becomes a space; the colours stay.
  EXPECT_EQ(on.at(0, 0), (FrameCell{'B', 0x0C}));
  EXPECT_EQ(off.at(0, 0), (FrameCell{' ', 0x0C}));
  EXPECT_EQ(off.at(0, 1), (FrameCell{'N', 0x0C}));
}

TEST_F(BuildFrame, PointerIsDrawnWithTheDriverMasks) {
  put(3, 5, 'P', 0x17);
  pc::MouseDriver& mouse = machine_.mouse();
  pc::Registers r;
  r.ax.x = pc::mouse_fn::kReset;
  mouse.call(r, machine_.memory());
  // A reset leaves the pointer hidden, so it must be shown explicitly. AX is set anew for each
  // call because the driver also returns results in it.
  r.ax.x = pc::mouse_fn::kShow;
  mouse.call(r, machine_.memory());
  // The position is in mouse units, 8 to a text cell, so this is column 5, row 3.
  mouse.hostMove(5 * 8, 3 * 8);
  const Frame f = buildFrame(machine_.textView(), &mouse, true, {});
  // The driver's own masks give the expected cell, so the test does not depend on their values.
  // The word has the attribute in its high byte: 'P' on 0x17 is 0x1750.
  const uint16_t expected = mouse.applyTextCursor(static_cast<uint16_t>('P' | (0x17 << 8)));
  EXPECT_EQ(f.at(3, 5), (FrameCell{static_cast<uint8_t>(expected), static_cast<uint8_t>(expected >> 8)}));
  EXPECT_EQ(f.at(3, 4).attribute, 0x07);
  // Hidden again, the pointer leaves the cell alone.
  r.ax.x = pc::mouse_fn::kHide;
  mouse.call(r, machine_.memory());
  // The pointer is laid over the frame only; video memory kept the original cell, so nothing has
  // to be restored on hiding.
  EXPECT_EQ(buildFrame(machine_.textView(), &mouse, true, {}).at(3, 5), (FrameCell{'P', 0x17}));
}

TEST(TerminalEnv, SettingsFromTheEnvironment) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> env;
    ColourDepth colours;
    Charset charset;
  };
  // The cases fix the precedence: LC_ALL wins over LANG, and SK_COLOURS and SK_CHARSET win over
  // what the other variables suggest, as where COLORTERM=24bit still ends in 16 colours.
  const std::vector<Case> cases = {
      {{{"TERM", "xterm-256color"}, {"LANG", "en_US.UTF-8"}}, ColourDepth::Ansi16, Charset::Utf8},
      {{{"TERM", "xterm"}, {"COLORTERM", "truecolor"}, {"LC_ALL", "C.utf8"}}, ColourDepth::TrueColour, Charset::Utf8},
      {{{"TERM", "linux"}, {"LANG", "C"}}, ColourDepth::Ansi8, Charset::DecGraphics},
      {{{"TERM", "linux"}, {"LC_CTYPE", "de_DE.UTF-8"}}, ColourDepth::Ansi8, Charset::Utf8},
      {{{"TERM", "xterm"}, {"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, ColourDepth::Ansi16, Charset::DecGraphics},
      {{{"TERM", "dumb"}}, ColourDepth::Ansi16, Charset::Ascii},
      {{{"TERM", "xterm"}, {"COLORTERM", "24bit"}, {"SK_COLOURS", "16"}, {"SK_CHARSET", "ascii"}},
       ColourDepth::Ansi16,
       Charset::Ascii},
      {{{"TERM", "xterm"}, {"SK_COLOURS", "truecolor"}, {"SK_CHARSET", "dec"}},
       ColourDepth::TrueColour,
       Charset::DecGraphics},
  };
  for (const Case& c : cases) {
    // Stands in for the process environment and returns null for an unset name, so the machine
    // running the test has no influence on the result.
    const auto lookup = [&](const char* name) -> const char* {
      for (const auto& [k, v] : c.env) {
        if (std::string(k) == name) return v;
      }
      return nullptr;
    };
    const TerminalSettings s = settingsFromEnvironment(lookup);
    std::string where;
    for (const auto& [k, v] : c.env) where += std::string(k) + "=" + v + " ";
    EXPECT_EQ(s.caps.colours, c.colours) << where;
    EXPECT_EQ(s.caps.charset, c.charset) << where;
    EXPECT_TRUE(s.warning.empty()) << where;
  }
}

TEST(TerminalEnv, EscapeDelayAndBadValues) {
  // Builds settings from an environment in which only the one named variable is set.
  auto with = [](const char* name, const char* value) {
    return settingsFromEnvironment([=](const char* n) { return std::string(n) == name ? value : nullptr; });
  };
  // The variable is in milliseconds and the setting in microseconds. Zero is a valid delay and
  // must not be taken for "unset".
  EXPECT_EQ(with("SK_ESCDELAY", "25").escapeDelayMicros, 25'000u);
  EXPECT_EQ(with("SK_ESCDELAY", "0").escapeDelayMicros, 0u);
  // Text, a negative number, a value over the limit, a trailing unit and a number too large for 64
  // bits: each gives the default delay plus a warning, not a clamped or partly read value.
  for (const char* bad : {"abc", "-1", "1001", "10ms", "99999999999999999999"}) {
    const TerminalSettings s = with("SK_ESCDELAY", bad);
    EXPECT_EQ(s.escapeDelayMicros, kDefaultEscapeDelayMicros) << bad;
    EXPECT_NE(s.warning.find("SK_ESCDELAY"), std::string::npos) << bad;
  }
  // 256 is not an accepted colour setting, although TERM=xterm-256color is and selects 16 colours.
  EXPECT_NE(with("SK_COLOURS", "256").warning.find("SK_COLOURS"), std::string::npos);
  EXPECT_FALSE(with("SK_KITTY", "0").useKitty);
  EXPECT_TRUE(with("SK_KITTY", "1").useKitty);
  EXPECT_FALSE(with("SK_SYNC", "0").useSync);
}

}  // namespace
}  // namespace terminal
