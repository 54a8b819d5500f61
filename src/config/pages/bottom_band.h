#pragma once
// The bottom band's controls, in four rows: the profiles under their label, the mode buttons
// (memory slots) beside the profile-file buttons, the button-set groups the form keeps hidden,
// and the report rate.
#include "config/pages/config_pages.h"

#include <QObject>

#include <array>

class QLabel;
class QRadioButton;
class QWidget;

namespace tzgm::config {

class DrawnMenus;
class PageButton;

// The room the bottom controls take.
inline constexpr int kBottomAreaHeight = 104;
inline constexpr int kBottomAreaWidth = 511;

class BottomBand : public QObject {
    Q_OBJECT
public:
    BottomBand(ConfigPages& Pages, DrawnMenus& Menus);

    // Builds the controls in Bottom, from its top-left corner.
    void Build(QWidget* Bottom);
    void ShowProfileButtons();
    void ShowReportRate();
    void ShowButtonSet();
    void ShowMode();

private:
    ConfigPages& FPages;
    DrawnMenus& FMenus;
    std::array<PageButton*, kProfileCount> FProfileButtons{};
    std::array<PageButton*, 2> FModeButtons{};
    std::array<PageButton*, 2> FHiddenModeButtons{};
    std::array<QLabel*, 2> FModeLabels{};
    std::array<PageButton*, 4> FSetButtons{};
    std::array<QRadioButton*, 5> FRates{};
};

} // namespace tzgm::config
