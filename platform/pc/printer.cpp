/*
 * Builds one line of text in memory as a print head would and appends it to the file when a line
 * feed, a form feed or flush finishes it. line_ holds the characters and head_ the column, and the
 * two change independently. The destructor flushes an unfinished line.
 */
#include "platform/pc/printer.hpp"

namespace pc {

Printer::Printer(std::optional<std::filesystem::path> file) {
  if (file) out_.open(*file, std::ios::binary | std::ios::app);
}

Printer::~Printer() { flush(); }

uint8_t Printer::status() const {
  if (!ready()) return printer_status::kIoError | printer_status::kOutOfPaper;
  return printer_status::kNotBusy | printer_status::kSelected;
}

void Printer::finishLine() {
  size_t end = line_.find_last_not_of(' ');
  const std::string text = end == std::string::npos ? std::string() : line_.substr(0, end + 1);
  out_ << text << '\n';
  out_.flush();
  line_.clear();
}

void Printer::flush() {
  if (ready() && line_.find_first_not_of(' ') != std::string::npos) {
    finishLine();
    head_ = 0;
  }
}

bool Printer::print(uint8_t c) {
  if (!ready()) return false;
  switch (c) {
    case '\r': head_ = 0; break;
    case '\n':
      finishLine();  // the head keeps its column, as on a printer
      break;
    case '\b':
      if (head_ > 0) --head_;
      break;
    case '\f':
      if (!line_.empty()) finishLine();
      out_ << '\f' << '\n';
      out_.flush();
      head_ = 0;
      break;
    default:
      if (c < 0x20) break;  // other control codes move nothing
      // Pads up to the head, which a line feed leaves in its column: AB, line feed, C gives AB and
      // then C in the third column.
      if (line_.size() <= head_) line_.resize(head_ + 1, ' ');
      // A blank does not erase what is already printed at its place.
      if (c != ' ' || line_[head_] == ' ') line_[head_] = static_cast<char>(c);
      ++head_;
      break;
  }
  return true;
}

// An AH above 2 returns with the registers untouched.
void Printer::call(Registers& r) {
  const bool lpt1 = r.dx.x == 0;
  switch (r.ax.hi()) {
    case 0:
      if (lpt1) print(r.ax.lo());
      break;
    case 1:
    case 2: break;
    default: return;
  }
  r.ax.setHi(lpt1 ? status() : static_cast<uint8_t>(printer_status::kTimeOut | printer_status::kIoError));
}

}  // namespace pc
