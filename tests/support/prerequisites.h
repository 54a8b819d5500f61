#pragma once
// Tests that drive programs of the desktop (Xvfb, trayer, xwininfo, xdotool,
// desktop-file-validate) or need its data (GNOME's schemas) skip where one is missing, so a
// machine without them still runs the rest. Where the environment variable CI is set that would
// hide whole groups of tests behind a green run: there a missing prerequisite fails the test.
#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace tzgm::test {

// A program found on PATH, or an empty string.
QString findTool(const QString& name);

// True where CI is set (to anything but "", "0" or "false").
bool prerequisitesRequired();

} // namespace tzgm::test

// Ends the running test for want of a prerequisite: failed where CI is set, skipped elsewhere.
#define TZGM_PREREQUISITE_MISSING(why)                                                             \
    do {                                                                                           \
        const std::string tzgmWhy_ = (why);                                                        \
        if (::tzgm::test::prerequisitesRequired()) {                                               \
            FAIL() << tzgmWhy_                                                                     \
                   << " (required where CI is set: scripts/setup-deps.sh installs it)";            \
        }                                                                                          \
        GTEST_SKIP() << tzgmWhy_;                                                                  \
    } while (false)
