// The floor the game's start-up is measured against: an SDL window with a renderer, one
// cleared frame presented, then exit. Prints "startup: first-frame MS" measured from the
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::fprintf(stderr, "startup: first-frame %.1f\n", SinceStart());
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
