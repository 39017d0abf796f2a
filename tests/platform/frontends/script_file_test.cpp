// Where a key script comes from: a file read with a size limit, and usage
// errors for what cannot be a script, with the outside input in them shown
// with its control characters escaped.
#include "platform/frontends/script/script_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The usage message of a script that does not load, or "" when it loads.
std::string failure(const std::optional<std::string>& keys, const std::optional<fs::path>& file) {
  auto loaded = script::loadKeyScript(keys, file);
  if (const auto* error = std::get_if<std::string>(&loaded)) return *error;
  return "";
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(KeyScriptFile, WhatCannotBeAScriptIsAUsageError) {
  test_support::ScratchDir dir("sk-keys");
  EXPECT_EQ(failure(std::nullopt, dir.path()), "cannot read the key file " + dir.path().string() + ": Is a directory");
  EXPECT_EQ(failure(std::nullopt, dir / "none.txt"),
            "cannot read the key file " + (dir / "none.txt").string() + ": No such file or directory");
  write(dir / "locked.txt", "a");
  fs::permissions(dir / "locked.txt", fs::perms::none);
  if (::geteuid() != 0) {
    EXPECT_EQ(failure(std::nullopt, dir / "locked.txt"),
              "cannot read the key file " + (dir / "locked.txt").string() + ": Permission denied");
  }
  EXPECT_EQ(failure(std::nullopt, fs::path("/dev/zero")),
            "the key file /dev/zero is larger than 16 MiB (the most a key script may be)")
      << "an endless file is read only up to the limit";
}

TEST(KeyScriptFile, AFileUpToTheLimitIsReadWhole) {
  test_support::ScratchDir dir("sk-keys");
  constexpr size_t kLimit = 100'000;
  write(dir / "at.txt", std::string(kLimit, 'a'));
  write(dir / "past.txt", std::string(kLimit + 1, 'a'));
  std::string text, error;
  EXPECT_TRUE(script::readKeyScriptFile(dir / "at.txt", kLimit, text, error)) << error;
  EXPECT_EQ(text.size(), kLimit);
  EXPECT_FALSE(script::readKeyScriptFile(dir / "past.txt", kLimit, text, error));
  EXPECT_NE(error.find("is larger than"), std::string::npos) << error;

  write(dir / "keys.txt", "ab\n{Enter}\r\n{end}\n");
  auto loaded = script::loadKeyScript(std::nullopt, dir / "keys.txt");
  ASSERT_TRUE(std::holds_alternative<script::KeyScript>(loaded)) << std::get<std::string>(loaded);
  script::KeyScript::Reader r = std::get<script::KeyScript>(loaded).reader();
  std::string read;
  while (auto e = r.next()) read += e->text;
  EXPECT_EQ(read, "ab{Enter}{end}") << "line ends are ignored in a file";
}

TEST(KeyScriptFile, ErrorsNameThePlaceAndEscapeControlCharacters) {
  test_support::ScratchDir dir("sk-keys");
  write(dir / "bad.txt", "ab\n {Entr}");
  EXPECT_EQ(failure(std::nullopt, dir / "bad.txt"),
            "key script " + (dir / "bad.txt").string() + ":2:2: unknown key name {Entr}");
  // A C1 control (CSI, U+009B) in the script and an Escape in a file name
  // reach the message only escaped.
  EXPECT_EQ(failure(std::string("x{\xC2\x9B"
                                "2J}"),
                    std::nullopt),
            "key script --keys: character 2: unknown key name {\\x9b2J}");
  EXPECT_EQ(failure(std::string("\xC2\x9B"), std::nullopt),
            "key script --keys: character 1: no CP437 character for U+009B \\x9b");
  const fs::path odd = dir / "odd\x1b[2J.txt";
  EXPECT_EQ(failure(std::nullopt, odd),
            "cannot read the key file " + dir.path().string() + "/odd\\x1b[2J.txt: No such file or directory");
}

}  // namespace
