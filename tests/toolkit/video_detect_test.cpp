// Adapter detection against every adapter profile, and the video info.
#include "toolkit/video_detect.hpp"

#include <gtest/gtest.h>

#include <array>

#include "tests/toolkit/toolkit_test_support.hpp"
#include "toolkit/toolkit_state.hpp"

namespace {

using toolkit_test::ToolkitTest;

// What DetectMonitor must leave behind for one adapter. A retracePort of 0 stands for an adapter
// that is written without waiting for a retrace; here only the rows with code 3 have a port.
struct DetectCase {
  pc::AdapterKind adapter;
  int16_t code;
  uint16_t segment;
  uint16_t retracePort;
};

class VideoDetect : public ToolkitTest {};

TEST_F(VideoDetect, EveryAdapterGetsItsCodeSegmentAndRetracePort) {
  const std::array<DetectCase, 8> cases{{
      {pc::AdapterKind::Mda, 1, pc::kMonoSegment, 0},
      {pc::AdapterKind::Hercules, 2, pc::kMonoSegment, 0},
      {pc::AdapterKind::Cga, 3, pc::kColourSegment, pc::kColourStatusPort},
      {pc::AdapterKind::EgaMono, 4, pc::kMonoSegment, 0},
      {pc::AdapterKind::Ega, 5, pc::kColourSegment, 0},
      {pc::AdapterKind::VgaMono, 6, pc::kMonoSegment, 0},
      {pc::AdapterKind::Vga, 7, pc::kColourSegment, 0},
      {pc::AdapterKind::Mcga, 3, pc::kColourSegment, pc::kColourStatusPort},
  }};
  ASSERT_EQ(cases.size(), pc::allAdapterProfiles().size()) << "a case for every profile";
  for (const auto& c : cases) {
    // Each row needs a new rig: the result is kept for the program's life, so on a shared rig the
    // second row would get the first row's code.
    boot(c.adapter);
    SCOPED_TRACE(rig().machine.adapter().name);
    EXPECT_EQ(toolkit::DetectMonitor(), c.code);
    const auto& s = toolkit::detail::state();
    EXPECT_EQ(s.monitor, c.code);
    EXPECT_EQ(s.videoSegment, c.segment);
    EXPECT_EQ(s.retracePort, c.retracePort);
  }
}

TEST_F(VideoDetect, TheHerculesProbeReadsTheMonochromeStatusPort) {
  boot(pc::AdapterKind::Mda);
  toolkit::DetectMonitor();
  EXPECT_EQ(rig().machine.portReads(pc::kMonoStatusPort), 32768u + 1u) << "the first value and 32768 more";
  boot(pc::AdapterKind::Vga);
  toolkit::DetectMonitor();
  EXPECT_EQ(rig().statusReads(), 0u) << "a colour adapter has no Hercules probe";
}

TEST_F(VideoDetect, ALaterCallReturnsTheFirstResult) {
  boot(pc::AdapterKind::Cga);
  EXPECT_EQ(toolkit::DetectMonitor(), 3);
  // The BIOS now names the monochrome port, so a second detection would no longer find the colour
  // segment; the unchanged 3 shows that the stored result is used.
  rig().machine.bios().setCrtPort(pc::kMonoCrtPort);
  EXPECT_EQ(toolkit::DetectMonitor(), 3);
  EXPECT_EQ(toolkit::detail::state().videoSegment, pc::kColourSegment);
  EXPECT_EQ(rig().statusReads(), 0u) << "no probing the second time";
}

TEST_F(VideoDetect, EachProgramDetectsAfresh) {
  EXPECT_EQ(toolkit::DetectMonitor(), 7);
  boot(pc::AdapterKind::Hercules);
  // 0 means not detected yet: the 7 of the fixture's default VGA machine must not carry over.
  EXPECT_EQ(toolkit::detail::state().monitor, 0);
  EXPECT_EQ(toolkit::DetectMonitor(), 2);
}

struct InfoCase {
  pc::AdapterKind adapter;
  uint8_t rowsMinusOne;
  int16_t mode, pageSize, rows, columns;
};

TEST_F(VideoDetect, GetVideoInfo) {
  const std::array<InfoCase, 5> cases{{
      {pc::AdapterKind::Vga, 24, 3, 4096, 25, 80},
      {pc::AdapterKind::Vga, 49, 3, 4096, 50, 80},
      {pc::AdapterKind::Ega, 42, 3, 4096, 43, 80},
      {pc::AdapterKind::Cga, 49, 3, 4096, 25, 80},      // no EGA: always 25
      {pc::AdapterKind::VgaMono, 49, 7, 4096, 25, 80},  // monochrome: always 25
  }};
  for (const auto& c : cases) {
    boot(c.adapter);
    SCOPED_TRACE(rig().machine.adapter().name);
    rig().machine.bios().setRowsMinusOne(c.rowsMinusOne);
    // The page starts at -5 because 0 is the expected answer, and a call that left it alone would
    // otherwise pass. The others can start at 0, which no case expects.
    int16_t mode = 0, page = -5, pageSize = 0, rows = 0, columns = 0;
    toolkit::GetVideoInfo(mode, page, pageSize, rows, columns);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(pageSize, c.pageSize);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(columns, c.columns);
  }
  boot(pc::AdapterKind::Vga);
  // The width comes first, since a BIOS mode change goes back to page 0. Forty columns take 40 *
  // 25 * 2 = 2000 bytes, rounded up to a page of 2048, as 4000 becomes 4096 with 80 columns.
  rig().runtime.width(40);
  rig().setActivePage(3);
  int16_t mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
  toolkit::GetVideoInfo(mode, page, pageSize, rows, columns);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(pageSize, 2048);
  EXPECT_EQ(columns, 40);
}

}  // namespace
