/*
 * Reads text files by line or by number, and record files by record number. In a text file every
 * read goes through peek(), which has scanTo() look for an end-of-file mark up to the position and
 * fill() bring the byte into the buffer. The offsets inside are 0-based while the positions
 * callers see start at 1. Both classes must be opened before reading, and a closed file raises an
 * error. Record files have no buffer of their own here and seek for each record.
 */
#include "platform/console/text_file.hpp"

#include <algorithm>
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
  // Tested before ec, because a missing file may set ec as well and would then get the wrong
  // error.
  if (status.type() == std::filesystem::file_type::not_found) raise(Error::FileNotFound, nameOf(path));
  if (ec || std::filesystem::is_directory(status)) raise(Error::PathFileAccessError, nameOf(path));
}

}  // namespace

// --- text files ---------------------------------------------------------

TextInputFile::TextInputFile(const std::filesystem::path& path) { open(path); }

void TextInputFile::open(const std::filesystem::path& path) {
  close();
  requireReadable(path);
  // The file can still refuse to open after the check above, for example for lack of permission.
  if (!openChecked(path)) raise(Error::PathFileAccessError, nameOf(path));
}

// The form that does not raise: on each failure it returns false and leaves the object closed.
bool TextInputFile::openChecked(const std::filesystem::path& path) {
  close();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return false;
  // Binary mode keeps offsets equal to byte counts and lets carriage returns reach skipLineEnd()
  // unchanged.
  stream_.open(path, std::ios::binary);
  if (!stream_) {
    close();
    return false;
  }
  stream_.seekg(0, std::ios::end);
  const std::streamoff end = stream_.tellg();
  stream_.seekg(0, std::ios::beg);
  // tellg gives -1 when the position cannot be told, as on something that cannot seek.
  if (end < 0 || !stream_) {
    close();
    return false;
  }
  size_ = static_cast<int64_t>(end);
  return true;
}

void TextInputFile::requireOpen() const {
  if (!stream_.is_open()) raise(Error::BadFileNameOrNumber, "file not open");
}

// Returns true when the byte at offset is in the buffer, loading a new block that starts exactly
// there if needed. It may lower size_, so callers must not keep an older copy of it.
bool TextInputFile::fill(int64_t offset) {
  const int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(buffer_.size());
  if (offset >= bufferStart_ && offset < bufferEnd) return true;
  if (offset >= size_) return false;
  buffer_.resize(kBufferBytes);
  // An earlier failure flag would make the seek fail, so it is cleared first.
  stream_.clear();
  stream_.seekg(offset);
  stream_.read(buffer_.data(), static_cast<std::streamsize>(kBufferBytes));
  if (stream_.bad()) raise(Error::DeviceIoError, "reading a text file");
  const auto got = static_cast<int64_t>(stream_.gcount());
  stream_.clear();
  // Cut to what was read, since the buffer's size tells where its valid bytes end.
  buffer_.resize(static_cast<size_t>(got));
  bufferStart_ = offset;
  // A file that shrank while it was open ends where its data end now.
  if (got < std::min<int64_t>(static_cast<int64_t>(kBufferBytes), size_ - offset)) size_ = offset + got;
  return got > 0;
}

// Bytes before scanned_ are known to hold no mark, and mark_ stays -1 until one is found. Scanning
// goes on from scanned_, so no stretch is searched twice. With a buffer starting at 1000 and the
// mark at index 24, both mark_ and scanned_ become 1024.
void TextInputFile::scanTo(int64_t offset) {
  while (mark_ < 0 && scanned_ <= offset && scanned_ < size_) {
    if (!fill(scanned_)) break;
    const size_t from = static_cast<size_t>(scanned_ - bufferStart_);
    const size_t at = buffer_.find(kEndOfFileMark, from);
    if (at != std::string::npos) {
      mark_ = bufferStart_ + static_cast<int64_t>(at);
      scanned_ = mark_;
    } else {
      scanned_ = bufferStart_ + static_cast<int64_t>(buffer_.size());
    }
  }
  // fill() may have found the file shorter than before.
  scanned_ = std::min(scanned_, size_);
}

int TextInputFile::peek() {
  if (pos_ >= scanned_) scanTo(pos_);
  if (pos_ >= textEnd() || !fill(pos_)) return kNoByte;
  // The cast keeps bytes above 127 positive, so a byte comes back as 0..255.
  return static_cast<unsigned char>(buffer_[static_cast<size_t>(pos_ - bufferStart_)]);
}

bool TextInputFile::eof() {
  requireOpen();
  return peek() == kNoByte;
}

