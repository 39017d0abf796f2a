// Shared helpers of the pure run-time service tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/console/errors.hpp"

namespace console::testing {

// Runs f and returns the run-time error it raised, or nothing (and a test
// failure) when it returned normally.
template <class F>
std::optional<Error> errorOf(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.error;
  }
  ADD_FAILURE() << "expected a run-time error, none was raised";
  return std::nullopt;
}

}  // namespace console::testing
