/*
 * Builds a column of controls for each DPI stage and passes what the user does in them to
 * ConfigPages, together with the stage's index. ShowDPI is the way back: it copies the rows of
 * PageView into the same controls with their signals blocked, so showing a value does not count as
 * an edit. The two share FDPIRows, which Build fills and ShowDPI reads. No DPI setting is kept
 * here; the values shown come from the view.
 */
#include "config/pages/sensitivity_page.h"

#include "config/pages/page_builders.h"
#include "config/pages/page_controls.h"
#include "uikit/theme/theme.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace tzgm::config {

namespace theme = uikit::theme;

SensitivityPage::SensitivityPage(ConfigPages& Pages) : FPages(Pages) {}

// The rows keep plain pointers to widgets that belong to the returned page, so ShowDPI may be
// called only while that page lives.
QWidget* SensitivityPage::Build() {
    auto* page = new PagePanel;
    page->setObjectName(QStringLiteral("TabItemCPI"));
    MakeLabel(page, QStringLiteral("LabelXAxis"), QStringLiteral("X-AXIS"), {20, 92, 80, 20});
    MakeLabel(page, QStringLiteral("LabelYAxis"), QStringLiteral("Y-AXIS"), {20, 212, 80, 20});
    // Indexed by stage, so the list needs at least kDPIStages names. The mixed spelling matters to
    // anything that looks these widgets up, as Qt compares object names with case.
    const QStringList levelNames{"BtnCPI1", "BtnCPI2", "BTNCPI3", "BTNCPI4"};
    for (int i = 0; i < kDPIStages; ++i) {
        // Columns stand 170 pixels apart: stage 0 starts at 120 and stage 3 at 630.
        const int x = 120 + i * 170;
        const QString n = QString::number(i + 1);
        DPIRow& row = FDPIRows[static_cast<std::size_t>(i)];
        row.Level = MakeButton(page, levelNames[i], QStringLiteral("DPI") + n, {x, 14, 120, 34},
                               QStringLiteral("BUTTONDPI"), true, i);
        row.Link = new QCheckBox(page);
        row.Link->setObjectName(QStringLiteral("CheckCPI") + n);
        SetTranslatedText(row.Link, QStringLiteral("Link X/Y"));
        // Set before toggled is connected further down, so building the page does not call
        // DPILinkBoxChanged.
        row.Link->setChecked(true);
        row.Link->setEnabled(false);
        row.Link->hide();
        row.X = MakeTrack(page, QStringLiteral("TrackCPI%1X").arg(n), Qt::Vertical, 0, 8, 1, 1,
                          {x + 10, 58, 24, 110});
        row.Y = MakeTrack(page, QStringLiteral("TrackCPI%1Y").arg(n), Qt::Vertical, 0, 8, 1, 1,
                          {x + 10, 178, 24, 110});
        // Tag 0 marks the X track and 1 the Y track, the same axis numbers that the handlers below
        // pass to DPITrackChanged.
        row.X->setProperty("Tag", 0);
        row.Y->setProperty("Tag", 1);
        row.X->setProperty("BindingName", QStringLiteral("CPI") + n);
        row.Y->setProperty("BindingName", QStringLiteral("CPI") + n);
        row.XText = new QLabel(page);
        row.XText->setObjectName(QStringLiteral("TxtCPI%1XNum").arg(n));
        row.XText->setGeometry(x + 44, 100, 70, 24);
        row.YText = new QLabel(page);
        row.YText->setObjectName(QStringLiteral("TxtCPI%1YNum").arg(n));
        row.YText->setGeometry(x + 44, 220, 70, 24);
        for (QLabel* text : {row.XText, row.YText}) {
            text->setFont(theme::NumberFont(16, true));
            ShowValueText(text, QStringLiteral("800"));
        }
        // The release of any mouse button runs the stage's handler; only the left one has
        // toggled the button before.
        const auto released = [this, i, b = row.Level] {
            FPages.DPILevelButtonReleased(i, b->isChecked());
        };
        connect(row.Level, &QAbstractButton::clicked, this, released);
        connect(row.Level, &PageButton::otherButtonReleased, this, released);
        connect(row.X, &QSlider::valueChanged, this,
                [this, i](int v) { FPages.DPITrackChanged(i, 0, v); });
        connect(row.Y, &QSlider::valueChanged, this,
                [this, i](int v) { FPages.DPITrackChanged(i, 1, v); });
        connect(row.Link, &QCheckBox::toggled, this,
                [this, i](bool on) { FPages.DPILinkBoxChanged(i, on); });
    }
    return page;
}

void SensitivityPage::ShowDPI() {
    if (FDPIRows[0].Level == nullptr) {
        return; // the page is not built yet
    }
    const PageView& view = FPages.View();
    for (int i = 0; i < kDPIStages; ++i) {
        const DPIRowView& shown = view.DPIRows[static_cast<std::size_t>(i)];
        DPIRow& row = FDPIRows[static_cast<std::size_t>(i)];
        // The blockers last until the end of this pass. Without them setValue and setChecked would
        // run the handlers connected in Build and feed the shown values back as the user's edits,
        // possibly while the row is only half updated.
        const QSignalBlocker b1(row.Level), b2(row.X), b3(row.Y), b4(row.Link);
        row.Level->setChecked(shown.LevelPressed);
        row.Level->SetStyleName(shown.RowEnabled ? QStringLiteral("BUTTONDPI")
                                                 : QStringLiteral("BUTTONDPI2"));
        // The level button is left out of this list: it must stay usable on a disabled row, since
        // it is what switches the stage on again.
        for (QWidget* w : std::initializer_list<QWidget*>{row.X, row.Y, row.XText, row.YText}) {
            w->setEnabled(shown.RowEnabled);
        }
        row.X->setValue(shown.XTrack);
        row.Y->setValue(shown.YTrack);
        ShowValueText(row.XText, shown.XText);
        ShowValueText(row.YText, shown.YText);
        row.Link->setChecked(shown.Linked);
    }
}

} // namespace tzgm::config
