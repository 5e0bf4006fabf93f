/*
 * Lets std::unique_ptr own GLib memory by pairing each kind with its release call: g_object_unref
 * for a GObject reference, g_error_free for a GError and g_free for plain strings.
 */
#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>

namespace qm::platform::gui {

// Owns one reference of a GObject.
struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const {
    if (error != nullptr) g_error_free(error);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

}  // namespace qm::platform::gui
