/*
 * Turns the launcher's command line into an Options value, or into an error text that stops the
 * run. One constexpr table, kSpecs, holds a row for each option with its name, its help and a
 * small function that checks a value and stores it. parseOptions splits the arguments, finds the
 * row, runs that function and, once the whole line is read, checks that the options agree with one
 * another. The --help text and the manual page are printed from the same rows, so they cannot list
 * an option that the parser does not know. Lookups by Option index the table directly, which is
 * why its order is checked at compile time.
 */
#include "platform/frontends/launcher/options.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace launcher {
namespace {

// Succeeds only when the whole text is one decimal number. std::from_chars takes a leading minus
// but no plus sign or spaces, and reports a number too big for int, so callers still have to check
// for negative values. After a failure `out` may have been written ("12x" leaves 12 there) and
// must not be used.
bool parseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Copies the text because strtod needs a terminating null, which a string_view does not promise.
// The end pointer must reach the end of the copy, so "1.5x" fails. The isfinite test refuses "inf"
// and "nan"; a NaN would otherwise slip through a caller's range check, as its comparisons are all
// false.
bool parseDouble(std::string_view s, double& out) {
  if (s.empty()) return false;
  std::string copy(s);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// What is wrong with an option's value, said after the option's name
// ("must be yes or no, not 'maybe'"); none when the value was taken.
using Complaint = std::optional<std::string>;

Complaint notThis(std::string_view expected, std::string_view value) {
  return "must be " + std::string(expected) + ", not '" + std::string(value) + "'";
}

// One row of the option table. The rows are written with designated initializers, which C++
// requires in the order of the fields here, so moving a field means reordering the rows too.
struct Spec {
  Option id;
  std::string_view name;            // without the dashes
  std::string_view shortForm = {};  // a one-dash form, as "-h"
  std::string_view value = {};      // the value in --help ("DIR"); empty for an option that takes none
  std::string_view help;
  // For graphical programs only; others are told what they lack.
  bool graphicalOnly = false;
  // Completes the refusal "unknown option --pictures (NAME has no graphics screens to write)", so
  // a row with graphicalOnly set needs it.
  std::string_view lacking = {};
  // Checks the value and stores it in the Options. The text it returns leaves out the option's
  // name, as parseOptions puts that in front. The view is valid only during the call, so a row
  // that keeps the text must copy it.
  Complaint (*apply)(Options&, std::string_view value);
};

// Rows simply overwrite their field, so the last of several wins: "--window --headless" ends as
// Headless, because both write `frontend`. A new option needs an enumerator in Option and a row at
// the same position.
constexpr Spec kSpecs[] = {
    {.id = Option::Frontend,
     .name = "frontend",
     .value = "terminal|window|headless",
     .help = "where the screen is shown",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       if (v == "terminal") {
         o.frontend = Frontend::Terminal;
       } else if (v == "window") {
         o.frontend = Frontend::Window;
       } else if (v == "headless") {
         o.frontend = Frontend::Headless;
       } else {
         return notThis("terminal, window or headless", v);
       }
       return {};
     }},
    {.id = Option::Window,
     .name = "window",
     .help = "short for --frontend=window",
     .apply = [](Options& o, std::string_view) -> Complaint {
       o.frontend = Frontend::Window;
       return {};
     }},
    {.id = Option::Headless,
     .name = "headless",
     .help = "short for --frontend=headless",
     .apply = [](Options& o, std::string_view) -> Complaint {
       o.frontend = Frontend::Headless;
       return {};
     }},
    {.id = Option::Adapter,
     .name = "adapter",
     .value = "NAME",
     .help = "mda, hercules, cga, ega-mono, ega, vga-mono, vga (default), mcga",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       const auto a = pc::adapterFromName(v);
       if (!a) return notThis("mda, hercules, cga, ega-mono, ega, vga-mono, vga or mcga", v);
       o.adapter = *a;
       return {};
     }},
    {.id = Option::NoMouse,
     .name = "no-mouse",
     .help = "run without a mouse driver",
     .apply = [](Options& o, std::string_view) -> Complaint {
       o.mouse = false;
       return {};
     }},
    {.id = Option::HerculesDriver,
     .name = "hercules-driver",
     .value = "yes|no",
     .help = "whether the resident Hercules graphics driver is loaded (yes)",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       if (v != "yes" && v != "no") return notThis("yes or no", v);
       o.herculesDriver = v == "yes";
       return {};
     }},
    {.id = Option::DosVersion,
     .name = "dos-version",
     .value = "N.NN",
     .help = "the DOS version the programs see (6.22)",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       const size_t dot = v.find('.');
       int major = 0, minor = 0;
       std::string minorText = dot == std::string_view::npos ? "" : std::string(v.substr(dot + 1));
       // A single digit after the dot counts as tenths: "3.3" becomes minor 30, the same as
       // "3.30", and "10.0" becomes minor 0.
       if (minorText.size() == 1) minorText += "0";
       // Two characters at most keep the minor number to 99, and the major is limited to 99 as
       // well, so both fit the uint8_t casts below. The test for a negative minor is needed
       // because "-1" is also two characters and parses.
       if (dot == std::string_view::npos || !parseInt(v.substr(0, dot), major) || minorText.size() != 2 ||
           !parseInt(minorText, minor) || minor < 0 || major < 1 || major > 99) {
         return "must look like 3.30 or 10.00, not '" + std::string(v) + "'";
       }
       o.dosMajor = static_cast<uint8_t>(major);
       o.dosMinor = static_cast<uint8_t>(minor);
       return {};
     }},
    {.id = Option::Keys,
     .name = "keys",
     .value = "SCRIPT",
     .help = "play a key script first (see docs/headless.md), then live input",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       o.keys = std::string(v);
       return {};
     }},
    {.id = Option::KeysFile,
     .name = "keys-file",
     .value = "FILE",
     .help = "the same, read from a file",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       o.keysFile = std::filesystem::path(v);
       return {};
     }},
    {.id = Option::DumpDir,
     .name = "dump-dir",
     .value = "DIR",
     .help = "where {dump NAME} and the final screen are written",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       // An empty value gets here from "--dump-dir=" with nothing after the equals sign. An option
       // with no value at all is already refused in parseOptions.
       if (v.empty()) return "needs a directory";
       o.dumpDir = std::filesystem::path(v);
       return {};
     }},
    {.id = Option::DumpPrompts,
     .name = "dump-prompts",
     .help = "write prompt-001.png, ... at every key prompt (with --dump-dir)",
     .graphicalOnly = true,
     .lacking = "has no key prompts",
     .apply = [](Options& o, std::string_view) -> Complaint {
       o.dumpPrompts = true;
       return {};
     }},
    {.id = Option::Date,
     .name = "date",
     .value = "MM-DD-YYYY",
     .help = "the date the clock starts on (default today)",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       // The field is overwritten before the check, which does no harm: a complaint makes
       // parseOptions return the message and drop the Options.
       o.date = parseDate(v);
       if (!o.date) return notThis("a real date MM-DD-YYYY (1980-2099)", v);
       return {};
     }},
    {.id = Option::Time,
     .name = "time",
     .value = "HH:MM:SS",
     .help = "the time it starts at (default 12:00:00 headless, now otherwise)",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       o.time = parseTimeOfDay(v);
       if (!o.time) return notThis("HH:MM:SS or HH:MM:SS.hh", v);
       return {};
     }},
    {.id = Option::Printer,
     .name = "printer",
     .value = "FILE",
     .help = "append what is printed on LPT1 to FILE (default: no printer)",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       if (v.empty()) return "needs a file name";
       o.printer = std::filesystem::path(v);
       return {};
     }},
    {.id = Option::Wav,
     .name = "wav",
     .value = "FILE",
     .help = "record the speaker into a WAV file",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       if (v.empty()) return "needs a file name";
       o.wav = std::filesystem::path(v);
       return {};
     }},
    {.id = Option::Record,
     .name = "record",
     .value = "FILE",
     .help = "record what the screen shows, with its times, as an animated PNG",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       if (v.empty()) return "needs a file name";
       o.record = std::filesystem::path(v);
       return {};
     }},
    {.id = Option::Speed,
     .name = "speed",
     .value = "N",
     .help = "scale the time drawing takes (1 = a PC of the time, 0 = no pacing)",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       // The parse writes straight into `speed`, so the range is tested on the stored number. Both
       // ends are allowed, 0 being the setting for no pacing.
       if (!parseDouble(v, o.speed) || o.speed < 0 || o.speed > 1000) return notThis("a number from 0 to 1000", v);
       return {};
     }},
    {.id = Option::DataDir,
     .name = "data-dir",
     .value = "DIR|none",
     .help = "where data files are found after the current directory",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       if (v.empty()) return "needs a directory or 'none'";
       if (v == "none") {
         o.noDataDir = true;
       } else {
         o.dataDir = std::filesystem::path(v);
       }
       return {};
     }},
    {.id = Option::StringSpace,
     .name = "string-space",
     .value = "BYTES",
     .help = "the string space the program starts with",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       int n = 0;
       if (!parseInt(v, n) || n < 0 || n > 1'000'000) return notThis("a byte count up to 1000000", v);
       o.stringSpace = n;
       return {};
     }},
    {.id = Option::Pictures,
     .name = "pictures",
     .value = "DIR",
     .help = "run headless, answer every prompt, write each screen to DIR",
     .graphicalOnly = true,
     .lacking = "has no graphics screens to write",
     .apply = [](Options& o, std::string_view v) -> Complaint {
       if (v.empty()) return "needs a directory";
       o.pictures = std::filesystem::path(v);
       return {};
     }},
    {.id = Option::Help,
     .name = "help",
     .shortForm = "-h",
     .help = "show this help and end",
     .apply = [](Options& o, std::string_view) -> Complaint {
       o.help = true;
       return {};
     }},
    {.id = Option::Version,
     .name = "version",
     .help = "show the version and end",
     .apply = [](Options& o, std::string_view) -> Complaint {
       o.version = true;
       return {};
     }},
};

