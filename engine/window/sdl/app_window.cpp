#include "engine/window/sdl/app_window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/render/sdl/sdl_render_backend.h"

namespace tb {

std::unique_ptr<AppWindow> AppWindow::Open(const WindowSettings& settings) {
  // Leaving full screen or losing focus must not minimise the game.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Keep the desktop compositor running while windowed.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("window: cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!window) {
    Log::Error(std::string("window: cannot open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);
  return std::unique_ptr<AppWindow>(
      new AppWindow(window, settings.vsync && settings.paced, settings.paced));
}

AppWindow::AppWindow(SDL_Window* window, bool vsync, bool paced)
    : _window(window), _vsync(vsync), _paced(paced) {}

AppWindow::~AppWindow() {
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void AppWindow::OpenGamepads() {
  if (_gamepadsTried) return;
  _gamepadsTried = true;
  // Not shut down with the window: the input code may still hold pads then, and closes
  // them itself.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("gamepads: not available (") + SDL_GetError() + ")");
  }
}

std::unique_ptr<RenderBackend> AppWindow::CreateBackend() {
  return SdlRenderBackend::ForWindow(_window, _vsync);
}

void AppWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) _quit = true;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
      ToggleFullscreen();
    }
    // A listener may add or remove listeners; the change applies from the next event.
    const std::vector<Listener> listeners = _listeners;
    for (const Listener& l : listeners) l.fn(event);
  }
}

int AppWindow::AddEventListener(EventListener listener) {
  _listeners.push_back({_nextListener, std::move(listener)});
  return _nextListener++;
}

void AppWindow::RemoveEventListener(int id) {
  std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void AppWindow::SetFullscreen(bool fullscreen) {
  if (fullscreen == IsFullscreen()) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("window: cannot change full screen: ") + SDL_GetError());
  }
}

bool AppWindow::IsFullscreen() const {
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

PixelSize AppWindow::WindowSize() const {
  PixelSize size;
  SDL_GetWindowSize(_window, &size.width, &size.height);
  return size;
}

PixelSize AppWindow::DrawableSize() const {
  PixelSize size;
  if (SDL_Renderer* renderer = SDL_GetRenderer(_window)) {
    SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
  } else {
    SDL_GetWindowSizeInPixels(_window, &size.width, &size.height);
  }
  return size;
}

float AppWindow::PixelScale() const {
  const PixelSize points = WindowSize();
  const PixelSize pixels = DrawableSize();
  return points.width > 0 && pixels.width > 0 ? static_cast<float>(pixels.width) / points.width
                                              : 1.0f;
}

void AppWindow::SetIcon(int width, int height, const uint32_t* pixels) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(_window, surface);
  SDL_FreeSurface(surface);
}

void AppWindow::PaceFrame() {
  if (!_paced) return;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
  const double start = now();
  const double wait = _pacer.Wait(start);
  if (wait > 0) {
    const double until = start + wait;
    // Sleep the bulk in short naps (the system's sleep is coarse), looking for a request
    // to close between them so closing the window is not held a frame; then spin the
    // last millisecond or so.
    while (until - now() > 0.003) {
      SDL_Delay(2);
      SDL_PumpEvents();
      if (SDL_HasEvent(SDL_QUIT)) break;
    }
    while (now() < until && !SDL_HasEvent(SDL_QUIT)) {
    }
  }
  _pacer.Started(now());
}

}  // namespace tb
