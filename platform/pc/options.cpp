/*
 * Turns the argument list into a PlatformOptions value, or into an OptionsError whose message can
 * be shown to the user. parsePlatformOptions walks the arguments once: what is not a -- option
 * goes to programArgs in its original order, while an option is split into name and value, checked
 * against two name tables and stored by one branch of a long chain. The first bad option ends the
 * parse. Rules that involve two options are checked after the loop, so their order on the command
 * line does not matter.
 */
#include "platform/pc/options.hpp"

#include <charconv>
#include <cmath>

namespace pc {
namespace {

// The whole text must be one decimal number: from_chars skips no blanks and takes no plus sign,
// and the end check refuses trailing characters, as in 12x. A minus sign is accepted, so callers
// test for negative values themselves.
bool parseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// strtod needs a terminated string, which a string_view does not promise, hence the copy. Empty
// text must be refused first, because strtod would then stop at the end of the copy and look
// successful. The isfinite test turns away inf, nan and overflowing input such as 1e999.
bool parseDouble(std::string_view s, double& out) {
  if (s.empty()) return false;
  std::string copy(s);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// Options that take a value, and those that don't.
constexpr std::string_view kWithValue[] = {
    "frontend", "adapter", "hercules-driver", "dos-version", "keys",         "keys-file", "dump-dir", "date", "time",
    "printer",  "wav",     "speed",           "data-dir",    "string-space", "pictures"};
// A name must stand in one of these two tables to get past the check in parsePlatformOptions, and
// it also needs a branch there. A name with an entry but no branch would be accepted and do
// nothing.
constexpr std::string_view kFlags[] = {"window", "headless", "no-mouse", "dump-prompts", "help", "version"};

bool takesValue(std::string_view name) {
  for (auto n : kWithValue)
    if (n == name) return true;
  return false;
}
bool isFlag(std::string_view name) {
  for (auto n : kFlags)
    if (n == name) return true;
  return false;
}

}  // namespace

// The length test comes first so that the fixed positions can be read. 12:34:56.78 gives 45,296
// seconds plus 78 hundredths of 10,000 microseconds each, or 45,296,780,000 in all. Two characters
// such as -1 parse as a number, hence the tests below zero.
std::optional<uint64_t> parseTimeOfDay(std::string_view text) {
  int h = 0, m = 0, s = 0, hundredths = 0;
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':') return std::nullopt;
  if (!parseInt(text.substr(0, 2), h) || !parseInt(text.substr(3, 2), m) || !parseInt(text.substr(6, 2), s)) {
    return std::nullopt;
  }
  if (text.size() == 11 && (text[8] != '.' || !parseInt(text.substr(9, 2), hundredths))) return std::nullopt;
  if (h > 23 || m > 59 || s > 59 || h < 0 || m < 0 || s < 0 || hundredths < 0) return std::nullopt;
  return (static_cast<uint64_t>(h) * 3600 + static_cast<uint64_t>(m) * 60 + static_cast<uint64_t>(s)) *
             kMicrosPerSecond +
         static_cast<uint64_t>(hundredths) * 10'000;
}

std::optional<Date> parseDate(std::string_view text) {
  int mo = 0, d = 0, y = 0;
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  if (!parseInt(text.substr(0, 2), mo) || !parseInt(text.substr(3, 2), d) || !parseInt(text.substr(6, 4), y)) {
    return std::nullopt;
  }
  // The month has to be known to lie in 1 to 12 before it indexes kDays.
  if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1) return std::nullopt;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is the one century year in the accepted range, and the 400 rule makes it a leap year.
  // 02-29-2024 passes with 29 days; 02-29-2023 is refused.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int days = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
  if (d > days) return std::nullopt;
  return Date{y, mo, d};
}

