// Reading the display number an Xvfb started with -displayfd writes once
// it is ready. The server writes the number and the line end in two
// writes, and dies ("Cannot write display number") if the pipe is closed
// between them, so the whole line must be read before the pipe is closed.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace xvfb_test {

// The display number ("0", "1", ...) from the read end of the pipe, or an
// empty string when none came within timeoutMs. Does not close the fd.
inline std::string readDisplayNumber(int fd, int timeoutMs) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) != 1) return {};
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) return {};  // the server went away before finishing the line
    if (c == '\n') return number;
    if (c >= '0' && c <= '9') number.push_back(c);
  }
}

}  // namespace xvfb_test
