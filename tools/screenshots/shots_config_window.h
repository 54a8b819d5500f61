#pragma once
// What every shot of the configuration window starts from: a registry and runtime folder of
// the shot's own (the user's settings stay untouched), no device and no monitor started.
#include "config/mainwindow/main_window.h"
#include "core/driver/nx_std_command.h"

#include <QTemporaryDir>

namespace tzgm::shots {

// Points the settings and the runtime folder into home for the rest of the process.
void UseShotHome(const QTemporaryDir& home);
// The window's parts for a shot in home: a driver component without a device, pointer values
// that are only kept, the program's own folder, no monitor.
config::TqdGMConfigMain::Components ShotComponents(const QTemporaryDir& home);

} // namespace tzgm::shots
