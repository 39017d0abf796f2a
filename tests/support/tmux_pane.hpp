// A program as a person runs it in a terminal: one tmux server of its own,
// with the program in its only pane, typed at with send-keys and read with
// capture-pane. The pane's shell records the program's exit status and
// `stty -a` when it ends, then stays, so the pane can still be read.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/scratch_dir.hpp"

namespace tmux_test {

namespace fs = std::filesystem;

inline std::string shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// The text in single quotes for the shell.
inline std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline bool tmuxAvailable() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

class TmuxPane {
 public:
  // `command` is the shell command line that starts the program (already
  // quoted), run in the pane's own temporary directory. `interactive`: the
  // program runs under an interactive shell, as a job of its own (started
  // directly by tmux its process group is orphaned, and the kernel then
  // drops a stop signal's default action).
  TmuxPane(const std::string& name, int columns, int rows, const std::string& command,
           std::chrono::milliseconds patience, bool interactive = false)
      : scratch_("sk-e2e-" + name), dir_(scratch_.path()), patience_(patience) {
    // The server's socket lives in the pane's folder, so nothing is left
    // elsewhere; a folder too deep for a socket name falls back to tmux's
    // own folder (which the server cleans up when it ends).
    constexpr size_t kLongestSocketPath = 100;
    const fs::path socket = dir_ / "tmux";
    socket_ = socket.string().size() <= kLongestSocketPath ? "-S " + quote(socket.string())
                                                           : "-L " + quote(fs::path(dir_).filename().string());
    std::ofstream script(dir_ / "run.sh");
    script << "export LANG=C.UTF-8 TERM=screen\n"
           << "unset COLORTERM LC_ALL LC_CTYPE SK_COLOURS SK_CHARSET\n"
           << "cd " << quote(dir_.string()) << "\n"
           << command << " 2>" << quote((dir_ / "stderr").string()) << "\n"
           << "echo $? >" << quote((dir_ / "status.tmp").string()) << "\n"
           << "stty -a >" << quote((dir_ / "stty").string()) << "\n"
           << "mv " << quote((dir_ / "status.tmp").string()) << " " << quote((dir_ / "status").string()) << "\n"
           << "exec sleep 600\n";
    script.close();
    const std::string size = " -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " ";
    if (interactive) {
      tmux("new-session -d -s t" + size + quote("env PS1='$ ' sh -i"));
      literal("sh " + (dir_ / "run.sh").string());
      keys("Enter");
    } else {
      tmux("new-session -d -s t" + size + quote("sh " + (dir_ / "run.sh").string()));
    }
  }
  ~TmuxPane() { tmux("kill-server"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::string tmux(const std::string& args) const {
    return shell("tmux " + socket_ + " -f /dev/null " + args + " 2>&1");
  }
  void keys(const std::string& names) const { tmux("send-keys -t t " + names); }
  void literal(const std::string& text) const { tmux("send-keys -t t -l " + quote(text)); }
  std::string screen() const { return tmux("capture-pane -p -t t"); }
  // A tmux format of the pane ("#{alternate_on}", "#{pane_pid}").
  std::string format(const std::string& f) const {
    std::string s = tmux("display-message -p -t t " + quote(f));
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

  // Waits until the screen shows `text`; false if it does not within the
  // patience. The screen last read goes to `last` either way.
  bool waitFor(const std::string& text, std::string* last = nullptr) const {
    const auto until = std::chrono::steady_clock::now() + patience_;
    std::string s;
    bool found = false;
    do {
      s = screen();
      found = s.find(text) != std::string::npos;
      if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (!found && std::chrono::steady_clock::now() < until);
    if (last != nullptr) *last = s;
    return found;
  }

  // The program's exit status once it has ended, or -1.
  int waitForExit() const {
    const auto until = std::chrono::steady_clock::now() + patience_;
    do {
      if (fs::exists(dir_ / "status")) return std::stoi(readFile(dir_ / "status"));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return -1;
  }

  std::string stty() const { return readFile(dir_ / "stty"); }
  // A file in the pane's directory, where the command runs.
  fs::path file(const std::string& name) const { return dir_ / name; }
  std::string stderrText() const { return readFile(dir_ / "stderr"); }

 private:
  test_support::ScratchDir scratch_;
  fs::path dir_;
  std::string socket_;  // the tmux option that names the server's socket
  std::chrono::milliseconds patience_;
};

}  // namespace tmux_test
