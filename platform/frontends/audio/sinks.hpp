// Where the speaker's tones go: a sink plays them, records them or only
// keeps time. Frontends hand every pc::Tone the program schedules to one
// sink (a SoundOutput feeds several).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/host.hpp"

namespace audio {

class ToneSink {
 public:
  virtual ~ToneSink() = default;
  // A tone, in order of start time (tones do not overlap). `now` is the
  // emulated time at which the program scheduled it; the tone may start
  // later (background music is scheduled ahead).
  virtual void play(const pc::Tone& tone, uint64_t now) = 0;
  // Why a sink that should be heard is silent (no sound card, say), or ""
  // when it plays or is not meant to be heard.
  virtual std::string silentBecause() const { return {}; }
};

// Keeps time only: when the last tone ends. The headless default.
class SilentSink : public ToneSink {
 public:
  void play(const pc::Tone& tone, uint64_t now) override;
  uint64_t end() const { return end_; }
  int tones() const { return tones_; }

 private:
  uint64_t end_ = 0;
  int tones_ = 0;
};

// Hands each tone to every sink it holds, in the order they were added.
class SoundOutput : public ToneSink {
 public:
  void add(std::unique_ptr<ToneSink> sink);
  void play(const pc::Tone& tone, uint64_t now) override;
  // The first of its sinks' reasons.
  std::string silentBecause() const override;
  bool empty() const { return sinks_.empty(); }

 private:
  std::vector<std::unique_ptr<ToneSink>> sinks_;
};

}  // namespace audio
