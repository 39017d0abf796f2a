// The calculator: the tape in its window (entry and result rows, the
// scroll from the ninth entry), the calculations of its edge cases,
// division by zero, the entry limit, the entry field's keys, the printer
// label and the printed tape, the answer to "(A)nother / (Q)uit" typed
// ahead, and the screen put back at the end.
#include "applets/calc.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/runtime.hpp"
#include "platform/pc/machine.hpp"
#include "tests/menus/menus_test_support.hpp"
#include "tests/support/scratch_dir.hpp"
#include "toolkit/input.hpp"

namespace {

using menus_test::attrs;
using menus_test::runs;
using menus_test::text;

constexpr int16_t kTop = 8;
constexpr int16_t kLeft = 59;
constexpr int kColour = 0x1F;  // white on blue
constexpr int kField = 0x70;

// Steps at keyboard polls (menus_test::StepHost), that give up when they
// have run out while the calculator still waits, and that count the
// notes played.
class Steps : public menus_test::StepHost {
 public:
  void inputPoll(pc::Machine& machine, pc::PollKind kind) override {
    if (steps.empty() && kind == pc::PollKind::Keyboard && machine.keyboard().empty() && ++idle_ > kPatience) {
      throw pc::ProgramExit{pc::ExitStatus::Usage, "the steps ran out"};
    }
    StepHost::inputPoll(machine, kind);
  }
  void playTone(pc::Machine&, const pc::Tone& tone) override {
    if (tone.frequency > 0) ++notes;
  }

  // Keys as the key script writes them: characters, and {Name} for the
  // extended keys the calculator knows.
  void type(std::string_view keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != '{') {
        push({pc::KeyWord{static_cast<uint8_t>(keys[i]), 0}});
        continue;
      }
      const size_t end = keys.find('}', i);
      const std::string name(keys.substr(i + 1, end - i - 1));
      i = end;
      push({named(name)});
    }
  }
  // Keys that arrive together, the later ones typed ahead.
  void push(std::vector<pc::KeyWord> words) {
    steps.push_back([words](pc::Machine& m) {
      for (const pc::KeyWord& w : words) m.keyboard().push(w);
    });
  }
  void look(std::function<void(pc::Machine&)> check) { steps.push_back(std::move(check)); }

  static pc::KeyWord named(const std::string& name) {
    const struct {
      const char* name;
      pc::KeyWord key;
    } keys[] = {{"Enter", {13, 0}},
                {"Esc", {27, 0}},
                {"Backspace", {8, 0}},
                {"F7", {0, toolkit::scan::kF1 + 6}},
                {"Home", {0, toolkit::scan::kHome}},
                {"End", {0, toolkit::scan::kEnd}},
                {"Left", {0, toolkit::scan::kLeft}},
                {"Right", {0, toolkit::scan::kRight}},
                {"Ins", {0, toolkit::scan::kIns}},
                {"Del", {0, toolkit::scan::kDel}}};
    for (const auto& k : keys) {
      if (name == k.name) return k.key;
    }
    ADD_FAILURE() << "no key " << name;
    return {};
  }

  int notes = 0;

 private:
  static constexpr int kPatience = 1000;
  int idle_ = 0;
};

// A machine (VGA, no pacing) with the steps, and a printer file when asked.
struct CalcRig {
  explicit CalcRig(std::optional<std::filesystem::path> printer = std::nullopt)
      : machine(config(std::move(printer)), steps), runtime(machine, {}) {}
  static pc::MachineConfig config(std::optional<std::filesystem::path> printer) {
    pc::MachineConfig c;
    c.speed = 0;
    c.printerFile = std::move(printer);
    return c;
  }
  void run() {
    try {
      applets::Calculator(kTop, kLeft, 15, 1);
    } catch (const pc::ProgramExit& e) {
      ADD_FAILURE() << e.message;
    }
  }
  Steps steps;
  pc::Machine machine;
  console::Runtime runtime;
};

