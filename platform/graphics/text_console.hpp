// Text output while a graphics mode is active. The graphics services
// implement it; the console run-time sends PRINT, LOCATE, CLS and COLOR
// there whenever the screen is not in a text mode.
#pragma once

#include <string_view>

namespace graphics {

// Rows and columns count from 1. Printing follows the text-mode rules:
// text that reaches the last column wraps before the next character (a new
// line right after it does not add a blank line), and a new line on the
// last row scrolls the text area up one row.
class TextConsole {
 public:
  virtual ~TextConsole() = default;
  virtual void cls() = 0;
  virtual void locate(int row, int column) = 0;
  virtual int row() const = 0;
  virtual int column() const = 0;
  virtual void print(std::string_view text, bool newline) = 0;
  virtual void setColours(int foreground, int background) = 0;
};

}  // namespace graphics
