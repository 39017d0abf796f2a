#include "platform/frontends/audio/sdl_audio.hpp"

#include <dlfcn.h>

#include "platform/frontends/sdl/sdl_library.hpp"

namespace audio {
namespace {

// Samples per device buffer: about 20 ms at 48 kHz, small enough that a
// note starts promptly.
constexpr Uint16 kDeviceSamples = 1024;

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own diagnostics to standard error, a dozen lines over the
// program's screen on a machine without a sound card, while SDL tries it.
// Why there is no sound is kept as the sink's error instead. ALSA is
// loaded here, before SDL loads the same library, so that its handler can
// be set; it stays loaded. Without ALSA nothing is done.
void quietAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")); set != nullptr) {
      set(&ignoreAlsa);
    }
    return true;
  }();
  (void)done;
}

}  // namespace

SdlAudioSink::SdlAudioSink(int sampleRate) : rate_(sampleRate), renderer_(sampleRate, 0) {}

SdlAudioSink::~SdlAudioSink() {
  if (device_ != 0) sdl::api().CloseAudioDevice(device_);
  if (initialised_) {
    sdl::api().QuitSubSystem(SDL_INIT_AUDIO);
    if (sdl::api().WasInit(SDL_INIT_EVERYTHING) == 0) sdl::api().Quit();
  }
}

bool SdlAudioSink::open() {
  if (device_ != 0) return true;
  if (failed_) return false;
  // SDL is loaded here, at the first tone, not when the program starts.
  if (std::string why; sdl::load(&why) == nullptr) {
    failed_ = true;
    error_ = "no audio: " + why;
    return false;
  }
  if (sdl::api().WasInit(SDL_INIT_AUDIO) == 0) {
    quietAlsa();
    if (sdl::api().InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failed_ = true;
      error_ = std::string("no audio: ") + sdl::api().GetError();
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
  device_ = sdl::api().OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    failed_ = true;
    error_ = std::string("no audio device: ") + sdl::api().GetError();
    return false;
  }
  sdl::api().PauseAudioDevice(device_, 0);
  return true;
}

uint32_t SdlAudioSink::queuedBytes() const { return device_ != 0 ? sdl::api().GetQueuedAudioSize(device_) : 0; }

void SdlAudioSink::play(const pc::Tone& tone, uint64_t now) {
  if (!open()) return;
  // With nothing left in the queue the device is playing silence of its
  // own; the timeline starts again just ahead of the program.
  if (queuedBytes() == 0 || renderer_.endMicros() < now) renderer_.skipTo(now + kLeadMicros);
  buffer_.clear();
  renderer_.render(tone, buffer_);
  if (buffer_.empty()) return;
  if (sdl::api().QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(int16_t))) != 0) {
    error_ = std::string("audio queue: ") + sdl::api().GetError();
  }
}

}  // namespace audio
