/*
 * Implements BASIC's string functions on plain bytes. Each function checks its arguments first and
 * raises on a bad one, then turns the 1-based position into a 0-based offset. Results are new
 * strings, except for midAssign(), which changes its target in place through overwrite(). The
 * checks must precede the casts to size_t, where a negative number would become a huge one.
 */
#include "platform/console/strings.hpp"

#include <algorithm>

#include "platform/console/errors.hpp"

namespace console {
namespace {

constexpr char kBlank = ' ';
constexpr int kLargestCode = 255;
constexpr char kCaseDifference = 'a' - 'A';

void requireCount(int n) {
  if (n < 0) raise(Error::IllegalFunctionCall, "negative count");
}

void requireStart(int start) {
  if (start < 1) raise(Error::IllegalFunctionCall, "start below 1");
}

void requireLength(int n) {
  requireCount(n);
  if (n > kMaxStringLength) raise(Error::IllegalFunctionCall, "string longer than 32767 bytes");
}

// Needs n >= 0, so callers run requireCount() first; a negative n would turn into a huge size and
// select the whole string.
size_t clampCount(std::string_view s, int n) { return std::min(static_cast<size_t>(n), s.size()); }

// The MID$ statement with a count already checked: at most len bytes of
// source, never past the end of target.
void overwrite(std::string& target, int start, size_t len, std::string_view source) {
  requireStart(start);
  const auto from = static_cast<size_t>(start) - 1;
  if (from >= target.size()) raise(Error::IllegalFunctionCall, "MID$ start past the end of the string");
  // The smallest of three limits: with target "ABCDE", start 4, len 5 and source "xyz", only 2
  // bytes fit and the result is "ABCxy".
  const size_t count = std::min({len, source.size(), target.size() - from});
  std::copy_n(source.begin(), count, target.begin() + static_cast<std::ptrdiff_t>(from));
}

}  // namespace

std::string left(std::string_view s, int n) {
  requireCount(n);
  return std::string(s.substr(0, clampCount(s, n)));
}

std::string right(std::string_view s, int n) {
  requireCount(n);
  // Without the clamp the subtraction below would wrap around for n larger than the string.
  const size_t count = clampCount(s, n);
  return std::string(s.substr(s.size() - count));
}

std::string mid(std::string_view s, int start) {
  requireStart(start);
  const auto from = static_cast<size_t>(start) - 1;
  if (from >= s.size()) return {};
  return std::string(s.substr(from));
}

std::string mid(std::string_view s, int start, int len) {
  requireStart(start);
  requireCount(len);
  const auto from = static_cast<size_t>(start) - 1;
  // Returns early because substr throws for an offset beyond the end. A length that reaches too
  // far needs no care, as substr shortens it.
  if (from >= s.size()) return {};
  return std::string(s.substr(from, static_cast<size_t>(len)));
}

void midAssign(std::string& target, int start, int len, std::string_view source) {
  requireCount(len);
  overwrite(target, start, static_cast<size_t>(len), source);
}

void midAssign(std::string& target, int start, std::string_view source) {
  overwrite(target, start, source.size(), source);
}

int instr(int start, std::string_view s, std::string_view pattern) {
  requireStart(start);
  const auto from = static_cast<size_t>(start) - 1;
  // An offset equal to the size is let through so that an empty pattern can match at the end:
  // instr(4, "ABC", "") is 4, while start 5 gives 0.
  if (from > s.size()) return 0;
  const size_t at = s.find(pattern, from);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int instr(std::string_view s, std::string_view pattern) { return instr(1, s, pattern); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // A plain range test instead of toupper, so the locale has no say and bytes above 127 stay as
    // they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - kCaseDifference);
  }
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + kCaseDifference);
  }
  return out;
}

std::string ltrim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlank);
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string rtrim(std::string_view s) {
  const size_t last = s.find_last_not_of(kBlank);
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string chr(int code) {
  if (code < 0 || code > kLargestCode) raise(Error::IllegalFunctionCall, "character code outside 0..255");
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int asc(std::string_view s) {
  if (s.empty()) raise(Error::IllegalFunctionCall, "ASC of an empty string");
  // Through unsigned char, so byte 0xE1 gives 225 even where char is signed.
  return static_cast<unsigned char>(s.front());
}

std::string repeat(int n, int code) {
  requireLength(n);
  if (code < 0 || code > kLargestCode) raise(Error::IllegalFunctionCall, "character code outside 0..255");
  return std::string(static_cast<size_t>(n), static_cast<char>(static_cast<unsigned char>(code)));
}

// Only the first byte of s is repeated. An empty s is refused even when n is 0.
std::string repeat(int n, std::string_view s) {
  requireLength(n);
  if (s.empty()) raise(Error::IllegalFunctionCall, "STRING$ of an empty string");
  return std::string(static_cast<size_t>(n), s.front());
}

std::string spaces(int n) {
  requireLength(n);
  return std::string(static_cast<size_t>(n), kBlank);
}

int compare(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Signed chars would sort codes above 127 before the letters.
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Reached when the common part is equal, so length decides: "AB" against "ABC" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace console
