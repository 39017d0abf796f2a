// Formats an arbitrary number text with an arbitrary picture: the input is
// the number text, a line feed, and the picture. Besides the sanitizers'
// checks, it traps when the result does not have the picture's length, or
// when a picture that was not handed back unchanged holds a character the
// formatter never writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/number_picture.hpp"

namespace {
constexpr char kSeparator = '\n';
constexpr std::string_view kWritten = "0123456789 *$+-,.%";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const size_t split = input.find(kSeparator);
  const std::string_view number = input.substr(0, split);
  const std::string original(split == std::string_view::npos ? std::string_view{} : input.substr(split + 1));

  std::string picture = original;
  toolkit::FormatNumber(number, picture);
  if (picture.size() != original.size()) __builtin_trap();
  if (picture != original && picture.find_first_not_of(kWritten) != std::string::npos) __builtin_trap();
  return 0;
}
