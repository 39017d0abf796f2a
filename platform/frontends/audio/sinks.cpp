/*
 * Implements a sink that only keeps time and one that passes tones on to the sinks it owns.
 */
#include "platform/frontends/audio/sinks.hpp"

#include <algorithm>

namespace audio {

void SilentSink::play(const pc::Tone& tone, uint64_t) {
  end_ = std::max(end_, tone.start + tone.duration);
  ++tones_;
}

void SoundOutput::add(std::unique_ptr<ToneSink> sink) {
  // A null sink is dropped here, so the loops below can dereference each entry unchecked.
  if (sink) sinks_.push_back(std::move(sink));
}

void SoundOutput::play(const pc::Tone& tone, uint64_t now) {
  for (auto& s : sinks_) s->play(tone, now);
}

std::string SoundOutput::silentBecause() const {
  for (const auto& sink : sinks_) {
    if (std::string why = sink->silentBecause(); !why.empty()) return why;
  }
  return {};
}

}  // namespace audio
