// Real terminal emulators on a private X server, driven as a person
// drives them: an Xvfb of the test's own (started with -displayfd), a
// terminal (kitty, mlterm, xterm, or GNU screen or tmux inside xterm) with
// the program in it, keys and the mouse sent with xdotool through the X
// server's test extension, and screenshots (xwd) read here.
//
// What the screen should show comes from a headless run of the same keys.
// A text dump is drawn by a second terminal of the same kind and size (the
// reference window, with the same multiplexer inside when there is one),
// with the dump's characters and colours written as plain text, so the two
// windows can be compared cell by cell, pixel for pixel, whatever the
// terminal's font and palette. A graphics screen's PNG dump is the picture
// the terminal must show.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/display.hpp"
#include "tests/platform/frontends/xvfb_display.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/tmux_pane.hpp"

extern char** environ;

namespace x_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// --- small things ------------------------------------------------------------

inline bool have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// Polls `done` until it holds or `patience` has passed; the last answer.
template <class Done>
bool waitUntil(std::chrono::milliseconds patience, Done done, std::chrono::milliseconds step = 100ms) {
  const auto until = Clock::now() + patience;
  for (;;) {
    if (done()) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(step);
  }
}

// Starts a program with its output thrown away, or written to `output`
// when given; 0 when it cannot start. `env` entries (NAME=VALUE) are
// added to the test's own environment. The program is ended (SIGTERM) if
// the test process dies first, so that a test killed by its time limit
// leaves no X server or terminal behind.
inline pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, int closeFd = -1,
                   const fs::path& output = {}) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envCopy;
  for (char** e = environ; *e != nullptr; ++e) envCopy.emplace_back(*e);
  for (const std::string& e : env) {
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(envCopy, [&](const std::string& old) { return old.rfind(name, 0) == 0; });
    envCopy.push_back(e);
  }
  std::vector<char*> envp;
  for (auto& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return 0;
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    if (closeFd >= 0) close(closeFd);
    const int devNull = open("/dev/null", O_RDWR);
    const int out = output.empty() ? devNull : open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(devNull, STDIN_FILENO);
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) dup2(out < 0 ? devNull : out, fd);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// Ends a process this test started: SIGTERM, and SIGKILL if it is still
// there after a while.
inline void stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto until = Clock::now() + 5s;
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (Clock::now() >= until) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  pid = 0;
}

// --- screenshots -----------------------------------------------------------------

// An image as 0xRRGGBB.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const {
    return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

inline uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

inline int lowestBit(uint32_t mask) {
  int n = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++n;
  }
  return n;
}

// Reads an X window dump of a 24-bit TrueColor screen in 32-bit pixels
// (what xwd writes for Xvfb's screens of depth 24); nullopt for anything
// else.
inline std::optional<Shot> parseXwd(const std::vector<uint8_t>& b) {
  constexpr size_t kHeaderFields = 25;
  constexpr size_t kColourEntryBytes = 12;
  constexpr uint32_t kZPixmap = 2;
  constexpr uint32_t kBitsPerPixel = 32;
  if (b.size() < kHeaderFields * 4) return std::nullopt;
  auto field = [&](size_t i) { return be32(b, i * 4); };
  const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
  const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
  const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
  if (format != kZPixmap || bitsPerPixel != kBitsPerPixel || width == 0 || height == 0) return std::nullopt;
  const size_t data = size_t{headerSize} + size_t{colours} * kColourEntryBytes;
  if (b.size() < data + size_t{bytesPerLine} * height) return std::nullopt;
  Shot s;
  s.width = static_cast<int>(width);
  s.height = static_cast<int>(height);
  s.rgb.resize(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = data + size_t{y} * bytesPerLine + size_t{x} * 4;
      const uint32_t v = byteOrder == 0 ? (uint32_t{b[at + 3]} << 24) | (uint32_t{b[at + 2]} << 16) |
                                              (uint32_t{b[at + 1]} << 8) | b[at]
                                        : be32(b, at);
      const uint32_t r = (v & redMask) >> lowestBit(redMask);
      const uint32_t g = (v & greenMask) >> lowestBit(greenMask);
      const uint32_t bl = (v & blueMask) >> lowestBit(blueMask);
      s.rgb[size_t{y} * width + x] = (r << 16) | (g << 8) | bl;
    }
  }
  return s;
}

