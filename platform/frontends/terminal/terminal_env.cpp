/*
 * Works out the terminal's settings from the environment variables that `env` hands over. Colours
 * and characters are first guessed from TERM, COLORTERM and the locale, then replaced by the
 * user's switch if it is set. A switch with an unknown value leaves the guess or default in place
 * and adds a line to `warning`, so bad input never stops the frontend here.
 */
#include "platform/frontends/terminal/terminal_env.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace terminal {
namespace {

constexpr uint64_t kMicrosPerMilli = 1000;

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower takes values of unsigned char; a negative char passed to it would be undefined
  // behaviour.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Unset and empty become the same here; callers that must quote the value ask `env` themselves.
std::string get(const EnvLookup& env, const char* name) {
  const char* v = env(name);
  return v != nullptr ? std::string(v) : std::string();
}

// substr stops at the end of `s`, so a text shorter than the prefix just compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void warn(TerminalSettings& s, const std::string& text) {
  // Several bad switches give one line each, with no newline at the end.
  if (!s.warning.empty()) s.warning += '\n';
  s.warning += text;
}

}  // namespace

bool localeIsUtf8(const std::string& locale) {
  const std::string l = lower(locale);
  const size_t dot = l.find('.');
  if (dot == std::string::npos) return false;
  std::string codeset = l.substr(dot + 1);
  // Cuts off a modifier: "de_DE.UTF-8@euro" leaves "utf-8". A name without a dot, such as "C", has
  // already been turned down.
  if (const size_t at = codeset.find('@'); at != std::string::npos) codeset.resize(at);
  return codeset == "utf-8" || codeset == "utf8";
}

TerminalSettings settingsFromEnvironment(const EnvLookup& env) {
  TerminalSettings s;
  const std::string term = lower(get(env, "TERM"));
  s.linuxConsole = term == "linux";

  // Colours.
  const std::string colourTerm = lower(get(env, "COLORTERM"));
  // COLORTERM is asked before the terminal type, so it wins even where TERM alone would mean 8
  // colours.
  if (colourTerm == "truecolor" || colourTerm == "24bit") {
    s.caps.colours = ColourDepth::TrueColour;
  } else if (s.linuxConsole || startsWith(term, "vt") || startsWith(term, "ansi") || startsWith(term, "cons")) {
    s.caps.colours = ColourDepth::Ansi8;
  } else {
    s.caps.colours = ColourDepth::Ansi16;
  }
  if (const char* v = env(kEnvColours); v != nullptr && *v != '\0') {
    // Only the copy is lowered; the warning shows the value as the user typed it.
    const std::string c = lower(v);
    if (c == "truecolor" || c == "truecolour" || c == "24bit") {
      s.caps.colours = ColourDepth::TrueColour;
    } else if (c == "16") {
      s.caps.colours = ColourDepth::Ansi16;
    } else if (c == "8") {
      s.caps.colours = ColourDepth::Ansi8;
    } else {
      warn(s, std::string(kEnvColours) + "=" + v + " is not truecolor, 16 or 8; ignored");
    }
  }

  // Characters.
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = get(env, name);
    // The first name with a value decides alone: LC_ALL=C hides a LANG that names UTF-8.
    if (!locale.empty()) break;
  }
  // The locale comes before the terminal type, so TERM=dumb gives ASCII only without a UTF-8
  // locale.
  if (localeIsUtf8(locale)) {
    s.caps.charset = Charset::Utf8;
  } else if (term == "dumb") {
    s.caps.charset = Charset::Ascii;
  } else {
    s.caps.charset = Charset::DecGraphics;
  }
  if (const char* v = env(kEnvCharset); v != nullptr && *v != '\0') {
    const std::string c = lower(v);
    if (c == "utf8" || c == "utf-8") {
      s.caps.charset = Charset::Utf8;
    } else if (c == "dec") {
      s.caps.charset = Charset::DecGraphics;
    } else if (c == "ascii") {
      s.caps.charset = Charset::Ascii;
    } else {
      warn(s, std::string(kEnvCharset) + "=" + v + " is not utf8, dec or ascii; ignored");
    }
  }

  // The Escape delay.
  if (const char* v = env(kEnvEscapeDelay); v != nullptr && *v != '\0') {
    const std::string_view text(v);
    uint64_t ms = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The whole text must be a number: "10ms" stops early, while "-5" and a number too large for
    // 64 bits fail to parse. The limit is checked in milliseconds, before multiplying, so the
    // product cannot overflow; "250" becomes 250000.
    if (ec == std::errc() && end == text.data() + text.size() && ms <= kMaxEscapeDelayMicros / kMicrosPerMilli) {
      s.escapeDelayMicros = ms * kMicrosPerMilli;
    } else {
      warn(s, std::string(kEnvEscapeDelay) + "=" + v + " is not a number of milliseconds from 0 to 1000; ignored");
    }
  }

  // Erasing in the current background colour, and scrolling a region and
  // inserting and deleting characters: the xterm family and the terminals
  // that follow it have both; screen and tmux scroll but erase in the
  // default colours; the Linux console and the VT terminals are left to
  // plain cell writes.
  const bool plain = term.empty() || term == "dumb" || s.linuxConsole || startsWith(term, "vt") ||
                     startsWith(term, "ansi") || startsWith(term, "cons");
  // An unset TERM counts as plain too, so nothing is assumed of a terminal that does not name
  // itself.
  s.caps.scrolling = !plain;
  for (const char* family : {"xterm", "rxvt", "kitty", "alacritty", "foot", "wezterm", "ghostty", "contour", "konsole",
                             "gnome", "vte", "st-", "linux"}) {
    // "st" has to match whole, since as a prefix it would take in unrelated names; "st-" covers
    // forms such as "st-256color".
    if (startsWith(term, family) || term == "st") s.caps.backgroundColourErase = true;
  }

  // Only the exact value 0 turns these two off; unset or anything else leaves them on, without a
  // warning.
  s.useKitty = get(env, kEnvKitty) != "0";
  s.useSync = get(env, kEnvSync) != "0";
  return s;
}

}  // namespace terminal
