// Plays the speaker through SDL2 audio. The device is opened at the first
// tone, not before, so programs that never sound never touch the audio
// system. Without an audio device (or when SDL cannot open one) the sink
// stays silent and the program carries on; SDL's "dummy" and "disk"
// drivers (SDL_AUDIODRIVER) work where there is no sound card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontends/audio/renderer.hpp"
#include "platform/frontends/audio/sinks.hpp"

namespace audio {

class SdlAudioSink : public ToneSink {
 public:
  explicit SdlAudioSink(int sampleRate = kDefaultSampleRate);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  // Renders the tone into the device's queue. When the queue has run dry
  // the timeline restarts a little ahead of `now` (kLeadMicros), so a tone
  // is heard when the program meant it, not late by the silence in between.
  void play(const pc::Tone& tone, uint64_t now) override;

  bool opened() const { return device_ != 0; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }  // why it is silent
  std::string silentBecause() const override { return failed_ ? error_ : std::string(); }
  // Bytes waiting in the device's queue.
  uint32_t queuedBytes() const;

  // How far ahead of the program the sound is queued when it starts afresh:
  // enough for the device's first buffer.
  static constexpr uint64_t kLeadMicros = 40'000;

 private:
  bool open();

  int rate_;
  uint32_t device_ = 0;
  bool initialised_ = false;  // this sink started SDL's audio subsystem
  bool failed_ = false;
  std::string error_;
  ToneRenderer renderer_;
  std::vector<int16_t> buffer_;
};

}  // namespace audio
