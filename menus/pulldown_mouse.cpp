/*
 * Turns one mouse reading into one action: the hold look starts or continues a drag, the release
 * look ends it, and the caller's State links them.
 */
#include "menus/pulldown_mouse.hpp"

namespace menus::pulldown_mouse {
namespace {

using Kind = Action::Kind;
using Where = Spot::Kind;

Action hold(State& state, const Reading& r, const Spot& spot) {
  // A drag still on counts as held with the button already up, so the last move before a release
  // is not lost.
  const bool held = r.leftDown || state == State::Dragging;
  if (r.othersDown || !(r.newPress || (held && r.moved))) return {};
  state = State::Dragging;
  switch (spot.kind) {
    case Where::Item: return {Kind::Point, spot.index};
    // Index -1, no title under the pointer, clears the choice.
    case Where::Bar: return spot.index >= 0 ? Action{Kind::OpenTitle, spot.index} : Action{Kind::Point, 0};
    case Where::Elsewhere: break;
  }
  return {Kind::Point, 0};
}

Action release(State& state, const Reading& r, const Spot& spot) {
  // After a quick click leftDown is already false, but the hold look has set Dragging, so the
  // click still chooses.
  if (state != State::Dragging || r.leftDown) return {};
  state = State::Idle;
  switch (spot.kind) {
    case Where::Item: return {Kind::Choose, spot.index};
    case Where::Bar: return {Kind::ChooseTitle, spot.index};
    case Where::Elsewhere: break;
  }
  return {Kind::Leave, 0};
}

}  // namespace

Action step(State& state, Look look, const Reading& reading, const Spot& spot) {
  return look == Look::Hold ? hold(state, reading, spot) : release(state, reading, spot);
}

}  // namespace menus::pulldown_mouse
