#include "config/pages/main_setting_page.h"

#include "config/pages/drawn_menus.h"
#include "config/pages/mouse_top_view.h"
#include "config/pages/page_builders.h"
#include "config/pages/page_controls.h"
#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

namespace tzgm::config {

namespace theme = uikit::theme;

namespace {

// Colours the assignment buttons' text takes (normal and under the mouse).
const QColor kButtonText = QColor::fromRgba(0xFFB6B5B5);
const QColor kButtonHotText = QColor::fromRgba(0xFF000000);

// How the line of an assignment button reaches its button on the drawing: level with the
// assignment button; level to an upright run in the gap beside the drawing, up or down that
// run, then level to the button; or level into the drawing and up to the button from below.
enum class Route { Level, Channel, Below };

struct Leader {
    const char* Element; // the drawing's button
    Route Way;
    double AtX, AtY; // where the line ends, in the drawing's units (AtY unused when level)
    double Channel;  // the upright run's place, in the drawing's units
};

// Button 0 to 7 of the mouse, in the order of the assignment buttons. The lines leave their
// buttons from top to bottom and neither cross nor pass over another button of the drawing:
// the DPI button, above the side buttons on the mouse but below them in the list, is reached
// through the palm, between the side and the thumb buttons.
constexpr std::array<Leader, 8> kLeaders{{
    {"button-left", Route::Level, 95, 0, 0},
    {"button-right", Route::Channel, 160, 35.5, -23.7},
    {"button-wheel", Route::Channel, 113, 71, -5.3},
    {"button-side-front", Route::Level, 25, 0, 0},
    {"button-side-back", Route::Level, 25, 0, 0},
    {"button-dpi", Route::Below, 120, 128, 0},
    {"button-thumb-front", Route::Channel, 35, 311, -18.4},
    {"button-thumb-back", Route::Channel, 51, 335, 2.6},
}};

QList<QPointF> LeaderPath(const Leader& leader, const QRect& button, const MouseTopView& picture) {
    const QPointF start(button.right() + 4, button.center().y() + 0.5);
    const QPointF end = picture.MapToParent(QPointF(leader.AtX, leader.AtY));
    switch (leader.Way) {
    case Route::Level:
        return {start, QPointF(end.x(), start.y())};
    case Route::Below:
        return {start, QPointF(end.x(), start.y()), end};
    case Route::Channel: {
        const qreal x = picture.MapToParent(QPointF(leader.Channel, 0)).x();
        return {start, QPointF(x, start.y()), QPointF(x, end.y()), end};
    }
    }
    return {start, end};
}

} // namespace

MainSettingPage::MainSettingPage(ConfigPages& Pages, DrawnMenus& Menus)
    : FPages(Pages), FMenus(Menus) {}

QWidget* MainSettingPage::Build() {
    auto* page = new PagePanel;
    page->setObjectName(QStringLiteral("TabItemMain"));
    BuildAssignmentButtons(page);
    BuildPointerColumn(page);
    return page;
}

void MainSettingPage::BuildAssignmentButtons(QWidget* Page) {
    auto* picture = new MouseTopView(Page, FStartupWork);
    picture->setGeometry(244, 12, 183, 289);
    const QStringList names{"BtnSet1", "BtnSet2", "BtnSet3", "BtnSet4", "BtnSet5",
                            "BtnSet6", "BtnSet7", "BtnSet8", "Btnset9"};
    for (int i = 0; i < names.size(); ++i) {
        PageButton* b =
            MakeButton(Page, names[i], QStringLiteral("Default"), {20, 12 + (i % 8) * 41, 180, 36},
                       QStringLiteral("MyStateBtn"), false, i);
        b->SetTextColour(kButtonText);
        FFunctionButtons[static_cast<std::size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this,
                [this, b, i] { FMenus.OpenFunctionMenu(FPages.FunctionButtonClicked(i), b); });
        connect(b, &PageButton::mouseEntered, this, [this, b, i] {
            FPages.UpdateButtonHint(i);
            b->setToolTip(FPages.View().ButtonHints[static_cast<std::size_t>(i)]);
            b->SetTextColour(kButtonHotText);
        });
        connect(b, &PageButton::mouseLeft, this, [b] { b->SetTextColour(kButtonText); });
    }
    FFunctionButtons[8]->hide();
    auto* leaders = new LeaderLines(Page);
    for (std::size_t i = 0; i < kLeaders.size(); ++i) {
        PageButton* b = FFunctionButtons[i];
        leaders->AddLine(b, LeaderPath(kLeaders[i], b->geometry(), *picture));
        connect(b, &PageButton::mouseEntered, leaders, [leaders, b] { leaders->SetHot(b); });
        connect(b, &PageButton::mouseLeft, leaders, [leaders] { leaders->SetHot(nullptr); });
    }
}

void MainSettingPage::BuildPointerColumn(QWidget* Page) {
    const int x = 470;
    const int width = 300;
    const auto valueLabel = [&](const char* name, int y) {
        auto* value = new QLabel(Page);
        value->setObjectName(QString::fromLatin1(name));
        value->setGeometry(x + width - 120, y, 120, 20);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFont(theme::NumberFont(13, true));
        SetTextColour(value, theme::Accent());
        return value;
    };
    MakeLabel(Page, QStringLiteral("LabelAcceleration"), QStringLiteral("Acceleration"),
              {x, 10, width, 20});
    FTrackAccele = MakeTrack(Page, QStringLiteral("TrackAccele"), Qt::Horizontal, 0, 3, 1, 0,
                             {x, 32, width, 22});
    // Each level's name under its stop of the track; the two ends keep to the track's ends.
    const int handle =
        FTrackAccele->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, FTrackAccele);
    const char* scale[] = {"None", "Low", "Middle", "High"};
    const int labelWidth = 90;
    for (int i = 0; i < 4; ++i) {
        const int stop = x + handle / 2 + i * (width - handle) / 3;
        QRect place(stop - labelWidth / 2, 54, labelWidth, 16);
        Qt::Alignment align = Qt::AlignHCenter;
        if (i == 0) {
            place.moveLeft(x);
            align = Qt::AlignLeft;
        } else if (i == 3) {
            place.moveRight(x + width - 1);
            align = Qt::AlignRight;
        }
        QLabel* l = MakeLabel(Page, QStringLiteral("LabelAccele%1").arg(scale[i]),
                              QString::fromUtf8(scale[i]), place, 11);
        l->setAlignment(align | Qt::AlignTop);
        FAcceleScale[static_cast<std::size_t>(i)] = l;
    }
    MakeLabel(Page, QStringLiteral("LabelPointSpeed"), QStringLiteral("Pointer Speed"),
              {x, 80, width - 120, 20});
    FPointSpeedValue = valueLabel("LabelPointSpeedValue", 80);
    FTrackPointSpeed = MakeTrack(Page, QStringLiteral("TrackPointSpeed"), Qt::Horizontal, 1, 20, 1,
                                 10, {x, 102, width, 22});
    MakeLabel(Page, QStringLiteral("LabelScrollSpeed"), QStringLiteral("Scroll Speed"),
              {x, 132, width - 120, 20});
    FScrollSpeedValue = valueLabel("LabelScrollSpeedValue", 132);
    FTrackScrollSpeed = MakeTrack(Page, QStringLiteral("TrackScrollSpeed"), Qt::Horizontal, 1, 10,
                                  1, 3, {x, 154, width, 22});
    MakeLabel(Page, QStringLiteral("LabelDBClick"), QStringLiteral("Double-Click Speed"),
              {x, 184, width - 100, 20});
    FDBClickValue = valueLabel("LabelDBClickValue", 184);
    FTrackMouseDBClick = MakeTrack(Page, QStringLiteral("TrackMouseDBClick"), Qt::Horizontal, 200,
                                   900, 50, 200, {x, 206, width, 22});
    FMouseTest = new QScrollArea(Page);
    FMouseTest->setObjectName(QStringLiteral("ListBoxMouseTest"));
    FMouseTest->setGeometry(x + 90, 240, 120, 96);
    FMouseTest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMouseTest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMouseTest->setFrameShape(QFrame::NoFrame);
    auto* content = new PagePanel;
    content->setObjectName(QStringLiteral("ListItemMouseTest"));
    content->resize(240, 192);
    FImageTest = new TurningPicture(content);
    FImageTest->setGeometry(84, 60, 72, 72);
    FMouseTest->setWidget(content);
    // The panel beneath shows through the box, and the content paints its own panel: neither
    // the box nor the content fills its background (an opaque child would also cut the
    // window's first paint into pieces around it).
    FMouseTest->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The content covers the viewport, so the box's paints reach the content.
    FMouseTest->viewport()->installEventFilter(this);
    content->installEventFilter(this);
    // On a real display the content may be painted once, before the box knows its scroll
    // ranges: the centring then waits for them.
    for (QScrollBar* bar : {FMouseTest->horizontalScrollBar(), FMouseTest->verticalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, [this] { CentreMouseTestWhenDue(); });
    }
    connect(FImageTest, &TurningPicture::doubleClicked, this, [this] {
        FPages.DoubleClickTestStarted();
        FImageTest->Animation()->stop();
        FImageTest->Animation()->start();
    });
    connect(FImageTest->Animation(), &QPropertyAnimation::finished, this, [this] {
        FImageTest->SetRotateAngle(0);
        FPages.DoubleClickTestFinished();
    });
    const std::array<std::pair<QSlider*, PointerTrack>, 4> tracks{
        {{FTrackAccele, PointerTrack::Acceleration},
         {FTrackPointSpeed, PointerTrack::PointerSpeed},
         {FTrackScrollSpeed, PointerTrack::ScrollSpeed},
         {FTrackMouseDBClick, PointerTrack::DoubleClick}}};
    for (const auto& [slider, which] : tracks) {
        connect(slider, &QSlider::valueChanged, this,
                [this, which](int value) { FPages.PointerTrackChanged(which, value); });
    }
}