// Columns L+1 .. L+20 of row T + offset.
std::string tape(pc::Machine& m, int offset) { return text(m.textView(), kTop + offset, kLeft + 1, kLeft + 20); }
std::string bottomLine(pc::Machine& m) { return text(m.textView(), kTop + 17, kLeft, kLeft + 21); }

// A row of the tape: the operator (or "=") at L+3 and a number ending at
// L+17, in the window's 20 inner columns.
std::string row(std::string_view mark, std::string_view number) {
  std::string r = "  " + std::string(mark);
  r.resize(17 - number.size(), ' ');
  r += number;
  r.resize(20, ' ');
  return r;
}
const std::string kBlankRow(20, ' ');

struct Calculation {
  std::string name;
  std::string keys;
  std::vector<std::string> rows;  // T+2 onwards
  bool ended;
};

void PrintTo(const Calculation& c, std::ostream* os) { *os << c.name << ": " << c.keys; }

class Calculations : public ::testing::TestWithParam<Calculation> {};

TEST_P(Calculations, ShowEveryEntryAndResultOnTheTape) {
  const Calculation& c = GetParam();
  CalcRig rig;
  rig.steps.type(c.keys);
  rig.steps.look([&](pc::Machine& m) {
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(tape(m, 2 + static_cast<int>(i)), c.rows[i]) << "row T+" << i + 2;
    const bool ended = bottomLine(m) == "╚╡(A)nother / (Q)uit╞╝";
    EXPECT_EQ(ended, c.ended) << bottomLine(m);
  });
  rig.steps.type(c.ended ? "q" : "{Esc}");
  rig.run();
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Calculations,
    ::testing::Values(
        // Enter after the first entry: its result on its own row, "=" pending.
        Calculation{"FiveEnter", "5{Enter}", {row(" ", "5.00"), row("=", "")}, false},
        // ... and the next entry, whatever ends it, ends the calculation unchanged.
        Calculation{"FiveEnterSevenPlus",
                    "5{Enter}7+",
                    {row(" ", "5.00"), row("=", "7.00"), row("=", "5.00"), kBlankRow},
                    true},
        // 12 + 3 = shows 15.00 and waits for one more entry.
        Calculation{"TwelvePlusThreeEquals",
                    "12+3=",
                    {row(" ", "12.00"), row("+", "3.00"), row("=", "15.00"), row("=", "")},
                    false},
        Calculation{"TwelvePlusThreeEqualsOneMore",
                    "12+3=4*",
                    {row(" ", "12.00"), row("+", "3.00"), row("=", "15.00"), row("=", "4.00"), row("=", "15.00")},
                    true},
        // Enter instead ends it at once.
        Calculation{"TwelvePlusThreeEnter",
                    "12+3{Enter}",
                    {row(" ", "12.00"), row("+", "3.00"), row("=", "15.00"), kBlankRow},
                    true},
        Calculation{"AllFourOperators",
                    "7*6-2/8+.5{Enter}",
                    {row(" ", "7.00"), row("*", "6.00"), row("=", "42.00"), row("-", "2.00"), row("=", "40.00"),
                     row("/", "8.00"), row("=", "5.00"), row("+", "0.50"), row("=", "5.50")},
                    true},
        // Division by zero: percent signs, the running result kept, and on.
        Calculation{"DivisionByZero",
                    "8/0+2{Enter}",
                    {row(" ", "8.00"), row("/", "0.00"), "  =%%%%%%%%%%%%%%   ", row("+", "2.00"), row("=", "10.00")},
                    true},
        // A result beyond 99,899,998,208 shows percent signs, and goes on.
        Calculation{"Overflow",
                    "9999999999*20=",
                    {row(" ", "9999999999.00"), row("*", "20.00"), "  =%%%%%%%%%%%%%%   ", row("=", "")},
                    false},
        Calculation{"NegativeOverflow",
                    "0-9999999999*20=",
                    {row(" ", "0.00"), row("-", "9999999999.00"), row("=", "-9999999999.00"), row("*", "20.00"),
                     "  =%%%%%%%%%%%%%%   "},
                    false}),
    [](const ::testing::TestParamInfo<Calculation>& p) { return p.param.name; });

