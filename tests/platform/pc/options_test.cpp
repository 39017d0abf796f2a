// The platform options and what they leave for the program.
#include "platform/pc/options.hpp"

#include <gtest/gtest.h>

namespace {

// Checks how a command line is split into platform options and the arguments left for the program.
// Both helpers make the same call, which returns either options or an error. This one serves lines
// that should pass: an error is recorded as a test failure and default options come back, so the
// test's later checks still run.
pc::PlatformOptions parse(std::vector<std::string> args, bool pictures = false) {
  auto r = pc::parsePlatformOptions(args, pictures);
  if (auto* e = std::get_if<pc::OptionsError>(&r)) ADD_FAILURE() << e->message;
  return std::get_if<pc::PlatformOptions>(&r) ? std::get<pc::PlatformOptions>(r) : pc::PlatformOptions{};
}

// An accepted line gives "(accepted)", which contains none of the texts the mistakes test looks
// for, so a wrongly accepted line fails there.
std::string error(std::vector<std::string> args, bool pictures = false) {
  auto r = pc::parsePlatformOptions(args, pictures);
  if (auto* e = std::get_if<pc::OptionsError>(&r)) return e->message;
  return "(accepted)";
}

TEST(PlatformOptions, AreTakenOutOfTheProgramsCommandLine) {
  // --speed takes its value from the next argument, so the 0 must not be left among the program's
  // arguments.
  const auto o = parse({"--printer=C:/B/tape.txt", "/b", "--adapter=cga", "--speed", "0", "X", "--no-mouse"});
  EXPECT_EQ(o.programArgs, (std::vector<std::string>{"/b", "X"}));
  EXPECT_EQ(o.printer, std::filesystem::path("C:/B/tape.txt"));
  EXPECT_EQ(o.adapter, pc::AdapterKind::Cga);
  EXPECT_EQ(o.speed, 0);
  EXPECT_FALSE(o.mouse);
}

TEST(PlatformOptions, ValuesAreParsed) {
  const auto o = parse({"--date=02-29-1992", "--time=08:30:15.50", "--dos-version=3.3", "--data-dir=none", "--headless",
                        "--keys={Enter}", "--dump-dir=out", "--dump-prompts", "--string-space=1000"});
  EXPECT_EQ(o.date, (pc::Date{1992, 2, 29}));
  // Microseconds since midnight: 30,615 seconds and a half give 30,615,500,000.
  EXPECT_EQ(o.time, (8ull * 3600 + 30 * 60 + 15) * 1'000'000 + 500'000);
  EXPECT_EQ(o.dosMajor, 3);
  // The minor number counts hundredths, so 3.3 is 3 and 30.
  EXPECT_EQ(o.dosMinor, 30);
  EXPECT_TRUE(o.noDataDir);
  EXPECT_EQ(o.frontend, pc::FrontendChoice::Headless);
  EXPECT_EQ(o.keys, "{Enter}");
  EXPECT_TRUE(o.dumpPrompts);
  EXPECT_EQ(o.stringSpace, 1000);
}

TEST(PlatformOptions, MistakesNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--adapter=ps2"}, "ps2"},
      {{"--date=02-30-1992"}, "--date"},
      {{"--time=25:00:00"}, "--time"},
      {{"--speed=fast"}, "--speed"},
      {{"--dos-version=3"}, "--dos-version"},
      {{"--dos-version=3.-1"}, "--dos-version"},  // no version has a negative minor number
      {{"--keys=a", "--keys-file=k"}, "not both"},
      {{"--dump-prompts"}, "--dump-dir"},
      {{"--pictures=out"}, "--pictures"},
      {{"--window=yes"}, "--window"},
      {{"--printer"}, "--printer"},
  };
  for (const auto& c : cases) {
    const std::string e = error(c.args);
    EXPECT_NE(e.find(c.mentions), std::string::npos) << c.args.front() << ": " << e;
  }
  // The same option passes once the caller allows pictures.
  EXPECT_EQ(error({"--pictures=out"}, true), "(accepted)");
}

}  // namespace
