// The launcher seen from outside, as a user or a script sees it: exit
// statuses, messages, the final dump, and what is left of a key script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs the demo program with a shell command line tail, in `dir`.
Outcome run(const std::string& args, const fs::path& dir) {
  const fs::path errFile = dir / "stderr.txt";
  const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(CONSOLE_DEMO) + "' " + args + " 2>'" +
                          errFile.string() + "' >/dev/null";
  const int raw = std::system(cmd.c_str());
  Outcome r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errFile);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  return r;
}

class Launcher : public ::testing::Test {
 protected:
  const test_support::ScratchDir scratch_{"sk-launcher"};
  const fs::path& dir_ = scratch_.path();
};

TEST_F(Launcher, ExitStatusesAndTheirMessages) {
  struct Case {
    std::string args;
    int status;
    std::string mentions;
  } cases[] = {
      {"--headless --keys='{Esc}'", 0, ""},
      {"--headless --keys='x'", 0, ""},  // the script runs out: a normal end
      {"--headless --keys='E'", 1, "Illegal function call in module CONSOLE_DEMO"},
      {"--headless --frobnicate", 2, "--frobnicate"},
      {"--headless --keys='ab{Entr}'", 2, "3: unknown key name"},
      {"--headless --keys-file=missing.keys", 2, "missing.keys"},
      {"--headless --data-dir=/no/such/place", 2, "/no/such/place"},
      {"--headless --printer=/no/such/place/tape.txt --keys='{Esc}'", 2, "--printer: cannot open /no/such/place"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.args, dir_);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    if (!c.mentions.empty()) {
      EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << "\n" << r.err;
    }
  }
}

