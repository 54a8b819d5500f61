/*
 * Creates the controls of the bottom band and keeps them in step with the state in ConfigPages.
 * Build makes the controls once and stores pointers to those whose look changes later. A click
 * changes nothing here: it is passed to ConfigPages with the index of the control. The Show
 * methods work the other way and copy values from FPages.View() into the controls. They go through
 * the stored pointers, so Build has to run before them.
 */
#include "config/pages/bottom_band.h"

#include "config/pages/drawn_menus.h"
#include "config/pages/page_builders.h"
#include "config/pages/page_controls.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tzgm::config {

// Keeps references only, so both objects must outlive the band; the control pointers stay null
// until Build.
BottomBand::BottomBand(ConfigPages& Pages, DrawnMenus& Menus) : FPages(Pages), FMenus(Menus) {}

void BottomBand::Build(QWidget* Bottom) {
    // Four rows in 511 x 104: the profiles under their label, the memory slots with the file
    // buttons, the report rate.
    MakeLabel(Bottom, QStringLiteral("LabelGameProfiles"), QStringLiteral("Game Profiles"),
              {0, 0, 200, 18}, 12, true);
    // A pitch of 102 with a width of 98 leaves a gap of 4, so n = 2 spans x 204 to 302. Object
    // names and captions count from 1, while ConfigPages gets n counted from 0.
    for (int n = 0; n < kProfileCount; ++n) {
        PageButton* b = MakeButton(Bottom, QStringLiteral("BSBTNPROFILE%1").arg(n + 1),
                                   QStringLiteral("Profile #%1").arg(n + 1), {n * 102, 20, 98, 28},
                                   QStringLiteral("MyBtn"), true, n);
        FProfileButtons[static_cast<std::size_t>(n)] = b;
        // n is captured by value because the loop variable is gone when the click comes. Passing
        // this as the context ends the connection together with the band.
        connect(b, &QAbstractButton::clicked, this, [this, n] { FPages.ProfileButtonClicked(n); });
    }
    // The mode buttons carry their slot's profile beside their caption: they are wider than
    // the form's, and the file buttons give up the room.
    for (int slot = 0; slot < 2; ++slot) {
        const QString n = QString::number(slot + 1);
        PageButton* mode =
            MakeButton(Bottom, QStringLiteral("BTNMODE") + n, QStringLiteral("Mode") + n,
                       {slot * 88, 52, 84, 26}, QStringLiteral("MODEBUTTON"), true, slot);
        FModeButtons[static_cast<std::size_t>(slot)] = mode;
        connect(mode, &QAbstractButton::clicked, this,
                [this, slot] { FPages.ModeButtonClicked(slot); });
        // A second button per slot on the same rectangle as the mode button. It must stay hidden
        // while the mode button is in use, or the two would cover each other.
        PageButton* hidden =
            MakeButton(Bottom, QStringLiteral("BSBTNMODE") + n, QStringLiteral("Mode") + n,
                       {slot * 88, 52, 84, 26}, QStringLiteral("MyBtn"), false, slot);
        hidden->hide();
        QLabel* slotLabel = MakeLabel(hidden, QStringLiteral("LabelMode%1Profile").arg(n),
                                      QStringLiteral("Profile #") + n, {0, 12, 70, 14}, 10);
        slotLabel->hide();
        FHiddenModeButtons[static_cast<std::size_t>(slot)] = hidden;
        FModeLabels[static_cast<std::size_t>(slot)] = slotLabel;
        // ConfigPages handles the click first, and what it returns is the argument the slot menu
        // is opened with; the button itself is passed along with it.
        connect(hidden, &QAbstractButton::clicked, this, [this, slot, hidden] {
            FMenus.OpenMemorySlotMenu(FPages.HiddenModeButtonClicked(slot), hidden);
        });
    }
    // The set buttons live in a container of their own, so one hide() covers all four. It spans x
    // 152 to 511 in the row of the file buttons, which start at 176, so both cannot be shown there
    // together.
    auto* groups = new QWidget(Bottom);
    groups->setObjectName(QStringLiteral("LayoutLayout1Left"));
    groups->setGeometry(152, 52, 359, 26);
    groups->hide();
    const QStringList setNames{"BSBTNCONFIGNORMAL", "BSBTNCONFIGALTPLUS", "BSBTNCONFIGCTRLPLUS",
                               "BSBTNCONFIGSHIFTPLUS"};
    for (int s = 0; s < 4; ++s) {
        PageButton* b = MakeButton(groups, setNames[s], QStringLiteral("Group %1").arg(s + 1),
                                   {s * 88, 0, 84, 26}, QStringLiteral("MyBtn"), true, s);
        FSetButtons[static_cast<std::size_t>(s)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, s] { FPages.ShowButtonConfigSet(s); });
    }
    // The second mode button ends at 88 + 84 = 172, and the file buttons follow from 176 with gaps
    // of 4. The last one ends at 510, just inside the width of 511.
    PageButton* load =
        MakeButton(Bottom, QStringLiteral("BSBTNLOADPROFILE"), QStringLiteral("Load Profile"),
                   {176, 52, 98, 26}, QStringLiteral("MyBtn"), false);
    PageButton* save =
        MakeButton(Bottom, QStringLiteral("BSBTNSAVEPROFILE"), QStringLiteral("Save Profile"),
                   {278, 52, 98, 26}, QStringLiteral("MyBtn"), false);
    PageButton* restore =
        MakeButton(Bottom, QStringLiteral("BSBTNRESTORE"), QStringLiteral("Restore Defaults"),
                   {380, 52, 130, 26}, QStringLiteral("MyBtn"), false);
    connect(load, &QAbstractButton::clicked, this, [this] { FPages.LoadProfileFromFile(); });
    connect(save, &QAbstractButton::clicked, this, [this] { FPages.SaveProfileToFile(); });
    connect(restore, &QAbstractButton::clicked, this, [this] { FPages.RestoreProfileDefaults(); });

    MakeLabel(Bottom, QStringLiteral("LabelReportRate"), QStringLiteral("Report Rate Option:"),
              {0, 82, 150, 22}, 12, true);
    auto* rates = new QButtonGroup(Bottom);
    rates->setObjectName(QStringLiteral("REPORTRATE"));
    const std::array<const char*, 5> rateCaptions{"125Hz", "250Hz", "333Hz", "500Hz", "1000Hz"};
    int x = 152;
    for (int t = 0; t < 5; ++t) {
        const QString caption = QString::fromUtf8(rateCaptions[static_cast<std::size_t>(t)]);
        // chopped(2) drops the "Hz", so the caption "125Hz" gives the object name REPORTRATE125.
        QRadioButton* r = MakeRadio(Bottom, QStringLiteral("REPORTRATE") + caption.chopped(2),
                                    caption, {x, 82, 86, 22}, t);
        rates->addButton(r, t);
        FRates[static_cast<std::size_t>(t)] = r;
        connect(r, &QAbstractButton::clicked, this, [this, t] { FPages.ReportRateClicked(t); });
        // The 333Hz radio is hidden and does not advance x, so 500Hz takes its place at 332 and
        // 1000Hz follows at 422. It still fills FRates[2], which keeps the array index equal to
        // the tag.
        if (t == 2) {
            r->hide();
        } else {
            x += 90;
        }
    }
}

