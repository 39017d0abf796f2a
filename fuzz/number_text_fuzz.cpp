// Any text read as a number, the number written back as text, and any
// picture used to print it: nothing may read or write out of bounds, and
// what the run-time writes (seven significant digits) must read back within
// the precision it was written with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/errors.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t split = all.find('|');
  const std::string_view number = all.substr(0, split);
  const std::string_view picture = split == std::string_view::npos ? std::string_view("###.##") : all.substr(split + 1);

  double value = 0;
  float single = 0;
  try {
    value = console::parseNumber(number);
    single = console::parseSingle(number);
  } catch (const console::RuntimeError&) {
    return 0;  // the run-time's own answer to a number it cannot hold ("&H12345")
  }
  const std::string text = console::numberText(single);
  if (std::isfinite(single)) {
    const double back = console::parseSingle(text);
    if (std::fabs(back - single) > std::fabs(static_cast<double>(single)) * 1e-6) std::abort();
  }
  (void)console::numberText(value);
  if (picture.size() <= 64) (void)console::formatUsing(picture, value);
  return 0;
}
