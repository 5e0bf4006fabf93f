/*
 * Holds Ctrl+Shift key combinations on the X11 root window and calls one callback when a held one
 * is pressed. The constructor finds the display and hooks a GDK filter on the root window; grab()
 * turns a key name into a keycode and asks the server for it, and the filter hands key presses to
 * on_key_press(), which compares them with the held grabs. Without an X11 display, or in a Wayland
 * session, display_ stays null, grab() fails and release() does nothing. The lock modifiers found
 * in the constructor serve both grabbing and matching, so the two agree.
 */
#include "platform/linux/gui/x11_global_shortcut.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#undef Status  // Xlib's macro hides qm::Status

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace qm::platform::gui {

namespace {

constexpr unsigned kModifiers = ControlMask | ShiftMask;

Display* x_display(void* display) {
  return static_cast<Display*>(display);
}

// GDK can have an X11 display inside a Wayland session, through XWayland, so the display type
// alone does not settle it.
bool wayland_session() {
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return type != nullptr && std::string_view(type) == "wayland";
}

GdkFilterReturn filter_key_press(GdkXEvent* native, GdkEvent*, gpointer data) {
  const auto* event = static_cast<XEvent*>(native);
  if (event->type == KeyPress) {
    static_cast<X11GlobalShortcut*>(data)->on_key_press(event->xkey.keycode, event->xkey.state);
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace

X11GlobalShortcut::X11GlobalShortcut(std::function<void()> on_pressed)
    : on_pressed_(std::move(on_pressed)) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display) || wayland_session()) return;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  display_ = x;
  root_ = DefaultRootWindow(x);
  // A lock key that is bound to no modifier yields 0 and adds nothing to the mask.
  ignored_ =
      LockMask | XkbKeysymToModifiers(x, XK_Num_Lock) | XkbKeysymToModifiers(x, XK_Scroll_Lock);
  gdk_window_add_filter(gdk_get_default_root_window(), filter_key_press, this);
}

X11GlobalShortcut::~X11GlobalShortcut() {
  if (display_ == nullptr) return;
  // The filter holds a raw `this`. GDK finds it by function and data, so both must be the same
  // pair as in the constructor.
  gdk_window_remove_filter(gdk_get_default_root_window(), filter_key_press, this);
}

std::vector<unsigned> X11GlobalShortcut::lock_variants() const {
  // Every combination of the lock modifiers, so the shortcut works with Num Lock on.
  std::vector<unsigned> bits;
  for (unsigned bit = 1; bit != 0 && bit <= ignored_; bit <<= 1) {
    if ((ignored_ & bit) != 0) bits.push_back(bit);
  }
  std::vector<unsigned> variants;
  // Each subset number picks some of the lock bits. With Caps Lock (2) and Num Lock (16) the
  // variants are 0, 2, 16 and 18.
  for (unsigned subset = 0; subset < (1u << bits.size()); ++subset) {
    unsigned mask = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if ((subset & (1u << i)) != 0) mask |= bits[i];
    }
    variants.push_back(mask);
  }
  return variants;
}

void X11GlobalShortcut::ungrab_all(unsigned keycode) {
  GdkDisplay* display = gdk_display_get_default();
  gdk_x11_display_error_trap_push(display);
  for (unsigned variant : lock_variants()) {
    XUngrabKey(x_display(display_), static_cast<int>(keycode), kModifiers | variant, root_);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
}

Status X11GlobalShortcut::grab(const KeyCombo& combo) {
  if (display_ == nullptr) {
    return fail("global shortcuts need an X11 session; this desktop session gives apps none");
  }
  Display* x = x_display(display_);
  const KeySym keysym = XStringToKeysym(combo.keysym.c_str());
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(x, keysym);
  if (keycode == 0) return fail("the keyboard has no key for " + combo.label);

  GdkDisplay* display = gdk_display_get_default();
  gdk_x11_display_error_trap_push(display);
  for (unsigned variant : lock_variants()) {
    XGrabKey(x, keycode, kModifiers | variant, root_, False, GrabModeAsync, GrabModeAsync);
  }
  // XGrabKey only queues a request. The round trip brings in the server's errors while the trap is
  // still in place.
  XSync(x, False);
  const int error = gdk_x11_display_error_trap_pop(display);
  if (error != 0) {
    // Drop the variants that did succeed: a half-held shortcut would steal keys.
    ungrab_all(keycode);
    if (error == BadAccess) return fail("another program already holds " + combo.label);
    char text[256] = {};
    XGetErrorText(x, error, text, sizeof text);
    return fail("X11 refused the key grab: " + std::string(text));
  }
  grabs_.push_back({keycode, kModifiers});
  return ok();
}

void X11GlobalShortcut::release(const KeyCombo& combo) {
  if (display_ == nullptr) return;
  const KeySym keysym = XStringToKeysym(combo.keysym.c_str());
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(x_display(display_), keysym);
  const auto found = std::find_if(grabs_.begin(), grabs_.end(),
                                  [&](const Grab& grab) { return grab.keycode == keycode; });
  if (found == grabs_.end()) return;
  grabs_.erase(found);
  ungrab_all(keycode);
}

void X11GlobalShortcut::on_key_press(unsigned keycode, unsigned state) {
  // With Num Lock on, Ctrl+Shift arrives as 4 + 1 + 16 = 21; without the lock bit it is 5, which
  // equals kModifiers. Alt or Super held as well stays in the mask and prevents a match.
  const unsigned pressed = state & ~ignored_ & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
  for (const auto& grab : grabs_) {
    if (grab.keycode == keycode && pressed == grab.modifiers) {
      if (on_pressed_) on_pressed_();
      // Nothing touches the iterator after the callback, so the callback may change grabs_.
      return;
    }
  }
}

}  // namespace qm::platform::gui