// True when row i has the id whose number is i. spec() relies on this; with two rows swapped,
// dashed() would put the wrong name into messages.
constexpr bool inOrder() {
  for (size_t i = 0; i < std::size(kSpecs); ++i) {
    if (static_cast<size_t>(kSpecs[i].id) != i) return false;
  }
  return true;
}
static_assert(inOrder(), "the table lists the options in the order of enum Option");

const Spec& spec(Option id) { return kSpecs[static_cast<size_t>(id)]; }

// Decides whether the program has the option. The parser, the help and the manual all ask here, so
// an option that is refused is not listed either.
bool has(const ProgramInfo& program, const Spec& s) { return !s.graphicalOnly || program.graphical; }

// Looks for an exact match of the name without its dashes, so abbreviations such as "--front" are
// not found. Null means there is no such option.
const Spec* find(std::string_view name) {
  for (const Spec& s : kSpecs) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Compares the whole argument, dash included. Rows without a short form are skipped, or an empty
// argument would match the first of them.
const Spec* findShort(std::string_view arg) {
  for (const Spec& s : kSpecs) {
    if (!s.shortForm.empty() && s.shortForm == arg) return &s;
  }
  return nullptr;
}

// The checks between options, once all are read.
std::optional<std::string> conflicts(const Options& o) {
  // Runs after the whole line is read, so the order in which the user gave the options makes no
  // difference.
  if (o.keys && o.keysFile) return "give " + dashed(Option::Keys) + " or " + dashed(Option::KeysFile) + ", not both";
  // --pictures names a directory of its own, so it satisfies --dump-prompts as well as --dump-dir
  // does.
  if (o.dumpPrompts && !o.dumpDir && !o.pictures) {
    return dashed(Option::DumpPrompts) + " needs " + dashed(Option::DumpDir) + "=DIR";
  }
  // Auto passes along with Headless: only a frontend the user asked for by name can clash with
  // --pictures.
  if (o.pictures && (o.frontend == Frontend::Terminal || o.frontend == Frontend::Window)) {
    return dashed(Option::Pictures) + " runs headless; it does not go with " + dashed(Option::Frontend) +
           "=terminal or " + dashed(Option::Window);
  }
  return std::nullopt;
}

}  // namespace

