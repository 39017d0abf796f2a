// The headless host on a real emulated PC: when scripted input arrives,
// what the dumps show, how the clock moves, and the frames it keeps. The
// "programs" are small loops written here against the BIOS services.
#include "platform/frontends/headless/headless_host.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/frontends/image/png_writer.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "tests/support/parsed_script.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using headless::HeadlessHost;
using headless::HeadlessOptions;
using pc::Registers;

// The clock counts in microseconds, so 30 * kMs is thirty milliseconds.
constexpr uint64_t kMs = 1000;

// A file that is missing or can't be opened reads as an empty string, so a test that expects a
// dump has to check its content or that it exists.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Plays the program's side of each test: the helpers raise the BIOS and mouse interrupts, and each
// of those calls gives the host a poll at which it may arm or deliver input, write a dump or end
// the program. An ending arrives as a pc::ProgramExit thrown out of the helper, so loops over them
// need no exit condition.
struct Rig {
  explicit Rig(HeadlessOptions options, pc::AdapterKind adapter = pc::AdapterKind::Vga)
      : host(std::move(options)), machine(config(adapter), host) {}

  // Static because the constructor calls it in its initialiser list, before the machine exists.
  static pc::MachineConfig config(pc::AdapterKind adapter) {
    pc::MachineConfig c;
    c.adapter = adapter;
    return c;
  }
  // The program name becomes the "test: " prefix that the tests of messages compare against.
  static HeadlessOptions withScript(std::string_view text) {
    HeadlessOptions o;
    o.script = test_support::parsedScript(text);
    o.programName = "test";
    return o;
  }

  // INT 16h: 00h waits for a key and takes it; 01h tests for one.
  uint16_t readKey() {
    // AX comes back with the scan code in the high byte and the character in the low one: 0x1E61
    // is scan code 1Eh with 61h, 'a'. Keys without a character have a low byte of 0.
    Registers r = Registers::withAh(0x00);
    machine.interrupt(pc::vec::kKeyboard, r);
    return r.ax.x;
  }
  std::optional<uint16_t> testKey() {
    Registers r = Registers::withAh(0x01);
    machine.interrupt(pc::vec::kKeyboard, r);
    // The zero flag set means that no key is waiting. A key that is found stays in the buffer
    // until readKey() takes it.
    if (r.zero) return std::nullopt;
    return r.ax.x;
  }
  // AX selects the mouse function and BX carries its argument, such as the button asked about; the
  // answers come back in the same registers.
  Registers mouse(uint16_t ax, uint16_t bx = 0) {
    Registers r;
    r.ax.x = ax;
    r.bx.x = bx;
    machine.interrupt(pc::vec::kMouse, r);
    return r;
  }
  // Puts a character at row 0, column `col` of the active page.
  void put(int col, char c) {
    // A cell is two bytes, character then attribute, so column 3 lies 6 bytes into the row. The
    // attribute byte is left as it was.
    machine.memory().write8(machine.textPageAddress(0) + static_cast<uint32_t>(col) * 2, static_cast<uint8_t>(c));
  }
  uint64_t now() { return machine.clock().now(); }
  // The clock need not begin at zero, so expected times are written as differences from this
  // value.
  uint64_t start() const { return machine.config().startMicros; }

  // Must stay declared before the machine, which is constructed with a reference to it; members
  // are built in this order and destroyed in reverse.
  HeadlessHost host;
  pc::Machine machine;
};

// A loop that throws away whatever is waiting before it reads: the
// scripted keys must still all arrive, in order.
TEST(HeadlessTiming, DiscardingWaitingKeysNeverEatsAScriptedKey) {
  // The inner loop empties the buffer until a test finds nothing. The next key must arrive at the
  // blocking read that follows, not at that test, or the loop would throw it away.
  Rig rig(Rig::withScript("ab{Enter}{end}"));
  std::vector<uint16_t> got;
  EXPECT_THROW(
      for (;;) {
        while (rig.testKey()) rig.readKey();
        got.push_back(rig.readKey());
      },
      pc::ProgramExit);
  // Scan code and character of a, b and Enter, in script order.
  EXPECT_EQ(got, (std::vector<uint16_t>{0x1E61, 0x3062, 0x1C0D}));
  EXPECT_EQ(rig.host.eventsLeft(), 0);
}

