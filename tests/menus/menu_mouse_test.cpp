// The menus' calling protocol and their mouse rules as data and step
// functions, without a screen: the action code a call starts from, the
// vertical menu's presses, clicks, track, thumb and repeats, and the
// pull-down's drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/menu_action.hpp"
#include "menus/pulldown_mouse.hpp"
#include "menus/vertmenu_mouse.hpp"
#include "toolkit/input.hpp"

namespace {

using menus::MenuCall;

// Feeds hand-made mouse readings and clock times to step functions, then checks both the effects
// they return and the state they leave, so half-second and repeat rules are tested without
// waiting. The vertical menu's tests carry one State through a sequence of passes, so the order of
// the calls is part of each test. The item the bar is on belongs to the caller: a step only
// reports a new one, and the test passes it back as the third argument. The tables of menu calls,
// thumb rows and drags have independent rows, each giving its full starting point.
const char* callName(MenuCall c) {
  switch (c) {
    case MenuCall::Modal: return "modal";
    case MenuCall::Draw: return "draw";
    case MenuCall::Redraw: return "redraw";
    case MenuCall::Poll: return "poll";
    case MenuCall::Remove: return "remove";
  }
  return "?";
}

TEST(MenuCall, EachActionCodeStartsItsCall) {
  struct Case {
    int16_t code;
    bool onScreen;
    MenuCall call;
  };
  // The flag matters for a redraw or a poll, which become a first draw when no menu is on the
  // screen; modal and remove start the same call either way. The codes 7 and -1 show that a number
  // without a name of its own polls a shown menu and draws one that is not.
  const Case cases[] = {
      {menus::action::kModal, false, MenuCall::Modal},
      {menus::action::kModal, true, MenuCall::Modal},
      {menus::action::kDraw, true, MenuCall::Draw},
      {menus::action::kRedraw, true, MenuCall::Redraw},
      {menus::action::kRedraw, false, MenuCall::Draw},
      {menus::action::kPoll, true, MenuCall::Poll},
      {menus::action::kPoll, false, MenuCall::Draw},
      {menus::action::kDone, true, MenuCall::Draw},
      {menus::action::kRemove, true, MenuCall::Remove},
      {menus::action::kRemove, false, MenuCall::Remove},
      {7, true, MenuCall::Poll},
      {-1, false, MenuCall::Draw},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(callName(menus::menuCall(c.code, c.onScreen)), callName(c.call))
        << "code " << c.code << (c.onScreen ? " on the screen" : " off the screen");
  }
}

// --- the vertical menu ----------------------------------------------------------

namespace vm = menus::vertical_mouse;

// Nine items in rows 8 to 16, borders in columns 26 and 55: no scroll bar.
vm::Layout shortList() { return vm::Layout{8, 16, 26, 55, false, 9, 9, 0}; }
// Twenty items in rows 4 to 11, the scroll bar in column 25.
vm::Layout scrollingList() { return vm::Layout{4, 11, 10, 25, true, 20, 8, 0}; }

constexpr int16_t kLeft = 1;
constexpr int16_t kRight = 2;

vm::Reading press(int row, int column, double now) {
  vm::Reading r;
  r.row = row;
  r.column = column;
  r.pressButtons = kLeft;
  r.newPress = true;
  r.now = now;
  return r;
}
// No new press: the state query shows `buttons`.
vm::Reading look(int row, int column, int16_t buttons, double now) {
  // newPress keeps its default, so only the button values tell the step what happened: 0 is the
  // pass that sees a release, kLeft one that sees the button still held.
  vm::Reading r;
  r.row = row;
  r.column = column;
  r.pressButtons = buttons;
  r.stateButtons = buttons;
  r.now = now;
  return r;
}
// The braces build the string from two characters. A plain literal starting with a zero byte would
// be taken as a C string and come out empty.
std::string extended(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST(VerticalMouse, APressOutsideIsHandedBackOnceAndTheNextPassDropsIt) {
  vm::State s;
  const vm::Layout box = shortList();
  // Row 20 is below the box's last row 16 and column 5 is left of its border at 26.
  vm::Effects e = vm::step(s, box, 1, press(20, 5, 1.0));
  EXPECT_TRUE(e.handBack);
  EXPECT_FALSE(e.confineToBox);
  EXPECT_EQ(s.press, vm::Press::Outside);
  e = vm::step(s, box, 1, press(20, 5, 1.1));  // the caller did not take it
  EXPECT_FALSE(e.handBack) << "the second pass that finds the press drops it";
  // A pass with the buttons up ends the dropped press, so that the one at 1.3 counts as a new
  // press.
  e = vm::step(s, box, 1, look(20, 5, 0, 1.2));
  e = vm::step(s, box, 1, press(22, 70, 1.3));
  EXPECT_TRUE(e.handBack) << "a later press is handed back again";
  EXPECT_FALSE(e.highlight);
  EXPECT_FALSE(e.choice);
}

TEST(VerticalMouse, AClickHighlightsAndASecondWithinHalfASecondChoosesTheFirstClicksItem) {
  struct Case {
    const char* name;
    double secondAt;
    int secondRow;
    std::string key;
    int16_t choice;
  };
  // Row 8 holds item 1, so row 10 is item 3, row 11 item 4 and row 12 item 5. Presses 0.3 s apart
  // make a pair and choose item 3 even when the second lands on item 4; presses 0.6 s apart are
  // two single clicks, and the bar ends on item 5 with no key.
  const Case cases[] = {
      {"double click", 1.3, 10, "\r", 3},
      {"the second on another item", 1.3, 11, "\r", 3},
      {"too late", 1.6, 12, "", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vm::State s;
    const vm::Layout box = shortList();
    vm::Effects e = vm::step(s, box, 1, press(10, 30, 1.0));
    EXPECT_TRUE(e.confineToBox);
    EXPECT_EQ(e.highlight, int16_t{3});
    EXPECT_EQ(s.press, vm::Press::Held);
    // The bar is now on 3 because the press reported that highlight; the step does not remember it
    // for the caller.
    e = vm::step(s, box, 3, look(10, 30, 0, 1.1));
    EXPECT_TRUE(e.freePointer);
    EXPECT_EQ(e.key, "") << "one click chooses nothing";
    EXPECT_EQ(s.press, vm::Press::Released);
    e = vm::step(s, box, 3, press(c.secondRow, 30, c.secondAt));
    // A second press need not report a highlight; without one the bar is still on item 3.
    const int16_t shown = e.highlight.value_or(3);
    e = vm::step(s, box, shown, look(c.secondRow, 30, 0, c.secondAt + 0.05));
    EXPECT_EQ(e.key, c.key);
    // An empty choice means that the item under the bar stands, so the check falls back to it.
    EXPECT_EQ(e.choice.value_or(shown), c.choice);
  }
}

TEST(VerticalMouse, TheRightButtonTwiceWithinHalfASecondIsEscape) {
  for (const double gap : {0.3, 0.6}) {
    vm::State s;
    const vm::Layout box = shortList();
    std::string keys;
    for (const double at : {1.0, 1.0 + gap}) {
      // Keys are collected from the press and the release passes alike, so the test fixes that
      // exactly one Escape comes out, not which pass gives it. The right button is seen through
      // its held state, without newPress, and with the pointer outside the box.
      keys += vm::step(s, box, 1, look(20, 5, kRight, at)).key;
      keys += vm::step(s, box, 1, look(20, 5, 0, at + 0.05)).key;
    }
    EXPECT_EQ(keys, gap < 0.5 ? "\x1b" : "") << "presses " << gap << " s apart";
  }
}

TEST(VerticalMouse, TheTrackPagesTowardsTheReleaseAndTheThumbFollowsThePointer) {
  const vm::Layout box = scrollingList();
  // The presses below are placed above, on or below the thumb by this row, so the test stops here
  // if it is wrong.
  ASSERT_EQ(vm::thumbRowFor(box, 1), 5);
  {
    vm::State s;
    vm::Effects e = vm::step(s, box, 1, press(8, 25, 1.0));  // below the thumb
    EXPECT_EQ(s.press, vm::Press::OnTrack);
    EXPECT_FALSE(e.confineToTrack);
    // The page key comes with the release, not with the press: row 8 is below the thumb on row 5,
    // hence PgDn.
    e = vm::step(s, box, 1, look(8, 25, 0, 1.1));
    EXPECT_EQ(e.key, extended(toolkit::scan::kPgDn));
    EXPECT_TRUE(e.freePointer);
    EXPECT_EQ(s.press, vm::Press::Released);
  }
  {
    vm::State s;
    vm::Effects e = vm::step(s, box, 20, press(6, 25, 1.0));  // above the thumb of item 20 (row 10)
    e = vm::step(s, box, 20, look(6, 25, 0, 1.1));
    EXPECT_EQ(e.key, extended(toolkit::scan::kPgUp));
  }
  {
    vm::State s;
    vm::Effects e = vm::step(s, box, 1, press(5, 25, 1.0));  // on the thumb
    EXPECT_EQ(s.press, vm::Press::OnThumb);
    EXPECT_TRUE(e.confineToTrack);
    e = vm::step(s, box, 1, look(10, 25, kLeft, 1.1));
    EXPECT_EQ(e.choice, int16_t{20}) << "the last row of the track is the last item";
    // The first value counts the items scrolled off above the window: 20 items less 8 visible rows
    // gives 12, so items 13 to 20 show.
    EXPECT_EQ(e.first, 12);
    EXPECT_EQ(e.highlight, int16_t{20});
    e = vm::step(s, box, 20, look(10, 25, 0, 1.2));
    EXPECT_EQ(e.key, "") << "released on the thumb: no page";
    EXPECT_TRUE(e.freePointer);
  }
}

TEST(VerticalMouse, AHeldArrowRepeatsAfterAQuarterSecondThenTwentyTimesASecond) {
  const vm::Layout box = scrollingList();
  vm::State s;
  const std::string down = extended(toolkit::scan::kDown);
  vm::Effects e = vm::step(s, box, 1, press(11, 25, 1.0));
  EXPECT_EQ(e.key, down);
  // Item 7 is on row 10, and the Down key returned with it takes the bar on to item 8 in the
  // bottom row, which is why the looks below pass 8.
  EXPECT_EQ(e.choice, int16_t{7}) << "the bar goes next to the bottom row first";
  struct Look {
    double at;
    bool repeats;
  };
  // The times must rise, as the state carries over. 1.26 is 0.26 s after the press and gives the
  // first repeat; 1.3 is only 0.04 s after that one, 1.32 is 0.06 s after it.
  const Look looks[] = {{1.1, false}, {1.2, false}, {1.26, true}, {1.3, false}, {1.32, true}};
  for (const Look& l : looks) {
    e = vm::step(s, box, 8, look(11, 25, kLeft, l.at));
    EXPECT_EQ(e.key, l.repeats ? down : "") << "at " << l.at << " s";
  }
}

// With 8 rows the track is rows 5 to 10, five steps for 19 moves from item 1 to item 20. Item 10
// is 9 moves along, 9 * 5 / 19 = 2.4 steps, which gives row 7; item 18 gives 4.5 steps cut to 4,
// row 9.
TEST(VerticalMouse, ThumbRowsSpreadTheListOverTheTrack) {
  struct Case {
    int visible;
    int items;
    int choice;
    int row;
  };
  // top 4: the track starts on row 5.
  const Case cases[] = {
      {8, 20, 1, 5}, {8, 20, 10, 7}, {8, 20, 18, 9}, {8, 20, 20, 10}, {3, 20, 9, 5}, {2, 20, 9, 0}, {8, 1, 1, 5},
  };
  for (const Case& c : cases) {
    // Three visible rows end at row 6 and leave row 5 as the whole track; two rows leave no track,
    // and the expected row 0 stands for no thumb. The scroll offset stays 0 throughout, so the row
    // follows from the choice alone.
    const vm::Layout box{4, 4 + c.visible - 1, 10, 25, true, c.items, c.visible, 0};
    EXPECT_EQ(vm::thumbRowFor(box, c.choice), c.row)
        << c.visible << " rows, " << c.items << " items, choice " << c.choice;
  }
}

// --- the pull-down ------------------------------------------------------------------

namespace pm = menus::pulldown_mouse;

const char* actionName(pm::Action::Kind k) {
  switch (k) {
    case pm::Action::Kind::None: return "none";
    case pm::Action::Kind::Point: return "point";
    case pm::Action::Kind::OpenTitle: return "open title";
    case pm::Action::Kind::Choose: return "choose";
    case pm::Action::Kind::ChooseTitle: return "choose title";
    case pm::Action::Kind::Leave: return "leave";
  }
  return "?";
}

TEST(PullDownMouse, DragsPickWhatIsUnderThePointerAndTheReleaseChoosesIt) {
  using Where = pm::Spot::Kind;
  using Kind = pm::Action::Kind;
  struct Case {
    const char* name;
    pm::State before;
    pm::Look look;
    pm::Reading reading;
    pm::Spot spot;
    Kind kind;
    int index;
    pm::State after;
  };
  const pm::State idle = pm::State::Idle;
  const pm::State dragging = pm::State::Dragging;
  // The four flags go by position: left button down, another button down, a new press, and the
  // pointer moved.
  const pm::Reading pressed{true, false, true, true};
  const pm::Reading heldStill{true, false, false, false};
  const pm::Reading heldMoved{true, false, false, true};
  const pm::Reading released{false, false, false, false};
  const pm::Reading withRight{true, true, true, true};
  // A press starts a drag even where nothing can be picked; index 0 then means no item. Only a
  // release look ends a drag, and only if one was under way.
  const Case cases[] = {
      {"press on an item", idle, pm::Look::Hold, pressed, {Where::Item, 3}, Kind::Point, 3, dragging},
      {"press on a disabled item", idle, pm::Look::Hold, pressed, {Where::Item, 0}, Kind::Point, 0, dragging},
      {"press on a title", idle, pm::Look::Hold, pressed, {Where::Bar, 2}, Kind::OpenTitle, 2, dragging},
      {"press on the bar past the titles", idle, pm::Look::Hold, pressed, {Where::Bar, -1}, Kind::Point, 0, dragging},
      {"press elsewhere", idle, pm::Look::Hold, pressed, {Where::Elsewhere, 0}, Kind::Point, 0, dragging},
      {"held still", dragging, pm::Look::Hold, heldStill, {Where::Item, 3}, Kind::None, 0, dragging},
      {"dragged on", dragging, pm::Look::Hold, heldMoved, {Where::Item, 4}, Kind::Point, 4, dragging},
      {"moved without a press", idle, pm::Look::Hold, released, {Where::Item, 4}, Kind::None, 0, idle},
      {"another button too", idle, pm::Look::Hold, withRight, {Where::Item, 4}, Kind::None, 0, idle},
      {"released on an item", dragging, pm::Look::Release, released, {Where::Item, 4}, Kind::Choose, 4, idle},
      {"released on the bar", dragging, pm::Look::Release, released, {Where::Bar, 5}, Kind::ChooseTitle, 5, idle},
      {"released elsewhere", dragging, pm::Look::Release, released, {Where::Elsewhere, 0}, Kind::Leave, 0, idle},
      {"still held", dragging, pm::Look::Release, heldStill, {Where::Item, 4}, Kind::None, 0, dragging},
      {"no drag to end", idle, pm::Look::Release, released, {Where::Elsewhere, 0}, Kind::None, 0, idle},
  };
  for (const Case& c : cases) {
    // The step changes the state in place, so it works on a copy of the row's starting state.
    pm::State state = c.before;
    const pm::Action a = pm::step(state, c.look, c.reading, c.spot);
    EXPECT_STREQ(actionName(a.kind), actionName(c.kind)) << c.name;
    // The index means something only for an action that names an item or a title; in the other
    // rows the 0 is a filler.
    if (a.kind != Kind::None && a.kind != Kind::Leave) {
      EXPECT_EQ(a.index, c.index) << c.name;
    }
    EXPECT_EQ(state == pm::State::Dragging, c.after == pm::State::Dragging) << c.name;
  }
}

}  // namespace
