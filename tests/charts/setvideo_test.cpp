// Video set-up against every adapter profile of the emulated PC.
#include "charts/setvideo.hpp"

#include <gtest/gtest.h>

#include "charts_test_support.hpp"

namespace {

using namespace charts;
using namespace charts_test;

// Reads one row of text page 0 straight from video memory. Each cell takes two bytes with the
// character first, so the offset is doubled to step over the attribute: row 1 starts at byte 160.
std::string textRow(pc::Machine& m, int row) {
  std::string s;
  for (int col = 0; col < 80; ++col) {
    s.push_back(
        static_cast<char>(m.memory().read8(m.textPageAddress(0) + static_cast<uint32_t>((row * 80 + col) * 2))));
  }
  // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an
  // empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(DetectAdapter, YieldsTheCodeOfEveryProfile) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code, memory;
  } cases[] = {
      {pc::AdapterKind::Mda, 3, 0},     {pc::AdapterKind::Hercules, 2, 0}, {pc::AdapterKind::Cga, 4, 0},
      {pc::AdapterKind::EgaMono, 1, 4}, {pc::AdapterKind::Ega, 5, 4},      {pc::AdapterKind::VgaMono, 7, 0},
      {pc::AdapterKind::Vga, 8, 0},     {pc::AdapterKind::Mcga, 4, 0},
  };
  for (const auto& c : cases) {
    Rig rig(configFor(c.adapter));
    // No case expects -5, so an output that DetectAdapter leaves unwritten fails the comparison.
    int16_t code = -5, memory = -5;
    DetectAdapter(code, memory);
    const auto name = pc::adapterProfile(c.adapter).name;
    EXPECT_EQ(code, c.code) << name;
    EXPECT_EQ(memory, c.memory) << name;
  }
}

TEST(DetectAdapter, TellsAHerculesCardFromAMonochromeAdapterByItsStatusPort) {
  Rig mda(configFor(pc::AdapterKind::Mda));
  int16_t code = 0, memory = 0;
  DetectAdapter(code, memory);
  // The plain adapter's status bit never moves: all 32768 reads are made.
  EXPECT_GE(mda.machine.portReads(pc::kMonoStatusPort), 32768u);
}

TEST(HerculesDriverPresent, AnswersOnlyForTheResidentDriver) {
  struct Case {
    pc::AdapterKind adapter;
    bool driver;
    int16_t answer;
  } cases[] = {{pc::AdapterKind::Hercules, true, -1},
               {pc::AdapterKind::Hercules, false, 0},
               {pc::AdapterKind::Vga, true, 0},
               {pc::AdapterKind::Mda, true, 0}};
  // The driver flag is set apart from the adapter, so the cases show that -1 needs both: a
  // Hercules card without the driver gives 0, and so does a VGA or MDA with it.
  for (const auto& c : cases) {
    pc::MachineConfig config = configFor(c.adapter);
    config.herculesDriver = c.driver;
    Rig rig(config);
    EXPECT_EQ(HerculesDriverPresent(), c.answer) << pc::adapterProfile(c.adapter).name << " driver " << c.driver;
  }
}

// The code goes in and comes back through block()[VideoMode]. Codes 1 and 7 select screens 10 and
// 11 and are then rewritten to 5 and 8; 0, 10 and -1 stay in mode 0 with the code unchanged.
TEST(SetVideoMode, EntersTheModeOfEachCodeAndRewritesTheMonochromeCodes) {
  struct Case {
    pc::AdapterKind adapter;
    int16_t code;
    int screenMode;
    int16_t codeAfter;
  } cases[] = {
      {pc::AdapterKind::EgaMono, 1, 10, 5}, {pc::AdapterKind::Hercules, 2, 3, 2}, {pc::AdapterKind::Cga, 4, 1, 4},
      {pc::AdapterKind::Ega, 5, 9, 5},      {pc::AdapterKind::Cga, 6, 2, 6},      {pc::AdapterKind::VgaMono, 7, 11, 8},
      {pc::AdapterKind::Vga, 8, 12, 8},     {pc::AdapterKind::Mcga, 9, 13, 9},    {pc::AdapterKind::Vga, 0, 0, 0},
      {pc::AdapterKind::Vga, 10, 0, 10},    {pc::AdapterKind::Vga, -1, 0, -1},
  };
  for (const auto& c : cases) {
    Rig rig(configFor(c.adapter));
    block()[VideoMode] = c.code;
    SetVideoMode();
    EXPECT_EQ(gfx().mode(), c.screenMode) << "code " << c.code;
    EXPECT_EQ(block()[VideoMode], c.codeAfter) << "code " << c.code;
  }
}

TEST(SetVideoMode, ATextOnlyAdapterEndsTheProgramWithAMessage) {
  Rig rig(configFor(pc::AdapterKind::Mda));
  block()[VideoMode] = 3;
  // Leaves old text on row 0 and the cursor on row 1. The message can then appear on row 0, with
  // row 1 blank, only if the old screen is cleared first.
  rig.machine.teletype("C:\\>showplot\r\n");
  const std::string end = runtimeError([] { SetVideoMode(); });
  EXPECT_EQ(end, "(normal end)");
  EXPECT_EQ(textRow(rig.machine, 0), "Graphics adapter required.");
  EXPECT_EQ(textRow(rig.machine, 1), "");
  EXPECT_EQ(rig.host.promptTimes.size(), 0u) << "no key is awaited";
}

TEST(SetVideoMode, AModeTheAdapterCannotShowIsARuntimeError) {
  Rig rig(configFor(pc::AdapterKind::Cga));
  // Code 8 selects screen 12 on the VGA profile, a mode the CGA profile lacks.
  block()[VideoMode] = 8;
  const std::string error = runtimeError([] { SetVideoMode(); });
  EXPECT_NE(error.find("Illegal function call"), std::string::npos) << error;
}

}  // namespace
