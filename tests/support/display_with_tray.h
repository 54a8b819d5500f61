#pragma once
// A display of its own with a tray in it, for a test: Xvfb and trayer, as the desktop would have
// them. While it lives, DISPLAY names it and Qt programs started by the test use it. Header only:
// it names the suppressions of the source tree, which only the tests know.
#include "support/child_process.h"
#include "support/prerequisites.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <QString>

#include <chrono>
#include <memory>

namespace tzgm::test {

class DisplayWithTray {
public:
    bool Start(QString* why) {
        const QString xvfb = findTool(QStringLiteral("Xvfb"));
        const QString trayer = findTool(QStringLiteral("trayer"));
        const QString xwininfo = findTool(QStringLiteral("xwininfo"));
        if (xvfb.isEmpty() || trayer.isEmpty() || xwininfo.isEmpty()) {
            *why = QStringLiteral("Xvfb, trayer or xwininfo is not installed");
            return false;
        }
        // -displayfd 1: Xvfb picks a free display and writes its number on its output, after
        // any complaints about the displays it found taken.
        if (!server_.start(
                xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"})) {
            *why = QStringLiteral("Xvfb did not start");
            return false;
        }
        QString number;
        const bool numbered = waitUntil(
            [&] {
                server_.waitForOutput(QStringLiteral("\u0001"), 50); // reads what has come
                for (const QString& line : server_.output().split('\n')) {
                    bool isNumber = false;
                    line.trimmed().toInt(&isNumber);
                    if (isNumber) {
                        number = line.trimmed();
                        return true;
                    }
                }
                return false;
            },
            std::chrono::seconds(20));
        if (!numbered) {
            *why = QStringLiteral("Xvfb gave no display: ") + server_.output();
            return false;
        }
        display_ = std::make_unique<ScopedEnvironmentVariable>(
            "DISPLAY", (QStringLiteral(":") + number).toUtf8());
        platform_ =
            std::make_unique<ScopedEnvironmentVariable>("QT_QPA_PLATFORM", QByteArray("xcb"));
        // Qt's X11 platform keeps D-Bus buffers to the end, in our programs as in any other.
        leaks_ = std::make_unique<ScopedEnvironmentVariable>(
            "LSAN_OPTIONS", QByteArray("suppressions=" TZGM_SOURCE_DIR "/tests/lsan.supp"));
        if (!tray_.start(trayer, {"--SetDockType", "false"})) {
            *why = QStringLiteral("trayer did not start");
            return false;
        }
        // The tray is there once its panel window exists.
        const bool up = waitUntil(
            [&] {
                QString tree;
                runProgram(xwininfo, {"-root", "-tree"}, 5000, &tree);
                return tree.contains(QStringLiteral("\"panel\""));
            },
            std::chrono::seconds(20));
        if (!up) {
            *why = QStringLiteral("trayer shows no panel: ") + tray_.output();
        }
        return up;
    }
    ~DisplayWithTray() {
        tray_.terminate();
        tray_.waitForExit(5000);
        server_.terminate();
        server_.waitForExit(5000);
    }

private:
    ChildProcess server_;
    ChildProcess tray_;
    std::unique_ptr<ScopedEnvironmentVariable> display_;
    std::unique_ptr<ScopedEnvironmentVariable> platform_;
    std::unique_ptr<ScopedEnvironmentVariable> leaks_;
};

} // namespace tzgm::test
