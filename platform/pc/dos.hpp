// DOS as the programs see it: drive C: is a read-only view of the current
// directory and, behind it, the data folder. Names match without regard to
// case, as on DOS; only names that fit the 8.3 form are visible, and only
// files and folders that really lie inside those two folders (a symbolic
// link that leads out of them is not there). Every other drive is not
// ready.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/memory.hpp"
#include "platform/pc/registers.hpp"

namespace pc {

namespace dos_attr {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolume = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
}  // namespace dos_attr

namespace dos_error {
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kNoMoreFiles = 18;
inline constexpr uint16_t kFailOnCriticalError = 83;
}  // namespace dos_error

// What the critical-error handler answers (AL).
namespace critical {
inline constexpr uint8_t kIgnore = 0;
inline constexpr uint8_t kRetry = 1;
inline constexpr uint8_t kAbort = 2;
inline constexpr uint8_t kFail = 3;
inline constexpr uint8_t kDriveNotReady = 2;  // error code in DI
}  // namespace critical

// The 43-byte find-file record that find-first writes at the transfer
// address.
namespace dta {
inline constexpr uint16_t kSize = 43;
inline constexpr uint16_t kAttribute = 21;
inline constexpr uint16_t kTime = 22;
inline constexpr uint16_t kDate = 24;
inline constexpr uint16_t kFileSize = 26;
inline constexpr uint16_t kName = 30;
inline constexpr uint16_t kNameLength = 13;
}  // namespace dta

struct DosEntry {
  std::string name;  // upper case, 8.3
  uint8_t attributes = 0;
  uint32_t size = 0;
  std::filesystem::path hostPath;
};

struct DosConfig {
  std::filesystem::path currentDir;
  std::optional<std::filesystem::path> dataDir;  // none with --data-dir=none
  uint8_t versionMajor = 6;
  uint8_t versionMinor = 22;
};

class Dos {
 public:
  explicit Dos(DosConfig config);

  // Invoked when DOS meets a critical error; it calls the handler that the
  // interrupt 24h vector points at and returns the handler's answer (AL).
  using CriticalErrorCall = std::function<uint8_t(uint8_t drive, uint8_t errorCode)>;
  void setCriticalErrorCall(CriticalErrorCall call) { critical_ = std::move(call); }

  // INT 21h. Functions 19h, 1Ah, 2Fh, 30h, 4Eh and 4Fh; 25h and 35h (the
  // vectors) are the machine's.
  void call(Registers& r, Memory& memory);

  // The files of a directory of the view matching a DOS pattern ("*.*",
  // "ZSDEMO.SCR", "A?.B*") and the attribute rules of find-first. The
  // pattern may carry a drive and a path. Empty when the drive is not
  // ready (notReady is then set).
  std::vector<DosEntry> find(std::string_view spec, uint8_t attributes, bool* notReady = nullptr) const;

  // The host file behind a DOS file name, for opening; nothing when it
  // does not exist in the view or is a directory.
  std::optional<std::filesystem::path> resolve(std::string_view name) const;

  // Why a DOS file name gives no file to open (resolve found none), for
  // messages: a folder of that name, something of that name that is not a
  // file (a FIFO, a socket, a device), a folder of the view that cannot be
  // read, or nothing at all. Opens nothing but the view's folders.
  struct Absence {
    enum class Kind : uint8_t { Missing, Directory, NotAFile, UnreadableFolder };
    Kind kind = Kind::Missing;
    std::string what;  // NotAFile: "a FIFO"; UnreadableFolder: "the data folder /x: Permission denied"
  };
  Absence whyAbsent(std::string_view name) const;

  uint16_t version() const { return static_cast<uint16_t>(config_.versionMajor | (config_.versionMinor << 8)); }
  const DosConfig& config() const { return config_; }
  FarPtr transferAddress() const { return dta_; }

  // DOS wildcard matching of an 8.3 name against a pattern, as find-first
  // does it: "*" fills the rest of the name or extension with "?", and "?"
  // matches any character or none at the end.
  static bool matches(std::string_view pattern, std::string_view name);
  static bool isValidShortName(std::string_view name);

 private:
  struct Parsed {
    char drive = 'C';
    std::vector<std::string> dirs;
    std::string pattern;
  };
  static std::optional<Parsed> parse(std::string_view spec);
  // The view's folders: the current directory, then the data folder.
  std::vector<std::filesystem::path> folders() const;
  // The same where they really are, symbolic links resolved (a folder that
  // is not there is left out).
  std::vector<std::filesystem::path> realFolders() const;
  // Whether a host path really lies inside one of `real`: a symbolic link
  // that leads out of the view leads nowhere.
  static bool insideView(const std::filesystem::path& host, const std::vector<std::filesystem::path>& real);
  std::vector<std::filesystem::path> directoriesFor(const std::vector<std::string>& dirs,
                                                    const std::vector<std::filesystem::path>& real) const;
  void findFirst(Registers& r, Memory& memory);
  void findNext(Registers& r, Memory& memory);
  void writeEntry(Memory& memory, const DosEntry& e) const;

  DosConfig config_;
  FarPtr dta_{0x0000, 0x0080};
  CriticalErrorCall critical_;
  // The search in progress for find-next, per transfer address.
  std::vector<DosEntry> searchResults_;
  size_t searchIndex_ = 0;
  FarPtr searchDta_{};
};

}  // namespace pc