void TextInputFile::seek(int64_t position) {
  requireOpen();
  if (position < 1) raise(Error::BadRecordNumber, "file position below 1");
  pos_ = std::min(position - 1, size_);
  // The text before the new position must be known to hold no Ctrl-Z, or
  // the position lies past the end of the text.
  scanTo(pos_);
  // Limited a second time because the scan may have found a mark or a shorter file.
  pos_ = std::min(pos_, textEnd());
}

int64_t TextInputFile::position() const {
  requireOpen();
  return pos_ + 1;
}

int64_t TextInputFile::length() const {
  requireOpen();
  // Counts the bytes of the whole file, including a mark and whatever follows it.
  return size_;
}

// Also works on a file that is not open, so the open functions can call it first and after a
// failure.
void TextInputFile::close() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  bufferStart_ = 0;
  size_ = 0;
  pos_ = 0;
  scanned_ = 0;
  mark_ = -1;
}

void TextInputFile::skipLineEnd() {
  const int c = peek();
  if (c != kCarriageReturn && c != kLineFeed) return;
  advance();
  // Carriage return with line feed counts as one line end, but line feed with carriage return
  // counts as two.
  if (c == kCarriageReturn && peek() == kLineFeed) advance();
}

std::string TextInputFile::lineInput() {
  if (eof()) raise(Error::InputPastEndOfFile);
  std::string line;
  for (int c = peek(); c != kNoByte && !isLineEnd(static_cast<char>(c)); c = peek()) {
    // Tested only after the loop has seen another text byte, so a line of exactly kMaxLineLength
    // bytes still has its line end consumed.
    if (line.size() == kMaxLineLength) return line;  // the rest comes with the next read
    line.push_back(static_cast<char>(c));
    advance();
  }
  skipLineEnd();
  return line;
}

// Reads one item and its separator. From " 12 , 7" the first call returns 12 and takes the comma,
// and the second returns 7. Only blanks and line ends are skipped in front, so a comma found there
// ends an empty item.
double TextInputFile::inputNumber() {
  requireOpen();
  for (int c = peek(); c != kNoByte && (isBlank(static_cast<char>(c)) || isLineEnd(static_cast<char>(c))); c = peek())
    advance();
  if (peek() == kNoByte) raise(Error::InputPastEndOfFile);
  std::string item;
  for (int c = peek();
       c != kNoByte && c != kComma && !isBlank(static_cast<char>(c)) && !isLineEnd(static_cast<char>(c)); c = peek()) {
    // Bytes beyond the limit are dropped but still consumed, so the next read does not start
    // inside this item.
    if (item.size() < kMaxLineLength) item.push_back(static_cast<char>(c));
    advance();
  }
  const double value = parseNumber(item);
  // The separator after the item goes with it: blanks, then one comma or
  // one line end.
  while (peek() != kNoByte && isBlank(static_cast<char>(peek()))) advance();
  if (peek() == kComma) {
    advance();
  } else {
    skipLineEnd();
  }
  return value;
}

// --- record files ---------------------------------------------------------

RecordFile::RecordFile(const std::filesystem::path& path, int recordLength) { open(path, recordLength); }

void RecordFile::open(const std::filesystem::path& path, int recordLength) {
  close();
  // A length of at least 1 also keeps records() from dividing by zero.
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
  // Rounds up so that a partial last record counts: 250 bytes in records of 100 give 3, and an
  // empty file gives 0.
  return (size_ + recordLength_ - 1) / recordLength_;
}

std::string RecordFile::get() { return get(next_); }

std::string RecordFile::get(int64_t recordNumber) {
  requireOpen();
  if (recordNumber < 1) raise(Error::BadRecordNumber);
  // Zero-filled at full length, so a record past the end comes back as all zero bytes and raises
  // nothing.
  std::string record(static_cast<size_t>(recordLength_), '\0');
  // Records past the end are never sought: their offset could exceed any
  // stream position.
  if (recordNumber - 1 < records()) {
    stream_.clear();
    // Record 3 of length 100 starts at byte 200. In a file of 250 bytes the read stops after 50,
    // which sets the fail flag but not bad().
    stream_.seekg((recordNumber - 1) * recordLength_);
    stream_.read(record.data(), recordLength_);
    if (stream_.bad()) raise(Error::DeviceIoError, "reading a record");
    // A partial last record keeps its zero padding.
    stream_.clear();
  }
  // Moves on even past the end, and stays at the largest number instead of overflowing.
  next_ = recordNumber < std::numeric_limits<int64_t>::max() ? recordNumber + 1 : recordNumber;
  return record;
}

void RecordFile::close() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
  // Zero while closed, which is why records() must call requireOpen() before it divides.
  recordLength_ = 0;
  size_ = 0;
  next_ = 1;
}

}  // namespace console
