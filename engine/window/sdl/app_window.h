#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"
#include "engine/window/frame_pacer.h"

struct SDL_Window;
union SDL_Event;

namespace tb {

struct WindowSettings {
  std::string title;
  int width = 1280;  // window size as the desktop counts it
  int height = 720;
  bool fullscreen = false;  // the desktop's own resolution, no mode switch
  bool vsync = true;
  // False: frames run back to back, as fast as they can be drawn (runs in tests, where a
  // display's rate is only time spent waiting). Game time is unaffected.
  bool paced = true;
};

// The game's window: a desktop window, or the page's canvas in the browser. Resizable,
// HiDPI aware (drawing uses every drawable pixel), F11 toggles full screen, and frames
// are paced at 60 a second by vsync plus a limiter (in the browser, by the page's
// animation frames).
//
// A frame of the game loop:   window.PumpEvents(); engine.Frame(); window.PaceFrame();
// (RunFrames runs such frames the way the platform wants them driven),
// where the engine's drawing draws and presents through the backend this window made.
//
// Mouse and touch events arrive in window points; multiply by PixelScale() for drawable
// pixels (the renderer's output and the UI's screen space).
//
// The renderer holding this window's backend must be destroyed before the window.
class AppWindow {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  // Starts SDL's video and opens the window; null with the reason logged when it cannot.
  static std::unique_ptr<AppWindow> Open(const WindowSettings& settings);
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  SDL_Window* Window() const { return _window; }
  // The backend that draws on this window (the renderer takes it over); null on failure.
  std::unique_ptr<RenderBackend> CreateBackend();

  // Hands every pending event to the listeners, in the order they were added. A quit
  // request (closing the window) is noted; F11 toggles full screen.
  void PumpEvents();
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);
  bool QuitRequested() const { return _quit; }
  void RequestQuit() { _quit = true; }

  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

  PixelSize WindowSize() const;    // points, as events count them
  PixelSize DrawableSize() const;  // pixels
  float PixelScale() const;        // drawable pixels per point

  // Starts SDL's gamepad support, once: pads plugged in now or later then arrive as
  // events. Worth leaving until the first frame is up, as looking for devices takes a
  // while; a platform without gamepads logs why and plays on.
  void OpenGamepads();

  // The desktop's icon for the window: pixels 0xAARRGGBB, top row first.
  void SetIcon(int width, int height, const uint32_t* pixels);

  // Call after the frame is presented: waits until the next frame is due.
  void PaceFrame();

  // Runs `frame` once a frame until it returns false; then `done`. The desktop paces the
  // calls at 60 a second; the browser calls at its display's rate, and `frame` decides
  // how much game time each call runs.
  // On the desktop this returns after `done`. In a browser it returns at once and the
  // page's animation frames call back, so both must hold what they use.
  void RunFrames(std::function<bool()> frame, std::function<void()> done);
  // Called with true when the platform hides the running game from the player (a
  // browser's background tab, where frames stop), false when it shows it again; called at
  // once, between frames. A desktop window never calls it.
  void SetHiddenListener(std::function<void(bool hidden)> listener);

 private:
  AppWindow(SDL_Window* window, bool vsync, bool paced);

  SDL_Window* _window = nullptr;
  bool _vsync = true;
  bool _paced = true;
  bool _quit = false;
  bool _gamepadsTried = false;
  struct Listener {
    int id;
    EventListener fn;
  };
  std::vector<Listener> _listeners;
  int _nextListener = 1;
  FramePacer _pacer;
};

}  // namespace tb
