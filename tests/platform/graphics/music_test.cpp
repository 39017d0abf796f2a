// Music macro strings: the parser's notes, lengths, pitches, settings and
// errors, and the player's timing on the platform clock (foreground, the
// background queue, the beep).
#include "platform/graphics/music.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "tests/platform/graphics/rig.hpp"

namespace {

using graphics::Articulation;
using graphics::MusicError;
using graphics::MusicState;
using graphics::ParsedMusic;
using graphics::parseMusic;

// The index is octave x 12 plus the semitone, so C in the starting octave 4 is 48. The sound and
// gap are in microseconds and add up to the note's whole length; a rest carries all of it in sound
// and leaves gap at 0.
struct Expected {
  int index;  // note index 0..83, or -1 for a rest
  uint64_t sound;
  uint64_t gap;
};

struct ParseCase {
  const char* text;
  std::vector<Expected> notes;
};

TEST(MusicParser, NotesLengthsAndPitches) {
  // At tempo 120 a quarter lasts 60/120 = 0.5 s: normally 7/8 of it sounds (437500) and 62500 is
  // silent, MS sounds 3/4, ML all of it. The < and > stop at octaves 0 and 6, so in O5<C>>>>D the
  // four > climb from 4 only to 6 and D is 6 x 12 + 2 = 74. Accidentals may cross an octave: B# in
  // octave 3 is 36 + 11 + 1 = 48. N counts from 1, hence N49 for index 48.
  const ParseCase cases[] = {
      {"T120 L4 C", {{48, 437500, 62500}}},
      {"C", {{48, 437500, 62500}}},
      {"L8C", {{48, 218750, 31250}}},
      {"C8", {{48, 218750, 31250}}},
      {"C2", {{48, 875000, 125000}}},
      {"C1", {{48, 1750000, 250000}}},
      {"C4.", {{48, 656250, 93750}}},    // 0.75 s
      {"C4..", {{48, 984375, 140625}}},  // each dot x 1.5: 1.125 s
      {"MLC", {{48, 500000, 0}}},
      {"MSC", {{48, 375000, 125000}}},
      {"MS MN C", {{48, 437500, 62500}}},
      {"N0", {{-1, 500000, 0}}},
      {"N1", {{0, 437500, 62500}}},
      {"N84", {{83, 437500, 62500}}},
      {"N49", {{48, 437500, 62500}}},
      {"N40.", {{39, 656250, 93750}}},
      {"P4", {{-1, 500000, 0}}},
      {"P8.", {{-1, 375000, 0}}},
      {"O2A", {{33, 437500, 62500}}},
      {"O6>C", {{72, 437500, 62500}}},
      {"O0<C", {{0, 437500, 62500}}},
      {"O5<C>>>>D", {{48, 437500, 62500}, {74, 437500, 62500}}},
      {"C#C+D-", {{49, 437500, 62500}, {49, 437500, 62500}, {49, 437500, 62500}}},
      {"O3B#O4C-", {{48, 437500, 62500}, {47, 437500, 62500}}},
      {"T60C", {{48, 875000, 125000}}},
      {"T255L64C", {{48, 12868, 1838}}},  // 60/255 x 4/64 s = 14706 us
      {"c d  e", {{48, 437500, 62500}, {50, 437500, 62500}, {52, 437500, 62500}}},
      {"L16N40N36", {{39, 109375, 15625}, {35, 109375, 15625}}},
      {"", {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // A fresh state for each case keeps one string's tempo, octave or length out of the next.
    auto result = parseMusic(c.text, MusicState{});
    // The message is evaluated only on failure, when the variant should hold the error; on a
    // success std::get<MusicError> would throw.
    ASSERT_TRUE(std::holds_alternative<ParsedMusic>(result)) << std::get<MusicError>(result).reason;
    const auto& notes = std::get<ParsedMusic>(result).notes;
    // This must stop the test on a mismatch, since the loop below indexes the expected notes by
    // the parsed count.
    ASSERT_EQ(notes.size(), c.notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
      const Expected& e = c.notes[i];
      if (e.index < 0) {
        EXPECT_TRUE(notes[i].isRest()) << i;
      } else {
        // This ties the note to its index through noteFrequency itself; the actual hertz are
        // pinned in PitchRule.
        EXPECT_DOUBLE_EQ(notes[i].frequency, graphics::noteFrequency(e.index)) << i;
      }
      EXPECT_EQ(notes[i].soundMicros, e.sound) << i;
      EXPECT_EQ(notes[i].gapMicros, e.gap) << i;
    }
  }
}

// Equal temperament around index 33: f = 440 x 2^((index - 33) / 12). Index 48 is 15 semitones up,
// 440 x 2^1.25 = 1046.502 Hz.
TEST(MusicParser, PitchRule) {
  EXPECT_DOUBLE_EQ(graphics::noteFrequency(33), 440.0);       // O2 A
  EXPECT_NEAR(graphics::noteFrequency(0), 65.406, 0.001);     // N1
  EXPECT_NEAR(graphics::noteFrequency(48), 1046.502, 0.001);  // O4 C, the default octave's C
  EXPECT_NEAR(graphics::noteFrequency(83), 7902.133, 0.01);
}

TEST(MusicParser, SettingsCarryOverAndMbIsRecorded) {
  auto first = parseMusic("O3 T200 L8 MS MB", MusicState{});
  ASSERT_TRUE(std::holds_alternative<ParsedMusic>(first));
  const MusicState s = std::get<ParsedMusic>(first).state;
  EXPECT_EQ(s.octave, 3);
  EXPECT_EQ(s.tempo, 200);
  EXPECT_EQ(s.length, 8);
  EXPECT_EQ(s.articulation, Articulation::Staccato);
  EXPECT_TRUE(s.background);
  // The state returned by the first parse goes in here, so the C takes octave 3 (index 3 x 12 =
  // 36), tempo 200, eighth length and staccato from it.
  auto second = parseMusic("C MF", s);
  ASSERT_TRUE(std::holds_alternative<ParsedMusic>(second));
  const auto& p = std::get<ParsedMusic>(second);
  ASSERT_EQ(p.notes.size(), 1u);
  EXPECT_DOUBLE_EQ(p.notes[0].frequency, graphics::noteFrequency(36));
  EXPECT_EQ(p.notes[0].soundMicros, 112500u);  // 0.15 s, three quarters sounding
  EXPECT_FALSE(p.state.background);
}

TEST(MusicParser, ErrorsNameTheItem) {
  struct Case {
    const char* text;
    size_t offset;
    const char* reason;
  };
  // The offset counts from 0, spaces included, and points at the start of the faulty item: in O0C-
  // that is the note at 2, not its accidental. O0C- would be index -1 and O6B# 84, just outside
  // 0..83. A huge number is reported as 1000000 rather than overflowing. In the long dotted case
  // the undotted note already lasts 60/32 x 4 = 7.5 s, and each dot multiplies that by 1.5.
  const Case cases[] = {
      {"X", 0, "unknown command X"},
      {"CDEX", 3, "unknown command X"},
      {"=A;", 0, "unknown command ="},
      {"L0", 0, "length 0 out of range"},
      {"CL65", 1, "length 65 out of range"},
      {"C65", 0, "length 65 out of range"},
      {"C0", 0, "length 0 out of range"},
      {"L", 0, "length needs a number"},
      {"T31", 0, "tempo 31 out of range"},
      {"T256", 0, "tempo 256 out of range"},
      {"O7", 0, "octave 7 out of range"},
      {"N85", 0, "note 85 out of range"},
      {"N", 0, "N needs a number"},
      {"P0", 0, "pause 0 out of range"},
      {"P65", 0, "pause 65 out of range"},
      {"P", 0, "P needs a number"},
      {"MZ", 0, "unknown command MZ"},
      {"M", 0, "M needs N, L, S, F or B"},
      {"O0C-", 2, "note out of range"},
      {"O6B#", 2, "note out of range"},
      {"L99999999999999999999", 0, "length 1000000 out of range"},
      {"T32L1C....................", 5, "note too long"},
      {"L2.C", 2, "unknown command ."},  // dots belong to notes, not to L
      {"C\x01", 1, "unknown command code 01h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    auto result = parseMusic(c.text, MusicState{});
    ASSERT_TRUE(std::holds_alternative<MusicError>(result));
    EXPECT_EQ(std::get<MusicError>(result).offset, c.offset);
    EXPECT_EQ(std::get<MusicError>(result).reason, c.reason);
  }
  // A starting state no string could have made is refused, not divided by.
  MusicState broken;
  broken.tempo = 0;
  EXPECT_TRUE(std::holds_alternative<MusicError>(parseMusic("C", broken)));
}

// --- the player --------------------------------------------------------------

struct PlayerRig : graphics_test::Rig {
  // The base rig is built before t0 is read, so elapsed() leaves out any emulated time its set-up
  // took.
  PlayerRig() : t0(machine.now()) {}
  uint64_t elapsed() { return machine.now() - t0; }
  uint64_t t0;
};

TEST(MusicPlayer, ForegroundBlocksForTheNotes) {
  PlayerRig rig;
  // play returns an error or nothing, so an empty optional means the string was accepted.
  EXPECT_FALSE(rig.g.play("T120 L4 CDE").has_value());
  EXPECT_EQ(rig.elapsed(), 1'500'000u);
  // host.tones holds the sounding notes, while host.all also has the rests, which have frequency
  // 0: three and six entries for this tune.
  ASSERT_EQ(rig.host.tones.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rig.host.tones[i].start, rig.t0 + i * 500'000);
    EXPECT_EQ(rig.host.tones[i].duration, 437'500u);
  }
  EXPECT_DOUBLE_EQ(rig.host.tones[2].frequency, graphics::noteFrequency(52));
  // Each note's articulation gap follows it as a rest: the timeline has no holes.
  ASSERT_EQ(rig.host.all.size(), 6u);
  uint64_t t = rig.t0;
  for (const pc::Tone& tone : rig.host.all) {
    EXPECT_EQ(tone.start, t);
    t += tone.duration;
  }
  EXPECT_EQ(rig.host.all[1].frequency, 0.0);
  EXPECT_EQ(rig.host.all[1].duration, 62'500u);
}

TEST(MusicPlayer, BackgroundQueuesUpToThirtyTwoNotes) {
  PlayerRig rig;
  std::string tune = "MB";
  for (int i = 0; i < 40; ++i) tune += "C";
  EXPECT_FALSE(rig.g.play(tune).has_value());
  // The first note sounds at once; 32 wait behind it. Each further note
  // waits until the oldest waiting one has started: the 40th gets its place
  // when the 8th starts.
  EXPECT_EQ(rig.elapsed(), 7 * 500'000u);
  // The clock stands at 3.5 s, where the 8th note starts, so notes 9 to 40 are waiting.
  EXPECT_EQ(rig.g.queuedNotes(), 32);
  // All 40 already have their start times, though most of them still lie ahead of the clock.
  ASSERT_EQ(rig.host.tones.size(), 40u);
  for (size_t i = 0; i < 40; ++i) EXPECT_EQ(rig.host.tones[i].start, rig.t0 + i * 500'000) << i;
  rig.machine.waitMicros(1'000'000);
  // At 4.5 s the 10th note starts, which leaves notes 11 to 40.
  EXPECT_EQ(rig.g.queuedNotes(), 30) << "the queue drains on the clock";
  // A short tune in the background costs no time at all.
  PlayerRig quick;
  EXPECT_FALSE(quick.g.play("MBL16O2CEG>CEG>C").has_value());
  EXPECT_EQ(quick.elapsed(), 0u);
  // Seven notes: the first is sounding and six wait.
  EXPECT_EQ(quick.g.queuedNotes(), 6);
  EXPECT_TRUE(quick.g.musicState().background);
}

TEST(MusicPlayer, ForegroundMusicFollowsTheQueuedNotes) {
  PlayerRig rig;
  EXPECT_FALSE(rig.g.play("MBCC").has_value());
  EXPECT_FALSE(rig.g.play("MFC").has_value());
  ASSERT_EQ(rig.host.tones.size(), 3u);
  // The two queued quarters fill the first second. The foreground note starts after them, and play
  // returns when it ends, at 1.5 s.
  EXPECT_EQ(rig.host.tones[2].start, rig.t0 + 1'000'000);
  EXPECT_EQ(rig.elapsed(), 1'500'000u);
}

TEST(MusicPlayer, AFaultyStringPlaysNothingAndKeepsTheSettings) {
  PlayerRig rig;
  const auto error = rig.g.play("MB O3 C L99");
  ASSERT_TRUE(error.has_value());
  // The L of L99 is at offset 8. The valid MB, O3 and C before it have no effect either: no tone
  // reaches the host and the settings stay at their defaults.
  EXPECT_EQ(error->offset, 8u);
  EXPECT_TRUE(rig.host.all.empty());
  EXPECT_EQ(rig.g.musicState(), MusicState{});
  EXPECT_EQ(rig.elapsed(), 0u);
}

TEST(MusicPlayer, BeepAndBell) {
  PlayerRig rig;
  rig.g.beep();
  ASSERT_EQ(rig.host.tones.size(), 1u);
  EXPECT_DOUBLE_EQ(rig.host.tones[0].frequency, 800.0);
  EXPECT_EQ(rig.host.tones[0].duration, 250'000u);
  EXPECT_EQ(rig.elapsed(), 250'000u);
  // After queued music, the beep waits its turn.
  EXPECT_FALSE(rig.g.play("MBC").has_value());
  rig.g.beep();
  // The queued C starts when the first beep ends at 250000 and takes 500000 with its gap, so the
  // second beep begins at 750000.
  EXPECT_EQ(rig.host.tones.back().start, rig.t0 + 750'000);
  // The bell character printed in a graphics mode beeps.
  ASSERT_TRUE(rig.g.setMode(12));
  rig.g.print("\a", false);
  EXPECT_DOUBLE_EQ(rig.host.tones.back().frequency, 800.0);
  // The count is what proves the bell sounded, as the beep before it also had 800 Hz: beep, C,
  // beep, bell.
  EXPECT_EQ(rig.host.tones.size(), 4u);
}

}  // namespace
