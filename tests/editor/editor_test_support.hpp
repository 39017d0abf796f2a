// Texts for the editor's tests: a caller's array of lines with the
// editor's state attached to it (for the word wrap and the commands,
// which need no screen), texts written with '#' for the paragraph mark,
// and keys written as key scripts ("abc{Ctrl+Right}{Enter}"). Tests that
// need the screen use the menus' headless rig (menus_test_support.hpp).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "editor/edit_state.hpp"
#include "platform/console/array.hpp"
#include "tests/menus/menus_test_support.hpp"

namespace editor_test {

// '#' in a test text stands for the paragraph mark, character 255.
inline std::string marked(std::string text) {
  std::replace(text.begin(), text.end(), '#', editor::kParagraphMark);
  return text;
}
// And back, for messages and comparisons.
inline std::string readable(std::string text) {
  std::replace(text.begin(), text.end(), editor::kParagraphMark, '#');
  return text;
}

using Lines = std::vector<std::string>;

// A text in an array of `capacity` lines (0 To capacity), with the state
// attached: LastLine counted, the margin set, a window of `width` x `rows`
// at row 3, column 2, the cursor on line 1, column 1.
struct EditedText {
  console::Array<std::string> lines;
  editor::EditorState state;

  EditedText(const Lines& content, int capacity, int margin, int width = 65, int rows = 14)
      : lines(console::Bounds{0, capacity}) {
    for (size_t i = 0; i < content.size() && static_cast<int>(i) < capacity; ++i) {
      lines(static_cast<int32_t>(i + 1)) = marked(content[i]);
    }
    state.text.attach(lines);
    state.text.recount();
    state.margin = margin;
    state.width = width;
    state.rows = rows;
    state.top = 3;
    state.left = 2;
    state.frame = true;
    state.textColour = 0x20;
  }

  // Lines 1 .. the last one holding text, '#' for the mark.
  Lines content() const {
    int last = 0;
    for (int i = 1; i <= lines.ubound(); ++i) {
      if (!lines(i).empty()) last = i;
    }
    Lines out;
    for (int i = 1; i <= last; ++i) out.push_back(readable(lines(i)));
    return out;
  }
  // Every line's text run together: what the wrap must never change.
  std::string joined() const {
    std::string all;
    for (int i = 1; i <= lines.ubound(); ++i) all += lines(i);
    return all;
  }
  void cursorAt(int line, int column) {
    state.cursorLine = line;
    state.cursorColumn = column;
  }
};

// The key strings a key script types, in order (the keys only; no waits,
// mouse or dumps).
inline std::vector<std::string> keysOf(const std::string& script) {
  std::vector<std::string> keys;
  for (const script::ScriptEvent& e : menus_test::parseScript(script)) {
    const auto* key = std::get_if<script::KeyEvent>(&e.what);
    if (key == nullptr) continue;
    if (key->key.ascii == 0) {
      keys.push_back(std::string{'\0', static_cast<char>(key->key.scan)});
    } else {
      keys.push_back(std::string(1, static_cast<char>(key->key.ascii)));
    }
  }
  return keys;
}

// A copy of the screen at one moment (a TextView only looks at the
// machine's memory).
struct Shot {
  std::vector<uint8_t> bytes;
  pc::TextView shown;
  const pc::TextView& view() const { return shown; }
};

// The menus' StepHost, which also keeps the tones the speaker played.
class ToneStepHost : public menus_test::StepHost {
 public:
  explicit ToneStepHost(std::shared_ptr<std::vector<pc::Tone>> tones) : tones_(std::move(tones)) {}
  void playTone(pc::Machine&, const pc::Tone& tone) override { tones_->push_back(tone); }

 private:
  std::shared_ptr<std::vector<pc::Tone>> tones_;
};

// Steps for the menus' StepHost, one per keyboard poll that finds the
// buffer empty (the editor polls the keyboard, then the mouse, each pass):
// keys with their own modifiers (as a terminal without key releases gives
// them), the mouse in text cells, time passing, and a look at the screen.
class Steps {
 public:
  Steps() : host_(std::make_unique<ToneStepHost>(tones_)) {}

  // The tones played so far (a beep is one).
  const std::vector<pc::Tone>& tones() const { return *tones_; }

  Steps& keys(const std::string& script) {
    for (const script::ScriptEvent& e : menus_test::parseScript(script)) {
      if (const auto* k = std::get_if<script::KeyEvent>(&e.what)) {
        const script::KeyEvent key = *k;
        add([key](pc::Machine& m) { m.keyboard().pushWithModifiers(key.key, key.modifiers); });
      }
    }
    return *this;
  }
  Steps& press(int row, int column) { return mouse(row, column, 1); }
  Steps& move(int row, int column) { return mouse(row, column, -1); }
  Steps& release(int row, int column) { return mouse(row, column, 0); }
  Steps& click(int row, int column) { return press(row, column).release(row, column); }
  // Time passes: each step is one pass of the editor's loop, 10 ms of
  // the host's clock and as much more as given.
  Steps& wait(int ms) {
    add([ms](pc::Machine& m) { m.clock().advance(static_cast<uint64_t>(ms) * 1000); });
    return *this;
  }
  Steps& look(Shot& into) {
    add([&into](pc::Machine& m) {
      const pc::TextView v = m.textView();
      into.bytes.assign(v.cells.begin(), v.cells.end());
      into.shown = v;
      into.shown.cells = into.bytes;
    });
    return *this;
  }
  Steps& then(menus_test::StepHost::Step step) {
    add(std::move(step));
    return *this;
  }

  // The host with the steps, for a rig.
  std::unique_ptr<menus_test::StepHost> take() { return std::move(host_); }

 private:
  // buttons: 1 down, 0 up, -1 as they are.
  Steps& mouse(int row, int column, int buttons) {
    add([=](pc::Machine& m) {
      m.mouse().hostMove((column - 1) * 8, (row - 1) * 8);
      if (buttons >= 0) m.mouse().hostButtons(static_cast<uint8_t>(buttons));
    });
    return *this;
  }
  void add(menus_test::StepHost::Step step) { host_->steps.push_back(std::move(step)); }

  std::shared_ptr<std::vector<pc::Tone>> tones_ = std::make_shared<std::vector<pc::Tone>>();
  std::unique_ptr<menus_test::StepHost> host_;
};

}  // namespace editor_test
