/*
 * Breaks the lines of each section into one flat list of items and hands them out through a single
 * cursor, next_. Every read goes through take(), which moves the cursor; numeric reads add a
 * conversion in takeNumber(). The label map stores positions in that list, so both forms of
 * restore() just reset the cursor and parse nothing again. Adding a section later leaves the
 * cursor where it is.
 */
#include "platform/console/data_list.hpp"

#include "platform/console/errors.hpp"
#include "platform/console/number_text.hpp"
#include "platform/console/numbers.hpp"
#include "platform/console/strings.hpp"

namespace console {
namespace {

constexpr char kQuote = '"';
constexpr char kSeparator = ',';
constexpr std::string_view kTrimmed = " \t";

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kTrimmed);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kTrimmed);
  return s.substr(first, last - first + 1);
}

}  // namespace

DataList::DataList(std::initializer_list<DataSection> sections) {
  for (const DataSection& s : sections) add(s);
}

DataList::DataList(const std::vector<DataSection>& sections) {
  for (const DataSection& s : sections) add(s);
}

void DataList::add(const DataSection& section) {
  // Unlabelled sections can be read but not restored to.
  if (!section.label.empty()) {
    const std::string key = upper(section.label);
    if (labels_.count(key) != 0) raise(Error::DuplicateDefinition, "DATA label " + section.label);
    // The position is noted before the section's items are appended, so it is that of the first
    // one. A section without lines shares it with whatever is added next.
    labels_.emplace(key, items_.size());
  }
  for (const std::string& line : section.lines) {
    const std::string_view text = line;
    size_t i = 0;
    // Each pass stores one item, and the loop ends after an item with no comma behind it: "1,,2,"
    // gives four items, the second and the last empty.
    for (;;) {
      while (i < text.size() && kTrimmed.find(text[i]) != std::string_view::npos) ++i;
      Item item;
      size_t comma = 0;
      if (i < text.size() && text[i] == kQuote) {
        const size_t close = text.find(kQuote, i + 1);
        item.quoted = true;
        if (close == std::string_view::npos) {
          item.text = std::string(text.substr(i + 1));
          comma = std::string_view::npos;
        } else {
          item.text = std::string(text.substr(i + 1, close - i - 1));
          comma = text.find(kSeparator, close + 1);
        }
      } else {
        comma = text.find(kSeparator, i);
        item.text =
            std::string(trim(text.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i)));
      }
      items_.push_back(std::move(item));
      if (comma == std::string_view::npos) break;
      i = comma + 1;
    }
  }
}

void DataList::restore() { next_ = 0; }

void DataList::restore(std::string_view label) {
  const auto it = labels_.find(upper(label));
  if (it == labels_.end()) raise(Error::IllegalFunctionCall, "RESTORE to an unknown label " + std::string(label));
  next_ = it->second;
}

// The cursor moves before the caller looks at the item, so one that is then refused as a number is
// already consumed. The reference points into items_ and may dangle after a later add().
const DataList::Item& DataList::take() {
  if (next_ >= items_.size()) raise(Error::OutOfData);
  return items_[next_++];
}

const DataList::Item& DataList::takeNumber(double& value, float& single) {
  const Item& item = take();
  if (item.quoted) raise(Error::TypeMismatch, "DATA item \"" + item.text + "\" read as a number");
  value = 0;
  single = 0;
  if (item.text.empty()) return item;
  const NumberScan scan = scanNumber(item.text);
  // Text left over after the number makes the whole item an error; it is not dropped.
  if (!scan.found || scan.length != item.text.size()) {
    raise(Error::TypeMismatch, "DATA item " + item.text + " read as a number");
  }
  value = scan.value;
  single = scan.single;
  return item;
}

int16_t DataList::readInt() {
  double value = 0;
  float single = 0;
  takeNumber(value, single);
  return roundToInt(value);
}

float DataList::readSingle() {
  double value = 0;
  float single = 0;
  takeNumber(value, single);
  return single;
}

std::string DataList::readString() { return take().text; }

}  // namespace console
