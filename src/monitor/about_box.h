#pragma once
// The about box the monitor's form carries: title band, the hardware and software lines with
// the update web address, and the OK button. The form's language component translates its
// texts.
#include <QList>
#include <functional>

class QLabel;
class QWidget;

namespace tzgm::monitor {

#ifndef TZGM_UPDATE_WEBSITE
#define TZGM_UPDATE_WEBSITE "https://www.tzgm.example/update"
#endif
// The software-update web address: a setting of the build.
inline constexpr const char* kUpdateWebsite = TZGM_UPDATE_WEBSITE;

// Builds the about box into form (504 x 335).
void BuildAboutBoxInto(QWidget& form, std::function<void()> onOk, std::function<void()> onWebsite);

} // namespace tzgm::monitor
