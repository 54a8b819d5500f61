#pragma once
// The end of the session or a kill by the user as a request to close: SIGTERM, SIGINT and
// SIGHUP (the terminal or the session going away) end the application's event loops instead
// of the process, so what the program serves (its window socket, its lock) is taken down in
// the order it was built. The stand-in for the end-of-session message a window gets.
#include <QCoreApplication>

namespace tzgm::platform {

// Takes over the three signals for the rest of the process; each arrival quits app's loop.
// Call it once the application object exists.
void quitOnTerminationSignals(QCoreApplication& app);

} // namespace tzgm::platform
