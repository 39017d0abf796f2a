// Memory images, text files and record files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/console/memory_image.hpp"
#include "platform/console/text_file.hpp"
#include "pure_test_support.hpp"
#include "tests/support/scratch_dir.hpp"

namespace console {
namespace {

using testing::errorOf;
namespace fs = std::filesystem;

// Checks how console reads memory images, text files and files of fixed-length records. Images are
// built in memory by image and parsed, copied or loaded; the other tests write their bytes to a
// scratch folder through FileTest and read them back. Destinations are filled with kUntouched
// beforehand, so a refused load can be shown to have written nothing. The text and record tests
// move one file position along, so the order of their calls matters.
constexpr uint8_t kUntouched = 0xEE;

// A memory image: the FDh header (segment B800h, offset 0) and data.
std::vector<uint8_t> image(const std::vector<uint8_t>& data, size_t statedLength) {
  // Words are stored low byte first: a stated length of 4002, 0FA2h, becomes A2h, 0Fh. The length
  // is given apart from the data so that a test can make the two disagree; it must fit in 16 bits.
  std::vector<uint8_t> file = {
      0xFD, 0x00, 0xB8, 0x00, 0x00, static_cast<uint8_t>(statedLength & 0xFF), static_cast<uint8_t>(statedLength >> 8)};
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// Gives the parser's reason for refusing the file. An accepted file gives "(parsed)", so a test
// that expected a refusal fails with a readable difference.
std::string reasonOf(const std::vector<uint8_t>& file) {
  const auto parsed = parseMemoryImage(file);
  const auto* error = std::get_if<ImageError>(&parsed);
  return error ? error->reason : "(parsed)";
}

TEST(MemoryImage, ParsesHeaderAndIgnoresTrailingBytes) {
  std::vector<uint8_t> file = image({1, 2, 3, 4}, 4);
  file.push_back(0x1A);  // the trailing byte the classic tools wrote
  const auto parsed = parseMemoryImage(file);
  ASSERT_TRUE(std::holds_alternative<MemoryImage>(parsed)) << reasonOf(file);
  const MemoryImage& m = std::get<MemoryImage>(parsed);
  EXPECT_EQ(m.segment, 0xB800);
  EXPECT_EQ(m.offset, 0);
  ASSERT_EQ(m.data.size(), 4u);
  EXPECT_EQ(m.data[0], 1);
  EXPECT_EQ(m.data[3], 4);
  // A bare header that states a length of 0 is a valid image.
  EXPECT_TRUE(std::holds_alternative<MemoryImage>(parseMemoryImage(image({}, 0))));
}

TEST(MemoryImage, RefusalsSayWhy) {
  // These 3 bytes are also shorter than a header, but the reason names the first byte: that check
  // comes before the length check.
  EXPECT_EQ(reasonOf({0x41, 0x42, 0x43}), "not a memory-image file: first byte is 41h, not FDh");
  EXPECT_EQ(reasonOf({0x0A}), "not a memory-image file: first byte is 0Ah, not FDh");
  EXPECT_EQ(reasonOf({}), "file is shorter than its 7-byte header");
  // Six bytes with the right first byte, one short of a header.
  EXPECT_EQ(reasonOf({0xFD, 0x00, 0xB8, 0x00, 0x00, 0x10}), "file is shorter than its 7-byte header");
  EXPECT_EQ(reasonOf(image(std::vector<uint8_t>(100, 7), 4002)),
            "file is shorter than its stated length: 100 of 4002 data bytes");
}

TEST(MemoryImage, CheckedCopyRefusesWithoutWriting) {
  std::vector<uint8_t> destination(8, kUntouched);
  // Nine bytes into eight are refused outright, not cut to fit.
  LoadResult r = copyMemoryImage(image(std::vector<uint8_t>(9, 1), 9), destination);
  EXPECT_EQ(r.status, LoadStatus::TooLong);
  EXPECT_EQ(r.reason, "data longer than the destination: 9 bytes into 8");
  EXPECT_EQ(destination, std::vector<uint8_t>(8, kUntouched));
  // The 2 bytes present would fit, but the header states 5, so the image itself is bad.
  r = copyMemoryImage(image({1, 2}, 5), destination);
  EXPECT_EQ(r.status, LoadStatus::BadImage);
  EXPECT_EQ(destination, std::vector<uint8_t>(8, kUntouched));

  r = copyMemoryImage(image({1, 2, 3}, 3), destination);
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(r.bytes, 3u);
  EXPECT_EQ(r.segment, 0xB800);
  // A shorter image overwrites only its own 3 bytes and leaves the rest of the destination alone.
  EXPECT_EQ(destination, (std::vector<uint8_t>{1, 2, 3, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}));
}

// A fresh folder for the files of one test.
class FileTest : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before a test opens it.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) {
    return write(name, std::string(bytes.begin(), bytes.end()));
  }

