#pragma once
// Inside the platform layer only: delivery to a window served by this process on the calling
// thread, which could never answer over its socket while that thread waits for the answer.
#include <QString>
#include <cstdint>

namespace tzgm::platform {

// False when no such window serves on this thread; otherwise true, with the handler's
// result and the status as a socket reply would carry them.
bool deliverToLocalWindow(const QString& windowClass, std::uint16_t kind, std::uint32_t msg,
                          std::int64_t wParam, std::int64_t lParam, std::int64_t* result,
                          std::uint32_t* status);

} // namespace tzgm::platform