// A screenshot of one window (its id as xdotool gives it), or of the
// whole screen when `window` is empty.
inline std::optional<Shot> screenshot(const std::string& display, const std::string& window = "") {
  const std::string what = window.empty() ? "-root" : "-nobdrs -id " + window;
  const std::string bytes = tmux_test::shell("xwd -silent " + what + " -display " + display + " 2>/dev/null");
  return parseXwd(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// A PNG file's pixels (through ImageMagick), or nullopt.
inline std::optional<Shot> readPng(const fs::path& file) {
  std::istringstream size(tmux_test::shell("identify -format '%w %h' " + quote(file.string()) + " 2>/dev/null"));
  Shot s;
  if (!(size >> s.width >> s.height) || s.width <= 0 || s.height <= 0) return std::nullopt;
  const std::string raw = tmux_test::shell("convert " + quote(file.string()) + " -depth 8 rgb:- 2>/dev/null");
  if (raw.size() != static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 3) return std::nullopt;
  s.rgb.resize(raw.size() / 3);
  for (size_t i = 0; i < s.rgb.size(); ++i) {
    s.rgb[i] = (uint32_t{static_cast<uint8_t>(raw[3 * i])} << 16) |
               (uint32_t{static_cast<uint8_t>(raw[3 * i + 1])} << 8) | static_cast<uint8_t>(raw[3 * i + 2]);
  }
  return s;
}

inline bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

// --- the X server ----------------------------------------------------------------

class XServer {
 public:
  XServer() = default;
  ~XServer() { stop(pid_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Starts Xvfb with a screen of `width` x `height`, its messages in
  // `log`; false when it cannot. The server does not reset when its last
  // client leaves (-noreset): a reset after the check below, or between
  // two windows, made a terminal starting meanwhile fail to open the
  // display ("Can't open display") now and then, when the machine was busy.
  bool start(int width, int height, const fs::path& log) {
    log_ = log;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                  std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                 {}, fds[0], log);
    close(fds[1]);
    constexpr int kStartMs = 10'000;
    const std::string number = pid_ > 0 ? xvfb_test::readDisplayNumber(fds[0], kStartMs) : std::string();
    close(fds[0]);
    if (number.empty()) {
      stop(pid_);
      return false;
    }
    display_ = ":" + number;
    // A server that has written its number may still be settling while
    // others start beside it: wait until it answers.
    if (waitUntil(
            20s, [&] { return screenshot(display_).has_value(); }, 50ms))
      return true;
    stop(pid_);
    display_.clear();
    return false;
  }

  const std::string& display() const { return display_; }
  // What the server has said so far.
  std::string messages() const { return readFile(log_); }

  // Runs xdotool on this server; what it prints.
  std::string xdotool(const std::string& args) const {
    return tmux_test::shell("DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null");
  }

 private:
  pid_t pid_ = 0;
  std::string display_;
  fs::path log_;
};

// --- terminals -------------------------------------------------------------------

enum class Emulator { Kitty, Mlterm, Xterm, XtermVt340 };
enum class Multiplexer { None, Tmux, Screen };

inline const char* emulatorName(Emulator e) {
  switch (e) {
    case Emulator::Kitty: return "kitty";
    case Emulator::Mlterm: return "mlterm";
    case Emulator::Xterm:
    case Emulator::XtermVt340: return "xterm";
  }
  return "";
}

// Why a terminal cannot be tested here, or "" when it can.
inline std::string missingTools(Emulator e, Multiplexer m) {
  std::string missing;
  for (const char* tool : {"Xvfb", "xwd", "xdotool", "convert", emulatorName(e)}) {
    if (!have(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  if ((e == Emulator::Xterm || e == Emulator::XtermVt340) && !fs::exists("/usr/share/fonts/X11/misc/9x18.pcf.gz")) {
    missing += std::string(missing.empty() ? "" : ", ") + "xfonts-base";
  }
  if (m == Multiplexer::Tmux && !have("tmux")) missing += std::string(missing.empty() ? "" : ", ") + "tmux";
  if (m == Multiplexer::Screen && !have("screen")) missing += std::string(missing.empty() ? "" : ", ") + "screen";
  return missing.empty() ? "" : missing + " not installed (./go deps installs them)";
}

// Where the cells are in a window: the first cell's top-left pixel and
// the size of a cell.
struct CellGrid {
  int left = 0, top = 0;
  int cellWidth = 0, cellHeight = 0;
};

struct TerminalSpec {
  Emulator emulator = Emulator::Xterm;
  Multiplexer multiplexer = Multiplexer::None;
  int columns = 80, rows = 25;
  int x = 0, y = 0;  // where the window goes on the screen
  // Extra environment for the command, as shell assignments.
  std::string environment;
};

// xterm's font: 9 x 18 pixels, with the PC's line and block characters
// (xfonts-base).
inline constexpr const char* kXtermFont = "-misc-fixed-medium-r-normal--18-120-100-100-c-90-iso10646-1";

// What the terminal shows before the command starts, and again once the
// command has given the terminal back.
inline constexpr const char* kBefore = "before-the-program";

// xterm's 16 colours made the PC's (ANSI index order: the red and blue
// bits swapped), so that a screen in 16 colours shows the adapter's.
inline std::vector<std::string> xtermPalette() {
  std::vector<std::string> args;
  for (int ansi = 0; ansi < 16; ++ansi) {
    const int pcIndex = (ansi & 0x8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2);
    char value[64];
    std::snprintf(value, sizeof value, "*VT100.color%d: #%06X", ansi, pc::kCgaColours[static_cast<size_t>(pcIndex)]);
    args.insert(args.end(), {"-xrm", value});
  }
  return args;
}

// A terminal window with a shell command in it. The command runs in the
// window's own folder (under the test's scratch folder) through a script
// that records `stty -a` before and after, its process id and its exit
// status, then keeps the window open.
class TerminalWindow {
 public:
  TerminalWindow(const XServer& x, const fs::path& folder, const std::string& name, const TerminalSpec& spec,
                 const std::string& command)
      : x_(x), dir_(folderOf(folder, name)), name_("sk-" + name), spec_(spec) {
    fs::create_directories(dir_ / "home");
    // screen wants its socket folder private.
    fs::create_directories(dir_ / "s");
    ::chmod((dir_ / "s").c_str(), 0700);
    std::ofstream script(dir_ / "run.sh");
    // The command runs as a child of the script's shell, which records
    // its process id (for signals) and its exit status.
    script << "cd " << quote(dir_.string()) << "\n"
           << spec.environment << "\n"
           << "stty -a >stty.before\n"
           << "echo " << kBefore << "\n"
           << command << " 2>" << quote((dir_ / "stderr").string()) << " &\n"
           << "echo $! >pid\n"
           << "wait $!\n"
           << "echo $? >" << quote((dir_ / "status.tmp").string()) << "\n"
           << "stty -a >" << quote((dir_ / "stty").string()) << "\n"
           << "mv " << quote((dir_ / "status.tmp").string()) << " " << quote((dir_ / "status").string()) << "\n"
           << "exec sleep 600\n";
    script.close();
    std::string inner = "sh " + quote((dir_ / "run.sh").string());
    if (spec.multiplexer == Multiplexer::Tmux) {
      std::ofstream conf(dir_ / "tmux.conf");
      conf << "set -g status off\nset -g escape-time 10\n";
      conf.close();
      inner = "tmux -S " + quote((dir_ / "tmux.sock").string()) + " -f " + quote((dir_ / "tmux.conf").string()) +
              " new-session " + quote(inner);
    } else if (spec.multiplexer == Multiplexer::Screen) {
      std::ofstream conf(dir_ / "screenrc");
      conf << "startup_message off\n";
      conf.close();
      inner = "screen -c " + quote((dir_ / "screenrc").string()) + " -S " + name_ + " " + inner;
    }
    // What ends the terminal's command is told in its log.
    inner += "; echo \"the terminal's command ended with status $?\" >>" + quote((dir_ / "terminal.log").string());
    // Each terminal gets a clean environment of a login on this display:
    // its own TERM, no COLORTERM unless it sets one itself, the C.UTF-8
    // locale, a home of its own (kitty and mlterm write there).
    const std::vector<std::string> env = {"DISPLAY=" + x.display(),
                                          "HOME=" + (dir_ / "home").string(),
                                          "XDG_CONFIG_HOME=" + (dir_ / "home" / ".config").string(),
                                          "XDG_CACHE_HOME=" + (dir_ / "home" / ".cache").string(),
                                          "XDG_RUNTIME_DIR=" + (dir_ / "home").string(),
                                          "SCREENDIR=" + (dir_ / "s").string(),
                                          "LANG=C.UTF-8",
                                          "LC_ALL=",
                                          "LC_CTYPE=",
                                          "COLORTERM=",
                                          "TMUX=",
                                          "STY=",
                                          "ASAN_OPTIONS=detect_leaks=0"};
    const std::string geometry = std::to_string(spec.columns) + "x" + std::to_string(spec.rows);
    std::vector<std::string> args;
    switch (spec.emulator) {
      case Emulator::Kitty:
        // No user configuration; the window exactly the cells asked for;
        // the background a colour no PC screen has, so that a picture's
        // edges can be found.
        args = {"kitty",
                "--config",
                "NONE",
                "--name",
                name_,
                "-o",
                "remember_window_size=no",
                "-o",
                "font_size=10",
                "-o",
                "initial_window_width=" + std::to_string(spec.columns) + "c",
                "-o",
                "initial_window_height=" + std::to_string(spec.rows) + "c",
                "-o",
                "window_padding_width=0",
                "-o",
                "cursor_blink_interval=0",
                "-o",
                "background=#123456",
                "-o",
                "allow_remote_control=yes",
                "--listen-on",
                "unix:" + (dir_ / "kitty.sock").string(),
                "sh",
                "-c",
                inner};
        break;
      case Emulator::Mlterm:
        args = {"mlterm",     "-N",
                name_,        "--sb=false",
                "--border=0", "-w",
                "16",         "--bg=#123456",
                "-g",         geometry + "+" + std::to_string(spec.x) + "+" + std::to_string(spec.y),
                "-e",         "sh",
                "-c",         inner};
        break;
      case Emulator::Xterm:
      case Emulator::XtermVt340:
        // A bitmap font: Xft's smoothed glyphs spill over into the next
        // cell, so that what a cell shows would depend on the order in
        // which the cells were drawn.
        args = {"xterm",    "-name",     name_,
                "-b",       "0",         "-fn",
                kXtermFont, "+sb",       "-bg",
                "#123456",  "-geometry", geometry + "+" + std::to_string(spec.x) + "+" + std::to_string(spec.y)};
        if (spec.emulator == Emulator::XtermVt340) args.insert(args.end(), {"-ti", "vt340"});
        for (const std::string& a : xtermPalette()) args.push_back(a);
        // The frontend asks the terminal for Alt as an ESC prefix (mode
        // 1036); a multiplexer keeps that to itself, and xterm left to its
        // own setting sends Alt+I as an 8-bit "é".
        if (spec.multiplexer != Multiplexer::None) args.insert(args.end(), {"-xrm", "*metaSendsEscape: true"});
        args.insert(args.end(), {"-e", "sh", "-c", inner});
        break;
    }
    pid_ = spawn(args, env, -1, dir_ / "terminal.log");
    if (pid_ <= 0) return;
    // The window, found by its name (mlterm names its class with it).
    const std::string search = spec.emulator == Emulator::Mlterm ? "--class" : "--classname";
    bool running = true;
    waitUntil(20s, [&] {
      window_ = trimmed(x_.xdotool("search --onlyvisible " + search + " " + name_));
      if (const size_t nl = window_.find('\n'); nl != std::string::npos) window_.resize(nl);
      int status = 0;
      if (window_.empty() && waitpid(pid_, &status, WNOHANG) == pid_) {
        running = false;
        pid_ = 0;
        return true;
      }
      return !window_.empty();
    });
    if (window_.empty()) {
      why_ = std::string(running ? "running" : "ended") +
             "; windows: " + tmux_test::shell("DISPLAY=" + x_.display() + " xwininfo -root -tree 2>&1 | grep -c '\"'") +
             "; its output:\n" + readFile(dir_ / "terminal.log") + "the X server " + x_.display() + " said:\n" +
             x_.messages();
      return;
    }
    if (spec.emulator == Emulator::Kitty)
      x_.xdotool("windowmove " + window_ + " " + std::to_string(spec.x) + " " + std::to_string(spec.y));
    // The cells: the window holds exactly the cells asked for (no border,
    // no scroll bar), give or take a pixel.
    waitUntil(10s, [&] {
      const auto [w, h] = windowSize();
      grid_.cellWidth = w / spec.columns;
      grid_.cellHeight = h / spec.rows;
      return grid_.cellWidth > 0 && grid_.cellHeight > 0 && w - grid_.cellWidth * spec.columns < spec.columns &&
             h - grid_.cellHeight * spec.rows < spec.rows;
    });
  }

  ~TerminalWindow() {
    // A multiplexer's server outlives the terminal that shows it.
    if (spec_.multiplexer == Multiplexer::Tmux) tmux("kill-server");
    if (spec_.multiplexer == Multiplexer::Screen) screen("-X quit");
    stop(pid_);
  }
  TerminalWindow(const TerminalWindow&) = delete;
  TerminalWindow& operator=(const TerminalWindow&) = delete;

  // The window's folder: short, since the multiplexers' sockets live in
  // it and a socket's path may not be longer than 107 bytes.
  static fs::path folderOf(const fs::path& folder, const std::string& name) { return folder / name.substr(0, 1); }

  bool ready() const { return pid_ > 0 && !window_.empty() && grid_.cellWidth > 0; }
  // What went wrong when not ready.
  const std::string& why() const { return why_; }
  const std::string& window() const { return window_; }
  const CellGrid& grid() const { return grid_; }
  const TerminalSpec& spec() const { return spec_; }
  const fs::path& folder() const { return dir_; }

  std::pair<int, int> windowSize() const {
    std::istringstream in(x_.xdotool("getwindowgeometry --shell " + window_));
    std::string line;
    int w = 0, h = 0;
    while (std::getline(in, line)) {
      if (line.rfind("WIDTH=", 0) == 0) w = std::atoi(line.c_str() + 6);
      if (line.rfind("HEIGHT=", 0) == 0) h = std::atoi(line.c_str() + 7);
    }
    return {w, h};
  }
  // The terminal's size in cells now.
  std::pair<int, int> cells() const {
    const auto [w, h] = windowSize();
    return {grid_.cellWidth > 0 ? w / grid_.cellWidth : 0, grid_.cellHeight > 0 ? h / grid_.cellHeight : 0};
  }

  std::optional<Shot> shot() const { return screenshot(x_.display(), window_); }

  // Keys and the mouse go in through the X server's test extension, to
  // this window (which takes the keyboard focus first), as a person's do.
  void focus() const { x_.xdotool("windowfocus --sync " + window_); }
  // xdotool key names, blank-separated: "shift+Down ctrl+Right Escape".
  void key(const std::string& names, int delayMs = 40) const {
    focus();
    x_.xdotool("key --delay " + std::to_string(delayMs) + " " + names);
  }
  void keyDown(const std::string& name) const {
    focus();
    x_.xdotool("keydown " + name);
  }
  void keyUp(const std::string& name) const {
    focus();
    x_.xdotool("keyup " + name);
  }
  // The pointer to the middle of a terminal cell (1-based).
  void pointAt(int row, int column) const {
    const int x = grid_.left + (column - 1) * grid_.cellWidth + grid_.cellWidth / 2;
    const int y = grid_.top + (row - 1) * grid_.cellHeight + grid_.cellHeight / 2;
    x_.xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void press(int button = 1) const { x_.xdotool("mousedown " + std::to_string(button)); }
  void release(int button = 1) const { x_.xdotool("mouseup " + std::to_string(button)); }
  // Makes the window `columns` x `rows` cells.
  void resize(int columns, int rows) const {
    x_.xdotool("windowsize " + window_ + " " + std::to_string(columns * grid_.cellWidth) + " " +
               std::to_string(rows * grid_.cellHeight));
  }

  // The command's exit status once it has ended, or -1.
  int waitForExit(std::chrono::milliseconds patience = 20s) const {
    int status = -1;
    waitUntil(patience, [&] {
      if (!fs::exists(dir_ / "status")) return false;
      status = std::atoi(readFile(dir_ / "status").c_str());
      return true;
    });
    return status;
  }
  bool ended() const { return fs::exists(dir_ / "status"); }
  std::string stty() const { return readFile(dir_ / "stty"); }
  std::string sttyBefore() const { return readFile(dir_ / "stty.before"); }
  // The command's process id once it runs, or 0.
  pid_t commandPid() const {
    pid_t pid = 0;
    waitUntil(10s, [&] {
      pid = static_cast<pid_t>(std::atoi(readFile(dir_ / "pid").c_str()));
      return pid > 0;
    });
    return pid;
  }
  std::string stderrText() const { return readFile(dir_ / "stderr"); }

  // The multiplexer's own commands on its session.
  std::string tmux(const std::string& args) const {
    return tmux_test::shell("tmux -S " + quote((dir_ / "tmux.sock").string()) + " " + args + " 2>/dev/null");
  }
  std::string screen(const std::string& args) const {
    return tmux_test::shell("SCREENDIR=" + quote((dir_ / "s").string()) + " screen -S " + name_ + " " + args +
                            " 2>/dev/null");
  }

 private:
  const XServer& x_;
  fs::path dir_;
  std::string name_;
  TerminalSpec spec_;
  pid_t pid_ = 0;
  std::string window_;
  std::string why_;
  CellGrid grid_;
};

// --- headless dumps -------------------------------------------------------------

// A headless text dump: the characters (UTF-8, one per cell), the
// attributes, the cursor.
struct TextDump {
  int rows = 0, columns = 0;
  std::vector<std::string> cells;  // row by row
  std::vector<uint8_t> attributes;
  int cursorRow = 0, cursorColumn = 0;  // 0-based
  bool cursorVisible = false;
  const std::string& character(int row, int column) const { return cells[static_cast<size_t>(row * columns + column)]; }
  uint8_t attribute(int row, int column) const { return attributes[static_cast<size_t>(row * columns + column)]; }
  bool operator==(const TextDump&) const = default;
};

inline std::optional<TextDump> readTextDump(const fs::path& file) {
  std::ifstream in(file);
  std::string header;
  if (!std::getline(in, header)) return std::nullopt;
  TextDump d;
  int visible = 0;
  if (std::sscanf(header.c_str(), "SCREEN %dx%d mode=%*d page=%*d cursor=%d,%d visible=%d", &d.columns, &d.rows,
                  &d.cursorRow, &d.cursorColumn, &visible) != 5) {
    return std::nullopt;
  }
  d.cursorVisible = visible != 0;
  --d.cursorRow;  // the dump counts from 1
  --d.cursorColumn;
  std::string line;
  for (int r = 0; r < d.rows; ++r) {
    if (!std::getline(in, line)) return std::nullopt;
    size_t i = 0;
    for (int c = 0; c < d.columns; ++c) {
      if (i >= line.size()) return std::nullopt;
      const auto lead = static_cast<uint8_t>(line[i]);
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      d.cells.push_back(line.substr(i, length));
      i += length;
    }
  }
  if (!std::getline(in, line) || line != "ATTR") return std::nullopt;
  for (int r = 0; r < d.rows; ++r) {
    if (!std::getline(in, line) || line.size() < static_cast<size_t>(d.columns) * 2) return std::nullopt;
    for (int c = 0; c < d.columns; ++c) {
      d.attributes.push_back(static_cast<uint8_t>(std::stoi(line.substr(static_cast<size_t>(c) * 2, 2), nullptr, 16)));
    }
  }
  return d;
}

// Runs `binary` headless with `args` and the key script `keys`, dumps into
// `dumps`; true when it ended with status 0.
inline bool runHeadless(const std::string& binary, const std::string& args, const std::string& keys,
                        const fs::path& dumps) {
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + quote(binary) + " --headless " + args +
                          " --dump-dir=" + quote(dumps.string()) + " --keys=" + quote(keys) + " >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

// How a program's colours reach the terminal: as the terminal's 16 ANSI
// colours, or as the adapter's own RGB values.
enum class Colours { Ansi16, TrueColour };

// The dump as text for a terminal: every cell in its colours, at `row`,
// `column` (1-based) of the terminal, with the cursor hidden.
inline std::string ansiScreen(const TextDump& d, Colours colours, int row = 1, int column = 1) {
  auto ansi = [](int pc) { return (pc & 0x8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); };
  std::string out = "\x1b[0m\x1b[?25l\x1b[?7l\x1b[2J";
  for (int r = 0; r < d.rows; ++r) {
    out += "\x1b[" + std::to_string(row + r) + ";" + std::to_string(column) + "H";
    int last = -1;
    for (int c = 0; c < d.columns; ++c) {
      const uint8_t a = d.attribute(r, c);
      if (a != last) {
        const int fg = a & 0x0F, bg = (a >> 4) & 0x07;
        if (colours == Colours::TrueColour) {
          const uint32_t f = pc::kCgaColours[static_cast<size_t>(fg)], b = pc::kCgaColours[static_cast<size_t>(bg)];
          out += "\x1b[38;2;" + std::to_string(f >> 16) + ";" + std::to_string((f >> 8) & 0xFF) + ";" +
                 std::to_string(f & 0xFF) + ";48;2;" + std::to_string(b >> 16) + ";" + std::to_string((b >> 8) & 0xFF) +
                 ";" + std::to_string(b & 0xFF) + "m";
        } else {
          const int f = ansi(fg);
          out += "\x1b[" + std::to_string(f >= 8 ? 90 + f - 8 : 30 + f) + ";" + std::to_string(40 + ansi(bg)) + "m";
        }
        last = a;
      }
      out += d.character(r, c);
    }
  }
  return out + "\x1b[0m";
}

// A window of the same terminal that draws dumps: what the screen should
// look like, in this terminal's font and colours.
class ReferenceWindow {
 public:
  ReferenceWindow(const XServer& x, const fs::path& folder, TerminalSpec spec)
      : window_(x, folder, "reference", spec, loop(TerminalWindow::folderOf(folder, "reference"))) {}

  bool ready() const { return window_.ready(); }
  const TerminalWindow& window() const { return window_; }

  // Draws `d` at `row`, `column` of the window; true once it has been
  // written to the terminal.
  bool show(const TextDump& d, Colours colours, int row = 1, int column = 1) const {
    const fs::path dir = window_.folder();
    fs::remove(dir / "shown");
    {
      std::ofstream out(dir / "next.tmp", std::ios::binary);
      out << ansiScreen(d, colours, row, column);
    }
    fs::rename(dir / "next.tmp", dir / "next");
    return waitUntil(
        10s, [&] { return fs::exists(dir / "shown"); }, 20ms);
  }

 private:
  static std::string loop(const fs::path& dir) {
    const std::string next = quote((dir / "next").string()), shown = quote((dir / "shown").string());
    return "stty -echo; printf '\\033[?25l'; while :; do if [ -f " + next + " ]; then cat " + next + "; rm " + next +
           "; : >" + shown + "; fi; sleep 0.05; done";
  }

  TerminalWindow window_;
};

// --- comparing cells ---------------------------------------------------------------

struct Cell {
  int row = 0, column = 0;  // 0-based, in the program's screen
  bool operator==(const Cell&) const = default;
};

// Whether two cells show the same: every pixel inside the cell's outer
// frame of one pixel alike. The frame is left out: terminals that draw
// smoothed glyphs (mlterm) or line characters a pixel wide of their cell
// let them spill into the next cell, so that what the frame shows depends
// on the order in which the cells were drawn; a different character or
// colour differs inside.
inline bool sameCell(const Shot& a, const CellGrid& ga, int rowA, int columnA, const Shot& b, const CellGrid& gb,
                     int rowB, int columnB) {
  if (ga.cellWidth != gb.cellWidth || ga.cellHeight != gb.cellHeight) return false;
  const int w = ga.cellWidth, h = ga.cellHeight;
  const int ax = ga.left + columnA * w, ay = ga.top + rowA * h;
  const int bx = gb.left + columnB * w, by = gb.top + rowB * h;
  if (ax + w > a.width || ay + h > a.height) return false;
  if (bx + w > b.width || by + h > b.height) return false;
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      if (a.at(ax + x, ay + y) != b.at(bx + x, by + y)) return false;
    }
  }
  return true;
}

// Whether every pixel of a cell has one colour.
inline bool plainCell(const Shot& s, const CellGrid& g, int row, int column) {
  const int x0 = g.left + column * g.cellWidth, y0 = g.top + row * g.cellHeight;
  if (x0 + g.cellWidth > s.width || y0 + g.cellHeight > s.height) return false;
  const uint32_t first = s.at(x0, y0);
  for (int y = 0; y < g.cellHeight; ++y) {
    for (int x = 0; x < g.cellWidth; ++x) {
      if (s.at(x0 + x, y0 + y) != first) return false;
    }
  }
  return true;
}

// The program's screen (rows x columns from terminal cell `origin`, both
// 0-based) against the reference window's cells from its top-left: the
// cells that differ, leaving out those in `skip` (the text cursor, the
// mouse pointer, which a dump does not show).
inline std::vector<Cell> differingCells(const Shot& actual, const CellGrid& ga, Cell origin, const Shot& reference,
                                        const CellGrid& gr, int rows, int columns, const std::vector<Cell>& skip) {
  std::vector<Cell> out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (std::find(skip.begin(), skip.end(), Cell{r, c}) != skip.end()) continue;
      if (!sameCell(actual, ga, origin.row + r, origin.column + c, reference, gr, r, c)) out.push_back({r, c});
    }
  }
  return out;
}

// The cells whose colour is not the adapter's: a blank must show its
// background colour, a full block (CP437 DBh) its foreground colour,
// inside the cell's frame. For terminals whose colours are the PC's.
inline std::vector<Cell> wrongColours(const Shot& s, const CellGrid& g, Cell origin, const TextDump& d,
                                      const std::vector<Cell>& skip) {
  std::vector<Cell> out;
  for (int r = 0; r < d.rows; ++r) {
    for (int c = 0; c < d.columns; ++c) {
      if (std::find(skip.begin(), skip.end(), Cell{r, c}) != skip.end()) continue;
      const std::string& ch = d.character(r, c);
      const uint8_t a = d.attribute(r, c);
      uint32_t want = 0;
      if (ch == " " || ch == "\u00a0") {
        want = pc::kCgaColours[(a >> 4) & 0x7];
      } else if (ch == "\u2588" && (a & 0x80) == 0) {
        want = pc::kCgaColours[a & 0xF];
      } else {
        continue;
      }
      const int x0 = g.left + (origin.column + c) * g.cellWidth, y0 = g.top + (origin.row + r) * g.cellHeight;
      if (x0 + g.cellWidth > s.width || y0 + g.cellHeight > s.height) {
        out.push_back({r, c});
        continue;
      }
      bool ok = true;
      for (int y = 1; y < g.cellHeight - 1 && ok; ++y) {
        for (int x = 1; x < g.cellWidth - 1 && ok; ++x) ok = s.at(x0 + x, y0 + y) == want;
      }
      if (!ok) out.push_back({r, c});
    }
  }
  return out;
}

inline std::string describe(const std::vector<Cell>& cells, const TextDump& d) {
  std::string s = std::to_string(cells.size()) + " cells differ:";
  for (size_t i = 0; i < cells.size() && i < 12; ++i) {
    const Cell& c = cells[i];
    s += " (" + std::to_string(c.row + 1) + "," + std::to_string(c.column + 1) + " '" + d.character(c.row, c.column) +
         "')";
  }
  return s;
}

// Saves a screenshot as a PNG.
inline void savePng(const Shot& s, const fs::path& file) {
  FILE* p = ::popen(("convert -size " + std::to_string(s.width) + "x" + std::to_string(s.height) + " -depth 8 rgb:- " +
                     quote(file.string()) + " 2>/dev/null")
                        .c_str(),
                    "w");
  if (p == nullptr) return;
  for (uint32_t v : s.rgb) {
    const char px[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    std::fwrite(px, 1, 3, p);
  }
  ::pclose(p);
}

// --- pictures -----------------------------------------------------------------------

// Where a picture shows in a window whose background is `background`: the
// box around every pixel of another colour, which must be the picture's
// size, and how many of its pixels differ from `expected` by more than
// `tolerance` in a channel.
struct PictureMatch {
  bool matches = false;
  std::string why;
};

inline PictureMatch comparePicture(const Shot& window, uint32_t background, const Shot& expected, int tolerance) {
  int left = window.width, top = window.height, right = -1, bottom = -1;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      if (window.at(x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  PictureMatch m;
  if (right < 0) {
    m.why = "no picture";
    return m;
  }
  const int width = right - left + 1, height = bottom - top + 1;
  if (width != expected.width || height != expected.height) {
    m.why = "what shows is " + std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(left) +
            "," + std::to_string(top) + ", the picture " + std::to_string(expected.width) + "x" +
            std::to_string(expected.height);
    return m;
  }
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (near(window.at(left + x, top + y), expected.at(x, y), tolerance)) continue;
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing > 0) {
    char colours[64];
    std::snprintf(colours, sizeof colours, "%06X instead of %06X", window.at(left + firstX, top + firstY),
                  expected.at(firstX, firstY));
    m.why = std::to_string(differing) + " pixels differ, the first at " + std::to_string(firstX) + "," +
            std::to_string(firstY) + ": " + colours;
    return m;
  }
  m.matches = true;
  return m;
}

// --- the fixture ---------------------------------------------------------------------

// A program in a terminal on an X server of the test's own, with a
// reference window of the same terminal beside it. SK_E2E_SHOTS=DIR keeps
// the screenshots of a comparison that failed in DIR.
class TerminalTest : public ::testing::Test {
 protected:
  static constexpr auto kPatience = 20s;  // how long a screen may take to show what is expected
  static constexpr int kScreenWidth = 2048;
  static constexpr int kScreenHeight = 1280;
  // The reference window stands to the right, clear of the terminal even
  // when that grows: a window covered by another has no pixels of its own
  // to take a screenshot of.
  static constexpr int kReferenceX = 1100;

  // Skips the test when a tool is missing; fails when X does not start.
  void SetUp() override {
    if (const std::string why = missingTools(emulator(), multiplexer()); !why.empty()) GTEST_SKIP() << why;
    scratch_.emplace("sk-xterm");
    ASSERT_TRUE(x_.start(kScreenWidth, kScreenHeight, scratch_->path() / "xvfb.log"))
        << "Xvfb did not start: " << x_.messages();
  }
  void TearDown() override {
    actual_.reset();
    reference_.reset();
  }

  virtual Emulator emulator() const = 0;
  virtual Multiplexer multiplexer() const { return Multiplexer::None; }
  // How the program's colours reach this terminal (its TERM and
  // COLORTERM decide).
  virtual Colours colours() const { return Colours::Ansi16; }
  // Whether the terminal shows the adapter's own colours (its palette is
  // the PC's, or the frontend sends RGB): then blanks and full blocks are
  // also checked against them.
  virtual bool pcColours() const { return false; }

  TerminalSpec spec(int columns, int rows) const {
    TerminalSpec s;
    s.emulator = emulator();
    s.multiplexer = multiplexer();
    s.columns = columns;
    s.rows = rows;
    return s;
  }

  // Starts `command` in a terminal of `columns` x `rows`, and, with
  // `reference`, an 80 x 25 reference window beside it.
  void start(const std::string& command, int columns = 80, int rows = 25, bool reference = true) {
    actual_ = std::make_unique<TerminalWindow>(x_, scratch_->path(), "actual", spec(columns, rows), command);
    ASSERT_TRUE(actual_->ready()) << emulatorName(emulator()) << " did not start: " << actual_->why();
    if (reference) {
      TerminalSpec r = spec(80, 25);
      r.x = kReferenceX;
      reference_ = std::make_unique<ReferenceWindow>(x_, scratch_->path(), r);
      ASSERT_TRUE(reference_->ready()) << "the reference " << emulatorName(emulator())
                                       << " did not start: " << reference_->window().why();
    }
  }

  const TerminalWindow& term() const { return *actual_; }

  // Where the program's 80 x 25 screen starts in the terminal (0-based):
  // centred, as the frontend draws it.
  Cell origin(int screenRows = 25, int screenColumns = 80) const {
    const auto [columns, rows] = actual_->cells();
    return Cell{std::max((rows - screenRows) / 2, 0), std::max((columns - screenColumns) / 2, 0)};
  }

  // The pointer to cell `row`, `column` of the program's screen (1-based,
  // as a key script counts), which the comparisons then leave out: the
  // mouse driver draws its pointer there, and dumps do not show it.
  void pointAt(int row, int column) {
    const Cell o = origin();
    actual_->pointAt(o.row + row, o.column + column);
    pointer_ = Cell{row - 1, column - 1};
  }

  // Waits until the terminal shows `d` cell for cell as the reference
  // window draws it (the text cursor's and the pointer's cells left out);
  // false with the differences in `why` when it does not.
  bool shows(const TextDump& d, std::string& why) {
    if (!reference_->show(d, colours())) {
      why = "the reference window did not draw the dump";
      return false;
    }
    std::vector<Cell> skip{pointer_};
    // xterm draws an underline cursor across the bottom edge of its cell,
    // into the cell below.
    if (d.cursorVisible)
      skip.insert(skip.end(), {Cell{d.cursorRow, d.cursorColumn}, Cell{d.cursorRow + 1, d.cursorColumn}});
    std::vector<Cell> last;
    std::optional<Shot> a, r;
    const bool ok = waitUntil(kPatience, [&] {
      a = actual_->shot();
      r = reference_->window().shot();
      if (!a || !r) return false;
      last = differingCells(*a, actual_->grid(), origin(d.rows, d.columns), *r, reference_->window().grid(), d.rows,
                            d.columns, skip);
      return last.empty();
    });
    std::vector<Cell> wrong;
    if (ok && pcColours()) {
      wrong = wrongColours(*a, actual_->grid(), origin(d.rows, d.columns), d, skip);
      if (!wrong.empty()) {
        why = "the PC's colours: " + describe(wrong, d);
        return false;
      }
    }
    if (!ok) {
      why = !a || !r ? "no screenshot" : describe(last, d);
      if (const char* keep = std::getenv("SK_E2E_SHOTS"); keep != nullptr && a && r) {
        const std::string name = shotName();
        savePng(*a, fs::path(keep) / (name + "-actual.png"));
        savePng(*r, fs::path(keep) / (name + "-reference.png"));
      }
    }
    return ok;
  }

  // Waits until the window shows `expected` as a picture, alone on the
  // terminal's background; false with what shows instead in `why`.
  bool showsPicture(const Shot& expected, uint32_t background, int tolerance, std::string& why) {
    std::optional<Shot> a;
    PictureMatch m;
    const bool ok = waitUntil(kPatience, [&] {
      a = actual_->shot();
      if (!a) return false;
      m = comparePicture(*a, background, expected, tolerance);
      return m.matches;
    });
    if (!ok) {
      why = a ? m.why : "no screenshot";
      if (const char* keep = std::getenv("SK_E2E_SHOTS"); keep != nullptr && a) {
        const std::string name = shotName();
        savePng(*a, fs::path(keep) / (name + "-actual.png"));
      }
    }
    return ok;
  }

  // The running test's name as a file name.
  static std::string shotName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
  }

  // One step of a walk through a program: what the test does to the
  // terminal, and the same input as a key script for the headless run.
  struct Step {
    std::string what;  // for the failure message
    std::string script;
    std::function<void()> live;
  };

  // Runs `binary` `args` headless with the steps' scripts, a dump after
  // each; then in the terminal (started already with the same program),
  // step by step, each time waiting until the terminal shows that dump.
  // The first step is usually the screen the program starts on (no
  // script, nothing done).
  void walk(const std::string& binary, const std::string& args, const std::vector<Step>& steps) {
    std::string script;
    for (size_t i = 0; i < steps.size(); ++i) script += steps[i].script + "{dump s" + std::to_string(i) + "}";
    const fs::path dumps = scratch_->path() / "dumps";
    ASSERT_TRUE(runHeadless(binary, args, script, dumps)) << "the headless run failed: " << script;
    for (size_t i = 0; i < steps.size(); ++i) {
      const auto d = readTextDump(dumps / ("s" + std::to_string(i) + ".txt"));
      ASSERT_TRUE(d) << "no dump after " << steps[i].what;
      if (steps[i].live) steps[i].live();
      std::string why;
      ASSERT_TRUE(shows(*d, why)) << "after " << steps[i].what << ": " << why
                                  << "\nstandard error: " << actual_->stderrText();
    }
  }

  // The keys of a step: xdotool's names and the key script's.
  Step keys(const std::string& names, const std::string& script) {
    return Step{names, script, [this, names] { actual_->key(names); }};
  }

  XServer x_;
  std::optional<test_support::ScratchDir> scratch_;
  std::unique_ptr<TerminalWindow> actual_;
  std::unique_ptr<ReferenceWindow> reference_;
  Cell pointer_{12, 40};  // where the mouse driver puts its pointer at first
};

}  // namespace x_test