TEST(Calculator, FromTheNinthEntryTheTapeScrollsTwoRowsAnEntry) {
  CalcRig rig;
  // Entries 1 .. 8 go to rows T+2, T+3, T+5, ... T+15.
  rig.steps.type("1+1+1+1+1+1+1+");
  rig.steps.look([](pc::Machine& m) {
    EXPECT_EQ(tape(m, 2), row(" ", "1.00"));
    for (int k = 2; k <= 7; ++k) {
      EXPECT_EQ(tape(m, 2 * k - 1), row("+", "1.00")) << "entry " << k;
      EXPECT_EQ(tape(m, 2 * k), row("=", std::to_string(k) + ".00")) << "entry " << k;
    }
    EXPECT_EQ(m.bios().cursorRow(0) + 1, kTop + 15) << "the eighth entry is typed on row T+15";
    EXPECT_EQ(tape(m, 15), row("+", ""));
  });
  rig.steps.type("1+");
  rig.steps.look([](pc::Machine& m) {
    EXPECT_EQ(tape(m, 2), row("=", "2.00")) << "the first entry's rows are gone";
    EXPECT_EQ(tape(m, 13), row("+", "1.00"));
    EXPECT_EQ(tape(m, 14), row("=", "8.00"));
    EXPECT_EQ(tape(m, 15), row("+", "")) << "the ninth entry is typed on row T+15 too";
    EXPECT_EQ(tape(m, 16), kBlankRow);
    EXPECT_EQ(m.bios().cursorRow(0) + 1, kTop + 15);
    EXPECT_EQ(attrs(m.textView(), kTop + 15, kLeft + 5, kLeft + 17), runs({{kField, 13}}));
  });
  rig.steps.type("1+");
  rig.steps.look([](pc::Machine& m) {
    EXPECT_EQ(tape(m, 2), row("=", "3.00"));
    EXPECT_EQ(tape(m, 13), row("+", "1.00"));
    EXPECT_EQ(tape(m, 14), row("=", "9.00"));
    EXPECT_EQ(tape(m, 15), row("+", ""));
    EXPECT_EQ(bottomLine(m), "╚═╡ F7 for Printer ╞═╝") << "the frame's last row is not scrolled";
  });
  rig.steps.type("{Esc}");
  rig.run();
}

TEST(Calculator, TheEntryFieldsKeys) {
  const struct {
    std::string keys;
    std::string field;
  } cases[] = {
      {"123", "123"},
      {"123{Home}9", "923"},
      {"123{Home}{Ins}9", "9123"},
      {"123{Home}{Del}", "23"},
      {"123{Backspace}", "12"},
      {"123{Left}{Backspace}", "1 3"},        // blanked, nothing shifts
      {"12{End}{Left}{Left}5", "52"},         // End: after the last character
      {"{Backspace}{Left}7{Right}8", "7 8"},  // nothing before the first position
      {"1234567890123", "1234567890123"},     // the cursor stays on the last position
      {"12345678901234", "1234567890124"},
      {"1234567890123{Backspace}", "123456789012"},
      {"1234567890123{Backspace}{Backspace}", "12345678901"},
      {"12{Home}{Ins}345", "34512"},
      {"abc.5x", ".5"},  // only digits and the point
  };
  for (const auto& c : cases) {
    CalcRig rig;
    rig.steps.type(c.keys);
    rig.steps.look([&](pc::Machine& m) {
      std::string want = c.field;
      want.resize(13, ' ');
      EXPECT_EQ(text(m.textView(), kTop + 2, kLeft + 5, kLeft + 17), want) << c.keys;
    });
    // Emptied first: Escape does not leave a field above 1E10.
    std::string clear = "{Home}";
    for (int i = 0; i < 13; ++i) clear += "{Del}";
    rig.steps.type(clear + "{Esc}");
    rig.run();
  }
}

