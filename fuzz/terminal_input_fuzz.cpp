// Any bytes into the terminal input parser, with any options, in one read
// and in two reads cut anywhere: it must not crash, must keep its events
// inside their ranges, and must give the same events both ways.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/frontends/terminal/input_parser.hpp"

namespace {

using terminal::InputEvent;
using terminal::InputParser;
using terminal::PasteEvent;

// Pastes may be handed on in pieces; the keys are what counts.
std::vector<InputEvent> merged(std::vector<InputEvent> events) {
  std::vector<InputEvent> out;
  for (auto& e : events) {
    if (auto* p = std::get_if<PasteEvent>(&e); p != nullptr && !out.empty()) {
      if (auto* last = std::get_if<PasteEvent>(&out.back())) {
        last->keys.insert(last->keys.end(), p->keys.begin(), p->keys.end());
        continue;
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

void check(const std::vector<InputEvent>& events) {
  for (const auto& e : events) {
    if (const auto* m = std::get_if<terminal::MouseEvent>(&e)) {
      if (m->row < 1 || m->column < 1) std::abort();
    }
    if (const auto* k = std::get_if<terminal::KeyEvent>(&e)) {
      if (!k->key && k->character == 0) std::abort();  // a character with no code
    }
    if (const auto* w = std::get_if<terminal::WindowSizeReply>(&e)) {
      if (w->width < 0 || w->height < 0) std::abort();
    }
    if (const auto* p = std::get_if<PasteEvent>(&e)) {
      if (p->keys.size() > terminal::kPasteChunk) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  terminal::ParserOptions options;
  options.kittyKeyboard = (data[0] & 0x01) != 0;
  options.focusReports = (data[0] & 0x02) != 0;
  options.linuxConsole = (data[0] & 0x04) != 0;
  options.expectCursorReport = (data[0] & 0x08) != 0;
  options.mouseReports = (data[0] & 0x10) != 0;
  options.graphicsReplies = (data[0] & 0x20) != 0;
  const std::vector<uint8_t> input(data + 2, data + size);
  const size_t cut = input.empty() ? 0 : data[1] % (input.size() + 1);

  std::vector<InputEvent> whole;
  InputParser a(options);
  a.feed(input, 0, whole);
  a.expire(UINT64_MAX / 2, whole);
  check(whole);

  std::vector<InputEvent> split;
  InputParser b(options);
  b.feed(std::vector<uint8_t>(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(cut)), 0, split);
  b.feed(std::vector<uint8_t>(input.begin() + static_cast<std::ptrdiff_t>(cut), input.end()), 0, split);
  b.expire(UINT64_MAX / 2, split);
  check(split);
  if (merged(std::move(whole)) != merged(std::move(split))) std::abort();
  return 0;
}
