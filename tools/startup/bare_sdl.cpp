// The floor the game's start-up is measured against: an SDL window with a renderer, one
// cleared frame presented, then exit. Prints "startup: first-frame MS" (and the phases the
// game prints too: run, window-open, renderer-made) measured from the
// moment given in TB_STARTUP_T0 (the steady clock's nanoseconds, set by startup_time).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double SinceStart() {
  const char* t0 = std::getenv("TB_STARTUP_T0");
  if (!t0) return 0;
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  return (ns - std::strtod(t0, nullptr)) / 1e6;
}

}  // namespace

int main(int, char**) {
  std::fprintf(stderr, "startup: run %.1f\n", SinceStart());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
  if (window) std::fprintf(stderr, "startup: window-open %.1f\n", SinceStart());
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  std::fprintf(stderr, "startup: renderer-made %.1f\n", SinceStart());
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::fprintf(stderr, "startup: first-frame %.1f\n", SinceStart());
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
