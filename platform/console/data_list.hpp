// Data lists: a program's DATA statements, read in order with READ and
// restarted with RESTORE. Each section is a label followed by text lines;
// a line is a comma-separated list of items. An item in double quotes keeps
// its text as written, commas and blanks included (an unclosed quote runs
// to the end of the line; anything after the closing quote up to the next
// comma is ignored). An unquoted item is trimmed of blanks and tabs. An
// empty item (",,", an empty line) reads as 0 or as an empty string.
// Reading runs on from the end of one section into the next, as the DATA
// statements of a program follow each other.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace console {

struct DataSection {
  std::string label;  // matched without regard to case; empty: no RESTORE to it
  std::vector<std::string> lines;
};

class DataList {
 public:
  DataList() = default;
  // A repeated label stops the program with "Duplicate definition".
  DataList(std::initializer_list<DataSection> sections);
  explicit DataList(const std::vector<DataSection>& sections);

  // Appends a section after the ones there are.
  void add(const DataSection& section);

  // RESTORE: the next READ takes the first item of all sections.
  void restore();
  // RESTORE label: the next READ takes the first item of the section with
  // that label. "Illegal function call" for an unknown label.
  void restore(std::string_view label);

  // READ into an integer: the item as a number, rounded half to even
  // ("Overflow" outside -32768..32767). A quoted item or one that is not
  // wholly a number raises "Type mismatch".
  int16_t readInt();
  // READ into a single: the item as a number rounded to single precision;
  // errors as readInt.
  float readSingle();
  // READ into a string: the item's text.
  std::string readString();

  // Items left before "Out of DATA".
  size_t remaining() const { return items_.size() - next_; }

 private:
  struct Item {
    std::string text;
    bool quoted = false;
  };
  const Item& take();
  const Item& takeNumber(double& value, float& single);

  std::vector<Item> items_;
  std::unordered_map<std::string, size_t> labels_;  // upper-case label -> first item
  size_t next_ = 0;
};

}  // namespace console
