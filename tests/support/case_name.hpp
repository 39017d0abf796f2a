// A test name from a table row's description: "a wait is armed for its own
// length" becomes AWaitIsArmedForItsOwnLength (letters and digits only, as
// gtest wants, and readable in the test list).
#pragma once

#include <string>

namespace test_support {

inline std::string caseName(const char* sentence) {
  std::string name;
  bool upper = true;
  for (const char* c = sentence; *c != '\0'; ++c) {
    const char ch = *c;
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
      name += upper && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

}  // namespace test_support
