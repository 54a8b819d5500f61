/*
 * Builds the page for choosing the light colour, brightness and breathing speed, and shows the
 * current choice on it. Build creates the widgets and connects them so that each choice goes to
 * ConfigPages; the page keeps no colour or level of its own. ShowLight reads the values back from
 * FPages.View() and sets the preview, squares, radios and drop-down. It blocks the signals of the
 * controls it sets, because a change made by code would otherwise be reported as a choice by the
 * user.
 */
#include "config/pages/colour_page.h"

#include "config/pages/page_builders.h"
#include "config/pages/page_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tzgm::config {

namespace {

// The hidden custom colour panel, row by row.
constexpr std::array<quint32, 33> kPanelColours{
    0xFFB90001, 0xFFFE0000, 0xFFFF4700, 0xFEFF6B01, 0xFFFF9D45, 0xFFFFBA58, 0xFFF8E801,
    0xFFF6FF4E, 0xFFC9FF4F, 0xFFA6FF4F, 0xFF84FF4E, 0xFF00FF01, 0xFF02B534, 0xFF00A536,
    0xFF00CF7B, 0xFF00D09E, 0xFF00CBCF, 0xFF6BE1E3, 0xFF29C5FE, 0xFF26A2EA, 0xFF649EF0,
    0xFF2484EA, 0xFF0048FE, 0xFF0E0FFF, 0xFF0F0FBD, 0xFF5907FF, 0xFF790CFF, 0xFFA10CFE,
    0xFFAA6CE7, 0xFFB30AD7, 0xFFC90BFF, 0xFFCE0ADA, 0xFFD90A7E};

} // namespace

// Only the reference is kept, so the ConfigPages object must outlive this one.
ColourPage::ColourPage(ConfigPages& Pages) : FPages(Pages) {}