std::string dashed(Option option) { return "--" + std::string(spec(option).name); }

std::optional<uint64_t> parseTimeOfDay(std::string_view text) {
  int h = 0, m = 0, s = 0, hundredths = 0;
  // The length is settled first, so the fixed positions and substr calls below stay inside the
  // text. Eight characters are HH:MM:SS, eleven add a dot and hundredths.
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':') return std::nullopt;
  if (!parseInt(text.substr(0, 2), h) || !parseInt(text.substr(3, 2), m) || !parseInt(text.substr(6, 2), s)) {
    return std::nullopt;
  }
  if (text.size() == 11 && (text[8] != '.' || !parseInt(text.substr(9, 2), hundredths))) return std::nullopt;
  if (h > 23 || m > 59 || s > 59 || h < 0 || m < 0 || s < 0 || hundredths < 0) return std::nullopt;
  // The sum is done in 64 bits because a day in microseconds does not fit in 32. For "12:00:01.50"
  // it is 43,201 seconds in microseconds plus 50 * 10'000 = 500,000, a hundredth being 10,000
  // microseconds.
  return (static_cast<uint64_t>(h) * 3600 + static_cast<uint64_t>(m) * 60 + static_cast<uint64_t>(s)) *
             pc::kMicrosPerSecond +
         static_cast<uint64_t>(hundredths) * 10'000;
}

