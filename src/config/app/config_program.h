#pragma once
// The program block of tzGMConfig: the single-instance guard, the data module, the "-runauto"
// start, the main window and its message loop.
namespace tzgm::config {

// The mutex every instance holds while it runs.
inline constexpr const char* kConfigMutexName = "tzZORivuzconfig";

// Runs the program; returns its exit code. A second instance ends at once with 0 and no
// window; so does a "-runauto" start while the stored start flag is 0.
int RunConfigProgram(int argc, char** argv);

} // namespace tzgm::config
