// The editor demonstration as a person meets it in a terminal (a tmux
// pane): blocks marked by dragging the mouse and cut and pasted, the
// margin icon dragged, the window resized by its corner (played by the
// terminal frontend's script player, as real mouse input would arrive),
// then blocks marked, cut and pasted with the keys and the help read page
// by page, typed with tmux send-keys. After each half the pane must show,
// character for character, what a headless run of the same script dumps:
// no cell left stale by the terminal's frame diffing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.hpp"
#include "tests/support/tmux_pane.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using tmux_test::quote;

constexpr auto kPatience = 20s;

const std::string kData = (fs::path(SK_SOURCE_DIR) / "data").string();

// The start-up prompt answered, the editor chosen; the margin icon (at
// text column 60, screen column 61) dragged to column 44; a sentence
// dragged over from line 3, column 5 to line 4, column 10 and cut; pasted
// at line 7; a column block dragged and cut; the window's bottom-right
// corner dragged in to row 15, column 50.
const std::string kMouseHalf =
    " {Down}{Down}{Down}{Enter}"
    "{press 2,61}{mouse 2,50}{mouse 2,45}{release 2,45}"
    "{press 5,6}{mouse 6,6}{mouse 6,12}{release 6,12}{Del}"
    "{click 9,2}{Shift+Ins}"
    "{press 11,3}{mouse 11,8}{mouse 13,8}{release 13,8}{Del}"
    "{press 17,67}{mouse 16,60}{mouse 15,50}{release 15,50}";

// The keys, as tmux names them and as a key script does.
struct Key {
  const char* tmux;
  const char* script;
};
const std::vector<Key> kKeyHalf = {
    {"Home", "{Home}"},
    {"S-Down", "{Shift+Down}"},
    {"S-Right", "{Shift+Right}"},
    {"S-Right", "{Shift+Right}"},
    {"DC", "{Del}"},
    {"Down", "{Down}"},
    {"S-IC", "{Shift+Ins}"},
    {"S-Right", "{Shift+Right}"},
    {"S-Right", "{Shift+Right}"},
    {"S-Down", "{Shift+Down}"},
    {"Escape", "{Esc}"},
    {"F1", "{F1}"},
    {"NPage", "{PgDn}"},
    {"NPage", "{PgDn}"},
    {"Escape", "{Esc}"},
};

// The lines of a screen, trailing blanks dropped (capture-pane drops
// them) and the no-break space of character 255 shown as a blank.
std::vector<std::string> normalised(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    for (size_t at = line.find("\xC2\xA0"); at != std::string::npos; at = line.find("\xC2\xA0")) {
      line.replace(at, 2, " ");
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The 25 screen lines of a headless text dump.
std::string dumpText(const fs::path& file) {
  std::ifstream in(file);
  std::string line, text;
  std::getline(in, line);  // the header
  for (int r = 0; r < 25 && std::getline(in, line); ++r) text += line + "\n";
  return text;
}

bool runHeadless(const test_support::ScratchDir& dir, const std::string& script) {
  const std::string cmd = "cd " + quote(dir.path().string()) + " && " + quote(SHOWKIT_BINARY) +
                          " --headless --data-dir=" + quote(kData) + " --dump-dir=" + quote((dir / "dumps").string()) +
                          " --keys=" + quote(script) + " >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

// Waits until the pane shows the lines wanted; the last screen read goes
// to `last`.
bool paneShows(const tmux_test::TmuxPane& pane, const std::vector<std::string>& wanted, std::string& last) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  do {
    last = pane.screen();
    if (normalised(last) == wanted) return true;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

std::string firstDifferentLine(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string g = i < got.size() ? got[i] : "<none>";
    const std::string w = i < want.size() ? want[i] : "<none>";
    if (g != w) return "row " + std::to_string(i + 1) + ":\n  pane:     " + g + "\n  headless: " + w;
  }
  return "";
}

TEST(EditorInATerminal, MouseAndKeysLeaveTheSameScreenAsHeadless) {
  if (!tmux_test::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  test_support::ScratchDir dir("sk-editor-e2e");
  std::string keys;
  for (const Key& k : kKeyHalf) keys += k.script;
  ASSERT_TRUE(runHeadless(dir, kMouseHalf + "{dump mid}" + keys + "{dump final}{end}"));
  const std::vector<std::string> mid = normalised(dumpText(dir / "dumps" / "mid.txt"));
  const std::vector<std::string> final = normalised(dumpText(dir / "dumps" / "final.txt"));
  ASSERT_EQ(mid.size(), 25u);

  tmux_test::TmuxPane pane("editor", 80, 25,
                           quote(SHOWKIT_BINARY) + " --data-dir=" + quote(kData) + " --keys=" + quote(kMouseHalf),
                           kPatience);
  std::string last;
  EXPECT_TRUE(paneShows(pane, mid, last)) << firstDifferentLine(normalised(last), mid) << "\n" << last;
  for (const Key& k : kKeyHalf) {
    pane.keys(k.tmux);
    std::this_thread::sleep_for(60ms);
  }
  EXPECT_TRUE(paneShows(pane, final, last)) << firstDifferentLine(normalised(last), final) << "\n" << last;
  pane.keys("C-]");
  pane.keys("C-]");
  EXPECT_EQ(pane.waitForExit(), 0) << pane.stderrText();
}

}  // namespace
