/*
 * Answers a few DOS calls for the current drive, the transfer address, the version and file
 * searches, presenting host folders as drive C. A file spec is split by parse, its directories are
 * located on the host by directoriesFor, and find gathers the entries that pass the name,
 * attribute and containment tests. findFirst keeps the whole result list and writes its first
 * entry at the transfer address; findNext then hands out the rest while that address is unchanged.
 * The current directory is searched before the data folder, and this order decides which of two
 * files with the same name is seen.
 */
#include "platform/pc/dos.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <system_error>

namespace pc {
namespace fs = std::filesystem;

namespace {

// The attributes that keep an entry out of a search unless the caller asks for them. Archive and
// read-only are not among them, so plain files are found whatever is asked.
constexpr uint8_t kSearchable = dos_attr::kHidden | dos_attr::kSystem | dos_attr::kDirectory;

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Expands a name or pattern into the 11 characters of a directory entry:
// eight of name, three of extension, blank-padded, "*" turned into "?"s.
std::string expand(std::string_view s) {
  std::string out(11, ' ');
  size_t i = 0;
  auto part = [&](size_t start, size_t width) {
    size_t k = 0;
    // Characters beyond the field's width are consumed but dropped, so that the scan still reaches
    // the dot: "longfilename.txt" gives "LONGFILETXT".
    while (i < s.size() && s[i] != '.') {
      if (s[i] == '*') {
        // This leaves k at the full width, so whatever follows the star in this part is ignored:
        // "A*B" expands like "A*".
        for (; k < width; ++k) out[start + k] = '?';
      } else if (k < width) {
        out[start + k++] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
      }
      ++i;
    }
  };
  part(0, 8);
  if (i < s.size() && s[i] == '.') ++i;
  part(8, 3);
  return out;
}

// Dots, blanks, separators and the wildcards all fail here, so a pattern never passes as a short
// name.
bool validChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalnum(u)) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

std::tm localTime(const fs::file_time_type& t) {
  const auto sys = std::chrono::file_clock::to_sys(t);
  // The file clock may count in finer units than the system clock, and to_time_t takes only the
  // latter's own time points, hence the cast.
  const std::time_t tt =
      std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}

uint16_t dosDate(const fs::file_time_type& t) {
  const std::tm tm = localTime(t);
  // The year has seven bits counted from 1980. Without the clamp, a year before 1980 or after 2107
  // would corrupt the packed word.
  const int year = std::clamp(tm.tm_year + 1900 - 1980, 0, 127);
  // 15 March 2024 packs as (44 << 9) | (3 << 5) | 15 = 586Fh.
  return static_cast<uint16_t>((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

uint16_t dosTime(const fs::file_time_type& t) {
  const std::tm tm = localTime(t);
  // Five bits are left for the seconds, so they are stored in steps of two: 13:45:30 packs as
  // 6DAFh.
  return static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

// Stops after max bytes, so a string without a terminator is cut off rather than read on through
// memory.
std::string readAsciiz(const Memory& memory, FarPtr p, size_t max = 128) {
  std::string s;
  for (size_t i = 0; i < max; ++i) {
    const uint8_t c = memory.read8(p + static_cast<uint16_t>(i));
    if (c == 0) break;
    s.push_back(static_cast<char>(c));
  }
  return s;
}

}  // namespace

Dos::Dos(DosConfig config) : config_(std::move(config)) {}

bool Dos::isValidShortName(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  // The empty base rules out "." and ".." as well as names such as ".TXT". A name with no dot has
  // an empty extension and is fine.
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (ext.find('.') != std::string_view::npos) return false;
  return std::all_of(base.begin(), base.end(), validChar) && std::all_of(ext.begin(), ext.end(), validChar);
}

// Both sides are laid out in the same 11 columns, so one comparison per column is enough. A "?"
// also matches padding, so "A?.TXT" finds "A.TXT", while "*" alone has a blank extension and finds
// only names without one.
bool Dos::matches(std::string_view pattern, std::string_view name) {
  const std::string p = expand(pattern);
  const std::string n = expand(name);
  for (size_t i = 0; i < 11; ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

// Only the directory parts are checked and upper-cased here; the last part is returned as typed,
// and callers must judge it themselves.
std::optional<Dos::Parsed> Dos::parse(std::string_view spec) {
  Parsed out;
  if (spec.size() >= 2 && spec[1] == ':') {
    out.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    spec.remove_prefix(2);
  }
  std::vector<std::string> parts;
  std::string cur;
  for (char c : spec) {
    if (c == '\\' || c == '/') {
      // Empty parts are skipped, so leading and doubled separators have no effect and every path
      // counts from the top of the view.
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // A spec that ends in a separator leaves this empty, which find and resolve treat as no match.
  out.pattern = cur;
  for (const auto& d : parts) {
    // The view has no way up out of itself.
    if (d == ".") continue;
    if (d == ".." || !isValidShortName(d)) return std::nullopt;
    out.dirs.push_back(upper(d));
  }
  return out;
}

// The order carries meaning: find lets earlier folders hide later ones, and whyAbsent takes index
// 0 for the current directory.
std::vector<fs::path> Dos::folders() const {
  std::vector<fs::path> roots{config_.currentDir};
  if (config_.dataDir) roots.push_back(*config_.dataDir);
  return roots;
}

std::vector<fs::path> Dos::realFolders() const {
  std::vector<fs::path> real;
  for (const fs::path& dir : folders()) {
    std::error_code ec;
    fs::path p = fs::canonical(dir, ec);
    // A folder that cannot be resolved is left out, so it does not count as a root for insideView.
    if (!ec) real.push_back(std::move(p));
  }
  return real;
}

// Tells whether the path, with its symbolic links resolved, lies in or under one of the roots. A
// link that leads out of the view fails, as does a path that cannot be resolved.
bool Dos::insideView(const fs::path& host, const std::vector<fs::path>& real) {
  std::error_code ec;
  const fs::path p = fs::canonical(host, ec);
  if (ec) return false;
  return std::any_of(real.begin(), real.end(), [&](const fs::path& root) {
    // Comparing whole path components keeps /data/games2 from counting as part of /data/games,
    // which a plain string prefix would allow.
    return std::mismatch(root.begin(), root.end(), p.begin(), p.end()).first == root.end();
  });
}

// Walks down from each folder one wanted directory at a time and returns the host paths where the
// whole chain exists. With no directories wanted, the folders come back as they are, even if they
// do not exist.
std::vector<fs::path> Dos::directoriesFor(const std::vector<std::string>& dirs,
                                          const std::vector<fs::path>& real) const {
  std::vector<fs::path> found;
  for (fs::path dir : folders()) {
    bool ok = true;
    for (const auto& want : dirs) {
      std::error_code ec;
      bool step = false;
      for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The host's names may be in any case, so each level is listed and compared in upper case
        // rather than opened by name.
        if (upper(name) == want && it->is_directory(ec) && insideView(it->path(), real)) {
          dir = it->path();
          step = true;
          break;
        }
      }
      if (!step) {
        ok = false;
        break;
      }
    }
    if (ok) found.push_back(dir);
  }
  return found;
}

std::vector<DosEntry> Dos::find(std::string_view spec, uint8_t attributes, bool* notReady) const {
  if (notReady) *notReady = false;
  const auto parsed = parse(spec);
  if (!parsed) return {};
  // A bad spec returns earlier with notReady false, so the flag is raised only for a well-formed
  // spec on another drive.
  if (parsed->drive != 'C') {
    if (notReady) *notReady = true;
    return {};
  }
  std::string pattern = parsed->pattern;
  if (pattern.empty()) return {};
  std::vector<DosEntry> out;
  const bool volumeOnly = attributes == dos_attr::kVolume;
  if (volumeOnly) return out;  // the view has no volume label
  const std::vector<fs::path> real = realFolders();
  for (const fs::path& dir : directoriesFor(parsed->dirs, real)) {
    std::error_code ec;
    std::vector<DosEntry> here;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string hostName = it->path().filename().string();
      // Host files whose names do not fit 8.3 are invisible to the program.
      if (!isValidShortName(hostName)) continue;
      DosEntry e;
      e.name = upper(hostName);
      e.hostPath = it->path();
      std::error_code ec2;
      if (it->is_directory(ec2)) {
        e.attributes = dos_attr::kDirectory;
      } else if (it->is_regular_file(ec2)) {
        e.attributes = dos_attr::kArchive | dos_attr::kReadOnly;
        const auto size = it->file_size(ec2);
        // The size field has 32 bits, so larger files report FFFFFFFFh instead of a wrapped value.
        e.size = ec2 ? 0 : static_cast<uint32_t>(std::min<uintmax_t>(size, 0xFFFFFFFFu));
      } else {
        continue;
      }
      // Drops an entry that has a searchable bit the caller did not ask for: with attributes 0,
      // directories are skipped and files remain.
      if ((e.attributes & kSearchable & ~attributes) != 0) continue;
      if (!matches(pattern, e.name)) continue;
      if (!insideView(e.hostPath, real)) continue;
      // The current directory hides the data folder's file of the same name.
      const bool shadowed = std::any_of(out.begin(), out.end(), [&](const DosEntry& o) { return o.name == e.name; });
      if (!shadowed) here.push_back(std::move(e));
    }
    // The host lists a folder in no particular order. Sorting each folder by itself makes results
    // repeatable while keeping the current directory's entries in front.
    std::sort(here.begin(), here.end(), [](const DosEntry& a, const DosEntry& b) { return a.name < b.name; });
    out.insert(out.end(), here.begin(), here.end());
  }
  return out;
}

std::optional<fs::path> Dos::resolve(std::string_view name) const {
  const auto parsed = parse(name);
  if (!parsed || parsed->drive != 'C' || parsed->pattern.empty()) return std::nullopt;
  if (parsed->pattern.find_first_of("*?") != std::string::npos) return std::nullopt;
  if (!isValidShortName(parsed->pattern)) return std::nullopt;
  // Going through find applies the same view and precedence as a program's own search; the first
  // file returned is the one that is not hidden.
  const auto found = find(name, 0);
  for (const auto& e : found) {
    if (!(e.attributes & dos_attr::kDirectory)) return e.hostPath;
  }
  return std::nullopt;
}

Dos::Absence Dos::whyAbsent(std::string_view name) const {
  Absence absence;
  const auto parsed = parse(name);
  if (!parsed || parsed->drive != 'C' || !isValidShortName(parsed->pattern)) return absence;
  const std::vector<fs::path> all = folders();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].empty()) continue;  // no folder: nothing to read
    std::error_code ec;
    fs::directory_iterator probe(all[i], ec);
    // Only the first unreadable folder is recorded. The search below still runs, and a more
    // definite finding replaces this answer.
    if (ec && absence.kind == Absence::Kind::Missing) {
      absence.kind = Absence::Kind::UnreadableFolder;
      absence.what = (i == 0 ? "the current directory " : "the data folder ") + all[i].string() + ": " + ec.message();
    }
  }
  const std::string wanted = upper(parsed->pattern);
  const std::vector<fs::path> real = realFolders();
  for (const fs::path& dir : directoriesFor(parsed->dirs, real)) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (upper(it->path().filename().string()) != wanted || !insideView(it->path(), real)) continue;
      std::error_code ec2;
      // status follows symbolic links, so a link is judged by what it points to.
      const fs::file_type type = it->status(ec2).type();
      if (type == fs::file_type::directory) return {Absence::Kind::Directory, {}};
      switch (type) {
        case fs::file_type::fifo: return {Absence::Kind::NotAFile, "a FIFO"};
        case fs::file_type::socket: return {Absence::Kind::NotAFile, "a socket"};
        case fs::file_type::block:
        case fs::file_type::character: return {Absence::Kind::NotAFile, "a device"};
        default: break;
      }
    }
  }
  return absence;
}

void Dos::writeEntry(Memory& memory, const DosEntry& e) const {
  memory.write8(dta_ + dta::kAttribute, e.attributes);
  // 1 January 1980 at midnight stands in when the host gives no time, since a zero month or day is
  // not a valid DOS date.
  uint16_t time = 0, date = (1 << 5) | 1;
  std::error_code ec;
  const auto mtime = fs::last_write_time(e.hostPath, ec);
  if (!ec) {
    time = dosTime(mtime);
    date = dosDate(mtime);
  }
  memory.write16(dta_ + dta::kTime, time);
  memory.write16(dta_ + dta::kDate, date);
  // The size goes out low word first: 70000 is written as 1170h, then 0001h.
  memory.write16(dta_ + dta::kFileSize, static_cast<uint16_t>(e.size));
  memory.write16(dta_ + static_cast<uint16_t>(dta::kFileSize + 2), static_cast<uint16_t>(e.size >> 16));
  for (uint16_t i = 0; i < dta::kNameLength; ++i) {
    // Zeros after the name end the string and wipe what a longer earlier name left behind.
    const uint8_t c = i < e.name.size() ? static_cast<uint8_t>(e.name[i]) : 0;
    memory.write8(dta_ + static_cast<uint16_t>(dta::kName + i), c);
  }
}

void Dos::findFirst(Registers& r, Memory& memory) {
  const std::string spec = readAsciiz(memory, FarPtr{r.ds, r.dx.x});
  const uint8_t attributes = r.cx.lo();
  bool notReady = false;
  auto entries = find(spec, attributes, &notReady);
  if (notReady) {
    const auto parsed = parse(spec);
    // The handler receives a zero-based drive number, so D is 3.
    const uint8_t drive = static_cast<uint8_t>((parsed ? parsed->drive : 'A') - 'A');
    uint8_t answer = critical::kFail;
    // The handler is asked at most three times; if it still answers retry, the call ends as a
    // failure like any answer other than ignore.
    for (int attempt = 0; attempt < 3; ++attempt) {
      answer = critical_ ? critical_(drive, critical::kDriveNotReady) : critical::kFail;
      if (answer != critical::kRetry) break;
    }
    r.carry = true;
    r.ax.x = answer == critical::kIgnore ? dos_error::kNoMoreFiles : dos_error::kFailOnCriticalError;
    return;
  }
  if (entries.empty()) {
    r.carry = true;
    const auto parsed = parse(spec);
    // The path is blamed only if directories were named and none of the folders contains them;
    // otherwise the search simply found nothing.
    r.ax.x = (parsed && !parsed->dirs.empty() && directoriesFor(parsed->dirs, realFolders()).empty())
                 ? dos_error::kPathNotFound
                 : dos_error::kNoMoreFiles;
    return;
  }
  writeEntry(memory, entries.front());
  // The entry is written before the list is moved, and the index starts at 1 because entry 0 is
  // already delivered. A failed search returns earlier and leaves the previous list in place.
  searchResults_ = std::move(entries);
  searchIndex_ = 1;
  searchDta_ = dta_;
  r.carry = false;
  r.ax.x = 0;
}

void Dos::findNext(Registers& r, Memory& memory) {
  // The list belongs to the transfer address used by findFirst. Under another address the search
  // appears finished, and it resumes once the old address is set again. Before any search the list
  // is empty and gives the same error.
  if (searchDta_ != dta_ || searchIndex_ >= searchResults_.size()) {
    r.carry = true;
    r.ax.x = dos_error::kNoMoreFiles;
    return;
  }
  writeEntry(memory, searchResults_[searchIndex_++]);
  r.carry = false;
  r.ax.x = 0;
}

void Dos::call(Registers& r, Memory& memory) {
  switch (r.ax.hi()) {
    case 0x19:  // current drive
      // Drives count from zero here, so 2 is C, the one drive that find accepts.
      r.ax.setLo(2);
      break;
    case 0x1A:  // set transfer address
      dta_ = FarPtr{r.ds, r.dx.x};
      break;
    case 0x2F:  // get transfer address
      r.es = dta_.segment;
      r.bx.x = dta_.offset;
      break;
    case 0x30:  // version
      // DOS returns the major version in AL and the minor in AH.
      r.ax.set(config_.versionMinor, config_.versionMajor);
      r.bx.x = 0;
      r.cx.x = 0;
      break;
    case 0x4E: findFirst(r, memory); break;
    case 0x4F: findNext(r, memory); break;
    // Other functions leave the registers as they were, the carry flag included.
    default: break;
  }
}

}  // namespace pc
