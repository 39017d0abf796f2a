#include "platform/frontends/audio/sdl_audio.hpp"

#include <SDL.h>

namespace audio {
namespace {

// Samples per device buffer: about 20 ms at 48 kHz, small enough that a
// note starts promptly.
constexpr Uint16 kDeviceSamples = 1024;

}  // namespace

SdlAudioSink::SdlAudioSink(int sampleRate) : rate_(sampleRate), renderer_(sampleRate, 0) {}

SdlAudioSink::~SdlAudioSink() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (initialised_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

bool SdlAudioSink::open() {
  if (device_ != 0) return true;
  if (failed_) return false;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failed_ = true;
      error_ = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    initialised_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = rate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kDeviceSamples;
  want.callback = nullptr;  // the queue is fed with SDL_QueueAudio
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    failed_ = true;
    error_ = std::string("no audio device: ") + SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

uint32_t SdlAudioSink::queuedBytes() const { return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0; }

void SdlAudioSink::play(const pc::Tone& tone, uint64_t now) {
  if (!open()) return;
  // With nothing left in the queue the device is playing silence of its
  // own; the timeline starts again just ahead of the program.
  if (queuedBytes() == 0 || renderer_.endMicros() < now) renderer_.skipTo(now + kLeadMicros);
  buffer_.clear();
  renderer_.render(tone, buffer_);
  if (buffer_.empty()) return;
  if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(int16_t))) != 0) {
    error_ = std::string("audio queue: ") + SDL_GetError();
  }
}

}  // namespace audio