// Whatever key would end it: an operator, Enter, F7 or Escape.
TEST(Calculator, AnEntryAboveTenBillionCannotBeEnded) {
  CalcRig rig;
  rig.steps.type("10000000001");
  int played = 0;
  for (const std::string key : {"+", "{Enter}", "{F7}", "{Esc}"}) {
    rig.steps.type(key);
    rig.steps.look([&, key](pc::Machine& m) {
      played += 2;
      EXPECT_EQ(rig.steps.notes, played) << key << ": L16N40N36";
      EXPECT_EQ(text(m.textView(), kTop + 2, kLeft + 5, kLeft + 17), "10000000001  ") << key << ": still typed";
      EXPECT_EQ(attrs(m.textView(), kTop + 2, kLeft + 5, kLeft + 17), runs({{kField, 13}})) << key;
      EXPECT_EQ(bottomLine(m), "╚═╡ F7 for Printer ╞═╝") << key;
    });
  }
  rig.steps.type("{Backspace}0+");
  rig.steps.look([&](pc::Machine& m) {
    EXPECT_EQ(tape(m, 2).substr(0, 17), "   10000000000.00") << "1E10 itself is taken";
    EXPECT_EQ(rig.steps.notes, played);
  });
  rig.steps.type("{Esc}");
  rig.run();
}

TEST(Calculator, TheBottomLabelFollowsThePrintingState) {
  test_support::ScratchDir dir("calc");
  {
    CalcRig rig(dir / "tape.txt");
    rig.steps.type("{F7}");
    rig.steps.look([](pc::Machine& m) { EXPECT_EQ(bottomLine(m), "╚══════╡ Print ╞═════╝"); });
    rig.steps.type("2{Enter}3+");
    rig.steps.look([](pc::Machine& m) { EXPECT_EQ(bottomLine(m), "╚╡(A)nother / (Q)uit╞╝"); });
    rig.steps.type("A");
    rig.steps.look([](pc::Machine& m) {
      EXPECT_EQ(bottomLine(m), "╚══════╡ Print ╞═════╝") << "after Another, printing is still on";
      EXPECT_EQ(tape(m, 4), kBlankRow) << "the tape is cleared";
    });
    rig.steps.type("{F7}");
    rig.steps.look([](pc::Machine& m) { EXPECT_EQ(bottomLine(m), "╚═╡ F7 for Printer ╞═╝"); });
    rig.steps.type("{Esc}");
    rig.run();
  }
  // Without a printer the calculator asks for one until a key is pressed;
  // printing stays off.
  CalcRig rig;
  rig.steps.type("7{F7}");
  rig.steps.look([](pc::Machine& m) { EXPECT_EQ(bottomLine(m), "╚═╡ Turn printer on ╞╝"); });
  rig.steps.type("x");
  rig.steps.look([](pc::Machine& m) {
    EXPECT_EQ(bottomLine(m), "╚═╡ F7 for Printer ╞═╝");
    EXPECT_EQ(text(m.textView(), kTop + 2, kLeft + 5, kLeft + 17), std::string(13, ' ')) << "the entry is dropped";
  });
  rig.steps.type("4{Enter}5{Enter}q");
  rig.run();
}

