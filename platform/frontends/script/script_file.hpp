// Where a key script comes from: --keys=SCRIPT on the command line or
// --keys-file=FILE. A file is read with a size limit, so that a script
// such as /dev/zero cannot take the memory; a directory, a file that cannot
// be read, one past the limit and a script with an error are usage errors,
// with messages that show any control character of the outside input
// escaped.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/frontends/script/keyscript.hpp"

namespace script {

// The most a key-script file may hold.
inline constexpr size_t kMaxKeyScriptBytes = size_t{16} << 20;

// The script of --keys (`keys`) or else --keys-file (`keysFile`), read and
// checked; an empty script when neither is given. On failure, the usage
// message (without the program's name), for example
//   "key script keys.txt:3:7: unknown key name {Entr}"
//   "cannot read the key file keys: Is a directory"
//   "the key file /dev/zero is larger than 16 MiB (the most a key script may be)"
std::variant<KeyScript, std::string> loadKeyScript(const std::optional<std::string>& keys,
                                                   const std::optional<std::filesystem::path>& keysFile);

// Reads a whole key-script file of at most `limit` bytes. False with the
// message on failure, as above.
bool readKeyScriptFile(const std::filesystem::path& path, size_t limit, std::string& text, std::string& error);

}  // namespace script
