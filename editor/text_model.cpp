#include "editor/text_model.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/console/errors.hpp"
#include "toolkit/files_timing.hpp"

namespace editor {
namespace {

// Line numbers are 16-bit in the editor: an array longer than that is
// edited up to line 32767.
constexpr int32_t kMostLines = INT16_MAX;

int16_t count16(int n) { return static_cast<int16_t>(n); }

}  // namespace

void TextModel::attach(console::Array<std::string>& lines) {
  if (lines.dimensions() != 1 || lines.lbound() > 1 || lines.ubound() < 1) {
    console::raise(console::Error::SubscriptOutOfRange, "the editor's text has no line 1");
  }
  lines_ = &lines;
  capacity_ = static_cast<int>(std::min(lines.ubound(), kMostLines));
  lastLine_ = std::clamp(lastLine_, 0, capacity_);
}

void TextModel::setLastLine(int line) { lastLine_ = std::clamp(line, 0, capacity_); }

void TextModel::raiseLastLine(int line) { setLastLine(std::max(lastLine_, line)); }

void TextModel::recount() { lastLine_ = toolkit::FindLastNonEmpty(lines_->from(1), count16(capacity_)); }

const std::string& TextModel::at(int n) const { return (*lines_)(n); }

std::string& TextModel::element(int n) { return (*lines_)(n); }

void TextModel::set(int n, std::string text) {
  std::string& line = element(n);
  if (journalling_) journal_.push_back(Undo{Kind::Set, n, 0, std::move(line)});
  line = std::move(text);
  // Lines below LastLine are empty: a line given text there raises it.
  if (!line.empty()) raiseLastLine(n);
}

bool TextModel::insert(int n, std::string text) {
  if (n < 1 || n > capacity_) return false;
  const int newLast = std::max(std::min(lastLine_ + 1, capacity_), n);
  // The element that is pushed out (or written over) must be empty: it
  // lies below the text unless every element is in use.
  if (!at(newLast).empty()) return false;
  if (n < newLast) {
    const int count = newLast - n;
    toolkit::InsertArrayString(lines_->from(n), text, count16(count));
    if (journalling_) journal_.push_back(Undo{Kind::Insert, n, count, std::move(text)});
  } else {
    std::string& line = element(n);
    if (journalling_) journal_.push_back(Undo{Kind::Set, n, 0, std::move(line)});
    line = std::move(text);
  }
  lastLine_ = newLast;
  return true;
}

void TextModel::remove(int n) {
  if (n > lastLine_ || n < 1) return;
  const int count = lastLine_ - n;
  if (count > 0) toolkit::DeleteArrayString(lines_->from(n), count16(count));
  std::string removed = std::move(element(lastLine_));
  element(lastLine_).clear();
  if (journalling_) journal_.push_back(Undo{Kind::Remove, n, count, std::move(removed)});
  --lastLine_;
}

void TextModel::begin() {
  if (journalling_) return;
  journalling_ = true;
  journalLastLine_ = lastLine_;
  journal_.clear();
}

void TextModel::commit() {
  journalling_ = false;
  journal_.clear();
}

void TextModel::rollback() {
  if (!journalling_) return;
  for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
    Undo& u = *it;
    switch (u.kind) {
      case Kind::Set: element(u.line) = std::move(u.text); break;
      case Kind::Insert:
        // The inserted line goes back behind the moved ones, where the
        // pushed-out element was, and that element gets its text back.
        toolkit::DeleteArrayString(lines_->from(u.line), count16(u.count));
        element(u.line + u.count) = std::move(u.text);
        break;
      case Kind::Remove:
        // The removed line comes back at its place, the lines after it
        // move down again, and the element emptied at the end of the text
        // (empty still) is pushed out.
        if (u.count > 0) {
          toolkit::InsertArrayString(lines_->from(u.line), u.text, count16(u.count));
        } else {
          element(u.line) = std::move(u.text);
        }
        break;
    }
  }
  lastLine_ = journalLastLine_;
  commit();
}

}  // namespace editor