TEST(HeadlessTiming, EventsFallDueThirtyMillisecondsApartAndWaitsReplaceTheGap) {
  // The default gap puts a at 30 ms and b at 60 ms. The wait of 500 stands in for the gap, giving
  // 60 + 500 = 560 for c, and the two waits in a row add up, giving 560 + 100 + 200 = 860 for d.
  Rig rig(Rig::withScript("ab{wait 500}c{wait 100}{wait 200}d{end}"));
  std::vector<uint64_t> at;
  try {
    for (;;) {
      rig.readKey();
      at.push_back(rig.now() - rig.start());
    }
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, pc::ExitStatus::Normal);
  }
  EXPECT_EQ(at, (std::vector<uint64_t>{30 * kMs, 60 * kMs, 560 * kMs, 860 * kMs}));
}

// Time the program spends itself counts towards the gap: an event that is
// already due is armed without moving the clock.
TEST(HeadlessTiming, TimeSpentByTheProgramCountsTowardsTheGap) {
  Rig rig(Rig::withScript("ab{end}"));
  rig.readKey();
  // b falls due 30 ms after a, so 100 ms of work takes the clock well past it.
  rig.machine.spend(100 * kMs);
  const uint64_t before = rig.now();
  EXPECT_FALSE(rig.testKey()) << "the poll that arms b sees nothing";
  EXPECT_EQ(rig.now(), before) << "b fell due while the program was busy";
  EXPECT_TRUE(rig.testKey());
}

TEST(HeadlessTiming, WaitsWaitForTheClockAndDeliverNothing) {
  Rig rig(Rig::withScript("a{end}"));
  // a is due 30 ms after the start, long before these two seconds are over. It still takes one
  // poll to arm it and a second one to see it.
  rig.machine.waitMicros(2 * pc::kMicrosPerSecond);
  EXPECT_EQ(rig.now(), rig.start() + 2 * pc::kMicrosPerSecond);
  EXPECT_TRUE(rig.machine.keyboard().empty()) << "no input is delivered during a wait";
  EXPECT_FALSE(rig.testKey());
  EXPECT_EQ(rig.now(), rig.start() + 2 * pc::kMicrosPerSecond) << "a was due long ago";
  EXPECT_EQ(rig.testKey(), 0x1E61);
}