TEST(Calculator, ThePrintedTape) {
  test_support::ScratchDir dir("calc");
  {
    CalcRig rig(dir / "tape.txt");
    rig.steps.type("{F7}12+3{Enter}A8/0+{Esc}");
    rig.run();
  }
  std::ifstream in(dir / "tape.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Print columns 9 and 12 come after 8 and 11 blanks; an entry's value
  // is right-aligned in 13 positions, a result in 14 and followed by " *".
  const auto at = [](int column, std::string_view text) { return std::string(column - 1, ' ') + std::string(text); };
  const auto fit = [](std::string_view number, size_t width) {
    return std::string(width - number.size(), ' ') + std::string(number);
  };
  const std::vector<std::string> expected = {
      at(12, fit("12.00", 13)),               // the first value at column 12
      at(9, "  " + fit("12.00", 14) + " *"),  // and as a result, after two blanks at column 9
      at(9, "+  " + fit("3.00", 13)),         // the operator at column 9, the value at 12
      at(9, "= " + fit("15.00", 14) + " *"),
      at(12, fit("8.00", 13)),
      at(9, "  " + fit("8.00", 14) + " *"),
      at(9, "/  " + fit("0.00", 13)),
      at(9, "= %%%%%%%%%%%%%% *"),  // division by zero
      at(9, "+"),                   // started, and ended when the calculator closed
  };
  EXPECT_EQ(lines, expected);
}

TEST(Calculator, AKeyTypedAheadAnswersTheQuestion) {
  CalcRig rig;
  rig.steps.type("5{Enter}7");
  rig.steps.push({{'+', 0}, {'a', 0}});
  rig.steps.look([](pc::Machine& m) {
    EXPECT_EQ(tape(m, 2), kBlankRow) << "a new calculation";
    EXPECT_EQ(bottomLine(m), "╚═╡ F7 for Printer ╞═╝");
    EXPECT_EQ(m.bios().cursorRow(0) + 1, kTop + 2);
  });
  rig.steps.type("1{Enter}2");
  rig.steps.push({{'+', 0}, {'x', 0}, {'Q', 0}});  // "x" is ignored, "Q" closes
  rig.run();
  EXPECT_TRUE(rig.machine.keyboard().empty());
}

TEST(Calculator, ClosingPutsBackTheScreenAndTheCursor) {
  for (const std::string keys : {"12+{Esc}", "3{Enter}4{Enter}{Esc}", "3{Enter}4{Enter}Q"}) {
    CalcRig rig;
    const int columns = 80;
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < columns; ++c) {
        const auto at = rig.machine.textPageAddress(0) + static_cast<uint32_t>((r * columns + c) * 2);
        rig.machine.memory().write8(at, static_cast<uint8_t>('a' + (r * 3 + c) % 26));
        rig.machine.memory().write8(at + 1, static_cast<uint8_t>((r * 5 + c) % 0x70 + 1));
      }
    }
    std::vector<uint8_t> before(4000), after(4000);
    rig.machine.memory().copyOut(rig.machine.textPageAddress(0), before);
    rig.runtime.locate(3, 4, false);
    const pc::BiosData bios = rig.machine.bios();
    const uint8_t start = bios.cursorStartLine(), end = bios.cursorEndLine();
    rig.steps.type(keys);
    rig.run();
    rig.machine.memory().copyOut(rig.machine.textPageAddress(0), after);
    EXPECT_EQ(after, before) << keys;
    EXPECT_EQ(rig.runtime.cursorRow(), 3) << keys;
    EXPECT_EQ(rig.runtime.cursorColumn(), 4) << keys;
    EXPECT_FALSE(rig.machine.runtimeCursor()) << keys;
    EXPECT_EQ(rig.machine.bios().cursorStartLine(), start) << keys;
    EXPECT_EQ(rig.machine.bios().cursorEndLine(), end) << keys;
  }
}

TEST(Calculator, TheWindow) {
  CalcRig rig;
  rig.steps.look([](pc::Machine& m) {
    const pc::TextView v = m.textView();
    EXPECT_EQ(text(v, kTop, kLeft, kLeft + 21), "╔═══╡ Calculator ╞═══╗");
    for (int r = 1; r <= 16; ++r) {
      EXPECT_EQ(text(v, kTop + r, kLeft, kLeft + 21), "║" + std::string(20, ' ') + "║") << "row T+" << r;
    }
    EXPECT_EQ(bottomLine(m), "╚═╡ F7 for Printer ╞═╝");
    EXPECT_EQ(attrs(v, kTop + 2, kLeft, kLeft + 21), runs({{kColour, 5}, {kField, 13}, {kColour, 4}}));
    EXPECT_EQ(m.bios().cursorColumn(0) + 1, kLeft + 5);
    EXPECT_TRUE(m.runtimeCursor());
    EXPECT_EQ(m.bios().cursorStartLine(), 7) << "overwrite";
    EXPECT_EQ(m.bios().cursorEndLine(), 7);
  });
  rig.steps.type("{Ins}");
  rig.steps.look([](pc::Machine& m) { EXPECT_EQ(m.bios().cursorStartLine(), 0) << "insert"; });
  rig.steps.type("{Esc}");
  rig.run();
}

}  // namespace