std::optional<pc::Date> parseDate(std::string_view text) {
  int mo = 0, d = 0, y = 0;
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  if (!parseInt(text.substr(0, 2), mo) || !parseInt(text.substr(3, 2), d) || !parseInt(text.substr(6, 4), y)) {
    return std::nullopt;
  }
  // The month must be known to lie in 1 to 12 before it indexes kDays below.
  if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1) return std::nullopt;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // February gains a day in a leap year: 02-29-2024 passes with 28 + 1 = 29 days, while 02-29-2023
  // is refused. The year 2000 is a leap year through the rule of 400.
  const int days = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
  if (d > days) return std::nullopt;
  return pc::Date{y, mo, d};
}

// Stops at the first error and returns its message instead of the Options. Options and the
// program's own arguments may be mixed freely, and the latter keep their order.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args, const ProgramInfo& program) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Short forms are tried first and carry no value. Other one-dash arguments fall through to the
    // program.
    const Spec* s = findShort(arg);
    std::optional<std::string> value;
    if (s == nullptr) {
      // Anything else that is not a long option is the program's own (a
      // DOS-style /B, a word, a lone "--").
      if (arg.rfind("--", 0) != 0 || arg == "--") {
        // A lone "--" is passed on like a word and does not end the options: a "--speed=0" after
        // it is still taken here.
        o.programArgs.push_back(arg);
        continue;
      }
      std::string name = arg.substr(2);
      // Splits at the first equals sign only, so "--keys=a=b" gives the value "a=b". The value has
      // to be copied out before the name is cut short.
      if (const size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
      s = find(name);
      if (s == nullptr) return "unknown option --" + name;
    }
    const std::string shown = dashed(s->id);
    // Comes before the value checks, so a program without the option says so even when the value
    // is missing too.
    if (!has(program, *s)) return "unknown option " + shown + " (" + program.name + " " + std::string(s->lacking) + ")";
    if (s->value.empty()) {
      if (value) return "option " + shown + " takes no value";
    } else if (!value) {
      if (i + 1 >= args.size()) return "option " + shown + " needs a value";
      // Takes the next argument whatever it looks like, even one starting with dashes, and moves
      // `i` past it so that it is not read again as an option.
      value = args[++i];
    }
    // value_or makes a temporary string that lives until this call is over, which is why the rows
    // copy what they keep.
    if (const Complaint complaint = s->apply(o, value.value_or(""))) return shown + " " + *complaint;
  }
  if (const auto conflict = conflicts(o)) return *conflict;
  return o;
}

std::string optionsHelp(const ProgramInfo& program) {
  constexpr size_t kHelpColumn = 24;
  std::string out = "Platform options (taken out before the program sees its command line):\n";
  for (const Spec& s : kSpecs) {
    if (!has(program, s)) continue;
    std::string line = "  ";
    if (!s.shortForm.empty()) line += std::string(s.shortForm) + ", ";
    line += dashed(s.id);
    if (!s.value.empty()) line += "=" + std::string(s.value);
    // Pads to the help column, or puts two spaces when the option reaches too far. "
    // --adapter=NAME" is 16 characters long and gets 8 spaces; the --frontend line is longer than
    // the column and gets 2.
    line += std::string(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
    out += line + std::string(s.help) + "\n";
  }
  return out;
}

namespace {

// Text for roff: backslashes doubled, minus signs made plain, and a line
// never starting with a control character.
std::string roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // "\&" prints nothing, but it keeps a leading dot or quote from being read as a roff request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

std::string optionsManual(const ProgramInfo& program) {
  std::string out;
  for (const Spec& s : kSpecs) {
    if (!has(program, s)) continue;
    // After .TP the next line is the tag and the one after it the indented text, so the line
    // breaks matter. \fB, \fI and \fR switch to bold, italic and roman; they are added outside
    // roff(), which would escape their backslashes.
    out += ".TP\n\\fB";
    if (!s.shortForm.empty()) out += roff(s.shortForm) + "\\fR, \\fB";
    out += roff(dashed(s.id)) + "\\fR";
    if (!s.value.empty()) out += "=\\fI" + roff(s.value) + "\\fR";
    out += "\n" + roff(s.help) + "\n";
  }
  return out;
}

}  // namespace launcher
