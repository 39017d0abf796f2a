// The text the editor works on: the caller's array of lines (element n is
// line n, element 0 unused, the upper bound the capacity, never changed),
// and LastLine, the last line that holds text. Every change the editor
// makes goes through here, so that a key whose work turns out to need a
// line the array does not have can be taken back whole: between begin()
// and commit() each change is journalled, and rollback() undoes them all,
// newest first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/array.hpp"

namespace editor {

class TextModel {
 public:
  // Works on `lines` from now on. The array must have elements 1 and up
  // (its lower bound 0 or 1, its upper bound at least 1): an array without
  // line 1 is a "Subscript out of range". LastLine is left as it was; see
  // recount().
  void attach(console::Array<std::string>& lines);
  bool attached() const { return lines_ != nullptr; }

  int capacity() const { return capacity_; }
  int lastLine() const { return lastLine_; }
  // LastLine as the commands keep it (never above the capacity, never
  // below 0).
  void setLastLine(int line);
  void raiseLastLine(int line);  // LastLine becomes at least `line`
  // LastLine found afresh: the last non-empty element, 0 when all are empty.
  void recount();

  // Line n, 1 .. capacity.
  const std::string& at(int n) const;
  int length(int n) const { return static_cast<int>(at(n).size()); }
  // Lines n .. capacity, for the array printers.
  std::span<const std::string> from(int n) const { return std::as_const(*lines_).from(n); }
  // Replaces line n.
  void set(int n, std::string text);

  // Opens a new line at n holding `text`: LastLine goes up by one (to at
  // least n, at most the capacity), and when n lies before the new LastLine
  // the lines n .. LastLine - 1 move down one place (InsertArrayString);
  // otherwise line n is simply given the text. Refused (false, nothing
  // changed) when that would push a line holding text out of the array or
  // write over one: when every element is in use.
  bool insert(int n, std::string text);
  // Takes line n out of the text: when n lies before LastLine, lines n + 1
  // .. LastLine move up one place (DeleteArrayString); the element at
  // LastLine is emptied and LastLine goes down by one. A line below
  // LastLine is empty, and nothing happens.
  void remove(int n);

  // The journal. begin() starts one (a second begin() while one is open
  // keeps the first), commit() forgets it, rollback() undoes every change
  // since begin().
  void begin();
  void commit();
  void rollback();

 private:
  enum class Kind : uint8_t { Set, Insert, Remove };
  struct Undo {
    Kind kind;
    int line;
    int count;         // the lines moved by an insertion or removal
    std::string text;  // Set: the old text; Remove: the text removed
  };

  std::string& element(int n);

  console::Array<std::string>* lines_ = nullptr;
  int capacity_ = 0;
  int lastLine_ = 0;
  bool journalling_ = false;
  int journalLastLine_ = 0;
  std::vector<Undo> journal_;
};

}  // namespace editor
