/*
 * Hands the whole run, exit code included, to RunMonitor.
 */
#include "monitor/monitor_program.h"

int main(int argc, char** argv) {
    return tzgm::monitor::RunMonitor(argc, argv);
}