  // dir_ is initialised from scratch_, and members are initialised in the order of declaration, so
  // scratch_ must stay first.
  const test_support::ScratchDir scratch_{"sk-console"};
  const fs::path& dir_ = scratch_.path();
};

using MemoryImageFile = FileTest;

TEST_F(MemoryImageFile, LoadsAScreenImage) {
  // An 80 x 25 screen: 4000 bytes of character and attribute pairs.
  std::vector<uint8_t> screen(4000);
  // Even bytes are characters running through A to Z, odd bytes the attribute: i = 4 gives 'A' + 2
  // = 'C', i = 5 gives 1Eh.
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i % 2 ? 0x1E : 'A' + i / 2 % 26);
  const fs::path p = write("zsdemo.scr", image(screen, screen.size()));
  std::vector<uint8_t> destination(4000);
  const LoadResult r = loadMemoryImageChecked(p, destination);
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(r.bytes, 4000u);
  EXPECT_EQ(destination, screen);
  // The last argument is the name an error would carry; the file is found by the path.
  EXPECT_EQ(loadMemoryImage(p, destination, "ZSDemo.Scr"), 4000u);
}

TEST_F(MemoryImageFile, CheckedLoadRefusals) {
  std::vector<uint8_t> destination(16, kUntouched);
  LoadResult r = loadMemoryImageChecked(dir_ / "missing.scr", destination);
  EXPECT_EQ(r.status, LoadStatus::NotFound);
  EXPECT_EQ(r.reason, "file not found");
  // A folder exists but cannot be read as a file, which is a different status from a missing one.
  r = loadMemoryImageChecked(dir_, destination);
  EXPECT_EQ(r.status, LoadStatus::Unreadable);
  r = loadMemoryImageChecked(write("text.scr", std::string("ABC")), destination);
  EXPECT_EQ(r.status, LoadStatus::BadImage);
  EXPECT_EQ(r.reason, "not a memory-image file: first byte is 41h, not FDh");
  r = loadMemoryImageChecked(write("short.scr", image(std::vector<uint8_t>(100), 4002)), destination);
  EXPECT_EQ(r.status, LoadStatus::BadImage);
  EXPECT_EQ(r.reason, "file is shorter than its stated length: 100 of 4002 data bytes");
  // One look after all four refusals is enough, as a write by any of them would still show.
  EXPECT_EQ(destination, std::vector<uint8_t>(16, kUntouched));
}