std::variant<PlatformOptions, OptionsError> parsePlatformOptions(const std::vector<std::string>& args,
                                                                 bool withPictures) {
  PlatformOptions o;
  auto bad = [](std::string msg) { return OptionsError{std::move(msg)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone -- is handed to the program and does not end option parsing, so a later --help is
    // still taken as a platform option. Arguments with a single dash go to the program too.
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      o.programArgs.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> value;
    // Only the first equals sign splits, so --keys=a=b has the value a=b. With --keys= the value
    // is present but empty, and the next argument is not consumed.
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "pictures" && !withPictures) return bad("unknown option --pictures (only showplot writes pictures)");
    if (isFlag(name)) {
      if (value) return bad("option --" + name + " takes no value");
    } else if (takesValue(name)) {
      if (!value) {
        if (i + 1 >= args.size()) return bad("option --" + name + " needs a value");
        // Advancing i keeps the loop from seeing the value again. The next argument is taken
        // whatever it looks like, so --keys --help makes --help the key script.
        value = args[++i];
      }
    } else {
      return bad("unknown option --" + name);
    }
    const std::string v = value.value_or("");
    if (name == "frontend") {
      if (v == "terminal")
        o.frontend = FrontendChoice::Terminal;
      else if (v == "window")
        o.frontend = FrontendChoice::Window;
      else if (v == "headless")
        o.frontend = FrontendChoice::Headless;
      else
        return bad("--frontend must be terminal, window or headless, not '" + v + "'");
    } else if (name == "window") {
      o.frontend = FrontendChoice::Window;
    } else if (name == "headless") {
      o.frontend = FrontendChoice::Headless;
    } else if (name == "adapter") {
      const auto a = adapterFromName(v);
      if (!a) return bad("--adapter must be mda, hercules, cga, ega-mono, ega, vga-mono, vga or mcga, not '" + v + "'");
      o.adapter = *a;
    } else if (name == "no-mouse") {
      o.mouse = false;
    } else if (name == "hercules-driver") {
      if (v == "yes")
        o.herculesDriver = true;
      else if (v == "no")
        o.herculesDriver = false;
      else
        return bad("--hercules-driver must be yes or no, not '" + v + "'");
    } else if (name == "dos-version") {
      const size_t dot = v.find('.');
      int major = 0, minor = 0;
      std::string minorText = dot == std::string::npos ? "" : v.substr(dot + 1);
      // A single minor digit counts tenths: 3.3 becomes 3.30, so the minor number is 30, not 3.
      // Exactly two characters must remain, which refuses 3.300 and keeps the number at 99 or
      // less, within uint8_t.
      if (minorText.size() == 1) minorText += "0";
      if (dot == std::string::npos || !parseInt(v.substr(0, dot), major) || minorText.size() != 2 ||
          !parseInt(minorText, minor) || minor < 0 || major < 1 || major > 99) {
        return bad("--dos-version must look like 3.30 or 10.00, not '" + v + "'");
      }
      o.dosMajor = static_cast<uint8_t>(major);
      o.dosMinor = static_cast<uint8_t>(minor);
    } else if (name == "keys") {
      o.keys = v;
    } else if (name == "keys-file") {
      o.keysFile = v;
    } else if (name == "dump-dir") {
      if (v.empty()) return bad("--dump-dir needs a directory");
      o.dumpDir = v;
    } else if (name == "dump-prompts") {
      o.dumpPrompts = true;
    } else if (name == "date") {
      o.date = parseDate(v);
      if (!o.date) return bad("--date must be a real date MM-DD-YYYY (1980-2099), not '" + v + "'");
    } else if (name == "time") {
      o.time = parseTimeOfDay(v);
      if (!o.time) return bad("--time must be HH:MM:SS or HH:MM:SS.hh, not '" + v + "'");
    } else if (name == "printer") {
      if (v.empty()) return bad("--printer needs a file name");
      o.printer = v;
    } else if (name == "wav") {
      if (v.empty()) return bad("--wav needs a file name");
      o.wav = v;
    } else if (name == "speed") {
      if (!parseDouble(v, o.speed) || o.speed < 0 || o.speed > 1000) {
        return bad("--speed must be a number from 0 to 1000, not '" + v + "'");
      }
    } else if (name == "data-dir") {
      if (v == "none")
        o.noDataDir = true;
      else if (v.empty())
        return bad("--data-dir needs a directory or 'none'");
      else
        o.dataDir = v;
    } else if (name == "string-space") {
      int n = 0;
      if (!parseInt(v, n) || n < 0 || n > 1'000'000)
        return bad("--string-space must be a byte count up to 1000000, not '" + v + "'");
      o.stringSpace = n;
    } else if (name == "pictures") {
      if (v.empty()) return bad("--pictures needs a directory");
      o.pictures = v;
    } else if (name == "help") {
      o.help = true;
    } else if (name == "version") {
      o.version = true;
    }
  }
  if (o.keys && o.keysFile) return bad("give --keys or --keys-file, not both");
  if (o.dumpPrompts && !o.dumpDir && !o.pictures) return bad("--dump-prompts needs --dump-dir=DIR");
  // Auto is let through along with Headless. As the last frontend choice wins, --window followed
  // by --headless passes.
  if (o.pictures && (o.frontend == FrontendChoice::Terminal || o.frontend == FrontendChoice::Window)) {
    return bad("--pictures runs headless; it does not go with --frontend=terminal or --window");
  }
  return o;
}

// The defaults quoted in the text, such as vga and 6.22, repeat the initial values in
// PlatformOptions and have to be changed with them.
std::string platformOptionsHelp(bool withPictures) {
  std::string s =
      "Platform options (taken out before the program sees its command line):\n"
      "  --frontend=terminal|window|headless   where the screen is shown\n"
      "  --window, --headless                  short for --frontend=window / headless\n"
      "  --adapter=NAME        mda, hercules, cga, ega-mono, ega, vga-mono, vga (default), mcga\n"
      "  --no-mouse            run without a mouse driver\n"
      "  --hercules-driver=yes|no   whether the resident Hercules graphics driver is loaded (yes)\n"
      "  --dos-version=N.NN    the DOS version the programs see (6.22)\n"
      "  --keys=SCRIPT         play a key script first (see docs/headless.md), then live input\n"
      "  --keys-file=FILE      the same, read from a file\n"
      "  --dump-dir=DIR        where {dump NAME} and the final screen are written\n"
      "  --dump-prompts        write prompt-001.png, ... at every key prompt (with --dump-dir)\n"
      "  --date=MM-DD-YYYY     the date the clock starts on (default today)\n"
      "  --time=HH:MM:SS       the time it starts at (default 12:00:00 headless, now otherwise)\n"
      "  --printer=FILE        append what is printed on LPT1 to FILE (default: no printer)\n"
      "  --wav=FILE            record the speaker into a WAV file\n"
      "  --speed=N             scale the time drawing takes (1 = a PC of the time, 0 = no pacing)\n"
      "  --data-dir=DIR|none   where data files are found after the current directory\n"
      "  --string-space=BYTES  the string space the program starts with\n";
  if (withPictures) s += "  --pictures=DIR        run headless, answer every prompt, write each screen to DIR\n";
  s += "  --help, --version\n";
  return s;
}

}  // namespace pc
