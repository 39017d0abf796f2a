/*
 * Turns the two command-line options into a parsed KeyScript or a message to show the user.
 * loadKeyScript takes the text from the option itself or through readKeyScriptFile, then hands it
 * to KeyScript::parse with a flag telling the two sources apart. Errors travel back as strings:
 * the reader's message is returned as it is, while a parse error gets its source put in front.
 */
#include "platform/frontends/script/script_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/pc/text_escape.hpp"

namespace script {
namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kMebibyte = size_t{1} << 20;

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

bool readKeyScriptFile(const std::filesystem::path& path, size_t limit, std::string& text, std::string& error) {
  const std::string name = pc::escapeControls(path.string());
  auto fail = [&](int e) {
    error = "cannot read the key file " + name + ": " + reason(e);
    return false;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, since close may overwrite errno.
    const int e = errno;
    ::close(fd);
    return fail(e);
  }
  // Opening a directory read-only succeeds, so it has to be caught here.
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(EISDIR);
  }
  text.clear();
  // One byte past the limit tells a file that is too large.
  for (;;) {
    // Never 0, as a text past the limit has already returned. With a 16 MiB limit, 256 full chunks
    // leave want at 1: reading that byte means too large, reading none means the file fits
    // exactly.
    const size_t want = std::min(kReadChunk, limit + 1 - text.size());
    const size_t had = text.size();
    text.resize(had + want);
    const ssize_t n = ::read(fd, text.data() + had, want);
    if (n < 0 && errno == EINTR) {
      text.resize(had);
      continue;
    }
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      text.clear();
      return fail(e);
    }
    // A read may return less than asked for; the unused tail is cut off.
    text.resize(had + static_cast<size_t>(n));
    if (n == 0) break;
    if (text.size() > limit) {
      ::close(fd);
      text.clear();
      error = "the key file " + name + " is larger than " + std::to_string(limit / kMebibyte) +
              " MiB (the most a key script may be)";
      return false;
    }
  }
  ::close(fd);
  return true;
}

std::variant<KeyScript, std::string> loadKeyScript(const std::optional<std::string>& keys,
                                                   const std::optional<std::filesystem::path>& keysFile) {
  if (!keys && !keysFile) return KeyScript{};
  std::string text;
  std::string where;
  if (keys) {
    text = *keys;
    where = "--keys: ";
  } else {
    std::string error;
    if (!readKeyScriptFile(*keysFile, kMaxKeyScriptBytes, text, error)) return error;
    where = keysFile->string() + ":";
  }
  auto parsed = KeyScript::parse(std::move(text), !keys.has_value());
  if (auto* error = std::get_if<ScriptError>(&parsed)) return pc::escapeControls("key script " + where + error->text());
  return std::get<KeyScript>(std::move(parsed));
}

}  // namespace script
