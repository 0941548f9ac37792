/*
 * Asks the X server whether the root window carries the property that an EWMH window manager sets,
 * through libX11 functions looked up at run time; each failure on the way answers false, as if a
 * manager were there.
 */
#include "desktop/WindowManager.h"

#include <SDL2/SDL_syswm.h>

namespace dravoline {

bool x11_without_window_manager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, so it must be
  // filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL loads libX11 at run time; so do we, rather than linking it for three calls.
  void* lib = SDL_LoadObject("libX11.so.6");
  if (!lib) return false;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using DefaultRoot = Window (*)(Display*);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(lib, "XInternAtom"));
  auto root = reinterpret_cast<DefaultRoot>(SDL_LoadFunction(lib, "XDefaultRootWindow"));
  auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(lib, "XGetWindowProperty"));
  auto xfree = reinterpret_cast<Free>(SDL_LoadFunction(lib, "XFree"));
  bool none = false;
  if (intern && root && get && xfree) {
    Display* d = info.info.x11.display;
    const Atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const int status =
        get(d, root(d), check, 0, 1, False, AnyPropertyType, &type, &format, &items, &left, &data);
    // A missing property still returns Success, with zero items; a failed request proves nothing
    // and leaves the answer false.
    none = status == Success && items == 0;
    // Xlib allocated the data, so XFree releases it, before the library is unloaded.
    if (data) xfree(data);
  }
  SDL_UnloadObject(lib);
  return none;
#else
  (void)window;
  return false;
#endif
}

}  // namespace dravoline