TEST(HeadlessTiming, EndFallsDueLikeAnEventAndSoDoesTheEndOfTheScript) {
  // One script ends with an explicit {end} that has a key behind it, the other just runs out; both
  // must behave alike.
  for (std::string_view text : {"a{end}b", "a"}) {
    Rig rig(Rig::withScript(text));
    EXPECT_EQ(rig.readKey(), 0x1E61) << text;
    const uint64_t afterA = rig.now();
    EXPECT_FALSE(rig.testKey()) << text << ": the poll after the last key finds nothing, so the key gets handled";
    // The end has the usual 30 ms gap after the last key, and the empty poll moves the clock up to
    // it.
    EXPECT_EQ(rig.now(), afterA + 30'000) << text;
    try {
      rig.testKey();
      ADD_FAILURE() << text << ": the poll after that did not end the program";
    } catch (const pc::ProgramExit& e) {
      EXPECT_EQ(e.status, pc::ExitStatus::Normal) << text;
      EXPECT_EQ(e.message, "") << text;
    }
    EXPECT_EQ(rig.host.eventsLeft(), 0) << text << ": nothing after {end} is unread";
    EXPECT_THROW(rig.testKey(), pc::ProgramExit) << text << ": every later poll ends it too";
  }
}

TEST(HeadlessModifiers, OneKeyFlagsLastUntilThePollAfterTheRead) {
  Rig rig(Rig::withScript("{Alt+F}x{end}"));
  // Masked to the modifier bits, so that other bits of the BIOS flag byte can't disturb the
  // comparisons.
  auto flags = [&] { return rig.machine.bios().shiftFlags() & pc::kModifierBits; };
  while (!rig.testKey()) EXPECT_EQ(flags(), 0) << "no flags before the key arrives";
  EXPECT_EQ(flags(), pc::shift::kAlt) << "set while the key waits";
  // Alt+F has a scan code, 33, but no character, so the low byte is 0.
  EXPECT_EQ(rig.readKey(), 33 << 8);
  EXPECT_EQ(flags(), pc::shift::kAlt) << "still set right after the read";
  EXPECT_FALSE(rig.testKey()) << "this poll arms x";
  EXPECT_EQ(flags(), 0) << "cleared at the first poll after the read";
}

TEST(HeadlessModifiers, HeldFlagsStayUntilTheRelease) {
  // Pressing and releasing Shift are script events of their own but put no key in the buffer, so
  // each readKey() below passes over them to the next real key.
  Rig rig(Rig::withScript("{Shift down}{Right}a{Shift up}b{end}"));
  auto flags = [&] { return rig.machine.bios().shiftFlags() & pc::kModifierBits; };
  EXPECT_EQ(rig.readKey(), 77 << 8) << "Shift+Right is the Right key's code";
  EXPECT_EQ(flags(), pc::shift::kLeftShift);
  // The scan code stays 1Eh; the held Shift changes the character from 61h to 41h.
  EXPECT_EQ(rig.readKey(), 0x1E41) << "a with Shift held is a capital";
  EXPECT_EQ(flags(), pc::shift::kLeftShift);
  EXPECT_EQ(rig.readKey(), 0x3062);
  EXPECT_EQ(flags(), 0);
}

// The run-time's key input: test with 01h, then read with 00h. Two polls
// pass between the key's arrival and its read; neither may end the
// program or write the dump that follows the key.
TEST(HeadlessInput, AKeyThatWasTestedIsReadBeforeTheNextDumpOrTheEnd) {
  const test_support::ScratchDir dir{"sk-headless"};
  HeadlessOptions o = Rig::withScript("ab{dump after-b}c{end}");
  o.dumpDir = dir.path();
  Rig rig(std::move(o));
  // Returns the character, or 0 when no key waits. The test and the read are separate interrupts,
  // so the host is polled between them.
  auto inkey = [&]() -> int {
    if (!rig.testKey()) return 0;
    return rig.readKey() & 0xFF;
  };
  std::string got;
  EXPECT_THROW(
      for (;;) {
        if (const int c = inkey()) {
          got.push_back(static_cast<char>(c));
          // The n-th key goes to column n - 1, so the screen row spells out what has been read so
          // far.
          rig.put(static_cast<int>(got.size()) - 1, static_cast<char>(c));
        }
      },
      pc::ProgramExit);
  EXPECT_EQ(got, "abc") << "the last key before {end} is read too";
  const std::string dump = readFile(dir.path() / "after-b.txt");
  // The blank in the third column shows that c had not been handled when the dump was written.
  EXPECT_EQ(dump.substr(dump.find('\n') + 1, 3), "ab ") << "written after b was read and shown";
}

// Only a program that leaves keys waiting while it polls the mouse can
// fill the buffer; the next key then waits for room.
TEST(HeadlessInput, AKeyForAFullBufferWaitsAndNothingIsLost) {
  const std::string letters = "abcdefghijklmnopqrst";  // more than the buffer's 15
  Rig rig(Rig::withScript(letters + "{end}"));
  // Sixty polls are more than two for each of the twenty letters, so the count stops at 15 because
  // the buffer is full and not because the script is slow. The sixteenth key holds up everything
  // behind it, {end} included, so no poll here ends the program.
  for (int i = 0; i < 60; ++i) rig.mouse(pc::mouse_fn::kGetState);  // the keys pile up
  EXPECT_EQ(rig.machine.keyboard().count(), 15);
  std::string got;
  EXPECT_THROW(for (;;) got.push_back(static_cast<char>(rig.readKey() & 0xFF)), pc::ProgramExit);
  EXPECT_EQ(got, letters);
}

TEST(HeadlessInput, MouseEventsMoveToTheCellAndPressAndRelease) {
  // Script positions are row,column counted from 1, while the mouse reports pixels counted from 0
  // in steps of 8 per cell. {click 3,5} therefore gives x = (5 - 1) * 8 = 32 and y = (3 - 1) * 8 =
  // 16.
  Rig rig(Rig::withScript("{click 3,5}{rpress 10,20}{wait 1000}{end}"));
  rig.mouse(pc::mouse_fn::kReset);
  // Polls up to ten times until the button mask is exactly the one wanted: 1 is left, 2 is right,
  // 0 is none. On failure it records the error and returns zeroed registers, so the position
  // checks fail as well.
  auto waitForButtons = [&](uint16_t buttons) {
    for (int i = 0; i < 10; ++i) {
      const Registers s = rig.mouse(pc::mouse_fn::kGetState);
      if (s.bx.x == buttons) return s;
    }
    ADD_FAILURE() << "buttons never became " << buttons;
    return Registers{};
  };
  Registers s = waitForButtons(1);
  EXPECT_EQ(s.cx.x, 32);
  EXPECT_EQ(s.dx.x, 16);
  // The click lets go of the button by itself; this must be seen before the right press.
  waitForButtons(0);
  s = waitForButtons(2);
  EXPECT_EQ(s.cx.x, 19 * 8);
  EXPECT_EQ(s.dx.x, 9 * 8);
  // BX = 0 asks about the left button. The answer has the number of presses in BX and the position
  // of the last one in CX, which is still that of the click although the pointer has moved since.
  const Registers presses = rig.mouse(pc::mouse_fn::kGetPresses, 0);
  EXPECT_EQ(presses.bx.x, 1) << "one left press";
  EXPECT_EQ(presses.cx.x, 32);
}

// --- dumps --------------------------------------------------------------------

TEST(HeadlessDump, TextFormatByteForByte) {
  // Two rows of four cells: 'A' grey on black, code 0 (a blank) bright
  // white on blue, a double corner black on grey, the smiley blinking
  // bright white on black; then "hi" and two blanks in attribute 07h.
  const uint8_t cells[] = {'A', 0x07, 0x00, 0x1F, 0xC9, 0x70, 0x01, 0x8F, 'h', 0x07, 'i', 0x07, ' ', 0x07, ' ', 0x00};
  // The cursor is given counting from 0, row 1 and column 2, and is printed counting from 1 as
  // 2,3. The arguments 3 and 1 of textDump() are the mode and page of the header.
  pc::TextView view;
  view.cells = cells;
  view.columns = 4;
  view.rows = 2;
  view.cursorRow = 1;
  view.cursorColumn = 2;
  view.cursorVisible = true;
  view.adapter = &pc::adapterProfile(pc::AdapterKind::Vga);
  // Characters come out as UTF-8, with code 0 shown as a space and trailing blanks kept. Under
  // ATTR each cell is two hex digits, so the first row's 07, 1F, 70, 8F become 071f708f.
  EXPECT_EQ(headless::textDump(view, 3, 1),
            "SCREEN 4x2 mode=3 page=1 cursor=2,3 visible=1 adapter=vga\n"
            "A \xE2\x95\x94\xE2\x98\xBA\n"
            "hi  \n"
            "ATTR\n"
            "071f708f\n"
            "07070700\n");
}

TEST(HeadlessDump, MachineDumpHasTheFullScreenAndItsMode) {
  for (const auto& [adapter, header] :
       {std::pair{pc::AdapterKind::Vga, "SCREEN 80x25 mode=3 page=0 cursor=1,1 visible=1 adapter=vga"},
        std::pair{pc::AdapterKind::Mda, "SCREEN 80x25 mode=7 page=0 cursor=1,1 visible=1 adapter=mda"}}) {
    // The empty script does no harm here, since nothing polls and so nothing can end the program.
    Rig rig(Rig::withScript(""), adapter);
    const std::string dump = headless::textDump(rig.machine);
    std::istringstream lines(dump);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, header);
    for (int r = 0; r < 25; ++r) {
      std::getline(lines, line);
      EXPECT_EQ(line, std::string(80, ' ')) << "row " << r;
    }
    std::getline(lines, line);
    EXPECT_EQ(line, "ATTR");
    std::string attrs;
    for (int i = 0; i < 80; ++i) attrs += "07";
    for (int r = 0; r < 25; ++r) {
      std::getline(lines, line);
      EXPECT_EQ(line, attrs) << "row " << r;
    }
    EXPECT_FALSE(std::getline(lines, line)) << "nothing after the attributes";
    // std::getline accepts a last line without a newline, so the final one is checked separately.
    EXPECT_EQ(dump.back(), '\n');
  }
}

