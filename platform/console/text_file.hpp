// Files read by the run-time, given their host path (the DOS name has
// already been resolved by the run-time's file lookup): text files read by
// lines or numbers (OPEN FOR INPUT, LINE INPUT #, INPUT #, EOF, LOF) and
// files of fixed-length records (OPEN FOR RANDOM, GET). Files are only
// read, never written. A file that is not there stops the program with
// "File not found"; one that cannot be read with "Path/File access error".
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace console {

// The DOS end-of-file mark: a text file ends at its first Ctrl-Z.
inline constexpr char kEndOfFileMark = 0x1A;

class TextInputFile {
 public:
  // The longest line LINE INPUT # gives: the run-time's longest string.
  static constexpr size_t kMaxLineLength = 32'767;

  TextInputFile() = default;
  // Opens path for input (see open).
  explicit TextInputFile(const std::filesystem::path& path);

  // OPEN FOR INPUT. The file is read through a stream and a buffer of a
  // fixed size, never whole, so a file of any size opens at once and the
  // memory it takes does not depend on its size. A file already open here
  // is closed first.
  void open(const std::filesystem::path& path);
  // The same for a caller that goes on without the file: false, and the
  // file closed, when it is missing, a directory, or cannot be opened for
  // reading; nothing ends the program.
  bool openChecked(const std::filesystem::path& path);
  bool isOpen() const { return stream_.is_open(); }

  // LINE INPUT #: the next line without its end. A line ends at CR LF, at a
  // lone CR or a lone LF, or at the end of the file (a Ctrl-Z counts as the
  // end). A line longer than kMaxLineLength comes back in pieces of that
  // length: the next read goes on with the rest. "Input past end of file"
  // when eof() is already true.
  std::string lineInput();

  // INPUT # into a number: skips blanks, tabs and line ends, then reads one
  // item up to a comma, blank, tab, line end or the end of the file, and
  // gives its leading numeric part (0 when it has none). A comma after the
  // item (blanks before it allowed) is taken with it, so "1, 2" and "1 2"
  // both read as two numbers. "Input past end of file" when nothing but
  // blanks and line ends is left.
  double inputNumber();

  // SEEK: the next read starts at byte `position` of the file, counting
  // from 1 (a browser that remembers where its lines start goes back to
  // them this way). A position past the end of the text (the file's end or
  // its first Ctrl-Z) leaves the file at its end. "Bad record number" for 0
  // or less.
  void seek(int64_t position);
  // The position (from 1) of the next byte to be read.
  int64_t position() const;

  // EOF: true at the end of the file or at a Ctrl-Z.
  bool eof();
  // LOF: the length of the file in bytes when it was opened (Ctrl-Z and
  // what follows included). A file that shrinks while it is open ends
  // where a read first finds no more data; what was read before stays.
  int64_t length() const;
  // CLOSE. Any use of a closed file stops the program with "Bad file name
  // or number".
  void close();

 private:
  static constexpr int kNoByte = -1;
  static constexpr size_t kBufferBytes = size_t{64} << 10;

  void requireOpen() const;
  // The byte at position pos_ (0-based) without taking it, or kNoByte at
  // the end of the text.
  int peek();
  void advance() { ++pos_; }
  // Takes a line end (CR LF, CR or LF) at pos_ when there is one.
  void skipLineEnd();
  // Makes the buffer hold the byte at `offset`; false past the end of what
  // can be read.
  bool fill(int64_t offset);
  // Reads on from scanned_ until the text up to `offset` is known to hold
  // no Ctrl-Z, or the first Ctrl-Z is found.
  void scanTo(int64_t offset);
  // The text ends at the first Ctrl-Z, or at the end of the file.
  int64_t textEnd() const { return mark_ >= 0 ? mark_ : size_; }

  std::ifstream stream_;
  int64_t size_ = 0;
  int64_t pos_ = 0;  // 0-based
  // The bytes before scanned_ hold no Ctrl-Z; mark_ is the first Ctrl-Z
  // once it has been seen (scanned_ stops there), -1 before.
  int64_t scanned_ = 0;
  int64_t mark_ = -1;
  std::string buffer_;
  int64_t bufferStart_ = 0;
};

class RecordFile {
 public:
  // The longest record the run-time allows.
  static constexpr int kMaxRecordLength = 32'767;

  RecordFile() = default;
  RecordFile(const std::filesystem::path& path, int recordLength);

  // OPEN FOR RANDOM with LEN = recordLength, 1..32767 ("Illegal function
  // call" otherwise). The file is read through a stream, not loaded.
  void open(const std::filesystem::path& path, int recordLength);
  bool isOpen() const { return stream_.is_open(); }

  // GET: the next record (the first after opening; after get(n), record
  // n + 1), exactly recordLength() bytes. A record past the end of the file
  // reads as zero bytes; a partial last record is padded with zero bytes.
  std::string get();
  // GET with a record number, 1-based. "Bad record number" for 0 or less.
  std::string get(int64_t recordNumber);

  int recordLength() const { return recordLength_; }
  // The records holding data, a partial last one included.
  int64_t records() const;
  // LOF: the length of the file in bytes.
  int64_t length() const { return size_; }
  void close();

 private:
  void requireOpen() const;

  std::ifstream stream_;
  int recordLength_ = 0;
  int64_t size_ = 0;
  int64_t next_ = 1;
};

}  // namespace console
