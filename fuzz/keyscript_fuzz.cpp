// Key scripts come from the command line and from files: any bytes must
// give events or a positioned error, never a crash, and what is accepted
// must be what the player can deliver. A script kept as its text and read
// event by event must give the same events, or the same error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/frontends/script/keyscript.hpp"
#include "platform/pc/bios_data.hpp"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void parse(std::string_view text, bool fromFile) {
  const auto result = script::parseKeyScript(text, fromFile);
  const auto kept = script::KeyScript::parse(std::string(text), fromFile);
  if (const auto* error = std::get_if<script::ScriptError>(&result)) {
    const auto* same = std::get_if<script::ScriptError>(&kept);
    check(same != nullptr && same->at == error->at && same->message == error->message);
    check(!error->message.empty());
    check(error->at.column >= 1 && (fromFile ? error->at.line >= 1 : error->at.line == 0));
    return;
  }
  check(std::holds_alternative<script::KeyScript>(kept));
  script::KeyScript::Reader reader = std::get<script::KeyScript>(kept).reader();
  for (const auto& e : std::get<std::vector<script::ScriptEvent>>(result)) {
    const auto read = reader.next();
    check(read && read->what == e.what && read->text == e.text && read->at == e.at);
    check(!e.text.empty());
    if (const auto* k = std::get_if<script::KeyEvent>(&e.what)) check((k->modifiers & ~pc::kModifierBits) == 0);
    if (const auto* h = std::get_if<script::HoldEvent>(&e.what)) check((h->held & ~pc::kModifierBits) == 0);
    if (const auto* m = std::get_if<script::MouseEvent>(&e.what)) {
      check(m->row >= 1 && m->row <= script::kMouseMaxRow);
      check(m->column >= 1 && m->column <= script::kMouseMaxColumn);
    }
    if (const auto* d = std::get_if<script::DumpEvent>(&e.what)) {
      check(!d->name.empty() && d->name.find('/') == std::string::npos);
    }
  }
  check(!reader.next());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  parse(text, false);
  parse(text, true);
  return 0;
}
