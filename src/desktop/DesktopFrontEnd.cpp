#include "desktop/DesktopFrontEnd.h"

#include <epoxy/gl.h>
#include <malloc.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "desktop/FontAtlas.h"
#include "desktop/MinimapPlacement.h"
#include "desktop/SceneRenderer.h"
#include "desktop/ScreenshotFile.h"
#include "desktop/SdlAudio.h"
#include "desktop/UiCache.h"
#include "desktop/UiRenderer.h"
#include "desktop/UrlLauncher.h"
#include "desktop/WindowManager.h"
#include "desktop/WindowPlacement.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyBindings.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/UiFocus.h"

namespace dravoline {

namespace {

constexpr float kMarkerSize = 18;  // reference pixels
// The minimap is drawn on every third frame (20 times a second at 60): a map that turns with
// the car reads the same at that rate, and it costs as much as a sixth of the 3D view.
constexpr long kMinimapEvery = 3;

constexpr const char* kWindowW = "WindowW";
constexpr const char* kWindowH = "WindowH";
constexpr const char* kWindowX = "WindowX";
constexpr const char* kWindowY = "WindowY";
// The same key as the options panel's fullscreen switch: F11 and the switch are one setting.
constexpr const char* kWindowFullscreen = "Fullscreen";
constexpr int kMinWindow = 64, kMaxWindow = 16384;
constexpr Uint32 kMinimisedWaitMs = 250;
constexpr Uint64 kToastMs = 4000;
constexpr int kRestoringFrames = 30;

bool is_pointer_event(Uint32 type) {
  return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_FINGERDOWN ||
         type == SDL_FINGERUP;
}

}  // namespace

bool DesktopFrontEnd::display_named() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

DesktopFrontEnd::DesktopFrontEnd(Engine& engine, FrontEndOptions options)
    : engine_(engine),
      options_(std::move(options)),
      // A captured frame is the picture at its full size, whatever the frame times would choose.
      scale_(options_.offscreen && options_.render_scale == 0 ? 1.0f : options_.render_scale) {
#ifdef __GLIBC__
  // Mesa's software renderer takes memory for its bins every frame and gives it back after;
  // glibc would return the freed top of the heap to the system each time and fault it all in
  // again (a few hundred page faults a frame). Keep up to this much of it.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  // Not a DesktopError: without its texts the game is unplayable, and a run without a window
  // would fall back to the demo, hiding the missing file.
  const std::filesystem::path font_file =
      options_.font_file.empty() ? default_font_file() : options_.font_file;
  std::unique_ptr<FontAtlas> font = FontAtlas::load(font_file);
  if (!font)
    throw FontError("cannot read the font " + font_file.string() +
                    " (missing, unreadable or not a TrueType font): the game's texts need it");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
    throw DesktopError(std::string("no video: ") + SDL_GetError());
  try {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= options_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = options_.width,
        h = options_.height;
    if (!options_.offscreen) place_window(x, y, w, h);
    window_ = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, flags);
    if (!window_) throw DesktopError(std::string("no window: ") + SDL_GetError());
    // The windowed place is kept here, from what was asked and what the window events say: the
    // window's own answer can be an older size while the X server is busy.
    SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
    windowed_w_ = w;
    windowed_h_ = h;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw DesktopError(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    set_vsync(options_.vsync);
    scale_asked_ = options_.render_scale;

    if (options_.offscreen) {
      width_ = options_.width;
      height_ = options_.height;
      glGenFramebuffers(1, &fbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      glGenRenderbuffers(1, &fbo_color_);
      glBindRenderbuffer(GL_RENDERBUFFER, fbo_color_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fbo_color_);
      glGenRenderbuffers(1, &fbo_depth_);
      glBindRenderbuffer(GL_RENDERBUFFER, fbo_depth_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fbo_depth_);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw DesktopError("no offscreen framebuffer");
    } else {
      SDL_GL_GetDrawableSize(window_, &width_, &height_);
    }

    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>(std::move(font));
    ui_cache_ = std::make_unique<UiCache>();
  } catch (const std::runtime_error& e) {
    teardown();
    if (dynamic_cast<const DesktopError*>(&e)) throw;
    throw DesktopError(e.what());
  }

  input_ = std::make_unique<InputMapper>(engine_.input(), &ads_, engine_.system<KeyBindings>());
  input_->set_window_size(width_, height_);
  if (options_.sound) {
    audio_ = SdlAudio::open(engine_.log());
    if (audio_) {
      audio_->set_listener_volume(engine_.audio().listener_volume());
      engine_.audio().set_backend(audio_.get());
    }
  }
  if (options_.open_urls)
    engine_.urls().set_backend(
        [&log = engine_.log()](const std::string& url) { open_url_with_system(url, log); });
  engine_.set_render_hook([this] { render(); });
  apply_screen_state();
}

DesktopFrontEnd::~DesktopFrontEnd() {
  remember_window();
  engine_.set_render_hook(nullptr);
  if (engine_.audio().backend() == audio_.get()) engine_.audio().set_backend(nullptr);
  if (options_.open_urls) engine_.urls().set_backend(nullptr);
  SDL_EnableScreenSaver();
  teardown();
}

void DesktopFrontEnd::teardown() {
  audio_.reset();
  input_.reset();
  ui_cache_.reset();
  fill_.release();
  view_.release();
  minimap_.release();
  ui_.reset();
  scene_.reset();
  if (context_) {
    if (fbo_) {
      glDeleteFramebuffers(1, &fbo_);
      glDeleteRenderbuffers(1, &fbo_color_);
      glDeleteRenderbuffers(1, &fbo_depth_);
    }
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  SDL_Quit();
}

void DesktopFrontEnd::place_window(int& x, int& y, int& w, int& h) {
  WindowRequest request;
  request.w = options_.width;
  request.h = options_.height;
  bool fullscreen = options_.fullscreen;
  if (options_.remember_window && engine_.has_prefs()) {
    const PrefsStore& p = engine_.prefs();
    // A value out of range (an edited or damaged store) is as good as none.
    const int sw = p.get_int(kWindowW, 0), sh = p.get_int(kWindowH, 0);
    if (!options_.size_chosen && sw >= kMinWindow && sw <= kMaxWindow && sh >= kMinWindow &&
        sh <= kMaxWindow) {
      request.w = sw;
      request.h = sh;
      request.remembered_size = true;
    }
    const int sx = p.get_int(kWindowX, INT_MIN), sy = p.get_int(kWindowY, INT_MIN);
    // INT_MIN (absent) is out of range too, and has no absolute value.
    if (sx > -kMaxWindow * 4 && sx <= kMaxWindow * 4 && sy > -kMaxWindow * 4 &&
        sy <= kMaxWindow * 4) {
      request.x = sx;
      request.y = sy;
    }
    fullscreen = fullscreen || p.get_int(kWindowFullscreen, 0) == 1;
  }
  std::vector<PixelRect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
      displays.push_back({r.x, r.y, r.w, r.h});
  }
  const PixelRect at = dravoline::place_window(displays, request);
  w = at.w;
  h = at.h;
  if (!displays.empty()) {
    x = at.x;
    y = at.y;
  }
  engine_.screen().fullscreen = fullscreen;
}

void DesktopFrontEnd::remember_window() {
  if (!options_.remember_window || options_.offscreen || !window_ || !engine_.has_prefs()) return;
  const int x = windowed_x_, y = windowed_y_, w = windowed_w_, h = windowed_h_;
  PrefsStore& p = engine_.prefs();
  if (w >= kMinWindow && h >= kMinWindow) {
    p.set_int(kWindowW, w);
    p.set_int(kWindowH, h);
    p.set_int(kWindowX, x);
    p.set_int(kWindowY, y);
  }
  p.set_int(kWindowFullscreen, fullscreen_ ? 1 : 0);
}

void DesktopFrontEnd::apply_screen_state() {
  Screen& s = engine_.screen();
  if (s.never_sleep != never_sleep_) {
    never_sleep_ = s.never_sleep;
    never_sleep_ ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }
  if (!options_.offscreen && s.fullscreen != fullscreen_) {
    fullscreen_ = s.fullscreen;
    if (fullscreen_ && x11_without_window_manager(window_)) {
      // Nobody would act on the full screen request: a borderless window over the display.
      SDL_Rect d;
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &d) == 0) {
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, d.x, d.y);
        SDL_SetWindowSize(window_, d.w, d.h);
        covering_display_ = true;
      }
    } else if (!covering_display_) {
      SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    // Back from full screen SDL can keep the full screen's size while the window is its old
    // one (some managers after a quick toggle), and the picture is drawn cropped until the next
    // resize. Asking for the old size sets both straight.
    if (!fullscreen_ && windowed_w_ > 0) {
      if (covering_display_) SDL_SetWindowBordered(window_, SDL_TRUE);
      covering_display_ = false;
      SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
      SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
      restoring_frames_ = kRestoringFrames;
    }
  } else if (!options_.offscreen && restoring_frames_ > 0) {
    // A busy X server can answer with a size from before the request; it is asked again until
    // the window is the size it left.
    --restoring_frames_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != windowed_w_ || h != windowed_h_) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
  }
  if (options_.follow_screen) {
    if (s.vsync != vsync_asked_) set_vsync(s.vsync);
    if (s.render_scale != scale_asked_ && RenderScale::valid_setting(s.render_scale)) {
      scale_asked_ = s.render_scale;
      scale_ = RenderScale(s.render_scale);
    }
  }
  if (!options_.offscreen) SDL_GL_GetDrawableSize(window_, &width_, &height_);
  s.width = width_;
  s.height = height_;
  input_->set_window_size(width_, height_);
  ads_.set_window_size(width_, height_);
}

