#pragma once
// The monitor's program block: the single-instance guard, TDM, the main form and the loop.

namespace tzgm::monitor {

// Returns the program's exit code; a second instance returns 0 at once.
int RunMonitor(int argc, char** argv);

} // namespace tzgm::monitor
