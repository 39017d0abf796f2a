// gnuplot as the chart benchmarks run it: one process on a script file, in
// a folder of the benchmark's, its output thrown away; what it cost is the
// child's own CPU time (user and system, as wait4 reports it), so that the
// comparison with our CPU time is like with like whatever else the machine
// is doing, and its wall time beside it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct GnuplotRun {
  bool ok = false;  // gnuplot ran and ended with status 0
  double cpuSeconds = 0;
  double wallSeconds = 0;
};

inline bool haveGnuplot() { return std::system("gnuplot --version >/dev/null 2>&1") == 0; }

inline GnuplotRun runGnuplot(const std::filesystem::path& script, const std::filesystem::path& dir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "gnuplot";
  std::string scriptPath = script.string();
  std::vector<char*> argv = {program.data(), scriptPath.data(), nullptr};
  GnuplotRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) == pid) {
      const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
  }
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

}  // namespace bench