// Returns the page without a parent, so the caller has to place it and take ownership. The child
// widgets belong to the page and go with it.
QWidget* ColourPage::Build() {
    auto* page = new PagePanel;
    page->setObjectName(QStringLiteral("TabItemColor"));
    auto* picture = new MousePicture(page);
    picture->setObjectName(QStringLiteral("ImageMouseLight"));
    picture->setGeometry(40, 20, 200, 310);
    FPreview = new LightPreview(page);
    FPreview->setGeometry(95, 150, 90, 90);
    MakeLabel(page, QStringLiteral("LabelLightColor"), QStringLiteral("LIGHT COLOR"),
              {290, 16, 200, 20}, 13, true);
    for (int k = 0; k < static_cast<int>(kPresetColours.size()); ++k) {
        auto* square = new ColourSquare(QStringLiteral("RTC%1").arg(k + 1),
                                        kPresetColours[static_cast<std::size_t>(k)], page);
        // Three squares to a row, 40 apart: k = 4 is column 1 of row 1 and sits at 330, 86.
        square->move(290 + (k % 3) * 40, 46 + (k / 3) * 40);
        connect(square, &ColourSquare::colourClicked, this,
                [this](quint32 c) { FPages.ColourSquareClicked(c); });
    }
    // The custom colour choice the form keeps hidden.
    MakeLabel(page, QStringLiteral("LabelCustomLightColor"), QStringLiteral("CUSTOM LIGHT COLOR"),
              {290, 176, 200, 20})
        ->hide();
    // Hidden but fully connected: ShowLight keeps its current item in step with the colour.
    FComboColorSelect = new QComboBox(page);
    FComboColorSelect->setObjectName(QStringLiteral("ComboColorSelect"));
    FComboColorSelect->setGeometry(290, 200, 140, 24);
    FComboColorSelect->hide();
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("PanelCustomColors"));
    panel->setGeometry(440, 170, 300, 170);
    panel->hide();
    for (int k = 0; k < static_cast<int>(kPanelColours.size()); ++k) {
        const quint32 colour = kPanelColours[static_cast<std::size_t>(k)];
        auto* square = new ColourSquare(QStringLiteral("Rectangle%1").arg(10 + k), colour, panel);
        // Seven squares to a row, 34 apart: k = 9 sits at 68, 34. The 33 colours fill five rows,
        // which is the panel's height of 170.
        square->move((k % 7) * 34, (k / 7) * 34);
        connect(square, &ColourSquare::colourClicked, this,
                [this](quint32 c) { FPages.ColourSquareClicked(c); });
        // The text is the colour in upper-case hex, such as "#FFB90001". The number itself goes in
        // as item data, which the change handler sends and ShowLight searches for.
        FComboColorSelect->addItem(QColor::fromRgba(colour).name(QColor::HexArgb).toUpper(),
                                   QVariant::fromValue(colour));
    }
    // Connected only after the list is filled. The first item added to an empty combo box becomes
    // the current one, and that change would otherwise be sent to ConfigPages as a colour choice.
    connect(FComboColorSelect, &QComboBox::currentIndexChanged, this, [this](int item) {
        // The index is -1 when no item is selected, and then there is no colour to send.
        if (item >= 0) {
            FPages.ColourBoxChanged(FComboColorSelect->itemData(item).toUInt());
        }
    });

    MakeLabel(page, QStringLiteral("LabelBrightness"), QStringLiteral("BRIGHTNESS LEVEL"),
              {520, 16, 240, 20}, 13, true);
    MakeLabel(page, QStringLiteral("LabelBreathing"), QStringLiteral("BREATHING SPEED"),
              {520, 176, 240, 20}, 13, true);
    const std::array<std::pair<const char*, const char*>, 4> levels{{{"RadioLevelClose", "CLOSE"},
                                                                     {"RadioLevelLow", "LOW"},
                                                                     {"RadioLevelMid", "MIDDLE"},
                                                                     {"RadioLevelHigh", "HIGH"}}};
    const std::array<std::pair<const char*, const char*>, 4> speeds{{{"RadioSPClose", " CLOSE"},
                                                                     {"RadioSPLow", " LOW"},
                                                                     {"RadioSPMid", " MIDDLE"},
                                                                     {"RadioSPHigh", " HIGH"}}};
    // All eight radios have the same parent, and Qt would treat them as one exclusive set. The two
    // groups let brightness and speed each have a checked radio.
    auto* brightGroup = new QButtonGroup(page);
    brightGroup->setObjectName(QStringLiteral("Light"));
    auto* speedGroup = new QButtonGroup(page);
    speedGroup->setObjectName(QStringLiteral("SPEED"));
    for (int t = 0; t < 4; ++t) {
        QRadioButton* b =
            MakeRadio(page, QString::fromUtf8(levels[t].first), QString::fromUtf8(levels[t].second),
                      {520, 46 + t * 30, 200, 24}, t);
        QRadioButton* s =
            MakeRadio(page, QString::fromUtf8(speeds[t].first), QString::fromUtf8(speeds[t].second),
                      {520, 206 + t * 30, 200, 24}, t);
        brightGroup->addButton(b, t);
        speedGroup->addButton(s, t);
        FBrightness[static_cast<std::size_t>(t)] = b;
        FBreathing[static_cast<std::size_t>(t)] = s;
        // toggled fires both for the radio that loses the mark and for the one that gains it, so
        // only the latter reports. It also fires on setChecked, not just on clicks.
        connect(b, &QRadioButton::toggled, this, [this, t](bool on) {
            if (on) {
                FPages.BrightnessChosen(t);
            }
        });
        connect(s, &QRadioButton::toggled, this, [this, t](bool on) {
            if (on) {
                FPages.BreathingSpeedChosen(t);
            }
        });
    }
    return page;
}

void ColourPage::ShowLight() {
    if (FPreview == nullptr) {
        return; // the page is not built yet
    }
    const PageView& view = FPages.View();
    FPreview->SetStrokeColour(view.LightColour);
    // The search goes through all levels below the page, so it reaches the preset squares and
    // those in the hidden panel.
    for (ColourSquare* square : FPreview->parentWidget()->findChildren<ColourSquare*>()) {
        // Compares red, green and blue only. The alpha byte is masked off, so 0xFEFF6B01 and
        // 0xFFFF6B01 count as the same colour.
        square->SetChosen((square->Colour() & 0xFFFFFFu) == (view.LightColour & 0xFFFFFFu));
    }
    for (const auto& [radios, tag] :
         {std::pair{&FBrightness, view.BrightnessTag}, std::pair{&FBreathing, view.BreathingTag}}) {
        // A tag outside 0 to 3 leaves that row of radios as it was.
        if (tag >= 0 && tag < 4) {
            QRadioButton* r = (*radios)[static_cast<std::size_t>(tag)];
            // Only the radio being checked needs blocking: the one that loses its mark sends
            // toggled(false), which the handlers ignore.
            const QSignalBlocker block(r);
            r->setChecked(true);
        }
    }
    // Unlike the squares, this compares the whole value including alpha. A colour not in the list
    // gives -1, which clears the selection.
    const int item = FComboColorSelect->findData(QVariant::fromValue(view.LightColour));
    const QSignalBlocker block(FComboColorSelect);
    FComboColorSelect->setCurrentIndex(item);
}

} // namespace tzgm::config