TEST_F(MemoryImageFile, RunTimeLoadEndsTheProgram) {
  std::vector<uint8_t> destination(16, kUntouched);
  // errorOf gives only the error code, and the detail matters here too, so the exception is caught
  // by hand. ADD_FAILURE catches a load that returns normally.
  try {
    loadMemoryImage(dir_ / "missing.scr", destination, "ZSDemo.Scr");
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.error, Error::FileNotFound);
    EXPECT_EQ(e.detail, "ZSDemo.Scr");
  }
  const fs::path bad = write("bad.scr", std::string("ABC"));
  try {
    loadMemoryImage(bad, destination, "About.Scr");
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.error, Error::BadFileMode);
    // For a bad image the detail is the given name followed by the parser's reason; for the
    // missing file above it is the name alone.
    EXPECT_EQ(e.detail, "About.Scr: not a memory-image file: first byte is 41h, not FDh");
  }
  const fs::path big = write("big.scr", image(std::vector<uint8_t>(17), 17));
  // An image of 17 bytes for 16 is reported as an illegal call, not as a bad file.
  EXPECT_EQ(errorOf([&] { loadMemoryImage(big, destination, "BIG.SCR"); }), Error::IllegalFunctionCall);
  EXPECT_EQ(destination, std::vector<uint8_t>(16, kUntouched));
}

using TextFile = FileTest;

TEST_F(TextFile, LinesEndAtCrLfCrOrLf) {
  TextInputFile f(write("lines.txt", std::string("one\r\ntwo\nthree\rfour\r\n\r\nsix")));
  std::vector<std::string> lines;
  while (!f.eof()) lines.push_back(f.lineInput());
  // CR LF counts as one line end, or an empty line would follow "one". The empty line before "six"
  // comes from two CR LF pairs in a row, and "six" counts although no line end follows it.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
  EXPECT_EQ(errorOf([&] { f.lineInput(); }), Error::InputPastEndOfFile);
}

TEST_F(TextFile, SeekGoesBackToARememberedLine) {
  TextInputFile f(write("seek.txt", std::string("first\r\nsecond\r\nthird\x1A")));
  EXPECT_EQ(f.position(), 1);
  EXPECT_EQ(f.lineInput(), "first");
  const int64_t second = f.position();
  // Positions count from 1: "first" and its CR LF take bytes 1 to 7, so the second line starts at
  // 8.
  EXPECT_EQ(second, 8);
  EXPECT_EQ(f.lineInput(), "second");
  EXPECT_EQ(f.lineInput(), "third");
  EXPECT_TRUE(f.eof());
  f.seek(second);
  EXPECT_FALSE(f.eof());
  EXPECT_EQ(f.lineInput(), "second");
  f.seek(1000);  // past the end
  EXPECT_TRUE(f.eof());
  f.seek(3);
  // A seek may land inside a line; reading goes on from that byte to the line's end.
  EXPECT_EQ(f.lineInput(), "rst");
  EXPECT_EQ(errorOf([&] { f.seek(0); }), Error::BadRecordNumber);
}

TEST_F(TextFile, CtrlZEndsTheFile) {
  const std::string bytes =
      "abc\r\n\x1A"
      "junk\r\n";
  TextInputFile f(write("dos.txt", bytes));
  // The length is that of the whole file, 12 bytes, with the mark and the text after it included.
  EXPECT_EQ(f.length(), static_cast<int64_t>(bytes.size()));
  EXPECT_FALSE(f.eof());
  EXPECT_EQ(f.lineInput(), "abc");
  EXPECT_TRUE(f.eof());
  EXPECT_EQ(errorOf([&] { f.lineInput(); }), Error::InputPastEndOfFile);

  TextInputFile mark(write("mark.txt", std::string("last\x1A")));
  // The mark ends an unfinished line and is not part of it.
  EXPECT_EQ(mark.lineInput(), "last");
  EXPECT_TRUE(mark.eof());
  TextInputFile empty(write("empty.txt", std::string()));
  EXPECT_TRUE(empty.eof());
  EXPECT_EQ(empty.length(), 0);
}

