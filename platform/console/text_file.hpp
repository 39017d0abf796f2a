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
  TextInputFile() = default;
  // Opens path for input (see open).
  explicit TextInputFile(const std::filesystem::path& path);

  // OPEN FOR INPUT. The file is read whole: the programs' text files are
  // small. A file already open here is closed first.
  void open(const std::filesystem::path& path);
  bool isOpen() const { return open_; }

  // LINE INPUT #: the next line without its end. A line ends at CR LF, at a
  // lone CR or a lone LF, or at the end of the file (a Ctrl-Z counts as the
  // end). "Input past end of file" when eof() is already true.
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
  // them this way). A position past the end leaves the file at its end.
  // "Bad record number" for 0 or less.
  void seek(int64_t position);
  // The position (from 1) of the next byte to be read.
  int64_t position() const;

  // EOF: true at the end of the file or at a Ctrl-Z.
  bool eof() const;
  // LOF: the length of the file in bytes (Ctrl-Z and what follows included).
  int64_t length() const;
  // CLOSE. Any use of a closed file stops the program with "Bad file name
  // or number".
  void close();

 private:
  void requireOpen() const;
  // The data up to the first Ctrl-Z: what the reading routines see.
  size_t end() const { return textEnd_; }

  std::string data_;
  size_t textEnd_ = 0;
  size_t pos_ = 0;
  bool open_ = false;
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