void MainSettingPage::ShowButtons() {
    const PageView& view = FPages.View();
    for (int i = 0; i < kWindowButtonSlots; ++i) {
        PageButton* b = FFunctionButtons[static_cast<std::size_t>(i)];
        const QString& caption = view.ButtonCaptions[static_cast<std::size_t>(i)];
        if (b != nullptr && (!caption.isEmpty() || SourceText(b).isEmpty())) {
            ShowBuiltText(b, caption);
        }
        if (b != nullptr) {
            b->setToolTip(view.ButtonHints[static_cast<std::size_t>(i)]);
            b->SetDetail(view.ButtonDetails[static_cast<std::size_t>(i)]);
        }
    }
}

void MainSettingPage::ShowPointer() {
    if (FTrackAccele == nullptr) {
        return; // the page is not built yet
    }
    const PageView& view = FPages.View();
    const std::array<std::pair<QSlider*, int>, 4> values{
        {{FTrackAccele, view.AccelerationTrack},
         {FTrackPointSpeed, view.PointerSpeedTrack},
         {FTrackScrollSpeed, view.ScrollSpeedTrack},
         {FTrackMouseDBClick, view.DoubleClickTrack}}};
    for (const auto& [slider, value] : values) {
        const QSignalBlocker block(slider);
        slider->setValue(value);
    }
    ShowValueText(FPointSpeedValue, QString::number(view.PointerSpeedTrack));
    ShowValueText(FScrollSpeedValue, QString::number(view.ScrollSpeedTrack));
    ShowValueText(FDBClickValue, QStringLiteral("%1 %2")
                                     .arg(DoubleClickTimeOfTrack(view.DoubleClickTrack))
                                     .arg(uikit::Translate(QStringLiteral("ms"))));
    for (int i = 0; i < 4; ++i) {
        QLabel* level = FAcceleScale[static_cast<std::size_t>(i)];
        const bool chosen = i == view.AccelerationTrack;
        level->setFont(theme::UiFont(11, chosen));
        SetTextColour(level, chosen ? theme::Accent() : theme::TextSecondary());
    }
}

bool MainSettingPage::eventFilter(QObject* Watched, QEvent* Event) {
    if ((Watched == FMouseTest->viewport() || Watched == FMouseTest->widget()) &&
        Event->type() == QEvent::Paint) {
        // The first paint centres the content once; the scroll ranges are known only after
        // the box has been laid out, so the centring waits for them.
        if (FPages.TakeMouseTestCentring()) {
            FCentreMouseTest = true;
        }
        CentreMouseTestWhenDue();
    }
    return QObject::eventFilter(Watched, Event);
}

void MainSettingPage::CentreMouseTestWhenDue() {
    QScrollBar* h = FMouseTest->horizontalScrollBar();
    QScrollBar* v = FMouseTest->verticalScrollBar();
    if (FCentreMouseTest && h->maximum() > 0 && v->maximum() > 0) {
        FCentreMouseTest = false;
        h->setValue(h->maximum() / 2);
        v->setValue(v->maximum() / 2);
        // A scroll moves what was painted; the box is not opaque, so it is painted again whole.
        FMouseTest->viewport()->update();
        FMouseTest->widget()->update();
    }
}

} // namespace tzgm::config
