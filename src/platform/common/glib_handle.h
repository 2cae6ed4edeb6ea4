/*
 * Wraps GLib variants, objects and errors in unique pointers that release them at the end of their
 * scope. A handle takes over a reference the caller already owns and adds none.
 */
#pragma once

#include <gio/gio.h>
#include <memory>
#include <string>

namespace veltaro {

struct VariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T> using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

inline std::string messageOf(const GError* error) {
    return error != nullptr ? error->message : "unknown error";
}

} // namespace veltaro
