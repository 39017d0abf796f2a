// The editor demonstration as a person meets it in a terminal (a tmux
// pane): blocks marked by dragging the mouse and cut and pasted, the
// margin icon dragged, the window resized by its corner (played by the
// terminal frontend's script player, as real mouse input would arrive),
// then blocks marked, cut and pasted with the keys and the help read page
// by page, typed with tmux send-keys. After each half the pane must show,
// character for character, what a headless run of the same script dumps:
// no cell left stale by the terminal's frame diffing, and every cell in
// the colours the dump's attributes give on a terminal of 16 colours.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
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
// corner dragged in to row 15, column 50, then its top-left corner from
// row 2, column 1 to row 4, column 5.
const std::string kMouseHalf =
    " {Down}{Down}{Down}{Enter}"
    "{press 2,61}{mouse 2,50}{mouse 2,45}{release 2,45}"
    "{press 5,6}{mouse 6,6}{mouse 6,12}{release 6,12}{Del}"
    "{click 9,2}{Shift+Ins}"
    "{press 11,3}{mouse 11,8}{mouse 13,8}{release 13,8}{Del}"
    "{press 17,67}{mouse 16,60}{mouse 15,50}{release 15,50}"
    "{press 2,1}{mouse 3,3}{mouse 4,5}{release 4,5}";

// Where the mouse's pointer rests once the mouse half has played (on the
// top-left corner): its cell shows with the attribute's colour bits
// inverted (the text pointer's screen mask FFFFh and cursor mask 7700h),
// which a dump does not show.
constexpr int kPointerRow = 4;
constexpr int kPointerColumn = 5;

// The keys, as tmux names them and as a key script does.
struct Key {
  const char* tmux;
  const char* script;
};
const std::vector<Key> kKeyHalf = {
    {"C-Right", "{Ctrl+Right}"},
    {"C-Right", "{Ctrl+Right}"},
    {"IC", "{Ins}"},
    {"z", "z"},
    {"Enter", "{Enter}"},
    {"BSpace", "{Backspace}"},
    {"C-Left", "{Ctrl+Left}"},
    {"Tab", "{Tab}"},
    {"End", "{End}"},
    {"C-y", "{Ctrl+Y}"},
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

// A screen's colours as a terminal of 16 colours shows them, row by row:
// each cell's ANSI foreground (0-15) and background (0-7), -1 for the
// terminal's own default colour.
struct CellColours {
  int foreground = -1;
  int background = -1;
  friend bool operator==(const CellColours&, const CellColours&) = default;
};
using ScreenColours = std::vector<std::vector<CellColours>>;

constexpr int kRows = 25;
constexpr int kColumns = 80;

// A PC colour number in ANSI order: blue (1) and red (4) change places,
// and so do cyan (3) and brown (6).
int ansiColour(int pc) { return (pc & 0x0A) | ((pc & 0x01) << 2) | ((pc >> 2) & 0x01); }

// The colours a headless text dump's attributes give, with the pointer's
// cell inverted; the blink bit does not change colours (blinking shows by
// the character).
ScreenColours dumpColours(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line) && line != "ATTR") {
  }
  ScreenColours colours;
  for (int r = 1; r <= kRows && std::getline(in, line); ++r) {
    std::vector<CellColours> row;
    for (int c = 1; c <= kColumns && static_cast<size_t>(2 * c) <= line.size(); ++c) {
      int attribute = std::stoi(line.substr(static_cast<size_t>(2 * (c - 1)), 2), nullptr, 16);
      if (r == kPointerRow && c == kPointerColumn) attribute ^= 0x77;
      row.push_back(CellColours{ansiColour(attribute & 0x0F), ansiColour((attribute >> 4) & 0x07)});
    }
    colours.push_back(row);
  }
  return colours;
}

// The colours of a pane as `capture-pane -e -N` gives them: SGR sequences
// where the colour changes (from one cell to the next, across line ends),
// and one character per cell.
ScreenColours paneColours(const std::string& capture) {
  ScreenColours colours(1);
  CellColours pen;
  for (size_t i = 0; i < capture.size(); ++i) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      const size_t end = capture.find_first_not_of("0123456789;", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') {
        std::vector<int> params;
        std::istringstream list(capture.substr(i + 2, end - i - 2));
        for (std::string p; std::getline(list, p, ';');) params.push_back(p.empty() ? 0 : std::stoi(p));
        if (params.empty()) params.push_back(0);
        for (size_t k = 0; k < params.size(); ++k) {
          const int n = params[k];
          if (n == 0) pen = CellColours{};
          if (n >= 30 && n <= 37) pen.foreground = n - 30;
          if (n >= 90 && n <= 97) pen.foreground = n - 90 + 8;
          if (n == 39) pen.foreground = -1;
          if (n >= 40 && n <= 47) pen.background = n - 40;
          if (n >= 100 && n <= 107) pen.background = n - 100 + 8;
          if (n == 49) pen.background = -1;
          // 256 colours or RGB: a colour this comparison does not expect.
          if ((n == 38 || n == 48) && k + 1 < params.size()) {
            (n == 38 ? pen.foreground : pen.background) = 1000;
            k += params[k + 1] == 5 ? 2 : 4;
          }
        }
      }
      i = end;
    } else if (byte == '\n') {
      colours.emplace_back();
    } else if ((byte & 0xC0) != 0x80) {
      colours.back().push_back(pen);  // the first byte of a character
    }
  }
  while (!colours.empty() && colours.back().empty()) colours.pop_back();
  return colours;
}

