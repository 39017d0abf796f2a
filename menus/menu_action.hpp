// The calling protocol that the vertical menu and the pull-down menu bar
// share. The caller passes an action code by reference; the code says
// whether the call draws the menu, polls it once, keeps control until
// Enter or Escape, or removes it, and the menu writes back the code that
// tells the caller what happened.
#pragma once

#include <cstdint>

namespace menus {

// The action codes.
namespace action {
inline constexpr int16_t kModal = 0;   // draw, keep control until Enter or Escape, return
inline constexpr int16_t kDraw = 1;    // draw and poll once; the action becomes kPoll
inline constexpr int16_t kRedraw = 2;  // the caller changed the item texts: redraw them and poll
inline constexpr int16_t kPoll = 3;    // poll once
inline constexpr int16_t kDone = 4;    // set by the menu after Enter or Escape in polling use
inline constexpr int16_t kRemove = 5;  // take the menu off and put back the screen under it
}  // namespace action

// What one call of a menu does.
enum class MenuCall : uint8_t { Modal, Draw, Redraw, Poll, Remove };

// The call an action code asks for, given whether the menu is on the
// screen. kDone starts over as kDraw; a redraw or a poll of a menu that is
// not on the screen draws it first, so that a menu never paints over a
// screen it has not saved; any code not listed above polls. After any call
// but a modal one or a removal the menu sets the code to kPoll (or kDone).
constexpr MenuCall menuCall(int16_t code, bool onScreen) {
  switch (code) {
    case action::kRemove: return MenuCall::Remove;
    case action::kModal: return MenuCall::Modal;
    case action::kDraw:
    case action::kDone: return MenuCall::Draw;
    case action::kRedraw: return onScreen ? MenuCall::Redraw : MenuCall::Draw;
    default: return onScreen ? MenuCall::Poll : MenuCall::Draw;
  }
}

}  // namespace menus
