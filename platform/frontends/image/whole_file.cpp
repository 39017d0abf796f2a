/*
 * Writes a block of bytes through a temporary file made in the target's own folder, then renames
 * it over the target. Once that file exists, the first error is kept in one variable, which skips
 * the remaining writes and the rename and ends in the shared clean-up. The text overload views its
 * characters as bytes and takes the same path.
 */
#include "platform/frontends/image/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace image {
namespace {

constexpr mode_t kUsualMode = 0666;

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

bool writeWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* why) {
  auto fail = [&](int error) {
    if (why != nullptr) *why = reason(error);
    return false;
  };
  // Beside the target, so that the rename stays on one file system; the
  // dot keeps the half-written file out of sight.
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temporary = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(errno);
  // The umask can only be read by setting it, so it is set and put straight back. mkstemp makes
  // the file 0600; a mask of 022 gives 0644 here.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  int error = ::fchmod(fd, kUsualMode & ~mask) == 0 ? 0 : errno;
  // write may take only part of the bytes, so the loop goes on from where it stopped; an
  // interrupted call is tried again.
  for (size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error = errno;
    }
  }
  // Closing can still report a write error, so it comes before the rename.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return fail(error);
  }
  return true;
}

bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string* why) {
  return writeWholeFile(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                        why);
}

}  // namespace image
