#include "platform/pointer/pointer_settings_gnome.h"

#include "platform/pointer/pointer_settings.h"
#include "platform/pointer/pointer_settings_mapping.h"

#include <sys/stat.h>

#if TZGM_HAVE_GIO
#include "platform/pointer/gio_library.h"

#include <cstring>
#include <mutex>
#endif

namespace tzgm::platform {

bool sessionBusAvailable() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    // Where the variable is unset, GIO looks for the bus of the user's session here.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        return false;
    }
    struct stat st {};
    return ::stat((runtime + "/bus").constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

#if TZGM_HAVE_GIO
namespace {

constexpr const char* kMouseSchema = "org.gnome.desktop.peripherals.mouse";
constexpr const char* kSpeedKey = "speed";
constexpr const char* kAccelKey = "accel-profile";
constexpr const char* kDoubleClickKey = "double-click";

class GnomePointerSettings final : public PointerSettings {
public:
    GnomePointerSettings(const GioLibrary& gio, GSettingsSchema* schema)
        : gio_(gio), settings_(gio.settings_new_full(schema, nullptr, nullptr)),
          hasSpeed_(gio.settings_schema_has_key(schema, kSpeedKey)),
          hasAccel_(gio.settings_schema_has_key(schema, kAccelKey)),
          hasDoubleClick_(gio.settings_schema_has_key(schema, kDoubleClickKey)) {}
    ~GnomePointerSettings() override { gio_.object_unref(settings_); }

    QString backendName() const override { return QStringLiteral("gnome"); }

    PointerResult read(PointerSetting setting) override {
        std::lock_guard lock(mutex_);
        switch (setting) {
        case PointerSetting::PointerSpeed:
            if (!hasSpeed_) {
                return notSupported(kDefaultPointerSpeed);
            }
            return {PointerStatus::Applied,
                    pointerSpeedFromGnomeSpeed(gio_.settings_get_double(settings_, kSpeedKey)),
                    {}};
        case PointerSetting::AccelerationLevel: {
            if (!hasAccel_) {
                return notSupported(lastLevel_ >= 0 ? lastLevel_ : 1);
            }
            gchar* profile = gio_.settings_get_string(settings_, kAccelKey);
            const int level =
                accelerationLevelFromGnomeProfile(QString::fromUtf8(profile), lastLevel_);
            g_free(profile);
            return {PointerStatus::Applied, level, {}};
        }
        case PointerSetting::WheelScrollLines:
            return notSupported(wheelLines_);
        case PointerSetting::DoubleClickTime:
            if (!hasDoubleClick_) {
                return notSupported(kDefaultDoubleClickTime);
            }
            return {PointerStatus::Applied, gio_.settings_get_int(settings_, kDoubleClickKey), {}};
        }
        return {PointerStatus::InvalidValue, 0, QStringLiteral("unknown pointer setting")};
    }

    PointerResult write(PointerSetting setting, int value) override {
        PointerResult checked = normalisePointerValue(setting, value);
        if (checked.status != PointerStatus::Applied) {
            return checked;
        }
        const int v = checked.value;
        std::lock_guard lock(mutex_);
        switch (setting) {
        case PointerSetting::PointerSpeed:
            if (!hasSpeed_) {
                return notSupported(v);
            }
            return store(v, kSpeedKey, g_variant_new_double(gnomeSpeedFromPointerSpeed(v)));
        case PointerSetting::AccelerationLevel: {
            if (!hasAccel_) {
                lastLevel_ = v;
                return notSupported(v);
            }
            PointerResult r =
                store(v, kAccelKey, g_variant_new_string(gnomeAccelProfileFromLevel(v)));
            if (r.applied()) {
                lastLevel_ = v;
            }
            return r;
        }
        case PointerSetting::WheelScrollLines:
            wheelLines_ = v;
            return notSupported(v);
        case PointerSetting::DoubleClickTime:
            if (!hasDoubleClick_) {
                return notSupported(v);
            }
            return store(v, kDoubleClickKey, g_variant_new_int32(v));
        }
        return {PointerStatus::InvalidValue, v, QStringLiteral("unknown pointer setting")};
    }

private:
    static PointerResult notSupported(int value) {
        return {PointerStatus::NotSupported, value, pointerNotSupportedMessage()};
    }

    // wanted: a floating reference, consumed here. A value the desktop already holds is not
    // written again: every write wakes the desktop's settings daemon and its listeners.
    PointerResult store(int value, const char* key, GVariant* wanted) {
        g_variant_ref_sink(wanted);
        GVariant* held = gio_.settings_get_value(settings_, key);
        const bool same = g_variant_equal(held, wanted);
        g_variant_unref(held);
        if (same) {
            g_variant_unref(wanted);
            return {PointerStatus::Applied, value, {}};
        }
        bool ok = gio_.settings_is_writable(settings_, key) &&
                  gio_.settings_set_value(settings_, key, wanted);
        if (ok) {
            // Hands the change to the desktop's store before we go on: a worker thread that
            // ends right after must not take it along unwritten. A store that cannot commit
            // it (dconf without a session bus) drops it again, so what counts is what reads
            // back, never the call's own answer.
            gio_.settings_sync();
            GVariant* now = gio_.settings_get_value(settings_, key);
            ok = g_variant_equal(now, wanted);
            g_variant_unref(now);
        }
        g_variant_unref(wanted);
        if (!ok) {
            return {PointerStatus::Failed, value,
                    QStringLiteral("the desktop did not take the value of %1")
                        .arg(QString::fromLatin1(key))};
        }
        return {PointerStatus::Applied, value, {}};
    }

    const GioLibrary& gio_;
    std::mutex mutex_;
    GSettings* settings_;
    const bool hasSpeed_;
    const bool hasAccel_;
    const bool hasDoubleClick_;
    int lastLevel_ = -1;
    int wheelLines_ = kDefaultWheelScrollLines;
};

} // namespace

std::unique_ptr<PointerSettings> createGnomePointerSettings(QString* why) {
    const GioLibrary* gio = GioLibrary::get(why);
    if (gio == nullptr) {
        return nullptr;
    }
    // Looking the schema up first matters: GSettings aborts the process on a missing schema.
    GSettingsSchemaSource* source = gio->settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? gio->settings_schema_source_lookup(source, kMouseSchema, TRUE) : nullptr;
    if (!schema) {
        if (why) {
            *why = QStringLiteral("the schema %1 is not installed")
                       .arg(QString::fromLatin1(kMouseSchema));
        }
        return nullptr;
    }
    auto settings = std::make_unique<GnomePointerSettings>(*gio, schema);
    gio->settings_schema_unref(schema);
    return settings;
}

bool gnomeSettingsReachDesktop(QString* why) {
    if (qEnvironmentVariable("GSETTINGS_BACKEND") == QLatin1String("memory")) {
        return true; // asked for by name: a test, or a user who wants nothing stored
    }
    // The desktop's store takes writes over the session bus. Without one GIO would try to
    // start a bus of its own (dbus-launch) at every write and print why it could not: asked
    // first, before GIO loads its modules at all.
    if (!sessionBusAvailable()) {
        if (why) {
            *why =
                QStringLiteral("there is no desktop session bus to reach the desktop's settings");
        }
        return false;
    }
    const GioLibrary* gio = GioLibrary::get(why);
    if (gio == nullptr) {
        return false;
    }
    GSettingsBackend* backend = gio->settings_backend_get_default();
    if (!backend) {
        if (why) {
            *why = QStringLiteral("the desktop has no settings store");
        }
        return false;
    }
    const char* type = gio->type_name(G_TYPE_FROM_INSTANCE(backend));
    const bool local = std::strcmp(type, "GMemorySettingsBackend") == 0 ||
                       std::strcmp(type, "GNullSettingsBackend") == 0;
    gio->object_unref(backend);
    if (local && why) {
        *why = QStringLiteral("the desktop has no settings store");
    }
    return !local;
}

#else

std::unique_ptr<PointerSettings> createGnomePointerSettings(QString* why) {
    if (why) {
        *why = QStringLiteral("built without GIO");
    }
    return nullptr;
}

bool gnomeSettingsReachDesktop(QString* why) {
    if (why) {
        *why = QStringLiteral("built without GIO");
    }
    return false;
}

#endif

} // namespace tzgm::platform