// A dump is written at the poll that found nothing: after the program has
// dealt with the key before it, before the next one arrives.
TEST(HeadlessDump, ADumpShowsTheScreenAtThePollThatFoundNothing) {
  const test_support::ScratchDir dir{"sk-headless"};
  HeadlessOptions o = Rig::withScript("{dump start}x{dump after-x}y{end}");
  // This directory does not exist yet; the host has to create it before the first dump.
  o.dumpDir = dir.path() / "made";
  Rig rig(std::move(o));
  int col = 0;
  // Each key is shown in the next free column, x in the first and y in the second. When the script
  // ends, readKey() throws and nothing more is written.
  EXPECT_THROW(for (;;) rig.put(col++, static_cast<char>(rig.readKey() & 0xFF)), pc::ProgramExit);
  const std::string start = readFile(dir.path() / "made" / "start.txt");
  const std::string after = readFile(dir.path() / "made" / "after-x.txt");
  ASSERT_FALSE(start.empty()) << "the dump directory is created";
  EXPECT_EQ(start.substr(start.find('\n') + 1, 3), "   ");
  EXPECT_EQ(after.substr(after.find('\n') + 1, 3), "x  ") << "x was handled, y not yet delivered";
  // The picture beside it: the VGA's 8x16 cells.
  const auto picture = image::readIndexedPng(dir.path() / "made" / "after-x.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 80 * 8);
  EXPECT_EQ(picture->height, 25 * 16);
}

TEST(HeadlessDump, GraphicsScreensAreDumpedAsPicturesOnlyAndKeptAsFrames) {
  const test_support::ScratchDir dir{"sk-headless"};
  HeadlessOptions o = Rig::withScript("{dump chart}x{end}");
  o.dumpDir = dir.path();
  o.keepFrames = true;
  Rig rig(std::move(o));
  constexpr int kWidth = 320, kHeight = 200;
  std::vector<uint8_t> pixels(kWidth * kHeight, 0);
  pixels[0] = 1;
  // Row 1, column 1: index 320 + 1 = 321. Together with pixel 0 it would expose a wrong row length
  // in the picture.
  pixels[kWidth + 1] = 15;
  pc::GraphicsSurface surface;
  surface.mode = 13;
  surface.width = kWidth;
  surface.height = kHeight;
  surface.pixels = pixels;
  surface.palette[1] = 0x0000AA;
  surface.palette[15] = 0xFFFFFF;
  rig.machine.enterGraphics(0x13, &surface, 640, 200);

  // The poll that finds no key writes the dump and keeps the first frame.
  EXPECT_FALSE(rig.testKey());
  const auto picture = image::readIndexedPng(dir.path() / "chart.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, kWidth);
  EXPECT_EQ(picture->height, kHeight);
  EXPECT_EQ(picture->pixels[0], 1);
  EXPECT_EQ(picture->pixels[kWidth + 1], 15);
  EXPECT_EQ(picture->palette.at(1), 0x0000AAu);
  EXPECT_FALSE(fs::exists(dir.path() / "chart.txt")) << "no text dump of a graphics screen";

  pixels[2] = 4;
  // The surface refers to the vector, so the new pixel is already in it; raising the generation
  // marks the picture as changed for the next poll.
  ++surface.generation;
  rig.testKey();
  const auto& frames = rig.host.frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].graphics);
  // The first frame still has the old colour, so a kept frame must hold its own copy of the
  // pixels.
  EXPECT_EQ(frames[0].pixels[2], 0);
  EXPECT_EQ(frames[1].pixels[2], 4);
  EXPECT_EQ(frames[1].width, kWidth);
}

