#pragma once
// The desktop front end of one engine: an SDL2 window with an OpenGL 3.3 core context, the
// scene and UI renderers, input from keyboard, game controllers, mouse and touch, sound, and
// the system's URL opener. It installs itself as the engine's render hook, audio backend and
// URL backend, and takes them away again when it goes. The ad network stand-in's banners and
// full-screen ads are drawn over the game and take the pointers they cover.

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/AdOverlay.h"
#include "desktop/CursorPolicy.h"
#include "desktop/InputMapper.h"
#include "desktop/RenderScale.h"
#include "desktop/RenderTarget.h"
#include "desktop/UiInteraction.h"
#include "desktop/UiLayout.h"
#include "desktop/WindowPlacement.h"

namespace dravoline {

class Engine;
class SceneRenderer;
class UiCache;
class UiRenderer;
class SdlAudio;

class DesktopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FrontEndOptions {
  std::string title = "Dravoline";
  int width = 1280;
  int height = 720;
  // A hidden window and a framebuffer of our own of exactly width × height, read back by
  // capture(): for screenshots, independent of what the desktop does with windows.
  bool offscreen = false;
  bool vsync = true;
  bool sound = true;
  bool open_urls = true;
  // The 3D view's size as a share of the window's: 0 lets the frame times choose (RenderScale.h),
  // except offscreen, where it is 1.
  float render_scale = 0;
  // Follow the engine's Screen vsync and render_scale as the player changes them (windowed play;
  // offscreen frames never wait for a display, so only the scale acts there).
  bool follow_screen = false;
  // The TrueType font of the texts; empty for the one in the game's data (default_font_file).
  std::filesystem::path font_file;
  // A player's window: placed within the display and remembered in the preferences store
  // (WindowW, WindowH, WindowX, WindowY, Fullscreen).
  bool remember_window = false;
  bool size_chosen = false;  // width × height came from the command line, not the game's default
  bool fullscreen = false;   // start full screen, whatever was remembered
  // Where the screenshot key (F12) writes; empty: the key does nothing.
  std::filesystem::path screenshot_dir;
};

class DesktopFrontEnd {
 public:
  // Whether the environment names a display at all ($DISPLAY or $WAYLAND_DISPLAY).
  static bool display_named();

  // Throws FontError when the font cannot be read (before it opens anything), DesktopError
  // when no window or GL context can be had.
  DesktopFrontEnd(Engine& engine, FrontEndOptions options);
  ~DesktopFrontEnd();
  DesktopFrontEnd(const DesktopFrontEnd&) = delete;
  DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

  // Called when the window loses the keyboard focus (the game pauses, as on a phone going to
  // the background).
  void set_focus_lost_handler(std::function<void()> handler) { focus_lost_ = std::move(handler); }
  // Whether the game shows a still picture (a pause or quit panel): frames slow down to
  // kIdleFps then, as in a scene whose time scale is 0 and while the window has no focus.
  void set_still_query(std::function<bool()> query) { still_ = std::move(query); }
  // Whether the player drives (no panel up): the mouse cursor hides until the mouse moves.
  void set_driving_query(std::function<bool()> query) { driving_ = std::move(query); }
  static constexpr double kIdleFps = 10;

  // Handles the window's events and prepares the next frame's input. False once the window
  // was closed.
  bool pump_events();
  // Plays until the window closes or the game quits, with frame times from the clock.
  void run();

  // A frame of a bare program: clears the window and swaps, drawing nothing of the game. The
  // frame-time bench measures it beside the game's frames as their floor.
  void clear_and_swap();
  // The same with one textured quad drawn over the whole window: what any pass that fills the
  // window costs at least, measured beside the floor.
  void fill_and_swap();

  // The last rendered frame, RGBA rows top first (offscreen front ends only).
  std::vector<std::uint8_t> capture(int& width, int& height) const;
  // Writes the last rendered frame as a PNG file; false when it cannot be written.
  bool save_png(const std::filesystem::path& file) const;

  // The OpenGL renderer's name (for example "llvmpipe (LLVM 15.0.6, 256 bits)").
  std::string gl_renderer() const;

  // What the last frame showed, as laid out for drawing and pointers.
  const UiLayout& layout() const { return layout_; }
  // The window's place and size on the desktop (as SDL last heard of them).
  PixelRect window_rect() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // The 3D view's renderer (what its last frame drew).
  const SceneRenderer& scene_renderer() const { return *scene_; }
  // The 3D view's render scale for the next frame.
  float render_scale() const { return scale_.scale(); }

 private:
  void render();
  void render_view();
  void render_minimap(const Rect& rect);
  void apply_screen_state();
  void set_vsync(bool on);
  void place_window(int& x, int& y, int& w, int& h);
  void remember_window();
  void take_screenshot();
  void draw_toast();
  void update_cursor(double dt);
  bool idle() const;
  void teardown();

  Engine& engine_;
  FrontEndOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  unsigned fbo_ = 0, fbo_color_ = 0, fbo_depth_ = 0;
  int width_ = 0, height_ = 0;
  bool vsync_ = false;
  bool vsync_asked_ = false;
  float scale_asked_ = 0;
  bool never_sleep_ = false;
  int windowed_w_ = 0, windowed_h_ = 0;  // the window's size before it went full screen
  int windowed_x_ = 0, windowed_y_ = 0;
  bool fullscreen_ = false;
  bool covering_display_ = false;
  int restoring_frames_ =
      0;  // frames left to see the window back at its windowed size  // full screen as a borderless window (no window manager)
  bool focused_ = true;
  bool screenshot_asked_ = false;
  std::string toast_;
  Uint64 toast_until_ = 0;  // SDL ticks
  CursorPolicy cursor_;
  bool mouse_moved_ = false;
  bool cursor_shown_ = true;

  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<UiCache> ui_cache_;
  RenderScale scale_;
  RenderTarget view_{true};     // the 3D view below full scale
  RenderTarget minimap_{true};  // the minimap between its redraws
  RenderTarget fill_{false};    // the picture of fill_and_swap
  long frames_ = 0,
       minimap_frame_ = -1;  // rendered frames; the last with the minimap drawn or shown
  long minimap_drawn_ = -1;
  Uint64 frame_start_ = 0;
  UiLayout layout_;
  UiInteraction interaction_{layout_};
  AdOverlay ads_{engine_, &interaction_};  // in front of the UI for pointers
  bool ad_was_up_ = false;
  std::unique_ptr<InputMapper> input_;
  std::unique_ptr<SdlAudio> audio_;
  std::function<void()> focus_lost_;
  std::function<bool()> still_, driving_;
};

}  // namespace dravoline
