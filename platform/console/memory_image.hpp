// Memory-image files (BLOAD): byte 0 is FDh, bytes 1-2 the segment, 3-4 the
// offset and 5-6 the data length n, all little-endian, then n data bytes.
// Bytes after the data are allowed and ignored: the tools that wrote these
// files added a trailing byte.
//
// Three layers: a pure parser of the file's bytes; a checked load that
// tells its caller why a file was refused and copies nothing then; and the
// run-time's load, which ends the program on a refusal. Loading more data
// than the destination holds would have overwritten whatever followed it in
// memory on the original system; here it is refused like a bad file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace console {

inline constexpr uint8_t kMemoryImageMark = 0xFD;
inline constexpr size_t kMemoryImageHeaderSize = 7;

struct MemoryImage {
  uint16_t segment = 0;
  uint16_t offset = 0;
  std::span<const uint8_t> data;  // the n data bytes, inside the parsed file
};

struct ImageError {
  std::string reason;  // "not a memory-image file: first byte is 41h, not FDh"
};

// Reads the header of file and returns the image, its data a view into
// file, or why file is not a well-formed image. Never reads past the end of
// file.
std::variant<MemoryImage, ImageError> parseMemoryImage(std::span<const uint8_t> file);

enum class LoadStatus {
  Loaded,
  NotFound,    // no such file
  Unreadable,  // a directory, no permission, a read error
  BadImage,    // not a memory image, or shorter than its stated length
  TooLong,     // the data do not fit the destination
};

struct LoadResult {
  LoadStatus status = LoadStatus::Loaded;
  size_t bytes = 0;      // data bytes copied (0 unless loaded)
  uint16_t segment = 0;  // from the header, when it could be read
  uint16_t offset = 0;
  std::string reason;  // why the file was refused; empty when loaded

  bool ok() const { return status == LoadStatus::Loaded; }
};

// The checked copy of an image already in memory: parses file and, when it
// is well formed and its data fit, copies the data to the start of
// destination. On any refusal nothing is written to destination. Bytes of
// destination past the data are left as they are.
LoadResult copyMemoryImage(std::span<const uint8_t> file, std::span<uint8_t> destination);

// The checked load: reads the file at path (only as much as a memory image
// can use) and copies it as copyMemoryImage does. A missing or unreadable
// file is refused with its reason, destination untouched.
LoadResult loadMemoryImageChecked(const std::filesystem::path& path, std::span<uint8_t> destination);

// The run-time's load: as loadMemoryImageChecked, but a refusal ends the
// program: "File not found" for a missing file, "Path/File access error"
// for one that cannot be read, "Bad file mode" for a file that is not a
// well-formed image and "Illegal function call" for data that do not fit
// the destination. The detail names dosName and the reason. Returns the
// number of data bytes copied.
size_t loadMemoryImage(const std::filesystem::path& path, std::span<uint8_t> destination, std::string_view dosName);

}  // namespace console
