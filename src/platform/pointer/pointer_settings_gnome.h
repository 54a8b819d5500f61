#pragma once
// Inside the platform layer only: whether GNOME's settings, as GIO stores them in this
// process, reach the desktop. With no desktop store GIO falls back to keeping them in memory,
// where nothing but this process sees them; a test asks for that store by name.
#include <QString>

namespace tzgm::platform {

// False, with *why, when the settings would not reach the desktop.
bool gnomeSettingsReachDesktop(QString* why = nullptr);

// Whether a session bus can be reached without starting one: the address in
// DBUS_SESSION_BUS_ADDRESS, or the socket $XDG_RUNTIME_DIR/bus.
bool sessionBusAvailable();

} // namespace tzgm::platform
