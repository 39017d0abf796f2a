// A key script for a test, parsed from the --keys form; a script that does
// not parse fails the test and gives no events.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <variant>
#include <vector>

#include "platform/frontends/script/keyscript.hpp"

namespace test_support {

inline std::vector<script::ScriptEvent> parsedScript(std::string_view text) {
  auto parsed = script::parseKeyScript(text, false);
  if (const auto* error = std::get_if<script::ScriptError>(&parsed)) {
    ADD_FAILURE() << text << ": " << error->text();
    return {};
  }
  return std::get<std::vector<script::ScriptEvent>>(std::move(parsed));
}

}  // namespace test_support
