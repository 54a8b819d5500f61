#pragma once
// GIO's settings functions, from the library loaded the first time GNOME's settings are asked
// for. A program linked with GIO would load it and its libraries at every start, also on a
// desktop that has no GNOME settings, and before its first window shows.
#include <QString>

#if TZGM_HAVE_GIO
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

namespace tzgm::platform {

struct GioLibrary {
    decltype(&::g_settings_schema_source_get_default) settings_schema_source_get_default;
    decltype(&::g_settings_schema_source_lookup) settings_schema_source_lookup;
    decltype(&::g_settings_schema_unref) settings_schema_unref;
    decltype(&::g_settings_schema_has_key) settings_schema_has_key;
    decltype(&::g_settings_new_full) settings_new_full;
    decltype(&::g_settings_get_double) settings_get_double;
    decltype(&::g_settings_get_string) settings_get_string;
    decltype(&::g_settings_get_int) settings_get_int;
    decltype(&::g_settings_get_value) settings_get_value;
    decltype(&::g_settings_set_value) settings_set_value;
    decltype(&::g_settings_is_writable) settings_is_writable;
    decltype(&::g_settings_sync) settings_sync;
    decltype(&::g_settings_backend_get_default) settings_backend_get_default;
    decltype(&::g_object_unref) object_unref;
    decltype(&::g_type_name) type_name;

    // The functions, loaded once; null (with *why) when the library or one of them is missing.
    static const GioLibrary* get(QString* why = nullptr);
};

} // namespace tzgm::platform
#endif
