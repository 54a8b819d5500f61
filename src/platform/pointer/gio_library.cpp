#include "platform/pointer/gio_library.h"

#if TZGM_HAVE_GIO
#include <dlfcn.h>

namespace tzgm::platform {
namespace {

struct Loaded {
    GioLibrary functions{};
    QString why;
    bool ok = false;
};

template <typename F> bool bind(void* library, F& function, const char* name, QString& why) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    if (function == nullptr && why.isEmpty()) {
        why = QStringLiteral("the settings library has no %1").arg(QString::fromLatin1(name));
    }
    return function != nullptr;
}

Loaded load() {
    Loaded l;
    // Never unloaded: GIO keeps threads and type registrations of its own.
    void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        l.why = QStringLiteral("the settings library (libgio-2.0.so.0) cannot be loaded");
        return l;
    }
    GioLibrary& f = l.functions;
    l.ok =
        bind(library, f.settings_schema_source_get_default, "g_settings_schema_source_get_default",
             l.why) &
        bind(library, f.settings_schema_source_lookup, "g_settings_schema_source_lookup", l.why) &
        bind(library, f.settings_schema_unref, "g_settings_schema_unref", l.why) &
        bind(library, f.settings_schema_has_key, "g_settings_schema_has_key", l.why) &
        bind(library, f.settings_new_full, "g_settings_new_full", l.why) &
        bind(library, f.settings_get_double, "g_settings_get_double", l.why) &
        bind(library, f.settings_get_string, "g_settings_get_string", l.why) &
        bind(library, f.settings_get_int, "g_settings_get_int", l.why) &
        bind(library, f.settings_get_value, "g_settings_get_value", l.why) &
        bind(library, f.settings_set_value, "g_settings_set_value", l.why) &
        bind(library, f.settings_is_writable, "g_settings_is_writable", l.why) &
        bind(library, f.settings_sync, "g_settings_sync", l.why) &
        bind(library, f.settings_backend_get_default, "g_settings_backend_get_default", l.why) &
        bind(library, f.object_unref, "g_object_unref", l.why) &
        bind(library, f.type_name, "g_type_name", l.why);
    return l;
}

} // namespace

const GioLibrary* GioLibrary::get(QString* why) {
    static const Loaded loaded = load();
    if (!loaded.ok && why != nullptr) {
        *why = loaded.why;
    }
    return loaded.ok ? &loaded.functions : nullptr;
}

} // namespace tzgm::platform
#endif
