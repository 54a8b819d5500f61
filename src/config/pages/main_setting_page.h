#pragma once
// The main setting page: the assignment buttons beside the mouse drawing, each opening the
// button-function menu, with leader lines to their places on the mouse, and the pointer column
// (acceleration, pointer speed, scroll speed, double-click speed and its test box).
#include "config/pages/config_pages.h"

#include <QObject>

#include <array>

class QLabel;
class QScrollArea;
class QSlider;
class QWidget;

namespace tzgm::config {

class DrawnMenus;
class PageButton;
class TurningPicture;

// The assignment buttons the page builds, BtnSet1 to Btnset9 (the last one hidden); the pages'
// tenth slot has no button.
inline constexpr int kWindowButtonSlots = 9;
static_assert(kWindowButtonSlots <= kFunctionButtonSlots);

class MainSettingPage : public QObject {
    Q_OBJECT
public:
    MainSettingPage(ConfigPages& Pages, DrawnMenus& Menus);

    // The page, parentless: its place is the caller's.
    QWidget* Build();
    // Where Build has the mouse drawing drawn ahead; null (the default): at its first paint.
    void UseStartupWork(PageStartupWork* Work) { FStartupWork = Work; }
    // Both show nothing before Build.
    void ShowButtons();
    void ShowPointer();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildAssignmentButtons(QWidget* Page);
    void BuildPointerColumn(QWidget* Page);
    // Scrolls the double-click test box to the centre once its first paint asked for it and
    // its scroll ranges are known.
    void CentreMouseTestWhenDue();

    ConfigPages& FPages;
    DrawnMenus& FMenus;
    PageStartupWork* FStartupWork = nullptr;
    std::array<PageButton*, kWindowButtonSlots> FFunctionButtons{};
    QSlider* FTrackAccele = nullptr;
    QSlider* FTrackPointSpeed = nullptr;
    QSlider* FTrackScrollSpeed = nullptr;
    QSlider* FTrackMouseDBClick = nullptr;
    // The values of the tracks, at the right end of their headings, and the acceleration's
    // scale under its track, whose chosen level stands out.
    QLabel* FPointSpeedValue = nullptr;
    QLabel* FScrollSpeedValue = nullptr;
    QLabel* FDBClickValue = nullptr;
    std::array<QLabel*, 4> FAcceleScale{};
    QScrollArea* FMouseTest = nullptr;
    TurningPicture* FImageTest = nullptr;
    bool FCentreMouseTest = false;
};

} // namespace tzgm::config
