// The menus' calling protocol without a screen: the call an action code
// starts.
#include <gtest/gtest.h>

#include "menus/menu_action.hpp"

namespace {

using menus::MenuCall;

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

}  // namespace