// Sets every button, not just the new one, so the previous mark is cleared as well. The handlers
// listen to clicked, which setChecked does not emit, so no request goes back to ConfigPages.
void BottomBand::ShowProfileButtons() {
    for (int n = 0; n < kProfileCount; ++n) {
        FProfileButtons[static_cast<std::size_t>(n)]->setChecked(n == FPages.View().ProfileButton);
    }
}

void BottomBand::ShowReportRate() {
    const int tag = FPages.View().ReportRateTag;
    // A tag outside 0 to 4 leaves the radios as they are. Tag 3 checks 500Hz, and the button group
    // then unchecks the earlier choice.
    if (tag >= 0 && tag < static_cast<int>(FRates.size())) {
        const QSignalBlocker block(FRates[static_cast<std::size_t>(tag)]);
        FRates[static_cast<std::size_t>(tag)]->setChecked(true);
    }
}

void BottomBand::ShowButtonSet() {
    for (int s = 0; s < 4; ++s) {
        FSetButtons[static_cast<std::size_t>(s)]->setChecked(s == FPages.View().ButtonSetButton);
    }
}

// Shows which slot is active and which profile each slot holds. With SlotProfiles {0, 3} the mode
// buttons read "#1" and "#4", profile button 1 gets "M1" and button 4 gets "M2".
void BottomBand::ShowMode() {
    const PageView& view = FPages.View();
    FModeButtons[0]->setChecked(view.ModeButton == 0);
    FModeButtons[1]->setChecked(view.ModeButton == 1);
    ShowBuiltText(FModeLabels[0], view.Mode1Label);
    ShowBuiltText(FModeLabels[1], view.Mode2Label);
    // Each mode button names its slot's profile by the number the profile buttons carry, and
    // each profile button marks the slots it goes to.
    for (int slot = 0; slot < 2; ++slot) {
        FModeButtons[static_cast<std::size_t>(slot)]->SetBadge(
            QStringLiteral("#%1").arg(view.SlotProfiles[static_cast<std::size_t>(slot)] + 1));
    }
    for (int n = 0; n < kProfileCount; ++n) {
        const bool mode1 = view.SlotProfiles[0] == n;
        const bool mode2 = view.SlotProfiles[1] == n;
        // When both slots hold the same profile, its button gets "M1+2". The other buttons get an
        // empty text, which replaces a mark left from an earlier assignment.
        FProfileButtons[static_cast<std::size_t>(n)]->SetBadge(mode1 && mode2
                                                                   ? QStringLiteral("M1+2")
                                                               : mode1 ? QStringLiteral("M1")
                                                               : mode2 ? QStringLiteral("M2")
                                                                       : QString());
    }
}

} // namespace tzgm::config
