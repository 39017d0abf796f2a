// Sound output: the square-wave renderer and its timeline, the WAV
// recording of a tune played through the graphics services (length,
// pitch, silent rests), and the SDL sink with and without a device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>

#include "platform/frontends/audio/renderer.hpp"
#include "platform/frontends/audio/sdl_audio.hpp"
#include "platform/frontends/audio/sinks.hpp"
#include "platform/frontends/audio/wav_recorder.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/pc/machine.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

constexpr int kRate = audio::kDefaultSampleRate;

struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<int16_t> samples;
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

uint32_t le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}

// Reads the 44-byte-header PCM files the recorder writes; checks the sizes.
std::optional<Wav> readWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 8, "WAVEfmt ") != 0 ||
      s.compare(36, 4, "data") != 0) {
    return std::nullopt;
  }
  if (le32(s, 4) != s.size() - 8 || le32(s, 40) != s.size() - 44 || le16(s, 20) != 1) return std::nullopt;
  Wav w;
  w.channels = le16(s, 22);
  w.rate = static_cast<int>(le32(s, 24));
  w.bits = le16(s, 34);
  if (le32(s, 28) != static_cast<uint32_t>(w.rate * w.channels * w.bits / 8)) return std::nullopt;
  for (size_t i = 44; i + 1 < s.size(); i += 2) w.samples.push_back(static_cast<int16_t>(le16(s, i)));
  return w;
}

// The strength of one frequency in a stretch of samples (Goertzel).
double power(const std::vector<int16_t>& x, size_t from, size_t to, double frequency, int rate) {
  const double w = 2 * std::numbers::pi * frequency / rate;
  const double k = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < to; ++i) {
    const double s0 = x[i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// Sends the tones a program plays to a recorder.
class RecordingHost : public pc::NullHost {
 public:
  void playTone(pc::Machine& m, const pc::Tone& tone) override {
    if (sink) sink->play(tone, m.clock().now());
  }
  audio::ToneSink* sink = nullptr;
};

struct TuneRecording {
  explicit TuneRecording(const std::string& tune) {
    const std::filesystem::path path = scratch / "tune.wav";
    pc::Machine machine(pc::MachineConfig{}, host);
    std::string error;
    auto wav = audio::WavRecorder::open(path, machine.now(), &error);
    EXPECT_TRUE(wav) << error;
    if (!wav) return;
    host.sink = wav.get();
    graphics::Graphics g(machine);
    EXPECT_FALSE(g.play(tune).has_value());
    EXPECT_TRUE(wav->close(&error)) << error;
    host.sink = nullptr;
    wav.reset();
    result = readWav(path);
  }
  test_support::ScratchDir scratch{"sk-audio"};
  RecordingHost host;
  std::optional<Wav> result;
};

TEST(AudioWav, ACrotchetAtTempo120IsHalfASecondOfItsPitch) {
  TuneRecording rec("T120 L4 C");
  ASSERT_TRUE(rec.result.has_value());
  const Wav& w = *rec.result;
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.rate, kRate);
  EXPECT_EQ(w.samples.size(), static_cast<size_t>(kRate / 2)) << w.seconds() << " s";
  // The note sounds for 7/8 of its length (normal articulation). Of the 84
  // notes the player knows, the strongest in the recording is O4 C.
  const size_t sounding = kRate * 7 / 16;
  int best = -1;
  double bestPower = 0;
  for (int n = 0; n < graphics::kNoteCount; ++n) {
    const double p = power(w.samples, 0, sounding, graphics::noteFrequency(n), kRate);
    if (p > bestPower) {
      bestPower = p;
      best = n;
    }
  }
  EXPECT_EQ(best, 48) << "O4 C";
  // Its zero crossings give the same pitch, 1046.5 Hz.
  int crossings = 0;
  for (size_t i = 1; i < sounding; ++i) crossings += (w.samples[i - 1] < 0) != (w.samples[i] < 0) ? 1 : 0;
  EXPECT_NEAR(crossings / 2.0 / (static_cast<double>(sounding) / kRate), graphics::noteFrequency(48), 5.0);
  // The articulation's gap at the end is silent.
  for (size_t i = sounding + 1; i < w.samples.size(); ++i) ASSERT_EQ(w.samples[i], 0) << "sample " << i;
}

TEST(AudioWav, RestsAreSilentAndTheTimelineHasNoHoles) {
  TuneRecording rec("T120 L4 C P4 N0 ML C");
  ASSERT_TRUE(rec.result.has_value());
  const Wav& w = *rec.result;
  EXPECT_EQ(w.samples.size(), static_cast<size_t>(kRate * 2)) << "four crotchets";
  auto loud = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from; i < to; ++i) n += w.samples[i] != 0 ? 1 : 0;
    return n;
  };
  EXPECT_GT(loud(0, kRate * 7 / 16), kRate / 3);
  EXPECT_EQ(loud(kRate * 7 / 16 + 1, kRate * 3 / 2), 0) << "gap, pause and N0";
  EXPECT_GT(loud(kRate * 3 / 2, kRate * 2), kRate / 3) << "legato to the end";
}

