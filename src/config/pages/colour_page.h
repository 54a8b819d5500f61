#pragma once
// The colour page: the mouse drawing with the light preview, the preset colour squares, the
// custom colours the form keeps hidden (a panel of squares and a drop-down), and the
// brightness and breathing-speed radio buttons.
#include "config/pages/config_pages.h"

#include <QObject>

#include <array>

class QComboBox;
class QRadioButton;
class QWidget;

namespace tzgm::config {

class LightPreview;

class ColourPage : public QObject {
    Q_OBJECT
public:
    explicit ColourPage(ConfigPages& Pages);

    // The page, parentless: its place is the caller's.
    QWidget* Build();
    // Shows nothing before Build.
    void ShowLight();

private:
    ConfigPages& FPages;
    LightPreview* FPreview = nullptr;
    QComboBox* FComboColorSelect = nullptr;
    std::array<QRadioButton*, 4> FBrightness{};
    std::array<QRadioButton*, 4> FBreathing{};
};

} // namespace tzgm::config
