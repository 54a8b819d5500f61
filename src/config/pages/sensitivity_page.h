#pragma once
// The sensitivity page: a column for each DPI stage with its level button (pressed, the stage
// is off), the X and Y tracks with their values and the link box the form keeps hidden.
#include "config/pages/config_pages.h"

#include <QObject>

#include <array>

class QCheckBox;
class QLabel;
class QSlider;
class QWidget;

namespace tzgm::config {

class PageButton;

class SensitivityPage : public QObject {
    Q_OBJECT
public:
    explicit SensitivityPage(ConfigPages& Pages);

    // The page, parentless: its place is the caller's.
    QWidget* Build();
    // Shows nothing before Build.
    void ShowDPI();

private:
    struct DPIRow {
        PageButton* Level = nullptr;
        QCheckBox* Link = nullptr;
        QSlider* X = nullptr;
        QSlider* Y = nullptr;
        QLabel* XText = nullptr;
        QLabel* YText = nullptr;
    };

    ConfigPages& FPages;
    std::array<DPIRow, kDPIStages> FDPIRows{};
};

} // namespace tzgm::config
