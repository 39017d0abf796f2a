#include "showkit/showkit.hpp"

#include <array>
#include <optional>
#include <span>

#include "menus/msgbox.hpp"
#include "menus/vertmenu.hpp"
#include "platform/console/numbers.hpp"
#include "platform/console/runtime.hpp"
#include "platform/console/strings.hpp"
#include "showkit/drivers.hpp"
#include "showkit/effects.hpp"
#include "showkit/sample_data.hpp"
#include "toolkit/files_timing.hpp"
#include "toolkit/input.hpp"
#include "toolkit/regions.hpp"
#include "toolkit/screen_output.hpp"
#include "toolkit/video_detect.hpp"

namespace showkit {
namespace {

constexpr char kEscape[] = "\x1b";

// The colour table's attributes 1-8 for colour displays and for the rest.
// On an EGA with a colour display entry 8 is 7 rather than 13.
constexpr std::array<int16_t, colour::kLastAttribute> kColourSet = {48, 49, 48, 52, 31, 64, 30, 13};
constexpr std::array<int16_t, colour::kLastAttribute> kMonochromeSet = {112, 112, 112, 112, 15, 80, 7, 13};
constexpr int16_t kEgaColourLastAttribute = 7;

// The applets' colours, normally and after the answer "M".
constexpr std::array<int16_t, applet::kCalendarSecond> kAppletColourSet = {32, 79, 112, 31};
constexpr std::array<int16_t, applet::kCalendarSecond> kAppletMonochromeSet = {15, 15, 7, 15};

// "/B" anywhere on the command line forces the monochrome colour set, as a
// Hercules card would.
constexpr std::string_view kMonochromeSwitch = "/B";

constexpr std::string_view kStartImageName = "ZSDemo.Scr";
constexpr std::string_view kAboutImageName = "About.Scr";
constexpr std::string_view kStartImageMissing = "Missing file``ZSDemo.Scr''";
constexpr std::string_view kAboutImageMissing = "Missing file``About.Scr''";
constexpr int kStartMissingRow = 3;
constexpr int kAboutMissingRow = 6;
constexpr int16_t kMissingWidth = 27;

// The mouse driver's text cursor: a software cursor that keeps the cell's
// character (screen mask FFFFh) and inverts its colours (cursor mask 7700h).
constexpr int16_t kMouseTextCursor = 10;
constexpr int16_t kSoftwareCursor = 0;
constexpr int16_t kKeepEverything = -1;
constexpr int16_t kInvertColours = 0x7700;

// The start-up question, in black on white from column 27.
constexpr int16_t kQuestionColour = 112;
constexpr int kQuestionColumn = 27;
constexpr int kCgaQuestionRow = 10;
constexpr std::array<std::string_view, 4> kCgaQuestion = {
    " If you have a Mono monitor ",
    " connected to a CGA adapter ",
    " press ``M''.  Otherwise    ",
    " press any other key.       ",
};
constexpr int kCgaCursorRow = 13;
constexpr int kCgaCursorColumn = 48;
constexpr std::string_view kPressAnyKey = "   Press any key to begin.  ";
constexpr int kPressAnyKeyRow = 12;
constexpr int kPressAnyKeyCursorColumn = 53;
constexpr std::string_view kMonochromeAnswer = "M";

// The main menu and the help box above it.
constexpr int kHelpRow = 2;
constexpr int16_t kHelpWidth = 70;
constexpr int kMenuRow = 7;
constexpr int kMenuColumn = 26;
constexpr int16_t kMenuWidth = 26;
constexpr int16_t kMenuLowestRow = 24;

constexpr int kSecondsPerDay = 24 * 60 * 60;

void hideCursor() { console::rt().locate(std::nullopt, std::nullopt, false); }

void showHelp(DemoState& s) {
  console::rt().locate(kHelpRow);
  menus::MessageBox(kHelpText, kHelpWidth, s.colourTable);
}

// Takes the menu and the help box off the screen; each puts back what was
// under it.
void removeMenuAndHelp(DemoState& s, std::string& key, int16_t& lowestRow) {
  toolkit::HideMouse();
  int16_t action = menus::vertical::kRemove;
  menus::VerticalMenu(s.menuItems, s.menuChoice, kMenuWidth, lowestRow, key, action, s.colourTable);
  menus::MessageBox("", kHelpWidth, s.colourTable);
}

void startUp(DemoState& s) {
  console::Runtime& rt = console::rt();
  int16_t mousePresent = 0;
  toolkit::InitMouse(mousePresent);
  s.colourTable(colour::kMouse) = mousePresent;
  s.colourTable(colour::kMonitor) = toolkit::DetectMonitor();
  if (console::instr(rt.command(), kMonochromeSwitch) > 0)
    s.colourTable(colour::kMonitor) = toolkit::monitor::kHercules;
  SetColourTable(s.colourTable);

  // The screen found at start is kept for the exit. Selecting the text mode
  // that is already on keeps what it shows.
  rt.textScreen();
  rt.width(kScreenColumns, kScreenRows);
  s.startRow = rt.cursorRow();
  s.startColumn = rt.cursorColumn();
  int16_t mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  toolkit::GetVideoInfo(mode, page, pageSize, rows, columns);
  s.startRows = rows;
  s.dosScreen.redim({0, rows * kScreenColumns + 1});
  toolkit::SaveRegion(1, 1, rows, kScreenColumns, s.dosScreen.from(0));
  rt.width(kScreenColumns, kScreenRows);

  int16_t ax = kMouseTextCursor, bx = kSoftwareCursor, cx = kKeepEverything, dx = kInvertColours;
  toolkit::MouseCall(ax, bx, cx, dx);
  toolkit::NumLockOff();

  const bool startLoaded = LoadScreenImage(kStartImageName, s.startImage);
  s.aboutMissing = !LoadScreenImage(kAboutImageName, s.aboutImage);

  rt.locate(1, 1, false);
  const float before = rt.timer();
  OpeningCurtain(s.dosScreen.from(0), s.startImage.from(1));
  s.speedSeconds = SpeedSecondsBetween(before, rt.timer());

  // A missing image is reported over the start-up screen, where the boxes
  // stay while the question waits for its answer: shown before the curtain
  // they would be swept away unseen at its first step.
  if (!startLoaded) {
    rt.locate(kStartMissingRow);
    menus::MessageBox(kStartImageMissing, kMissingWidth, s.colourTable);
  }
  if (s.aboutMissing) {
    rt.locate(kAboutMissingRow);
    menus::MessageBox(kAboutImageMissing, kMissingWidth, s.colourTable);
  }

  if (s.colourTable(colour::kMonitor) == toolkit::monitor::kCga) {
    for (size_t i = 0; i < kCgaQuestion.size(); ++i) {
      rt.locate(kCgaQuestionRow + static_cast<int>(i), kQuestionColumn);
      toolkit::PrintAtCursor(kCgaQuestion[i], kQuestionColour);
    }
    rt.locate(kCgaCursorRow, kCgaCursorColumn, true);
  } else {
    rt.locate(kPressAnyKeyRow, kQuestionColumn);
    toolkit::PrintAtCursor(kPressAnyKey, kQuestionColour);
    rt.locate(kPressAnyKeyRow, kPressAnyKeyCursorColumn, true);
  }

  const bool monochrome = console::upper(rt.waitKey()) == kMonochromeAnswer;
  if (monochrome) {
    toolkit::MakeMonoImage(s.startImage.from(1), static_cast<int16_t>(kScreenCells));
    toolkit::MakeMonoImage(s.aboutImage.from(1), static_cast<int16_t>(kScreenCells));
  }
  const auto& applets = monochrome ? kAppletMonochromeSet : kAppletColourSet;
  for (int i = applet::kEditor; i <= applet::kCalendarSecond; ++i) {
    s.appletColours(i) = applets[static_cast<size_t>(i - applet::kEditor)];
  }
  toolkit::RestoreRegion(1, 1, kScreenRows, kScreenColumns, s.startImage.from(1));

  LoadMainMenu(s.menuItems);
  s.aboutEffect = kFirstPair;
}

// Runs the chosen demonstration. False for Exit.
bool carryOut(DemoState& s, int16_t chosen) {
  switch (chosen) {
    case choice::kAbout: ShowAboutBox(s); break;
    case choice::kPullDown: PullDownDemo(s); break;
    case choice::kTwoLine: TwoLineDemo(s); break;
    case choice::kEditor: EditorDemo(s); break;
    case choice::kBrowser: FileBrowserDemo(s); break;
    case choice::kSpreadsheet: SpreadsheetDemo(s); break;
    case choice::kCalculator: CalculatorDemo(s); break;
    case choice::kCalendar: CalendarDemo(s); break;
    case choice::kExit: return false;
    default: break;
  }
  return true;
}

void mainLoop(DemoState& s) {
  console::Runtime& rt = console::rt();
  std::string key;
  int16_t lowestRow = kMenuLowestRow;
  for (;;) {
    toolkit::ShowMouse();
    int16_t action = menus::vertical::kDraw;
    showHelp(s);
    for (;;) {
      rt.locate(kMenuRow, kMenuColumn, false);
      menus::VerticalMenu(s.menuItems, s.menuChoice, kMenuWidth, lowestRow, key, action, s.colourTable);
      if (key == kEscape) {
        // Escape takes the newest window off the screen (with none, the
        // start-up screen is drawn again), and the menu comes back.
        removeMenuAndHelp(s, key, lowestRow);
        RemoveWindow(s, PopWindow(s.windowStack));
        action = menus::vertical::kDraw;
        showHelp(s);
        toolkit::ShowMouse();
        continue;
      }
      if (action == menus::vertical::kDone) break;
    }
    removeMenuAndHelp(s, key, lowestRow);
    hideCursor();
    if (!carryOut(s, s.menuChoice)) return;
  }
}

void exitDemo(DemoState& s) {
  console::Runtime& rt = console::rt();
  ClosingCurtain(s.dosScreen.from(0));
  rt.width(kScreenColumns, s.startRows);
  toolkit::RestoreRegion(1, 1, static_cast<int16_t>(s.startRows), kScreenColumns, s.dosScreen.from(0));
  rt.locate(s.startRow, s.startColumn, true);
}

}  // namespace

void SetColourTable(console::Array<int16_t>& colourTable) {
  const int16_t monitor = colourTable(colour::kMonitor);
  const bool colourDisplay = monitor == toolkit::monitor::kCga || monitor == toolkit::monitor::kEgaColour ||
                             monitor == toolkit::monitor::kVgaColour;
  const auto& set = colourDisplay ? kColourSet : kMonochromeSet;
  for (int i = colour::kFirstAttribute; i <= colour::kLastAttribute; ++i) {
    colourTable(i) = set[static_cast<size_t>(i - colour::kFirstAttribute)];
  }
  if (monitor == toolkit::monitor::kEgaColour) colourTable(colour::kLastAttribute) = kEgaColourLastAttribute;
}

bool LoadScreenImage(std::string_view dosName, console::Array<int16_t>& image) {
  if (!toolkit::FileExists(dosName)) return false;
  // Room for the whole array, so that a longer file is seen for what it
  // is; only data of exactly one screen are taken.
  std::array<uint8_t, (kImageUpper + 1) * 2> bytes{};
  const console::LoadResult loaded = console::rt().bloadChecked(dosName, bytes);
  if (!loaded.ok() || loaded.bytes != kImageFileBytes) return false;
  for (size_t i = 0; i < kImageFileBytes / 2; ++i) {
    image(static_cast<int32_t>(i)) = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return true;
}

int16_t SpeedSecondsBetween(float startTimer, float endTimer) {
  double seconds = static_cast<double>(endTimer) - static_cast<double>(startTimer);
  if (seconds < 0) seconds += kSecondsPerDay;
  return console::roundToInt(seconds);
}

void PushWindow(console::Array<int16_t>& stack, int16_t id) {
  for (int i = window::kStackDepth; i > 1; --i) stack(i) = stack(i - 1);
  stack(1) = id;
}

int16_t PopWindow(console::Array<int16_t>& stack) {
  const int16_t top = stack(1);
  if (top != window::kNone) {
    int i = 2;
    while (i <= window::kStackDepth) {
      if (stack(i) != top) {
        ++i;
        continue;
      }
      for (int j = i; j < window::kStackDepth; ++j) stack(j) = stack(j + 1);
      stack(window::kStackDepth) = window::kNone;
    }
  }
  for (int i = 1; i < window::kStackDepth; ++i) stack(i) = stack(i + 1);
  stack(window::kStackDepth) = window::kNone;
  return top;
}

void RunShowkit() {
  DemoState state;
  startUp(state);
  mainLoop(state);
  exitDemo(state);
}

}  // namespace showkit