TEST(AudioWav, SilenceBeforeALateToneKeepsTheProgramsTimeline) {
  const test_support::ScratchDir scratch("sk-audio");
  const auto path = scratch / "late.wav";
  std::string error;
  auto wav = audio::WavRecorder::open(path, 1'000'000, &error);
  ASSERT_TRUE(wav) << error;
  wav->play(pc::Tone{1'300'000, 100'000, 440.0}, 1'000'000);
  wav->padTo(2'000'000);
  ASSERT_TRUE(wav->close(&error)) << error;
  EXPECT_TRUE(wav->close()) << "closing twice is harmless";
  const auto w = readWav(path);
  ASSERT_TRUE(w.has_value());
  ASSERT_EQ(w->samples.size(), static_cast<size_t>(kRate));
  for (size_t i = 0; i < static_cast<size_t>(kRate * 3 / 10); ++i) ASSERT_EQ(w->samples[i], 0) << i;
  EXPECT_NE(w->samples[kRate * 3 / 10 + 10], 0);
  for (size_t i = kRate * 4 / 10; i < w->samples.size(); ++i) ASSERT_EQ(w->samples[i], 0) << i;
}

TEST(AudioWav, AnUncreatableFileIsReported) {
  std::string error;
  auto wav = audio::WavRecorder::open("/nonexistent-dir/x.wav", 0, &error);
  EXPECT_FALSE(wav);
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
}

TEST(AudioRenderer, PhaseRunsOnAcrossNotesAndSamplesDoNotDrift) {
  // Two halves of a note give exactly the samples of the whole note.
  audio::ToneRenderer whole(kRate, 0), halves(kRate, 0);
  std::vector<int16_t> a, b;
  whole.render(pc::Tone{0, 500'000, 523.25}, a);
  halves.render(pc::Tone{0, 250'000, 523.25}, b);
  halves.render(pc::Tone{250'000, 250'000, 523.25}, b);
  EXPECT_EQ(a, b);
  // Many short tones of awkward lengths add up to the exact sample count.
  audio::ToneRenderer r(kRate, 7);
  std::vector<int16_t> out;
  uint64_t t = 7;
  for (int i = 0; i < 1000; ++i) {
    r.render(pc::Tone{t, 1234, i % 2 ? 440.0 : 0.0}, out);
    t += 1234;
  }
  EXPECT_EQ(out.size(), static_cast<size_t>(1'234'000ull * kRate / 1'000'000));
  // A tone that starts before the end of what was rendered is cut, never
  // rendered twice.
  std::vector<int16_t> more;
  r.render(pc::Tone{t - 5000, 10'000, 440.0}, more);
  EXPECT_EQ(more.size(), static_cast<size_t>((t + 5000 - 7) * kRate / 1'000'000 - out.size()));
}

TEST(AudioRenderer, LevelsAndTheLimitsOfTheSampleRate) {
  audio::SquareWave wave(kRate);
  std::vector<int16_t> out;
  wave.tone(1046.5, kRate / 10, out);
  int peak = 0;
  for (int16_t s : out) peak = std::max(peak, std::abs(int{s}));
  EXPECT_GT(peak, 0.2 * 32767);
  EXPECT_LE(peak, 0.26 * 32767);
  out.clear();
  wave.tone(kRate / 2.0, 100, out);  // cannot be carried: silence
  wave.tone(0.0, 100, out);
  for (int16_t s : out) EXPECT_EQ(s, 0);
}

TEST(AudioSinks, SilentSinkOnlyKeepsTime) {
  audio::SilentSink s;
  s.play(pc::Tone{100, 50, 440}, 0);
  s.play(pc::Tone{150, 25, 0}, 0);
  EXPECT_EQ(s.end(), 175u);
  EXPECT_EQ(s.tones(), 2);
}

TEST(AudioSdl, PlaysOnTheDummyDriverAndStaysSilentWithoutOne) {
  ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
  {
    audio::SdlAudioSink sink;
    EXPECT_FALSE(sink.opened()) << "nothing is opened before the first tone";
    sink.play(pc::Tone{0, 200'000, 440.0}, 0);
    EXPECT_TRUE(sink.opened()) << sink.error();
    EXPECT_GT(sink.queuedBytes(), 0u);
  }
  ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
  {
    audio::SdlAudioSink sink;
    sink.play(pc::Tone{0, 200'000, 440.0}, 0);
    sink.play(pc::Tone{200'000, 200'000, 440.0}, 0);
    EXPECT_FALSE(sink.opened());
    EXPECT_TRUE(sink.failed());
    EXPECT_FALSE(sink.error().empty());
  }
  unsetenv("SDL_AUDIODRIVER");
}

// Opening the sound card through ALSA writes nothing on standard error,
// whether there is a card or not (without one, ALSA's own diagnostics
// would cover the program's screen; the reason is the sink's error).
TEST(AudioSdl, AlsaSaysNothingOnStandardError) {
  test_support::ScratchDir scratch("AlsaSaysNothing");
  const std::filesystem::path captured = scratch.path() / "stderr";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ASSERT_GE(dup2(file, STDERR_FILENO), 0);
  close(file);
  ASSERT_EQ(setenv("SDL_AUDIODRIVER", "alsa", 1), 0);
  std::string error;
  {
    audio::SdlAudioSink sink;
    sink.play(pc::Tone{0, 200'000, 440.0}, 0);
    error = sink.error();
  }
  unsetenv("SDL_AUDIODRIVER");
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::ifstream in(captured);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "") << "the sink's own error: " << error;
}

}  // namespace
