#pragma once
// The about box the monitor's form carries: title band, the hardware and software lines with
// the update web address, and the OK button. The form's language component translates its
// texts.
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace tzgm::monitor {

// The software-update web address: a setting of the installation, empty when none is set.
QString UpdateWebsite();

// Builds the about box into form (504 x 335). Without an update address the box leaves out
// the address's row (its title, the address and the button that opens it).
void BuildAboutBoxInto(QWidget& form, const QString& updateWebsite, std::function<void()> onOk,
                       std::function<void()> onWebsite);

} // namespace tzgm::monitor
