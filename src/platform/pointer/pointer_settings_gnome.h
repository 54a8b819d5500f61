#pragma once
// Inside the platform layer only: whether GNOME's settings, as GIO stores them in this
// process, reach the desktop. With no desktop store GIO falls back to keeping them in memory,
// where nothing but this process sees them; a test asks for that store by name.
namespace tzgm::platform {

bool gnomeSettingsReachDesktop();

} // namespace tzgm::platform
