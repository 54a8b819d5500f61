#include "uikit/skin/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tzgm::uikit {

namespace {
int busyDepth = 0;
} // namespace

void BeginBusyCursor() {
    if (busyDepth == 0) {
        // The application's override stack keeps the cursor there was, whatever it was.
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ++busyDepth;
}

void EndBusyCursor() {
    if (busyDepth < 1) {
        return;
    }
    --busyDepth;
    if (busyDepth == 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

int BusyCursorDepth() {
    return busyDepth;
}

} // namespace tzgm::uikit
