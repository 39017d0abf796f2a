// The editor's hot paths: re-wrapping a whole text (400 and 10,000 lines),
// the time per key while typing at the start of a 400-line paragraph with
// word wrap on (the display update included, pacing off), and the bytes
// the terminal frontend writes for one letter typed at the start of a
// wrapped paragraph, beside the least any encoding of that change needs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/edit_display.hpp"
#include "editor/edit_keys.hpp"
#include "editor/edit_text.hpp"
#include "editor/word_wrap.hpp"
#include "platform/console/array.hpp"
#include "platform/console/runtime.hpp"
#include "platform/frontends/terminal/frame_encoder.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/machine.hpp"

namespace {

constexpr int kMargin = 60;

// Lines of a paragraph as a person writes them: words of 2-9 letters, each
// line ending in a blank, no paragraph mark (ReflowAll joins them), an
// empty line after every `paragraphLines` lines.
void fillText(console::Array<std::string>& lines, int count, int paragraphLines) {
  const char* const words[] = {"the", "editing", "window", "may",    "be",  "positioned", "anywhere", "on",  "screen",
                               "and", "sized",   "to",     "nearly", "any", "number",     "of",       "rows"};
  size_t w = 0;
  for (int i = 1; i <= count; ++i) {
    if (i % (paragraphLines + 1) == 0) continue;
    std::string line;
    while (line.size() < 50) line += std::string(words[w++ % std::size(words)]) + " ";
    lines(i) = line;
  }
}

editor::EditorState stateFor(console::Array<std::string>& lines) {
  editor::EditorState s;
  s.text.attach(lines);
  s.text.recount();
  s.margin = kMargin;
  s.width = 65;
  s.rows = 14;
  return s;
}

void reflowAll(benchmark::State& state, int lineCount, int paragraphLines) {
  for (auto _ : state) {
    state.PauseTiming();
    console::Array<std::string> lines(console::Bounds{0, lineCount * 2});
    fillText(lines, lineCount, paragraphLines);
    editor::EditorState s = stateFor(lines);
    state.ResumeTiming();
    editor::ReflowAll(s);
    benchmark::DoNotOptimize(s.text.lastLine());
  }
  state.counters["lines"] = lineCount;
}

void BM_ReflowAll400Lines(benchmark::State& state) { reflowAll(state, 400, 12); }
BENCHMARK(BM_ReflowAll400Lines)->Unit(benchmark::kMicrosecond);

void BM_ReflowAll10000Lines(benchmark::State& state) { reflowAll(state, 10'000, 12); }
BENCHMARK(BM_ReflowAll10000Lines)->Unit(benchmark::kMillisecond);

// The editor opened as the demonstration opens it, over `lines`, the
// cursor on line 1 and in insert mode.
struct OpenEditor {
  pc::NullHost host;
  pc::Machine machine;
  console::Runtime runtime;

  static pc::MachineConfig config() {
    pc::MachineConfig c;
    c.speed = 0;  // no pacing: the editor's own time
    return c;
  }
  explicit OpenEditor(console::Array<std::string>& lines) : machine(config(), host), runtime(machine, {}) {
    machine.keyboard().push(pc::KeyWord{27, 1});
    runtime.locate(2, 1);
    int16_t width = 65, rows = 14, margin = kMargin, action = editor::edit_action::kOpen;
    editor::EditText(lines, width, rows, margin, 1, 0x20, action);
    state().insertMode = true;
  }
  editor::EditorState& state() { return editor::EditorStateOfProgram(); }
  void type(const std::string& key) {
    editor::CarryOutKey(state(), key);
    editor::UpdateDisplay(state());
  }
};

// 1,000 keys of words ("abcde " over and over) typed at the start of a
// paragraph of 400 wrapped lines: each pushes words down the paragraph.
void BM_TypingAtTheStartOf400Lines(benchmark::State& state) {
  std::vector<double> micros;
  for (auto _ : state) {
    state.PauseTiming();
    console::Array<std::string> lines(console::Bounds{0, 1000});
    fillText(lines, 400, 1000);
    OpenEditor editor(lines);
    micros.clear();
    state.ResumeTiming();
    for (int k = 0; k < 1000; ++k) {
      const std::string key(1, "abcde "[k % 6]);
      const auto start = std::chrono::steady_clock::now();
      editor.type(key);
      const auto end = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["worst_us"] = micros.back();
  state.counters["keys"] = static_cast<double>(micros.size());
}
BENCHMARK(BM_TypingAtTheStartOf400Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- bytes to the terminal ----------------------------------------------------------

terminal::Frame frameOf(pc::Machine& m) {
  terminal::Placement placement;
  placement.terminalColumns = 80;
  return terminal::buildFrame(m.textView(), nullptr, true, placement);
}

int digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// The shortest of the cursor moves from (r0, c0) to (r1, c1), 0-based:
// CUP, CHA, and the relative moves of one direction or two.
int moveBytes(int r0, int c0, int r1, int c1) {
  if (r0 == r1 && c0 == c1) return 0;
  const int cup = 3 + digits(r1 + 1) + 1 + digits(c1 + 1);
  auto relative = [](int d) { return d == 0 ? 0 : 3 + (std::abs(d) == 1 ? 0 : digits(std::abs(d))); };
  int best = cup;
  if (r0 == r1) best = std::min(best, 3 + digits(c1 + 1));  // CHA
  best = std::min(best, relative(r1 - r0) + relative(c1 - c0));
  return best;
}

size_t glyphBytes(uint8_t code) {
  std::string s;
  pc::appendUtf8(s, pc::cp437ToUnicode(code));
  return s.size();
}

// The pen a frame of changes leaves the terminal in when its cells are
// written in reading order: the colours of the last changed cell.
struct Pen {
  int fg = -1, bg = -1;
};
Pen penAfter(const terminal::Frame& a, const terminal::Frame& b) {
  Pen pen;
  for (size_t i = 0; i < b.cells.size(); ++i) {
    if (a.cells[i] == b.cells[i]) continue;
    pen = Pen{b.cells[i].attribute & 0x0F, b.cells[i].attribute >> 4};
  }
  return pen;
}

// The least any encoding of the change from `a` to `b` needs, starting
// with the terminal's cursor at `a`'s cursor and its colours `pen`: the
// changed cells' characters; between runs of changed cells the shorter of
// the shortest cursor move and rewriting the unchanged cells between (when
// they need no colour change); at a changed cell whose colours differ, an
// SGR of only the colour parts that change; and the move to the final
// cursor position.
size_t leastBytes(const terminal::Frame& a, const terminal::Frame& b, Pen pen) {
  size_t bytes = 0;
  int row = a.cursorRow, column = a.cursorColumn;
  for (int r = 0; r < b.rows; ++r) {
    for (int c = 0; c < b.columns; ++c) {
      if (a.at(r, c) == b.at(r, c)) continue;
      if (row != r || column != c) {
        size_t move = static_cast<size_t>(moveBytes(row, column, r, c));
        if (row == r && c > column) {
          size_t fill = 0;
          bool same = true;
          for (int k = column; k < c; ++k) {
            const uint8_t at = b.at(r, k).attribute;
            same = same && (at & 0x0F) == pen.fg && (at >> 4) == pen.bg;
            fill += glyphBytes(b.at(r, k).character);
          }
          if (same) move = std::min(move, fill);
        }
        bytes += move;
      }
      const terminal::FrameCell& cell = b.at(r, c);
      const int f = cell.attribute & 0x0F, g = cell.attribute >> 4;
      if (f != pen.fg || g != pen.bg) {
        bytes += 3 + (f != pen.fg ? 2 : 0) + (g != pen.bg ? 2 : 0) + (f != pen.fg && g != pen.bg ? 1 : 0);
        pen = Pen{f, g};
      }
      bytes += glyphBytes(cell.character);
      row = r;
      column = c + 1;
    }
  }
  if (b.cursorVisible) bytes += static_cast<size_t>(moveBytes(row, column, b.cursorRow, b.cursorColumn));
  return bytes;
}

// The second of two letters typed at the start of a wrapped paragraph, so
// that the terminal is in the state typing leaves it in: the line shifts
// right by one cell, the column number and the horizontal thumb change.
void BM_BytesForOneLetterAtTheStartOfAParagraph(benchmark::State& state) {
  console::Array<std::string> lines(console::Bounds{0, 400});
  fillText(lines, 40, 12);
  OpenEditor editor(lines);
  editor::UpdateDisplay(editor.state());
  const terminal::Frame opened = frameOf(editor.machine);
  editor.type("x");
  const terminal::Frame first = frameOf(editor.machine);
  editor.type("y");
  const terminal::Frame second = frameOf(editor.machine);
  std::string out;
  for (auto _ : state) {
    terminal::FrameEncoder e;
    std::string before;
    e.encode(opened, before);
    e.encode(first, before);
    out.clear();
    e.encode(second, out);
    benchmark::DoNotOptimize(out.data());
  }
  const size_t least = leastBytes(first, second, penAfter(opened, first));
  state.counters["bytes"] = static_cast<double>(out.size());
  state.counters["least"] = static_cast<double>(least);
  state.counters["ratio"] = static_cast<double>(out.size()) / static_cast<double>(least);
}
BENCHMARK(BM_BytesForOneLetterAtTheStartOfAParagraph);

}  // namespace

BENCHMARK_MAIN();
