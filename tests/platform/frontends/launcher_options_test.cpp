// The launcher's options: what they leave for the program, the values,
// the mistakes (each message names its option), and --help, which lists
// only what the program has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontends/launcher/options.hpp"

namespace {

using launcher::Frontend;
using launcher::Options;

// The graphical flag decides which options the parser and the help know, so the tests pick a
// program kind through it.
launcher::ProgramInfo program(bool graphical) {
  launcher::ProgramInfo p;
  p.name = graphical ? "showplot" : "showkit";
  p.graphical = graphical;
  return p;
}

// A refusal is recorded as a failure and default options are returned, so the checks that follow
// still run, against the defaults.
Options parse(std::vector<std::string> args, bool graphical = false) {
  auto r = launcher::parseOptions(args, program(graphical));
  if (const auto* e = std::get_if<std::string>(&r)) ADD_FAILURE() << *e;
  return std::get_if<Options>(&r) ? std::get<Options>(r) : Options{};
}

// The counterpart for expected mistakes: it returns the message without failing the test.
// "(accepted)" stands for success, so a case can also assert that a command line is valid.
std::string error(std::vector<std::string> args, bool graphical = false) {
  auto r = launcher::parseOptions(args, program(graphical));
  if (const auto* e = std::get_if<std::string>(&r)) return *e;
  return "(accepted)";
}

TEST(LauncherOptions, AreTakenOutOfTheProgramsCommandLine) {
  // A value may follow its option after = or as the next argument. The 0 after --speed is consumed
  // with it and must not turn up in programArgs, which keeps the remaining arguments in order.
  const auto o = parse({"--printer=C:/B/tape.txt", "/b", "--adapter=cga", "--speed", "0", "X", "--no-mouse", "-x"});
  EXPECT_EQ(o.programArgs, (std::vector<std::string>{"/b", "X", "-x"}));
  EXPECT_EQ(o.printer, std::filesystem::path("C:/B/tape.txt"));
  EXPECT_EQ(o.adapter, pc::AdapterKind::Cga);
  EXPECT_EQ(o.speed, 0);
  EXPECT_FALSE(o.mouse);
}

TEST(LauncherOptions, ValuesAreParsed) {
  // Parsed as a graphical program because a text program refuses --dump-prompts, which in turn
  // needs the --dump-dir given here.
  const auto o = parse({"--date=02-29-1992", "--time=08:30:15.50", "--dos-version=3.3", "--data-dir=none", "--headless",
                        "--keys={Enter}", "--dump-dir=out", "--dump-prompts", "--string-space=1000"},
                       true);
  // The option is written month-day-year while pc::Date takes year, month, day. 1992 is a leap
  // year, so February 29 is accepted.
  EXPECT_EQ(o.date, (pc::Date{1992, 2, 29}));
  // Times are microseconds since midnight: 08:30:15.50 is 30615 seconds and a half, or
  // 30,615,500,000.
  EXPECT_EQ(o.time, (8ull * 3600 + 30 * 60 + 15) * 1'000'000 + 500'000);
  EXPECT_EQ(o.dosMajor, 3);
  // A single digit after the point counts as tens, so 3.3 is version 3.30 and the minor number is
  // 30.
  EXPECT_EQ(o.dosMinor, 30);
  EXPECT_TRUE(o.noDataDir);
  EXPECT_EQ(o.frontend, Frontend::Headless);
  EXPECT_EQ(o.keys, "{Enter}");
  EXPECT_TRUE(o.dumpPrompts);
  EXPECT_EQ(o.stringSpace, 1000);
}

TEST(LauncherOptions, DashHGivesTheHelpAndDosSwitchesArePassedOn) {
  for (const char* help : {"-h", "--help"}) {
    const auto o = parse({"/B", help});
    EXPECT_TRUE(o.help) << help;
    // Asking for help does not drop the program's own arguments.
    EXPECT_EQ(o.programArgs, std::vector<std::string>{"/B"}) << help;
  }
}

TEST(LauncherOptions, MistakesNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    // A part of the message that must appear; the rest of the wording is free. ps2 is listed twice
    // to check that both the bad value and the option are named.
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--adapter=ps2"}, "ps2"},
      {{"--adapter=ps2"}, "--adapter must be"},
      {{"--date=02-30-1992"}, "--date"},
      {{"--time=25:00:00"}, "--time"},
      {{"--speed=fast"}, "--speed"},
      {{"--dos-version=3"}, "--dos-version"},
      {{"--dos-version=3.-1"}, "--dos-version"},  // no version has a negative minor number
      {{"--keys=a", "--keys-file=k"}, "give --keys or --keys-file, not both"},
      {{"--pictures=out"}, "--pictures"},
      {{"--dump-prompts"}, "--dump-prompts"},
      {{"--window=yes"}, "option --window takes no value"},
      {{"--printer"}, "option --printer needs a value"},
      {{"--dump-dir="}, "--dump-dir needs a directory"},
  };
  for (const auto& c : cases) {
    const std::string e = error(c.args);
    EXPECT_NE(e.find(c.mentions), std::string::npos) << c.args.front() << ": " << e;
  }
  // The graphical flag is needed here: a text program would refuse the option itself before any
  // rule about combining it could show.
  EXPECT_NE(error({"--dump-prompts"}, true).find("--dump-prompts needs --dump-dir=DIR"), std::string::npos);
  EXPECT_NE(error({"--pictures=out", "--window"}, true).find("--pictures runs headless"), std::string::npos);
  EXPECT_EQ(error({"--pictures=out"}, true), "(accepted)");
  EXPECT_EQ(error({"--dump-prompts", "--dump-dir=d"}, true), "(accepted)");
}

// --help lists every option the program has, once, and none it has not:
// a text program has no key prompts to dump and no pictures to write.
TEST(LauncherOptions, TheHelpListsWhatTheProgramHas) {
  const std::vector<std::string> everyone = {
      "--frontend=",    "--window", "--headless",   "--adapter=",  "--no-mouse",  "--hercules-driver=",
      "--dos-version=", "--keys=",  "--keys-file=", "--dump-dir=", "--date=",     "--time=",
      "--printer=",     "--wav=",   "--record=",    "--speed=",    "--data-dir=", "--string-space=",
      "-h, --help",     "--version"};
  const std::vector<std::string> graphicalOnly = {"--dump-prompts", "--pictures="};
  for (const bool graphical : {false, true}) {
    const std::string help = launcher::optionsHelp(program(graphical));
    auto count = [&](const std::string& option) {
      int n = 0;
      // The two spaces before the option match its own entry in the list, so a mention after a
      // single space in a description is not counted. Searching on from at + 1 finds repeats.
      for (size_t at = help.find("  " + option); at != std::string::npos; at = help.find("  " + option, at + 1)) ++n;
      return n;
    };
    for (const auto& option : everyone) EXPECT_EQ(count(option), 1) << option << "\n" << help;
    for (const auto& option : graphicalOnly) EXPECT_EQ(count(option), graphical ? 1 : 0) << option << "\n" << help;
  }
}

TEST(LauncherOptions, TimesAndDates) {
  // The last hundredth of the day: 86,399 seconds and 990,000 microseconds.
  EXPECT_EQ(launcher::parseTimeOfDay("23:59:59.99"), (23ull * 3600 + 59 * 60 + 59) * 1'000'000 + 990'000);
  EXPECT_FALSE(launcher::parseTimeOfDay("24:00:00"));
  // The seconds may not be left out.
  EXPECT_FALSE(launcher::parseTimeOfDay("12:00"));
  // 2000 is a leap year because it divides by 400; 1999 is not, so the same day is refused below.
  EXPECT_EQ(launcher::parseDate("02-29-2000"), (pc::Date{2000, 2, 29}));
  EXPECT_FALSE(launcher::parseDate("02-29-1999"));
  EXPECT_FALSE(launcher::parseDate("13-01-1999"));
}

}  // namespace