// After a wait, a dump shows what the program made of the time that passed.
TEST(HeadlessDump, ADumpAfterAWaitShowsTheScreenAfterIt) {
  const test_support::ScratchDir dir{"sk-headless"};
  HeadlessOptions o = Rig::withScript("{wait 500}{dump later}{end}");
  o.dumpDir = dir.path();
  Rig rig(std::move(o));
  // A clock: shows the tenths of a second since start at every poll.
  EXPECT_THROW(
      for (;;) {
        // At 500 ms this is 500000 / 100000 = 5. If the dump were written before the program had
        // another turn after the wait, it would show an older digit.
        rig.put(0, static_cast<char>('0' + (rig.now() - rig.start()) / (100 * kMs) % 10));
        rig.testKey();
      },
      pc::ProgramExit);
  const std::string later = readFile(dir.path() / "later.txt");
  EXPECT_EQ(later.substr(later.find('\n') + 1, 1), "5");
}

TEST(HeadlessDump, PromptsAndTheFinalDumpAreNumberedAndNamed) {
  const test_support::ScratchDir dir{"sk-headless"};
  HeadlessOptions o = Rig::withScript("{end}");
  o.dumpDir = dir.path();
  o.dumpPrompts = true;
  Rig rig(std::move(o));
  // Each prompt gets the next three-digit number. Writing Z between the two calls shows that the
  // second dump is taken afresh.
  rig.machine.promptStarted();
  rig.put(0, 'Z');
  rig.machine.promptStarted();
  // Called directly, since no poll here reaches {end}; it writes final.txt.
  rig.host.programEnding(rig.machine);
  EXPECT_TRUE(fs::exists(dir.path() / "prompt-001.txt"));
  const std::string second = readFile(dir.path() / "prompt-002.txt");
  EXPECT_EQ(second.substr(second.find('\n') + 1, 1), "Z");
  EXPECT_TRUE(fs::exists(dir.path() / "final.txt"));
}

