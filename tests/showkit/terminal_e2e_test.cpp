// showkit as a person runs it: in a terminal (a tmux pane), typed at with
// send-keys and read with capture-pane, from the start-up screen through
// the main menu and the about box to the exit, after which the terminal
// must be as it was (the alternate screen left, line editing and echo on).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 15s;  // the curtain and the flying tiles run in real time

std::string shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A tmux server of its own with showkit in its only pane; the pane's shell
// records the exit status and `stty -a` when showkit ends.
class Pane {
 public:
  Pane() {
    dir_ = fs::temp_directory_path() / ("sk-showkit-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    socket_ = "sk-showkit-e2e-" + std::to_string(::getpid());
    std::ofstream script(dir_ / "run.sh");
    script << "export LANG=C.UTF-8 TERM=screen\n"
           << "unset COLORTERM LC_ALL LC_CTYPE SK_COLOURS SK_CHARSET\n"
           << "cd " << quote(dir_.string()) << "\n"
           << quote(SHOWKIT_BINARY) << " --data-dir=" << quote((fs::path(SK_SOURCE_DIR) / "data").string())
           << " 2>" << quote((dir_ / "stderr").string()) << "\n"
           << "echo $? >" << quote((dir_ / "status.tmp").string()) << "\n"
           << "stty -a >" << quote((dir_ / "stty").string()) << "\n"
           << "mv " << quote((dir_ / "status.tmp").string()) << " " << quote((dir_ / "status").string()) << "\n"
           << "exec sleep 600\n";
    script.close();
    tmux("new-session -d -s t -x 80 -y 25 " + quote("sh " + (dir_ / "run.sh").string()));
  }
  ~Pane() {
    tmux("kill-server");
    fs::remove_all(dir_);
  }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  std::string tmux(const std::string& args) const {
    return shell("tmux -L " + quote(socket_) + " -f /dev/null " + args + " 2>&1");
  }
  void keys(const std::string& names) const { tmux("send-keys -t t " + names); }
  std::string screen() const { return tmux("capture-pane -p -t t"); }

  bool waitFor(const std::string& text, std::string* last) const {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      *last = screen();
      if (last->find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }
  int waitForExit() const {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      if (fs::exists(dir_ / "status")) return std::stoi(readFile(dir_ / "status"));
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < until);
    return -1;
  }
  std::string stty() const { return readFile(dir_ / "stty"); }
  std::string stderrText() const { return readFile(dir_ / "stderr"); }
  std::string alternateOn() const {
    std::string s = tmux("display-message -p -t t '#{alternate_on}'");
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

 private:
  fs::path dir_;
  std::string socket_;
};

TEST(ShowkitInATerminal, StartsShowsTheMenuAndTheAboutBoxAndGivesTheTerminalBack) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  Pane pane;
  std::string s;
  ASSERT_TRUE(pane.waitFor("Press any key to begin.", &s)) << s;
  EXPECT_EQ(pane.alternateOn(), "1");
  pane.keys("Space");
  ASSERT_TRUE(pane.waitFor("Spread Sheet Demonstration", &s)) << s;
  EXPECT_NE(s.find("Use the UP/DOWN arrow keys to highlight a selection"), std::string::npos) << s;
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("from Zelvaron Software", &s)) << s;
  pane.keys("Space");
  ASSERT_TRUE(pane.waitFor("Spread Sheet Demonstration", &s)) << s;
  pane.keys("End");
  pane.keys("Enter");
  EXPECT_EQ(pane.waitForExit(), 0) << pane.stderrText();
  const std::string stty = pane.stty();
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;
  EXPECT_EQ(pane.alternateOn(), "0");
}

}  // namespace
