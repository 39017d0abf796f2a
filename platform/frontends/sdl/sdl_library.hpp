// SDL2, loaded when it is first needed: at the first window or the first
// tone, not at start. The programs do not link it, so --help, a headless
// run and a terminal run that plays no sound load no SDL, X11 or audio
// library (and start the faster for it). The window and the sound card
// reach SDL only through the table of functions here.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

// The SDL functions the frontends call, taken from the library once it is
// loaded. Each member has the type of the SDL function of its name.
struct Api {
#define SK_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice)       \
  X(CreateRenderer)         \
  X(CreateTexture)          \
  X(CreateWindow)           \
  X(DestroyRenderer)        \
  X(DestroyTexture)         \
  X(DestroyWindow)          \
  X(GetCurrentVideoDriver)  \
  X(GetDesktopDisplayMode)  \
  X(GetError)               \
  X(GetModState)            \
  X(GetNumVideoDisplays)    \
  X(GetQueuedAudioSize)     \
  X(GetRendererOutputSize)  \
  X(GetWindowPosition)      \
  X(GetWindowSize)          \
  X(InitSubSystem)          \
  X(LockTexture)            \
  X(OpenAudioDevice)        \
  X(PauseAudioDevice)       \
  X(PollEvent)              \
  X(QueueAudio)             \
  X(Quit)                   \
  X(QuitSubSystem)          \
  X(RenderClear)            \
  X(RenderCopy)             \
  X(RenderPresent)          \
  X(RenderReadPixels)       \
  X(SetHint)                \
  X(SetRenderDrawColor)     \
  X(SetWindowMinimumSize)   \
  X(StartTextInput)         \
  X(UnlockTexture)          \
  X(WaitEventTimeout)       \
  X(WasInit)
#define SK_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  SK_SDL_FUNCTIONS(SK_SDL_MEMBER)
#undef SK_SDL_MEMBER
};

// Loads SDL2 on the first call (later calls return the same table). Null
// when it cannot be loaded, with the reason in *why when given.
const Api* load(std::string* why = nullptr);

// The table, for code that runs only after load() succeeded (a window that
// is open, a sound device that was opened).
const Api& api();

// Whether SDL2 has been loaded into the process.
bool loaded();

}  // namespace sdl
