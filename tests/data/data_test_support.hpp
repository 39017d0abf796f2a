// Where the committed data files and the generators are, and small file
// helpers for the data tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/scratch_dir.hpp"

namespace data_test {

namespace fs = std::filesystem;

inline fs::path dataDir() { return fs::path(SK_SOURCE_DIR) / "data"; }
inline fs::path sourceDir() { return dataDir() / "src"; }

inline std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string readText(const fs::path& path) {
  const std::vector<uint8_t> bytes = readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

inline void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A directory of its own for one test, removed again at the end.
class TempDir : public test_support::ScratchDir {
 public:
  TempDir() : ScratchDir("sk-data") {}
};

// Runs a command line through the shell and returns its exit status (or -1
// when it did not end normally).
inline int runCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Quotes a path for the shell.
inline std::string quoted(const fs::path& path) {
  std::string out = "'";
  for (const char c : path.string()) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace data_test
