// Records the speaker into a WAV file (--wav=FILE): 16-bit mono PCM. The
// time between tones is written as silence, so the file's timeline is the
// program's: a tone that started 3 s after the recording began is heard 3 s
// into the file. The header's sizes are written when the file is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontends/audio/renderer.hpp"
#include "platform/frontends/audio/sinks.hpp"

namespace audio {

class WavRecorder : public ToneSink {
 public:
  // Creates the file (replacing one that is there) and starts the timeline
  // at emulated time `originMicros`. On failure returns null and says why
  // in *error (when given).
  static std::unique_ptr<WavRecorder> open(const std::filesystem::path& path, uint64_t originMicros, std::string* error,
                                           int sampleRate = kDefaultSampleRate);
  ~WavRecorder() override;
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  void play(const pc::Tone& tone, uint64_t now) override;
  // Writes silence up to emulated time t (say, the end of the program), so
  // the file lasts as long as the run.
  void padTo(uint64_t t);
  // Fixes up the header and closes the file; later calls do nothing. False
  // when anything could not be written (the reason in *error). A recording
  // that would outgrow the format's 4 GB stops there and reports it.
  bool close(std::string* error = nullptr);

  uint64_t samples() const { return written_; }

 private:
  WavRecorder(std::FILE* file, std::filesystem::path path, uint64_t originMicros, int sampleRate);
  void write(const std::vector<int16_t>& pcm);
  void fail(const std::string& reason);

  std::FILE* file_;
  std::filesystem::path path_;
  ToneRenderer renderer_;
  std::vector<int16_t> buffer_;
  uint64_t written_ = 0;  // samples in the file
  std::string error_;
};

}  // namespace audio