void DesktopFrontEnd::set_vsync(bool on) {
  vsync_asked_ = on;
  vsync_ = !options_.offscreen && on && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
}

bool DesktopFrontEnd::pump_events() {
  frame_start_ = SDL_GetPerformanceCounter();
  bool open = true;
  const ScreenFit fit = ScreenFit::fit(width_, height_);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      open = false;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused_ = false;
        input_->release_all();
        if (focus_lost_) focus_lost_();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = true;
      } else if ((e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                  e.window.event == SDL_WINDOWEVENT_MOVED) &&
                 !fullscreen_ && !covering_display_ && restoring_frames_ == 0) {
        // The player moved or resized the window.
        SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
        SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        interaction_.mouse_left();
      }
      continue;
    }
    if (options_.offscreen) continue;  // scripted runs take no input from the window
    if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID) mouse_moved_ = true;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !options_.screenshot_dir.empty()) {
      screenshot_asked_ = screenshot_asked_ || !e.key.repeat;
      continue;
    }
    // Hit tests must see the objects as they are now, not as they were drawn: a click may
    // have changed them, and a scene switch frees them.
    if (is_pointer_event(e.type)) layout_.build(engine_, fit);
    // The mouse or a finger in use: the keys' focus ring goes until a key comes again.
    if (is_pointer_event(e.type) || e.type == SDL_MOUSEMOTION)
      if (auto* focus = engine_.system<UiFocus>()) focus->hide();
    if (input_->handle(e) == InputMapper::Action::toggle_fullscreen)
      engine_.screen().fullscreen = !engine_.screen().fullscreen;
  }
  apply_screen_state();
  if (!options_.offscreen) {
    // A full-screen ad coming up takes the pointers from whatever they were holding, without
    // clicks (as an ad's window over the game's would).
    const bool ad_up = ads_.full_screen_up();
    if (ad_up && !ad_was_up_) input_->release_pointers();
    ad_was_up_ = ad_up;
    if (interaction_.press_areas_busy()) {
      layout_.build(engine_, ScreenFit::fit(width_, height_));
      interaction_.update_press_areas(engine_);
    }
    input_->begin_frame();
  }
  return open;
}

