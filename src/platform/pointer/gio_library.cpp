/*
 * Fills the GioLibrary function table from the GIO shared library at run time, and compiles to
 * nothing when TZGM_HAVE_GIO is zero or undefined. Callers reach GIO through the pointers in the
 * returned table instead of linking to it.
 */
#include "platform/pointer/gio_library.h"

#if TZGM_HAVE_GIO
#include "platform/runtime/system_library.h"

namespace tzgm::platform {

// Callers must check for null before using a pointer from the table.
const GioLibrary* GioLibrary::get(QString* why) {
    // GIO keeps threads and type registrations of its own: it stays loaded.
    return LoadedFunctions<GioLibrary>(
        "libgio-2.0.so.0", "the settings library",
        [](SystemLibrary& library, GioLibrary& f) {
            // Each field is paired with its exported C name by hand. A field added to GioLibrary
            // needs its own line here, with the symbol its decltype names, or the pointer is not
            // looked up.
            library.bind(f.settings_schema_source_get_default,
                         "g_settings_schema_source_get_default");
            library.bind(f.settings_schema_source_lookup, "g_settings_schema_source_lookup");
            library.bind(f.settings_schema_unref, "g_settings_schema_unref");
            library.bind(f.settings_schema_has_key, "g_settings_schema_has_key");
            library.bind(f.settings_new_full, "g_settings_new_full");
            library.bind(f.settings_get_double, "g_settings_get_double");
            library.bind(f.settings_get_string, "g_settings_get_string");
            library.bind(f.settings_get_int, "g_settings_get_int");
            library.bind(f.settings_get_value, "g_settings_get_value");
            library.bind(f.settings_set_value, "g_settings_set_value");
            library.bind(f.settings_is_writable, "g_settings_is_writable");
            library.bind(f.settings_sync, "g_settings_sync");
            library.bind(f.settings_backend_get_default, "g_settings_backend_get_default");
            library.bind(f.object_unref, "g_object_unref");
            library.bind(f.type_name, "g_type_name");
        },
        why);
}

} // namespace tzgm::platform
#endif
