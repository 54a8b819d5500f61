#pragma once
// Start-up timing, off unless asked for with QT_LOGGING_RULES="tzgm.startup.info=true": the
// window reports the monotonic clock at its first paint, which bench/startup.sh compares
// with the moment it started the program.
#include <QLoggingCategory>

namespace tzgm::config {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Logs "first paint <CLOCK_MONOTONIC ns>" once per process.
void LogFirstPaint();
// Logs "<stage> <CLOCK_MONOTONIC ns>": where the start-up spends its time.
void LogStartupStage(const char* stage);

} // namespace tzgm::config