void DesktopFrontEnd::run() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (pump_events() && !engine_.quit_requested()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    // A long stall (a dragged window, a debugger) must not become one huge step.
    const double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, 0.1);
    last = now;
    engine_.frame(dt);
    update_cursor(dt);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    // Waiting for an event rather than sleeping: a key or a click wakes the next frame at once.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
      SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
    else if (idle() && spent < 1.0 / kIdleFps)
      SDL_WaitEventTimeout(nullptr, static_cast<int>((1.0 / kIdleFps - spent) * 1000));
    else if (!vsync_ && spent < 1.0 / 120)
      SDL_Delay(static_cast<Uint32>((1.0 / 120 - spent) * 1000));
  }
}

bool DesktopFrontEnd::idle() const {
  return !focused_ || engine_.time().time_scale() == 0 || (still_ && still_());
}

void DesktopFrontEnd::update_cursor(double dt) {
  const bool driving = driving_ && driving_() && !ads_.full_screen_up();
  const bool show = cursor_.update(dt, driving, mouse_moved_);
  mouse_moved_ = false;
  if (show == cursor_shown_) return;
  cursor_shown_ = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void DesktopFrontEnd::take_screenshot() {
  screenshot_asked_ = false;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgba = capture(w, h);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto file = write_new_screenshot(options_.screenshot_dir, local, rgba, w, h);
  toast_ = file ? "Screenshot saved: " + file->string()
                : "No screenshot: cannot write in " + options_.screenshot_dir.string();
  engine_.log().write(toast_);
  toast_until_ = SDL_GetTicks64() + kToastMs;
}

void DesktopFrontEnd::draw_toast() {
  if (toast_.empty()) return;
  if (SDL_GetTicks64() >= toast_until_) {
    toast_.clear();
    return;
  }
  const float s = ScreenFit::fit(width_, height_).scale;
  const float w = std::min(static_cast<float>(width_) - 20 * s, 900 * s), h = 44 * s;
  const Rect r{(static_cast<float>(width_) - w) * 0.5f, static_cast<float>(height_) - h - 24 * s, w,
               h};
  ui_->begin(width_, height_);
  ui_->draw_shape(UiRenderer::panel, r, {0.05f, 0.06f, 0.08f, 0.85f});
  ui_->draw_text(toast_, 20 * s, {r.x + 12 * s, r.y, r.w - 24 * s, r.h}, TextAlign::center,
                 {1, 1, 1, 1});
  ui_->end();
}

void DesktopFrontEnd::render() {
  const ScreenFit fit = ScreenFit::fit(width_, height_);
  layout_.build(engine_, fit);
  const UiInteraction* interaction = options_.offscreen ? nullptr : &interaction_;
  UiFocus* focus = engine_.system<UiFocus>();
  interaction_.set_focus(focus && focus->shown() ? focus->focused() : nullptr);
  ui_cache_->update(*ui_, layout_, interaction, width_, height_);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  std::optional<Rect> map;
  if (const std::optional<Vec4> cover = UiRenderer::opaque_cover(layout_, width_, height_)) {
    // Under a loading cover the world is not worth its drawing.
    glViewport(0, 0, width_, height_);
    glClearColor(cover->x, cover->y, cover->z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    scene_->collect(engine_);
    render_view();
    map = minimap_rect(engine_, fit);
    if (map) render_minimap(*map);
  }

  if (map) {
    ui_->begin(width_, height_);
    const float s = kMarkerSize * fit.scale;
    ui_->draw_shape(UiRenderer::arrow,
                    {map->x + (map->w - s) * 0.5f, map->y + (map->h - s) * 0.5f, s, s},
                    {1.0f, 0.85f, 0.2f, 1.0f});
    ui_->end();
  }
  ui_cache_->composite(fbo_);
  ui_->begin(width_, height_);
  ads_.draw(*ui_);
  ui_->end();
  if (screenshot_asked_) take_screenshot();  // the frame as the player sees it, without the toast
  draw_toast();
  if (!options_.offscreen) SDL_GL_SwapWindow(window_);
  ++frames_;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  scale_.frame(static_cast<double>(SDL_GetPerformanceCounter() - frame_start_) * 1000.0 / freq,
               vsync_);
}

void DesktopFrontEnd::render_view() {
  const float s = scale_.scale();
  if (s >= 1) {
    scene_->render_main(engine_, width_, height_);
    return;
  }
  // Drawn smaller and stretched over the window: the 3D view's cost goes with its pixels.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * s)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * s)));
  view_.bind(w, h);
  scene_->render_main(engine_, w, h);
  view_.draw_to(fbo_, 0, 0, width_, height_);
}

void DesktopFrontEnd::render_minimap(const Rect& rect) {
  const auto x = static_cast<int>(rect.x), w = static_cast<int>(rect.w),
             h = static_cast<int>(rect.h);
  const auto y = static_cast<int>(static_cast<float>(height_) - rect.y - rect.h);
  if (w <= 0 || h <= 0) return;
  // A map that was off last frame, or has a new size, would show an old picture: drawn at once.
  const bool fresh = minimap_frame_ == frames_ - 1 && w == minimap_.width() &&
                     h == minimap_.height() && frames_ - minimap_drawn_ < kMinimapEvery;
  if (!fresh) {
    minimap_.bind(w, h);
    scene_->render_minimap(engine_, {0, 0, rect.w, rect.h}, h);
    minimap_drawn_ = frames_;
  }
  minimap_frame_ = frames_;
  minimap_.draw_to(fbo_, x, y, w, h);
}

void DesktopFrontEnd::clear_and_swap() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!options_.offscreen) SDL_GL_SwapWindow(window_);
}

void DesktopFrontEnd::fill_and_swap() {
  if (fill_.width() != width_ || fill_.height() != height_) {
    fill_.bind(width_, height_);
    glClearColor(0.3f, 0.4f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  fill_.draw_to(fbo_, 0, 0, width_, height_);
  if (!options_.offscreen) SDL_GL_SwapWindow(window_);
}

std::vector<std::uint8_t> DesktopFrontEnd::capture(int& width, int& height) const {
  width = width_;
  height = height_;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) *
                                 static_cast<std::size_t>(height_) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL reads bottom row first.
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(
        rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride),
        rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * stride),
        rows.begin() +
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * stride));
  for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;  // a screenshot is opaque
  return rows;
}

PixelRect DesktopFrontEnd::window_rect() const {
  PixelRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  return r;
}

std::string DesktopFrontEnd::gl_renderer() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "unknown";
}

bool DesktopFrontEnd::save_png(const std::filesystem::path& file) const {
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgba = capture(w, h);
  return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace dravoline