TEST_F(Launcher, KeyFilesIgnoreLineEndsAndReportPositionsByLine) {
  std::ofstream(dir_ / "ok.keys") << "a\nb\n{Esc}\n";
  EXPECT_EQ(run("--headless --keys-file=ok.keys", dir_).status, 0);
  std::ofstream(dir_ / "bad.keys") << "ab\ncd{nope}\n";
  const Outcome r = run("--headless --keys-file=bad.keys", dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad.keys:2:3"), std::string::npos) << r.err;
}

TEST_F(Launcher, TheFinalDumpShowsTheLastScreenAndUnreadEventsAreReported) {
  const Outcome r = run("--headless --dump-dir=out --keys='q{Esc}zz' words here", dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir_ / "out" / "final.txt");
  std::string first, line1, line2;
  std::getline(in, first);
  std::getline(in, line1);
  EXPECT_EQ(first.rfind("SCREEN 80x25 mode=3 page=0 cursor=", 0), 0u) << first;
  EXPECT_EQ(line1.substr(0, 25), "Console demo: WORDS HERE ");
  EXPECT_NE(r.err.find("z"), std::string::npos) << "the two z's were never read:\n" << r.err;
}

TEST_F(Launcher, HelpTellsTheOptionsAndExitsCleanly) {
  const fs::path out = dir_ / "help.txt";
  const int raw = std::system(("'" + std::string(CONSOLE_DEMO) + "' --help >'" + out.string() + "'").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  for (const char* opt : {"--headless", "--adapter=", "--keys=", "--dump-dir=", "--speed=", "--data-dir="}) {
    EXPECT_NE(s.str().find(opt), std::string::npos) << opt;
  }
}

// A run refused because its frontend cannot start leaves the files it
// would have written as they were: an existing recording is not cut to a
// header, and no empty printer tape is made.
TEST_F(Launcher, ARefusedRunLeavesItsOutputFilesAlone) {
  struct Case {
    const char* name;
    std::string command;  // run in the folder, before the demo's path
    const char* frontend;
    const char* mentions;
  };
  const Case cases[] = {
      // setsid: no controlling terminal.
      {"no terminal", "setsid", "--frontend=terminal", "no terminal to run in"},
      {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--window", "cannot start the frontend"},
  };
  const std::string recording = "RIFF and a recording that must not be lost";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / "keep.wav", std::ios::binary) << recording;
    fs::remove(dir_ / "tape.txt");
    const fs::path errFile = dir_ / "stderr.txt";
    const std::string cmd = "cd '" + dir_.string() + "' && " + c.command + " '" + std::string(CONSOLE_DEMO) + "' " +
                            c.frontend + " --wav=keep.wav --printer=tape.txt --keys='{Esc}' </dev/null 2>'" +
                            errFile.string() + "' >/dev/null";
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    EXPECT_NE(text.str().find(c.mentions), std::string::npos) << text.str();
    std::ifstream wav(dir_ / "keep.wav", std::ios::binary);
    std::stringstream kept;
    kept << wav.rdbuf();
    EXPECT_EQ(kept.str(), recording);
    EXPECT_FALSE(fs::exists(dir_ / "tape.txt")) << "an empty tape was left behind";
  }
}

// A file the run cannot write is refused before anything starts, and the
// message names the option.
TEST_F(Launcher, AnOutputThatCannotBeWrittenIsAUsageError) {
  fs::create_directories(dir_ / "folder");
  for (const std::string option : {"--wav", "--printer", "--record"}) {
    for (const std::string file : {"folder", "no/such/place/file"}) {
      const Outcome r = run("--headless --keys='{Esc}' " + option + "=" + file, dir_);
      EXPECT_EQ(r.status, 2) << option << "=" << file;
      EXPECT_NE(r.err.find(option + ": cannot open " + file), std::string::npos) << r.err;
    }
  }
}

// Outside input quoted in a message (an option's value, a file name) cannot
// drive the terminal: its control characters, C1 included, come out
// escaped.
TEST_F(Launcher, MessagesShowTheControlCharactersTheyQuoteEscaped) {
  struct Case {
    std::string args, shown;
  } cases[] = {
      {"--headless --adapter=$'\\e[31m'", "not '\\x1b[31m'"},
      {"--headless $'--x\\u009b2J'", "unknown option --x\\x9b2J"},
      {"--headless --data-dir=$'a\\x07b'", "--data-dir: a\\x07b"},
      {"--headless --keys='{Esc}' --printer=$'no/such\\rdir/tape'", "cannot open no/such\\x0ddir/tape"},
  };
  for (const auto& c : cases) {
    // $'...' is bash's quoting; the run goes through /bin/sh otherwise.
    const fs::path errFile = dir_ / "stderr.txt";
    const std::string cmd = "cd '" + dir_.string() + "' && bash -c \"'" + std::string(CONSOLE_DEMO) + "' " + c.args +
                            "\" 2>'" + errFile.string() + "' >/dev/null";
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << c.args;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    const std::string err = text.str();
    EXPECT_NE(err.find(c.shown), std::string::npos) << c.args << "\n" << err;
    for (const char ch : err) {
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F && byte != 0xC2)) << c.args << ": byte " << int(byte);
    }
  }
}

// A data folder that is not one, or cannot be read, is said to be so (a
// FIFO given as one is not opened).
TEST_F(Launcher, ADataFolderThatIsNoFolderIsAUsageError) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  const Outcome r = run("--headless --keys='{Esc}' --data-dir=pipe", dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--data-dir: pipe is not a directory"), std::string::npos) << r.err;
}

TEST_F(Launcher, ADataFolderThatCannotBeReadIsAUsageError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder: an unreadable one cannot be made";
  fs::create_directories(dir_ / "locked");
  fs::permissions(dir_ / "locked", fs::perms::none);
  const Outcome r = run("--headless --keys='{Esc}' --data-dir=locked", dir_);
  fs::permissions(dir_ / "locked", fs::perms::owner_all);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--data-dir: cannot read locked: Permission denied"), std::string::npos) << r.err;
}

}  // namespace
