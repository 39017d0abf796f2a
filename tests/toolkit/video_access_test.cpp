// The one place that touches video memory: on a CGA every single access is
// made inside a horizontal retrace, each waiting for a retrace of its own.
#include "toolkit/video_access.hpp"

#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_test_support.hpp"

namespace {

using toolkit_test::Rig;

bool inRetrace(pc::Machine& m) { return (m.in(pc::kColourStatusPort)&0x01) != 0; }

TEST(VideoAccess, EachAccessOnACgaIsInsideItsOwnRetrace) {
  Rig rig(toolkit_test::configFor(pc::AdapterKind::Cga));
  pc::Machine& m = rig.machine;
  toolkit::detail::VideoMemory video(m, pc::kColourSegment, pc::kColourStatusPort);
  constexpr int kCells = 200;
  const uint64_t start = m.now();
  for (int i = 0; i < kCells; ++i) {
    const auto offset = static_cast<uint16_t>(i * 2);
    switch (i % 4) {
      case 0: video.storeCell(offset, 0x1E41); break;
      case 1: video.storeByte(offset, 'B'); break;
      case 2: video.loadCell(offset); break;
      default: video.loadByte(offset); break;
    }
    // The access came at the start of a retrace, which lasts longer than
    // the one read that looks at it here.
    ASSERT_TRUE(inRetrace(m)) << "access " << i;
  }
  // A horizontal retrace comes once a line: one access per line at most.
  EXPECT_GE(m.now() - start, static_cast<uint64_t>(kCells - 1) * 50u);
  EXPECT_EQ(m.memory().read16((static_cast<uint32_t>(pc::kColourSegment) << 4)), 0x1E41);
  EXPECT_EQ(m.memory().read8((static_cast<uint32_t>(pc::kColourSegment) << 4) + 2), 'B');
}

TEST(VideoAccess, WithoutARetracePortNothingWaits) {
  Rig rig(toolkit_test::configFor(pc::AdapterKind::Cga));
  pc::Machine& m = rig.machine;
  toolkit::detail::VideoMemory video(m, pc::kColourSegment, 0);
  const uint64_t start = m.now();
  for (int i = 0; i < 100; ++i) video.putChar(static_cast<uint16_t>(i * 2), 'x', -1);
  EXPECT_EQ(m.now(), start);
  EXPECT_EQ(rig.statusReads(), 0u);
}

TEST(VideoAccess, OffsetsWrapInsideTheSegment) {
  Rig rig;
  toolkit::detail::VideoMemory video(rig.machine, 0xB800, 0);
  video.storeCell(0xFFFF, 0x4F58);
  EXPECT_EQ(rig.machine.memory().read8(0xB8000 + 0xFFFF), 0x58);
  EXPECT_EQ(rig.machine.memory().read8(0xB8000), 0x4F) << "the attribute byte wraps to offset 0";
  EXPECT_EQ(video.loadCell(0xFFFF), 0x4F58);
}

}  // namespace
