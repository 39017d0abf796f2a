// The pictures and recordings in docs/images are what tools/pictures.sh
// makes: the script runs here into a scratch folder, and every file it
// makes is compared with the committed one by its decoded pixels (and, for
// a recording, frame by frame with the delays), not by its bytes, since
// the deflate settings may change. Every committed file must be made by
// the script, so none goes stale. (What the pictures show was checked by
// eye when they were committed: the menus, the editor's blocks, the
// applets, the charts, and the recordings' frames with tools/apngframes.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/frontends/image/apng_reader.hpp"
#include "platform/frontends/image/png_writer.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kCommitted = fs::path(SK_SOURCE_DIR) / "docs" / "images";

// The first difference between two pictures, or "" when they are alike.
std::string comparePictures(const fs::path& made, const fs::path& committed) {
  std::string error;
  if (const auto a = image::readApng(made, &error)) {
    const auto b = image::readApng(committed, &error);
    if (!b) return "the committed file is no recording: " + error;
    if (a->width != b->width || a->height != b->height) return "the canvas differs in size";
    if (a->frames.size() != b->frames.size()) {
      return std::to_string(a->frames.size()) + " frames made, " + std::to_string(b->frames.size()) + " committed";
    }
    for (size_t i = 0; i < a->frames.size(); ++i) {
      if (a->frames[i].rgb != b->frames[i].rgb) return "frame " + std::to_string(i + 1) + " differs";
      if (image::delayMicros(a->frames[i].delay) != image::delayMicros(b->frames[i].delay)) {
        return "the delay of frame " + std::to_string(i + 1) + " differs";
      }
    }
    return "";
  }
  const auto a = image::readIndexedPng(made, &error);
  if (!a) return "the made picture cannot be read: " + error;
  const auto b = image::readIndexedPng(committed, &error);
  if (!b) return "the committed picture cannot be read: " + error;
  if (a->width != b->width || a->height != b->height) {
    return "made " + std::to_string(a->width) + "x" + std::to_string(a->height) + ", committed " +
           std::to_string(b->width) + "x" + std::to_string(b->height);
  }
  for (int y = 0; y < a->height; ++y) {
    for (int x = 0; x < a->width; ++x) {
      if (a->rgbAt(x, y) != b->rgbAt(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
    }
  }
  return "";
}

TEST(Pictures, TheCommittedPicturesAreWhatTheScriptMakes) {
  test_support::ScratchDir dir("pictures");
  const std::string command = "'" + std::string(SK_SOURCE_DIR) + "/tools/pictures.sh' '" + std::string(SK_BINARY_DIR) +
                              "' '" + dir.path().string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::set<std::string> made;
  for (const auto& entry : fs::directory_iterator(dir.path())) made.insert(entry.path().filename().string());
  ASSERT_GT(made.size(), 20u);
  for (const std::string& name : made) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(kCommitted / name)) << "not committed: run ./go pictures";
    EXPECT_EQ(comparePictures(dir / name, kCommitted / name), "") << "run ./go pictures and look at it";
  }
  for (const auto& entry : fs::directory_iterator(kCommitted)) {
    EXPECT_TRUE(made.count(entry.path().filename().string()))
        << entry.path().filename() << " is committed but the script does not make it";
  }
}

}  // namespace