TEST(HeadlessDump, AnUnwritableDumpEndsTheProgramWithStatusOne) {
  const test_support::ScratchDir dir{"sk-headless"};
  fs::create_directories(dir.path());
  // A plain file where the dump directory should be makes creating the directory fail.
  std::ofstream(dir.path() / "file") << "not a directory";
  HeadlessOptions o = Rig::withScript("{dump x}{end}");
  o.dumpDir = dir.path() / "file";
  Rig rig(std::move(o));
  try {
    rig.testKey();
    ADD_FAILURE() << "the dump did not fail";
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.status, pc::ExitStatus::RuntimeError);
    EXPECT_NE(e.message.find("test: cannot create the dump directory"), std::string::npos) << e.message;
    EXPECT_NE(e.message.find((dir.path() / "file").string()), std::string::npos) << e.message;
  }
}

// --- the end ---------------------------------------------------------------------

TEST(HeadlessEnd, UnreadEventsAndWaitingKeysAreReported) {
  {
    // Only b and c count as unread: the wait is no event of its own and d lies behind {end}.
    // Characters are counted from 1, a being 1 and {wait 10} taking 2 to 10, which puts b at 11.
    Rig rig(Rig::withScript("a{wait 10}bc{end}d"));
    rig.readKey();
    ::testing::internal::CaptureStderr();
    rig.host.programEnding(rig.machine);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "test: 2 script events left unread, the first b at character 11\n");
  }
  {
    Rig rig(Rig::withScript("ab{end}"));
    rig.readKey();
    // Polls until b is in the buffer and leaves it there. It has then been delivered, so it is
    // reported as a waiting key and not as an unread event.
    while (!rig.testKey()) {
    }
    ::testing::internal::CaptureStderr();
    rig.host.programEnding(rig.machine);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "test: 1 key left in the keyboard buffer: 'b' (character 98, scan code 48)\n");
  }
  {
    Rig rig(Rig::withScript("a"));
    rig.readKey();
    EXPECT_FALSE(rig.testKey());
    EXPECT_THROW(rig.testKey(), pc::ProgramExit);
    ::testing::internal::CaptureStderr();
    rig.host.programEnding(rig.machine);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing to report";
  }
}

// --- kept frames -----------------------------------------------------------------

TEST(HeadlessFrames, WaitsPresentAtMostSixtyTimesASecondAndPollsAlways) {
  HeadlessOptions o = Rig::withScript("x{end}");
  o.keepFrames = true;
  Rig rig(std::move(o));
  // An animation of 12 steps of 5 ms each: steps shorter than a frame merge.
  for (int i = 0; i < 12; ++i) {
    rig.put(0, static_cast<char>('a' + i));
    rig.machine.waitMicros(5 * kMs);
  }
  // A reference to the host's own list, so it also shows the frames added further down.
  const auto& frames = rig.host.frames();
  ASSERT_GE(frames.size(), 3u);
  EXPECT_LT(frames.size(), 12u);
  for (size_t i = 1; i < frames.size(); ++i) {
    // The twelve steps cover 60 ms and frames lie at least 1000000 / 60 = 16666 microseconds
    // apart, so only a few of the steps can have a frame of their own.
    EXPECT_GE(frames[i].time - frames[i - 1].time, pc::kMicrosPerSecond / 60) << i;
    EXPECT_FALSE(frames[i].sameScreen(frames[i - 1])) << i;
  }
  EXPECT_EQ(frames[0].cells[0], 'a');
  EXPECT_EQ(frames[0].time, rig.start());

  // A poll presents at once, however soon after the last frame.
  rig.put(1, '!');
  const size_t before = frames.size();
  rig.testKey();
  ASSERT_EQ(frames.size(), before + 1);
  // Cells alternate character and attribute, so index 2 is the character in column 1.
  EXPECT_EQ(frames.back().cells[2], '!');
  // An unchanged screen is not kept twice.
  rig.testKey();
  EXPECT_EQ(frames.size(), before + 1);
}

TEST(HeadlessFrames, NothingIsKeptUnlessAsked) {
  Rig rig(Rig::withScript("x{end}"));
  rig.put(0, 'q');
  // A poll would keep a frame of the changed screen if keepFrames were set.
  rig.testKey();
  EXPECT_TRUE(rig.host.frames().empty());
}

}  // namespace
