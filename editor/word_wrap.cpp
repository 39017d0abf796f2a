#include "editor/word_wrap.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace editor {
namespace {

constexpr char kBlank = ' ';

bool isMarkAlone(const std::string& line) { return line.size() == 1 && line[0] == kParagraphMark; }

// The character at a 1-based position.
char at(const std::string& s, int position) { return s[static_cast<size_t>(position - 1)]; }

// How many characters of `next` go up into a line with `room` cells left
// before margin + 1, when not all of them fit (room < length): the words
// that end before position `room`, or, when that position holds a blank,
// everything up to the next word (the whole run of blanks goes up).
int cutFor(const std::string& next, int room) {
  const int n = static_cast<int>(next.size());
  if (at(next, room) != kBlank) {
    int cut = room - 1;
    while (cut > 0 && at(next, cut) != kBlank) --cut;
    return cut;
  }
  int firstWord = room + 1;
  while (firstWord <= n && at(next, firstWord) == kBlank) ++firstWord;
  return firstWord - 1;
}

}  // namespace

void ReflowParagraph(EditorState& state, int line) {
  TextModel& text = state.text;
  int i = line;
  while (i >= 1 && i < text.lastLine()) {
    const std::string& current = text.at(i);
    if (current.empty() || current.find(kParagraphMark) != std::string::npos) return;
    const int room = state.margin - static_cast<int>(current.size()) + 1;
    const std::string& next = text.at(i + 1);
    if (next.empty() || isMarkAlone(next)) return;
    const int n = static_cast<int>(next.size());
    if (room > 0) {
      int cut = n;
      if (room < n) {
        cut = cutFor(next, room);
      } else {
        state.redraw = true;
      }
      if (cut > 0) {
        std::string joined = current + next.substr(0, static_cast<size_t>(cut));
        std::string rest = next.substr(static_cast<size_t>(cut));
        text.set(i, std::move(joined));
        text.set(i + 1, std::move(rest));
        state.redraw = true;
      }
      if (text.at(i + 1).empty()) {
        text.remove(i + 1);
        if (text.lastLine() < i + 1) return;
      }
    }
    if (n >= room) ++i;
  }
}

BreakOutcome BreakLongLines(EditorState& state, int line, WhenFull whenFull) {
  TextModel& text = state.text;
  const int capacity = text.capacity();
  const int width = std::max(state.width, 1);
  BreakOutcome outcome{false, line};
  if (line < 1 || line > capacity) return outcome;
  int i = line;
  int length = text.length(i);
  if (length < 2 || isMarkAlone(text.at(i))) return outcome;
  while (state.margin < length) {
    const std::string current = text.at(i);
    int p = state.margin + 1;
    while (p > 0 && at(current, p) != kBlank) --p;
    if (p == 0) break;  // a word longer than the margin
    int q = p;
    while (q <= length && at(current, q) == kBlank) ++q;
    if (q > length) {
      // Only blanks lie beyond the break: the line stays, the next one is
      // looked at.
      if (i + 1 > capacity) break;
      ++i;
      outcome.lastLine = i;
      length = text.length(i);
      continue;
    }
    if (i + 1 > capacity) break;  // the last element is never broken
    std::string overflow = current.substr(static_cast<size_t>(q - 1));
    const bool endsParagraph = current.back() == kParagraphMark;
    const int below = i + 1;
    if (!text.at(below).empty() && !endsParagraph) {
      text.set(below, overflow + text.at(below));
    } else if (!text.insert(below, std::move(overflow))) {
      outcome.refused = whenFull == WhenFull::Refuse;
      return outcome;
    }
    if (i == state.cursorLine && state.cursorColumn >= q) {
      state.cursorColumn = state.cursorColumn - q + 1;
      state.leftColumn = ((state.cursorColumn - 1) / width) * width + 1;
      state.cursorLine = std::min(below, capacity);
      state.topLine = std::max(state.topLine, state.cursorLine - state.rows + 1);
    }
    text.set(i, current.substr(0, static_cast<size_t>(q - 1)));
    i = below;
    outcome.lastLine = i;
    length = text.length(i);
    state.redraw = true;
  }
  return outcome;
}

void ReflowAll(EditorState& state) {
  const int cursorLine = state.cursorLine;
  int line = 1;
  while (line <= state.text.lastLine()) {
    if (state.text.at(line).empty()) {
      ++line;
      continue;
    }
    ReflowParagraph(state, line);
    line = BreakLongLines(state, line, WhenFull::LeaveUnbroken).lastLine + 1;
  }
  state.cursorLine = cursorLine;
}

}  // namespace editor
