#pragma once
// The per-user runtime folder that holds the sockets of devices and windows and the mutex
// files: $XDG_RUNTIME_DIR/tzgm, or /tmp/tzgm-<uid> when that variable is unset. Other users
// must never reach what is in it, so the folder and its sub-folders are kept at mode 0700.
#include <QString>

namespace tzgm::platform {

// Creates the folder (mode 0700) when missing and tightens an existing one of ours to 0700;
// returns an empty string and sets *error when it cannot be created or tightened, is no folder
// (a symbolic link counts as none) or belongs to another user, whose sockets we must never
// talk to.
QString runtimeDir(QString* error = nullptr);

// A sub-folder of the runtime folder ("devices", "windows", "mutex", "vmouse"), kept 0700 in
// the same way; empty on failure, as above.
QString runtimeSubdir(const QString& name, QString* error = nullptr);

// Whether NAME may name an entry of a runtime sub-folder (a device, a window class, a mutex):
// one path component of [A-Za-z0-9_.-], 1 to 64 characters, neither "." nor "..".
bool isValidRuntimeName(const QString& name);

// The path of socket NAME in the runtime sub-folder; empty with *error naming the path when it
// is longer than a socket address can hold (a long XDG_RUNTIME_DIR), or as above.
QString runtimeSocketPath(const QString& subdir, const QString& name, QString* error = nullptr);

// Whether path fits a socket address; otherwise false with *error naming the path.
bool socketPathFits(const QString& path, QString* error = nullptr);

} // namespace tzgm::platform