std::string firstDifferentColour(const ScreenColours& got, const ScreenColours& want) {
  const auto name = [](const CellColours& c) {
    return "fg " + std::to_string(c.foreground) + " bg " + std::to_string(c.background);
  };
  for (size_t r = 0; r < std::max(got.size(), want.size()); ++r) {
    const size_t columns = std::max(r < got.size() ? got[r].size() : 0, r < want.size() ? want[r].size() : 0);
    for (size_t c = 0; c < columns; ++c) {
      const bool hasGot = r < got.size() && c < got[r].size();
      const bool hasWant = r < want.size() && c < want[r].size();
      if (hasGot && hasWant && got[r][c] == want[r][c]) continue;
      return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": pane " +
             (hasGot ? name(got[r][c]) : "<none>") + ", headless " + (hasWant ? name(want[r][c]) : "<none>");
    }
  }
  return "";
}

bool runHeadless(const test_support::ScratchDir& dir, const std::string& script) {
  const std::string cmd = "cd " + quote(dir.path().string()) + " && " + quote(SHOWKIT_BINARY) +
                          " --headless --data-dir=" + quote(kData) + " --dump-dir=" + quote((dir / "dumps").string()) +
                          " --keys=" + quote(script) + " >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

// What the pane shows: its characters and its colours.
struct PaneScreen {
  std::string text;
  ScreenColours colours;
};

// Waits until the pane shows the lines and colours wanted; the last screen
// read goes to `last`.
bool paneShows(const tmux_test::TmuxPane& pane, const std::vector<std::string>& wanted,
               const ScreenColours& wantedColours, PaneScreen& last) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  do {
    last.text = pane.screen();
    last.colours = paneColours(pane.tmux("capture-pane -p -e -N -t t"));
    if (normalised(last.text) == wanted && last.colours == wantedColours) return true;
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

// One stage of the run: the headless dump it is compared with.
struct Stage {
  std::vector<std::string> text;
  ScreenColours colours;
};

Stage stageOf(const fs::path& dump) { return Stage{normalised(dumpText(dump)), dumpColours(dump)}; }

void expectPaneShows(const tmux_test::TmuxPane& pane, const Stage& stage, const char* name) {
  PaneScreen last;
  EXPECT_TRUE(paneShows(pane, stage.text, stage.colours, last))
      << name << ": " << firstDifferentLine(normalised(last.text), stage.text)
      << firstDifferentColour(last.colours, stage.colours) << "\n"
      << last.text;
}

TEST(EditorInATerminal, MouseAndKeysLeaveTheSameScreenAsHeadless) {
  if (!tmux_test::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  test_support::ScratchDir dir("sk-editor-e2e");
  std::string keys;
  for (const Key& k : kKeyHalf) keys += k.script;
  // Then Escape leaves the editor and Escape at the main menu takes its
  // window off; the waits let the menu act on the last key before the
  // dump.
  ASSERT_TRUE(runHeadless(dir, kMouseHalf + "{dump mid}" + keys + "{dump edited}{Esc}{Esc}" +
                                   "{wait 100}{wait 100}{wait 100}{wait 100}{dump popped}{end}"));
  const Stage mid = stageOf(dir / "dumps" / "mid.txt");
  const Stage edited = stageOf(dir / "dumps" / "edited.txt");
  const Stage popped = stageOf(dir / "dumps" / "popped.txt");
  ASSERT_EQ(mid.text.size(), 25u);
  ASSERT_EQ(mid.colours.size(), 25u);
  ASSERT_EQ(mid.colours[0].size(), 80u);
  // The resized window's frame and text are there to be compared: its
  // bright frame and its black-on-green text; once popped, the screen
  // under it.
  EXPECT_EQ(mid.colours[14][49], (CellColours{8, 2})) << "the bottom-right corner in the frame colour";
  EXPECT_EQ(mid.colours[4][5], (CellColours{0, 2})) << "the text colour";
  EXPECT_NE(popped.colours[4][5], (CellColours{0, 2}));

  tmux_test::TmuxPane pane("editor", 80, 25,
                           quote(SHOWKIT_BINARY) + " --data-dir=" + quote(kData) + " --keys=" + quote(kMouseHalf),
                           kPatience);
  expectPaneShows(pane, mid, "after the mouse");
  for (const Key& k : kKeyHalf) {
    pane.keys(k.tmux);
    std::this_thread::sleep_for(60ms);
  }
  expectPaneShows(pane, edited, "after the keys");
  pane.keys("Escape");
  std::this_thread::sleep_for(200ms);
  pane.keys("Escape");
  expectPaneShows(pane, popped, "after the pop");
  pane.keys("C-]");
  pane.keys("C-]");
  EXPECT_EQ(pane.waitForExit(), 0) << pane.stderrText();
}

}  // namespace
