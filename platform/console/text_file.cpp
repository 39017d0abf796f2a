#include "platform/console/text_file.hpp"

#include <iterator>
#include <limits>
#include <system_error>

#include "platform/console/errors.hpp"
#include "platform/console/number_text.hpp"

namespace console {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kComma = ',';
constexpr char kBlank = ' ';
constexpr char kTab = '\t';

bool isLineEnd(char c) { return c == kCarriageReturn || c == kLineFeed; }
bool isBlank(char c) { return c == kBlank || c == kTab; }

std::string nameOf(const std::filesystem::path& path) { return path.filename().string(); }

// Stops the program unless path names a readable regular file (or
// something that reads like one).
void requireReadable(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) raise(Error::FileNotFound, nameOf(path));
  if (ec || std::filesystem::is_directory(status)) raise(Error::PathFileAccessError, nameOf(path));
}

}  // namespace

// --- text files ---------------------------------------------------------

TextInputFile::TextInputFile(const std::filesystem::path& path) { open(path); }

void TextInputFile::open(const std::filesystem::path& path) {
  close();
  requireReadable(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) raise(Error::PathFileAccessError, nameOf(path));
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) raise(Error::PathFileAccessError, nameOf(path));
  data_ = std::move(data);
  const size_t mark = data_.find(kEndOfFileMark);
  textEnd_ = mark == std::string::npos ? data_.size() : mark;
  pos_ = 0;
  open_ = true;
}

void TextInputFile::requireOpen() const {
  if (!open_) raise(Error::BadFileNameOrNumber, "file not open");
}

bool TextInputFile::eof() const {
  requireOpen();
  return pos_ >= end();
}

void TextInputFile::seek(int64_t position) {
  requireOpen();
  if (position < 1) raise(Error::BadRecordNumber, "file position below 1");
  const auto offset = static_cast<uint64_t>(position - 1);
  pos_ = offset < data_.size() ? static_cast<size_t>(offset) : data_.size();
}

int64_t TextInputFile::position() const {
  requireOpen();
  return static_cast<int64_t>(pos_) + 1;
}

int64_t TextInputFile::length() const {
  requireOpen();
  return static_cast<int64_t>(data_.size());
}

void TextInputFile::close() {
  data_.clear();
  data_.shrink_to_fit();
  textEnd_ = 0;
  pos_ = 0;
  open_ = false;
}

std::string TextInputFile::lineInput() {
  if (eof()) raise(Error::InputPastEndOfFile);
  size_t i = pos_;
  while (i < end() && !isLineEnd(data_[i])) ++i;
  std::string line = data_.substr(pos_, i - pos_);
  if (i < end()) {
    // CR LF is one line end; a lone CR or LF is one too.
    const bool cr = data_[i] == kCarriageReturn;
    ++i;
    if (cr && i < end() && data_[i] == kLineFeed) ++i;
  }
  pos_ = i;
  return line;
}

double TextInputFile::inputNumber() {
  requireOpen();
  while (pos_ < end() && (isBlank(data_[pos_]) || isLineEnd(data_[pos_]))) ++pos_;
  if (pos_ >= end()) raise(Error::InputPastEndOfFile);
  size_t i = pos_;
  while (i < end() && data_[i] != kComma && !isBlank(data_[i]) && !isLineEnd(data_[i])) ++i;
  const double value = parseNumber(std::string_view(data_).substr(pos_, i - pos_));
  // The separator after the item goes with it: blanks, then one comma or
  // one line end.
  while (i < end() && isBlank(data_[i])) ++i;
  if (i < end() && data_[i] == kComma) {
    ++i;
  } else if (i < end() && isLineEnd(data_[i])) {
    const bool cr = data_[i] == kCarriageReturn;
    ++i;
    if (cr && i < end() && data_[i] == kLineFeed) ++i;
  }
  pos_ = i;
  return value;
}

// --- record files ---------------------------------------------------------

RecordFile::RecordFile(const std::filesystem::path& path, int recordLength) { open(path, recordLength); }

void RecordFile::open(const std::filesystem::path& path, int recordLength) {
  close();
  if (recordLength < 1 || recordLength > kMaxRecordLength) {
    raise(Error::IllegalFunctionCall, "record length outside 1..32767");
  }
  requireReadable(path);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) raise(Error::PathFileAccessError, nameOf(path));
  stream_.open(path, std::ios::binary);
  if (!stream_) raise(Error::PathFileAccessError, nameOf(path));
  size_ = static_cast<int64_t>(size);
  recordLength_ = recordLength;
  next_ = 1;
}

void RecordFile::requireOpen() const {
  if (!stream_.is_open()) raise(Error::BadFileNameOrNumber, "file not open");
}

int64_t RecordFile::records() const {
  requireOpen();
  return (size_ + recordLength_ - 1) / recordLength_;
}

std::string RecordFile::get() { return get(next_); }

std::string RecordFile::get(int64_t recordNumber) {
  requireOpen();
  if (recordNumber < 1) raise(Error::BadRecordNumber);
  std::string record(static_cast<size_t>(recordLength_), '\0');
  // Records past the end are never sought: their offset could exceed any
  // stream position.
  if (recordNumber - 1 < records()) {
    stream_.clear();
    stream_.seekg((recordNumber - 1) * recordLength_);
    stream_.read(record.data(), recordLength_);
    if (stream_.bad()) raise(Error::DeviceIoError, "reading a record");
    // A partial last record keeps its zero padding.
    stream_.clear();
  }
  next_ = recordNumber < std::numeric_limits<int64_t>::max() ? recordNumber + 1 : recordNumber;
  return record;
}

void RecordFile::close() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
  recordLength_ = 0;
  size_ = 0;
  next_ = 1;
}

}  // namespace console