TEST_F(TextFile, NumbersSeparatedByCommasBlanksAndLineEnds) {
  TextInputFile f(write("numbers.txt", std::string("1, 2.5 -3\r\n4,,5\n 1.5E3\r\n")));
  std::vector<double> numbers;
  while (!f.eof()) numbers.push_back(f.inputNumber());
  // A comma, blanks or a line end each separate numbers, and blanks after a comma add nothing, but
  // two commas in a row enclose an empty item, read as 0.
  EXPECT_EQ(numbers, (std::vector<double>{1, 2.5, -3, 4, 0, 5, 1500}));
  EXPECT_EQ(errorOf([&] { f.inputNumber(); }), Error::InputPastEndOfFile);

  TextInputFile blanks(write("blanks.txt", std::string("7\r\n  \r\n")));
  EXPECT_EQ(blanks.inputNumber(), 7);
  // Only blanks and line ends are left, which is the end of the input and not a 0.
  EXPECT_EQ(errorOf([&] { blanks.inputNumber(); }), Error::InputPastEndOfFile);
}

TEST_F(TextFile, OpenAndCloseErrors) {
  EXPECT_EQ(errorOf([&] { TextInputFile(dir_ / "routines.lst"); }), Error::FileNotFound);
  // The variable needs its name: TextInputFile(dir_); would declare a new, unopened file called
  // dir_ and raise nothing.
  EXPECT_EQ(errorOf([&] { TextInputFile f(dir_); }), Error::PathFileAccessError);
  TextInputFile f(write("x.txt", std::string("x")));
  f.close();
  // On a closed file even eof is an error rather than true.
  EXPECT_EQ(errorOf([&] { f.eof(); }), Error::BadFileNameOrNumber);
  EXPECT_EQ(errorOf([&] { f.lineInput(); }), Error::BadFileNameOrNumber);
  TextInputFile never;
  EXPECT_EQ(errorOf([&] { never.inputNumber(); }), Error::BadFileNameOrNumber);
}

