// What the data generators in tools/ share: reading a source, writing an
// output, taking an option's value, and cutting a source into numbered
// lines for error messages that name file:line:column.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

// The value of "--name=value" when `argument` starts with `name` (which
// includes the "=").
inline std::optional<std::string_view> optionValue(std::string_view argument, std::string_view name) {
  if (argument.substr(0, name.size()) != name) return std::nullopt;
  return argument.substr(name.size());
}

// One line of a source, without its line end (LF or CR LF), numbered from 1.
struct Line {
  int number = 0;
  std::string_view text;
};

inline std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(Line{number, line});
    ++number;
    start = last ? text.size() : end + 1;
  }
  return lines;
}

// Blank lines and comment lines (starting with `commentMark`) say nothing.
inline bool isIgnorable(std::string_view line, char commentMark = ';') {
  return line.find_first_not_of(" \t") == std::string_view::npos || line.front() == commentMark;
}

}  // namespace tools
