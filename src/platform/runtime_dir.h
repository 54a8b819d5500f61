#pragma once
// The per-user runtime folder that holds the sockets of devices and windows and the mutex
// files: $XDG_RUNTIME_DIR/tzgm, or /tmp/tzgm-<uid> when that variable is unset.
#include <QString>

namespace tzgm::platform {

// Creates the folder (mode 0700) when missing; returns an empty string and sets *error when
// it cannot be created or belongs to another user, whose sockets we must never talk to.
QString runtimeDir(QString* error = nullptr);

// A sub-folder of the runtime folder ("devices", "windows", "mutex"), created 0700 when
// missing; empty on failure, as above.
QString runtimeSubdir(const QString& name, QString* error = nullptr);

} // namespace tzgm::platform
