// A scratch folder of a test's own: made fresh and empty (mkdtemp, so two
// tests running at once never share one), named after the running test so
// that a folder kept for a look is easy to find, and removed with all it
// holds when the object goes. Every test that needs files takes one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class ScratchDir {
 public:
  // `tag` says which tests made the folder; the running test's name
  // follows it. Fails the test (and leaves path() empty) when no folder
  // can be made.
  explicit ScratchDir(const std::string& tag = "sk") {
    std::string name = tag;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
      name += "-" + std::string(info->test_suite_name()) + "-" + info->name();
    }
    // Parameterised names carry '/'; keep the name to one plain path part.
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    }
    constexpr size_t kLongestName = 60;
    if (name.size() > kLongestName) name.resize(kLongestName);
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (name + "-XXXXXX")).string();
    if (ec || mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
      return;
    }
    path_ = pattern;
  }

  ~ScratchDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
