/*
 * Opens SDL2 at run time and fills the table of functions through which it is called. load and api
 * both go through state, whose static keeps the result of the single loading attempt, good or bad.
 */
#include "platform/frontends/sdl/sdl_library.hpp"

#include <dlfcn.h>

#include <cstdlib>

namespace sdl {
namespace {

// The library as Debian and the other distributions install it.
constexpr const char* kLibraryNames[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

struct Loaded {
  Api api;
  bool ok = false;
  std::string error;
};

Loaded loadNow() {
  Loaded l;
  void* handle = nullptr;
  for (const char* name : kLibraryNames) {
    handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) break;
  }
  if (handle == nullptr) {
    // dlerror describes the latest failure, so the message speaks of the last name tried.
    const char* why = ::dlerror();
    l.error = std::string("SDL2 cannot be loaded (") + (why != nullptr ? why : "not found") +
              "); install the Debian package libsdl2-2.0-0";
    return l;
  }
  bool all = true;
// The member name gives the symbol: CreateWindow is looked up as SDL_CreateWindow. A missing
// symbol does not stop the pass, so the error names the last one missing.
#define SK_SDL_LOOKUP(name)                                                                 \
  l.api.name = reinterpret_cast<decltype(l.api.name)>(::dlsym(handle, "SDL_" #name));       \
  if (l.api.name == nullptr) {                                                              \
    all = false;                                                                            \
    l.error = "the SDL2 library lacks SDL_" #name " (it is older than this program needs)"; \
  }
  SK_SDL_FUNCTIONS(SK_SDL_LOOKUP)
#undef SK_SDL_LOOKUP
  // The library stays loaded for the life of the process, as if linked.
  l.ok = all;
  return l;
}

Loaded& state() {
  // Runs on the first call only; a failure is kept too, and later calls report it without trying
  // again.
  static Loaded l = loadNow();
  return l;
}

bool gTried = false;

}  // namespace

const Api* load(std::string* why) {
  gTried = true;
  Loaded& l = state();
  if (!l.ok) {
    if (why != nullptr) *why = l.error;
    return nullptr;
  }
  return &l.api;
}

const Api& api() {
  const Api* a = load();
  if (a == nullptr) std::abort();  // only called once load() has succeeded
  return *a;
}

// gTried is tested first because state() would itself load the library.
bool loaded() { return gTried && state().ok; }

}  // namespace sdl