// The file is read through a buffer of 64 KiB: lines, line ends and the
// Ctrl-Z mark behave the same wherever the buffer's edges fall.
TEST_F(TextFile, ReadsThroughABufferAndALongLineComesInPieces) {
  std::string bytes;
  // Even lines end in CR LF and odd ones in LF. Together they take 218,890 bytes, so the reading
  // crosses the buffer's edge several times.
  for (int i = 0; i < 20'000; ++i) bytes += "line " + std::to_string(i) + (i % 2 ? "\n" : "\r\n");
  const size_t markAt = bytes.size();
  bytes += std::string("\x1A") + "after the mark\r\n";
  TextInputFile f(write("big.txt", bytes));
  EXPECT_EQ(f.length(), static_cast<int64_t>(bytes.size()));
  int lines = 0;
  int64_t at19999 = 0;
  while (!f.eof()) {
    // Taken before the line is read, so it is the position where the last line starts.
    if (lines == 19'999) at19999 = f.position();
    ASSERT_EQ(f.lineInput(), "line " + std::to_string(lines)) << "line " << lines;
    ++lines;
  }
  EXPECT_EQ(lines, 20'000);
  // markAt counts from 0 and positions from 1, so reading has stopped on the mark itself.
  EXPECT_EQ(f.position(), static_cast<int64_t>(markAt) + 1);
  f.seek(1);
  f.seek(at19999);
  EXPECT_EQ(f.lineInput(), "line 19999") << "back to a remembered line";
  f.seek(static_cast<int64_t>(markAt) + 5);  // past the mark, never seen from here
  EXPECT_TRUE(f.eof());

  TextInputFile fresh(write("big.txt", bytes));
  // Nothing has been read through this object yet. If the seek did not look at the bytes it
  // passes, it would land within "after the mark" and eof would be false.
  fresh.seek(static_cast<int64_t>(markAt) + 5);
  EXPECT_TRUE(fresh.eof()) << "a seek past an unseen mark finds it on the way";

  const size_t longest = TextInputFile::kMaxLineLength;
  // The first line splits into longest, longest and 10 characters. The second is one character
  // over the limit, so a single z is left for a further read.
  TextInputFile pieces(write("long.txt", std::string(2 * longest + 10, 'x') + "\r\ny" + std::string(longest, 'z')));
  EXPECT_EQ(pieces.lineInput(), std::string(longest, 'x'));
  EXPECT_EQ(pieces.lineInput(), std::string(longest, 'x'));
  EXPECT_EQ(pieces.lineInput(), std::string(10, 'x'));
  EXPECT_EQ(pieces.lineInput(), "y" + std::string(longest - 1, 'z'));
  EXPECT_EQ(pieces.lineInput(), "z") << "nothing is lost";
  EXPECT_TRUE(pieces.eof());
}

TEST_F(TextFile, ACheckedOpenRefusesWhatItCannotReadAndAShrunkFileEnds) {
  TextInputFile f;
  // openChecked answers false where the constructor would throw, and the object stays closed and
  // can be used for the next attempt.
  EXPECT_FALSE(f.openChecked(dir_ / "missing.txt"));
  EXPECT_FALSE(f.openChecked(dir_));
  EXPECT_FALSE(f.isOpen());
  const fs::path path = write("shrinks.txt", std::string("first\r\nsecond\r\n") + std::string(100'000, 'x'));
  ASSERT_TRUE(f.openChecked(path));
  EXPECT_EQ(f.lineInput(), "first");
  // The file was 100,015 bytes when opened and is cut to 3 while still open.
  fs::resize_file(path, 3);
  // 70,000 lies above the buffer's 65,536 bytes, so the seek has to go to the file and find it
  // shorter.
  f.seek(70'000);  // beyond what the buffer holds already
  EXPECT_TRUE(f.eof()) << "the data end where the file ends now";
  EXPECT_EQ(errorOf([&] { f.lineInput(); }), Error::InputPastEndOfFile);
}

using RecordFileTest = FileTest;

TEST_F(RecordFileTest, RecordsPastTheEndReadAsZeroBytes) {
  RecordFile f(write("data.dat", std::string("0123456789")), 4);
  // A partial record counts: 10 bytes in records of 4 make 3, the last holding only "89".
  EXPECT_EQ(f.records(), 3);
  EXPECT_EQ(f.length(), 10);
  EXPECT_EQ(f.get(), "0123");
  EXPECT_EQ(f.get(), "4567");
  // The length is given because a string made from the literal alone would stop at its first zero
  // byte.
  EXPECT_EQ(f.get(), std::string("89\0\0", 4));
  EXPECT_EQ(f.get(), std::string(4, '\0'));
  EXPECT_EQ(f.get(2), "4567");
  // After get with a number, a plain get goes on with the record that follows, here 3.
  EXPECT_EQ(f.get(), std::string("89\0\0", 4));
  EXPECT_EQ(f.get(1), "0123");
  // The byte offset of this record, (2^63 - 2) * 4, does not fit in 64 bits, and neither it nor
  // the step to a next record may wrap round to real data.
  EXPECT_EQ(f.get(std::numeric_limits<int64_t>::max()), std::string(4, '\0'));
  EXPECT_EQ(f.get(), std::string(4, '\0'));
  EXPECT_EQ(errorOf([&] { f.get(0); }), Error::BadRecordNumber);
  EXPECT_EQ(errorOf([&] { f.get(-1); }), Error::BadRecordNumber);
}

TEST_F(RecordFileTest, OpenErrors) {
  const fs::path p = write("data.dat", std::string("abc"));
  // The file exists, so the error comes from the record length of 0.
  EXPECT_EQ(errorOf([&] { RecordFile(p, 0); }), Error::IllegalFunctionCall);
  EXPECT_EQ(errorOf([&] { RecordFile(dir_ / "none.dat", 4); }), Error::FileNotFound);
  RecordFile f(p, 2);
  f.close();
  EXPECT_EQ(errorOf([&] { f.get(); }), Error::BadFileNameOrNumber);
}

}  // namespace
}  // namespace console
