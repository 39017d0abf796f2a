// Output files that are either whole or absent: the bytes go to a new file
// beside the target, under a name of its own, which replaces the target
// only once everything has been written. A full disk, a write error or a
// crash part-way leaves the target as it was (or missing), never cut short.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace image {

// Writes `bytes` to `path` whole or not at all. The new file gets the
// usual permissions (0666 less the umask). On failure returns false with
// the reason, without the path (the caller names the file), in *why when
// given; the temporary file is removed.
bool writeWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* why);
bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string* why);

}  // namespace image
