/*
 * Loads a memory image, a 7-byte header followed by data, into a buffer the caller supplies. The
 * work is layered: parseMemoryImage() checks the bytes, copyMemoryImage() fits them to the
 * destination, loadMemoryImageChecked() reads the file, and loadMemoryImage() turns a failure into
 * a run-time error. The layers below the last report problems as values, and the destination is
 * written only after all checks have passed.
 */
#include "platform/console/memory_image.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/console/errors.hpp"

namespace console {
namespace {

// The mark takes byte 0 and three 16-bit words follow it, which puts the data at byte 7.
constexpr size_t kSegmentAt = 1;
constexpr size_t kOffsetAt = 3;
constexpr size_t kLengthAt = 5;
constexpr int kByteBits = 8;
constexpr uint8_t kLowNibble = 0x0F;
constexpr int kNibbleBits = 4;
// The most a memory image can use: its header and the longest data a
// 16-bit length can state. Anything after that is ignored, so a huge file
// is never read whole.
constexpr size_t kLongestUsefulFile = kMemoryImageHeaderSize + 0xFFFF;

// Low byte first: 34h 12h reads as 1234h. Nothing is checked here, so the caller must know that at
// + 1 lies inside the file.
uint16_t word(std::span<const uint8_t> file, size_t at) {
  return static_cast<uint16_t>(file[at] | (file[at + 1] << kByteBits));
}

// A byte as the run-time's messages write it: two upper-case hex digits
// and "h" ("41h", "0Ah").
std::string hexByte(uint8_t b) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string out;
  out += kHexDigits[b >> kNibbleBits];
  out += kHexDigits[b & kLowNibble];
  out += 'h';
  return out;
}

LoadResult refuse(LoadStatus status, std::string reason) {
  LoadResult r;
  r.status = status;
  r.reason = std::move(reason);
  return r;
}

// unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::variant<MemoryImage, ImageError> parseMemoryImage(std::span<const uint8_t> file) {
  // The mark is checked first: a short text file is better described as
  // "not a memory image" than as a short one.
  if (!file.empty() && file[0] != kMemoryImageMark) {
    return ImageError{"not a memory-image file: first byte is " + hexByte(file[0]) + ", not " +
                      hexByte(kMemoryImageMark)};
  }
  if (file.size() < kMemoryImageHeaderSize) {
    return ImageError{"file is shorter than its 7-byte header"};
  }
  MemoryImage image;
  image.segment = word(file, kSegmentAt);
  image.offset = word(file, kOffsetAt);
  const size_t length = word(file, kLengthAt);
  const size_t present = file.size() - kMemoryImageHeaderSize;
  if (present < length) {
    return ImageError{"file is shorter than its stated length: " + std::to_string(present) + " of " +
                      std::to_string(length) + " data bytes"};
  }
  // Bytes after the stated length are left out: a length of 4 with 10 bytes present gives 4.
  image.data = file.subspan(kMemoryImageHeaderSize, length);
  return image;
}

LoadResult copyMemoryImage(std::span<const uint8_t> file, std::span<uint8_t> destination) {
  auto parsed = parseMemoryImage(file);
  if (const auto* error = std::get_if<ImageError>(&parsed)) return refuse(LoadStatus::BadImage, error->reason);
  const MemoryImage& image = std::get<MemoryImage>(parsed);
  // The success path never sets the status, so it relies on the default that LoadResult gives it.
  LoadResult r;
  r.segment = image.segment;
  r.offset = image.offset;
  // Refused before any byte is copied, with segment and offset already filled in for the caller. A
  // shorter image is accepted and leaves the rest of the destination as it was.
  if (image.data.size() > destination.size()) {
    r.status = LoadStatus::TooLong;
    r.reason = "data longer than the destination: " + std::to_string(image.data.size()) + " bytes into " +
               std::to_string(destination.size());
    return r;
  }
  std::copy(image.data.begin(), image.data.end(), destination.begin());
  r.bytes = image.data.size();
  return r;
}

LoadResult loadMemoryImageChecked(const std::filesystem::path& path, std::span<uint8_t> destination) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Tested before ec, because status() may set ec for a missing path too, which would then be
  // reported as unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return refuse(LoadStatus::NotFound, "file not found");
  if (ec) return refuse(LoadStatus::Unreadable, "cannot read the file: " + ec.message());
  // On POSIX systems fopen can open a directory for reading and only the read fails, so it is
  // caught here with a clearer reason.
  if (std::filesystem::is_directory(status)) return refuse(LoadStatus::Unreadable, "is a directory, not a file");

  // The C standard does not require fopen to set errno, so a stale value is cleared first. It is
  // saved right after the failure, before another call can change it.
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    const int error = errno;
    // The file can still vanish between the status query and the open.
    if (error == ENOENT) return refuse(LoadStatus::NotFound, "file not found");
    return refuse(LoadStatus::Unreadable, "cannot open the file: " + std::string(std::strerror(error)));
  }
  std::vector<uint8_t> bytes(kLongestUsefulFile);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  // A short count from fread is normal for a small file; ferror tells a failed read from the end
  // of the file.
  if (std::ferror(file.get())) return refuse(LoadStatus::Unreadable, "read error");
  bytes.resize(got);
  return copyMemoryImage(bytes, destination);
}

size_t loadMemoryImage(const std::filesystem::path& path, std::span<uint8_t> destination, std::string_view dosName) {
  const LoadResult r = loadMemoryImageChecked(path, destination);
  const std::string detail = std::string(dosName) + ": " + r.reason;
  switch (r.status) {
    case LoadStatus::Loaded: return r.bytes;
    case LoadStatus::NotFound: raise(Error::FileNotFound, dosName);
    case LoadStatus::Unreadable: raise(Error::PathFileAccessError, detail);
    case LoadStatus::BadImage: raise(Error::BadFileMode, detail);
    case LoadStatus::TooLong: raise(Error::IllegalFunctionCall, detail);
  }
  // Catches a status that matches no case above; raise() does not return, so no value is needed
  // here.
  raise(Error::IllegalFunctionCall, detail);
}

}  // namespace console
