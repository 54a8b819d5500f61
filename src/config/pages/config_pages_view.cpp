#include "config/pages/config_pages_view.h"

#include "config/pages/page_controls.h"
#include "core/records/constant_tables.h"
#include "uikit/language/translate.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"
#include "uikit/theme/theme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tzgm::config {

using uikit::TnxMenuEx;
using uikit::Translate;
namespace theme = uikit::theme;

namespace {

// Colours the assignment buttons' text takes (normal and under the mouse).
const QColor kButtonText = QColor::fromRgba(0xFFB6B5B5);
const QColor kButtonHotText = QColor::fromRgba(0xFF000000);

// The hidden custom colour panel, row by row.
constexpr std::array<quint32, 33> kPanelColours{
    0xFFB90001, 0xFFFE0000, 0xFFFF4700, 0xFEFF6B01, 0xFFFF9D45, 0xFFFFBA58, 0xFFF8E801,
    0xFFF6FF4E, 0xFFC9FF4F, 0xFFA6FF4F, 0xFF84FF4E, 0xFF00FF01, 0xFF02B534, 0xFF00A536,
    0xFF00CF7B, 0xFF00D09E, 0xFF00CBCF, 0xFF6BE1E3, 0xFF29C5FE, 0xFF26A2EA, 0xFF649EF0,
    0xFF2484EA, 0xFF0048FE, 0xFF0E0FFF, 0xFF0F0FBD, 0xFF5907FF, 0xFF790CFF, 0xFFA10CFE,
    0xFFAA6CE7, 0xFFB30AD7, 0xFFC90BFF, 0xFFCE0ADA, 0xFFD90A7E};

QLabel* label(QWidget* parent, const QString& name, const QString& source, QRect place,
              int pixelSize = 13, bool bold = false) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    SetTranslatedText(l, source);
    l->setGeometry(place);
    l->setFont(theme::UiFont(pixelSize, bold));
    return l;
}

PageButton* button(QWidget* parent, const QString& name, const QString& caption, QRect place,
                   const QString& style, bool staysPressed, int tag = 0) {
    auto* b = new PageButton(name, parent);
    SetTranslatedText(b, caption);
    b->setGeometry(place);
    b->SetStyleName(style);
    b->setCheckable(staysPressed);
    b->setProperty("Tag", tag);
    return b;
}

QSlider* track(QWidget* parent, const QString& name, Qt::Orientation orientation, int lo, int hi,
               int step, int value, QRect place) {
    auto* s = new QSlider(orientation, parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setPageStep(step);
    s->setValue(value);
    s->setTracking(true);
    s->setGeometry(place);
    s->setCursor(Qt::ArrowCursor);
    return s;
}

QRadioButton* radio(QWidget* parent, const QString& name, const QString& caption, QRect place,
                    int tag) {
    auto* r = new QRadioButton(parent);
    r->setObjectName(name);
    SetTranslatedText(r, caption);
    r->setGeometry(place);
    r->setProperty("Tag", tag);
    r->setFont(theme::UiFont(13));
    return r;
}

// Shows a text the pages built (already translated, or not a text of the tables at all).
void showBuiltText(QAbstractButton* widget, const QString& text) {
    widget->setProperty("tzgmSourceText", QVariant());
    widget->setText(text);
}
void showBuiltText(QLabel* widget, const QString& text) {
    widget->setProperty("tzgmSourceText", QVariant());
    widget->setText(text);
}

// A panel with the suite's background, for the areas and pages.
class PagePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        theme::PaintPanel(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// The mouse seen from above, with the light's place on it.
class MousePicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF body = QRectF(rect()).adjusted(20, 8, -20, -8);
        painter.setPen(QPen(theme::Border().lighter(160), 1.5));
        painter.setBrush(theme::Panel().lighter(115));
        painter.drawRoundedRect(body, body.width() / 2.2, body.width() / 2.2);
        painter.drawLine(QPointF(body.center().x(), body.top()),
                         QPointF(body.center().x(), body.top() + body.height() * 0.38));
        painter.drawLine(QPointF(body.left() + 6, body.top() + body.height() * 0.38),
                         QPointF(body.right() - 6, body.top() + body.height() * 0.38));
        painter.setBrush(theme::PressedSurface());
        painter.drawRoundedRect(QRectF(body.center().x() - 6, body.top() + 30, 12, 28), 6, 6);
    }
};

} // namespace

void FillMenuEx(TnxMenuEx& Menu, const PageMenu& Tree) {
    Menu.Items()->Clear();
    const std::function<void(uikit::TnxMenuItemsEx*, const PageMenu&)> fill =
        [&fill](uikit::TnxMenuItemsEx* level, const PageMenu& entries) {
            for (const PageMenuEntry& entry : entries) {
                uikit::TnxMenuItemEx* item = level->Add(entry.Caption);
                Q_ASSERT(item->ItemID() == entry.ItemID);
                item->Checked = entry.Checked;
                if (!entry.SubItems.empty()) {
                    fill(item->SubItems(), entry.SubItems);
                }
            }
        };
    fill(Menu.Items(), Tree);
}

ConfigPagesView::ConfigPagesView(ConfigPages& Pages, QWidget* Window, const HelpPageSettings& Help)
    : QObject(Window), FPages(Pages), FHelp(Help) {
    BuildTopArea();
    FTopArea->setParent(Window);
    BuildTabControl();
    FPageBuilt.fill(true);
    FTabControl->setParent(Window);
    FBottomArea = new QWidget(Window);
    FBottomArea->setObjectName(QStringLiteral("LayoutBottom"));
    FBottomArea->setGeometry(16, 595 - kBottomAreaHeight - 8, kBottomAreaWidth, kBottomAreaHeight);
    BuildBottomControls(FBottomArea);
    BuildMenus();
    ConnectPages();
}

ConfigPagesView::ConfigPagesView(ConfigPages& Pages, const PageContainers& Containers,
                                 QObject* Parent, const HelpPageSettings& Help)
    : QObject(Parent), FPages(Pages), FHelp(Help) {
    FTopArea = Containers.TopBar;
    BuildHiddenTopControls(FTopArea);
    FPageContainers = Containers.Pages;
    EnsurePage(0);
    FTabControl = Containers.Pages[0]->parentWidget();
    FBottomArea = Containers.BottomBar;
    const QRect place = FBottomArea->geometry();
    if (place.height() < kBottomAreaHeight) {
        // The controls need their rows; the page area above has room to spare at its foot.
        FBottomArea->setGeometry(place.x(), place.bottom() + 1 - kBottomAreaHeight,
                                 std::max(place.width(), kBottomAreaWidth), kBottomAreaHeight);
        FBottomArea->raise();
    }
    BuildBottomControls(FBottomArea);
    BuildMenus();
    ConnectPages();
}

void ConfigPagesView::Fill(QWidget* Container, QWidget* Page) {
    // The container takes its size from the window's page stack later: the page follows it.
    auto* layout = new QVBoxLayout(Container);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page keeps its own height; the container's foot stays free for the bottom controls.
    Page->setFixedHeight(kPageHeight);
    layout->addWidget(Page);
    layout->addStretch(1);
}

ConfigPagesView::~ConfigPagesView() = default;

bool ConfigPagesView::PageBuilt(int Tab) const {
    return Tab >= 0 && Tab < 4 && FPageBuilt[static_cast<std::size_t>(Tab)];
}

void ConfigPagesView::EnsurePage(int Tab) {
    if (Tab < 0 || Tab >= 4 || PageBuilt(Tab) || FPageContainers[Tab] == nullptr) {
        return;
    }
    FPageBuilt[static_cast<std::size_t>(Tab)] = true;
    QWidget* page = nullptr;
    switch (Tab) {
    case 0:
        page = BuildMainSettingPage();
        break;
    case 1:
        page = BuildSensitivityPage();
        break;
    case 2:
        page = BuildColourPage();
        break;
    default:
        page = BuildHelpPage();
        break;
    }
    Fill(FPageContainers[static_cast<std::size_t>(Tab)], page);
    // Built in the current language; its values and cursors follow the pages' state.
    if (FHandCursor && FArrowCursor) {
        ApplyCursorsTo(page, *FHandCursor, *FArrowCursor);
    }
    ShowDPI();
    ShowLight();
}

void ConfigPagesView::BuildTopArea() {
    FTopArea = new QWidget;
    FTopArea->setObjectName(QStringLiteral("LayoutTop"));
    FTopArea->setGeometry(0, 0, 620, 64);
    label(FTopArea, QStringLiteral("LabelProductName"), QStringLiteral("Q5 Gaming Mouse"),
          {20, 6, 260, 24}, 18, true)
        ->hide();
    FLabelVersion =
        label(FTopArea, QStringLiteral("LabelVersion"),
              QStringLiteral("Driver Version: 1.1 Firmware Version:3.2"), {20, 22, 300, 20}, 12);
    FLabelVersion->setStyleSheet(QStringLiteral("color: %1").arg(theme::TextSecondary().name()));
    BuildHiddenTopControls(FTopArea);
}

void ConfigPagesView::BuildHiddenTopControls(QWidget* Top) {
    label(Top, QStringLiteral("LabelMouseConfigurations"), QStringLiteral("Mouse Configurations"),
          {20, 30, 260, 20})
        ->hide();
    FLanguageBox = new QComboBox(Top);
    FLanguageBox->setObjectName(QStringLiteral("PopupBoxLanguage"));
    FLanguageBox->setGeometry(360, 18, 140, 26);
    FLanguageBox->hide();
    auto* options = button(Top, QStringLiteral("BSBTNOPTIONS"), QStringLiteral("Options"),
                           {510, 18, 90, 26}, QStringLiteral("MyBtn"), false);
    options->hide();
    connect(options, &QAbstractButton::clicked, this, [this] { FPages.EditLayerkeyOptions(); });
    connect(FLanguageBox, &QComboBox::currentIndexChanged, this,
            [this](int item) { FPages.LanguageBoxChanged(item); });
}

void ConfigPagesView::BuildTabControl() {
    FTabControl = new QWidget;
    FTabControl->setObjectName(QStringLiteral("TabControlMain"));
    FTabControl->setGeometry(0, 64, 819, 400);
    const std::array<std::pair<const char*, const char*>, 4> tabs{
        {{"BtnMainConfig", "MAIN SETTING"},
         {"BtnCPI", "SENSITIVITY"},
         {"BtnColor", "COLOR CONTROL"},
         {"BtnUpdate", "HELP/SUPPORT"}}};
    for (int k = 0; k < 4; ++k) {
        PageButton* tab =
            button(FTabControl, QString::fromUtf8(tabs[k].first), QString::fromUtf8(tabs[k].second),
                   {20 + k * 170, 4, 160, 36}, QStringLiteral("MyMainBtn"), true, k);
        connect(tab, &QAbstractButton::released, this, [this, k] { FPages.SelectMainTab(k); });
        FTabButtons[static_cast<std::size_t>(k)] = tab;
    }
    FTabButtons[3]->hide();
    FStack = new QStackedWidget(FTabControl);
    FStack->setObjectName(QStringLiteral("TabControlMainPages"));
    FStack->setGeometry(10, 46, 799, 350);
    FStack->addWidget(BuildMainSettingPage());
    FStack->addWidget(BuildSensitivityPage());
    FStack->addWidget(BuildColourPage());
    FStack->addWidget(BuildHelpPage());
}

QWidget* ConfigPagesView::BuildMainSettingPage() {
    auto* page = new PagePanel;
    page->setObjectName(QStringLiteral("TabItemMain"));
    auto* picture = new MousePicture(page);
    picture->setObjectName(QStringLiteral("ImageMouse"));
    picture->setGeometry(230, 20, 200, 310);
    const QStringList names{"BtnSet1", "BtnSet2", "BtnSet3", "BtnSet4", "BtnSet5",
                            "BtnSet6", "BtnSet7", "BtnSet8", "Btnset9"};
    for (int i = 0; i < names.size(); ++i) {
        PageButton* b =
            button(page, names[i], QStringLiteral("Default"), {20, 12 + (i % 8) * 41, 180, 36},
                   QStringLiteral("MyStateBtn"), false, i);
        b->SetTextColour(kButtonText);
        FFunctionButtons[static_cast<std::size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, b, i] {
            const qint64 selected = FPages.FunctionButtonClicked(i);
            FillMenuEx(*FFunctionMenu, FPages.FunctionMenu());
            FFunctionMenu->ShowMainMenu(selected, b, uikit::TvgPlacement::Mouse);
        });
        connect(b, &PageButton::mouseEntered, this, [this, b, i] {
            FPages.UpdateButtonHint(i);
            b->setToolTip(FPages.View().ButtonHints[static_cast<std::size_t>(i)]);
            b->SetTextColour(kButtonHotText);
        });
        connect(b, &PageButton::mouseLeft, this, [b] { b->SetTextColour(kButtonText); });
    }
    FFunctionButtons[8]->hide();
    // Each line ends on the left outline of the mouse drawing (its body spans 250..410 x
    // 28..322 of the page, corners of radius width / 2.2), in the buttons' order from top to
    // bottom, so no two lines cross.
    auto* leaders = new LeaderLines(page);
    const QRectF body(250, 28, 160, 294);
    const qreal radius = body.width() / 2.2;
    const auto outlineAt = [&](qreal y) {
        const qreal top = body.top() + radius;
        const qreal bottom = body.bottom() - radius;
        const qreal dy = y < top ? top - y : y > bottom ? y - bottom : 0.0;
        return QPointF(body.left() + radius - std::sqrt(std::max(0.0, radius * radius - dy * dy)),
                       y);
    };
    std::array<QPointF, 8> anchors{};
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        anchors[i] = outlineAt(56 + static_cast<qreal>(i) * 34);
    }
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        PageButton* b = FFunctionButtons[i];
        leaders->AddLine(b, anchors[i]);
        connect(b, &PageButton::mouseEntered, leaders, [leaders, b] { leaders->SetHot(b); });
        connect(b, &PageButton::mouseLeft, leaders, [leaders] { leaders->SetHot(nullptr); });
    }

    // The pointer column.
    const int x = 470;
    label(page, QStringLiteral("LabelAcceleration"), QStringLiteral("Acceleration"),
          {x, 10, 300, 20});
    FTrackAccele =
        track(page, QStringLiteral("TrackAccele"), Qt::Horizontal, 0, 3, 1, 0, {x, 32, 300, 22});
    const char* scale[] = {"None", "Low", "Middle", "High"};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = label(page, QStringLiteral("LabelAccele%1").arg(scale[i]),
                          QString::fromUtf8(scale[i]), {x - 20 + i * 94, 54, 80, 16}, 11);
        l->setAlignment(Qt::AlignHCenter);
    }
    label(page, QStringLiteral("LabelPointSpeed"), QStringLiteral("Pointer Speed"),
          {x, 80, 300, 20});
    FTrackPointSpeed = track(page, QStringLiteral("TrackPointSpeed"), Qt::Horizontal, 1, 20, 1, 10,
                             {x, 102, 300, 22});
    label(page, QStringLiteral("LabelScrollSpeed"), QStringLiteral("Scroll Speed"),
          {x, 132, 300, 20});
    FTrackScrollSpeed = track(page, QStringLiteral("TrackScrollSpeed"), Qt::Horizontal, 1, 10, 1, 3,
                              {x, 154, 300, 22});
    label(page, QStringLiteral("LabelDBClick"), QStringLiteral("Double-Click Speed"),
          {x, 184, 300, 20});
    FTrackMouseDBClick = track(page, QStringLiteral("TrackMouseDBClick"), Qt::Horizontal, 200, 900,
                               50, 200, {x, 206, 300, 22});
    FMouseTest = new QScrollArea(page);
    FMouseTest->setObjectName(QStringLiteral("ListBoxMouseTest"));
    FMouseTest->setGeometry(x + 90, 240, 120, 96);
    FMouseTest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMouseTest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMouseTest->setFrameShape(QFrame::NoFrame);
    FMouseTest->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* content = new PagePanel;
    content->setObjectName(QStringLiteral("ListItemMouseTest"));
    content->resize(240, 192);
    FImageTest = new TurningPicture(content);
    FImageTest->setGeometry(84, 60, 72, 72);
    FMouseTest->setWidget(content);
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
    return page;
}

QWidget* ConfigPagesView::BuildSensitivityPage() {
    auto* page = new PagePanel;
    page->setObjectName(QStringLiteral("TabItemCPI"));
    label(page, QStringLiteral("LabelXAxis"), QStringLiteral("X-AXIS"), {20, 92, 80, 20});
    label(page, QStringLiteral("LabelYAxis"), QStringLiteral("Y-AXIS"), {20, 212, 80, 20});
    const QStringList levelNames{"BtnCPI1", "BtnCPI2", "BTNCPI3", "BTNCPI4"};
    for (int i = 0; i < kDPIStages; ++i) {
        const int x = 120 + i * 170;
        const QString n = QString::number(i + 1);
        DPIRow& row = FDPIRows[static_cast<std::size_t>(i)];
        row.Level = button(page, levelNames[i], QStringLiteral("DPI") + n, {x, 14, 120, 34},
                           QStringLiteral("BUTTONDPI"), true, i);
        row.Link = new QCheckBox(page);
        row.Link->setObjectName(QStringLiteral("CheckCPI") + n);
        SetTranslatedText(row.Link, QStringLiteral("Link X/Y"));
        row.Link->setChecked(true);
        row.Link->setEnabled(false);
        row.Link->hide();
        row.X = track(page, QStringLiteral("TrackCPI%1X").arg(n), Qt::Vertical, 0, 8, 1, 1,
                      {x + 10, 58, 24, 110});
        row.Y = track(page, QStringLiteral("TrackCPI%1Y").arg(n), Qt::Vertical, 0, 8, 1, 1,
                      {x + 10, 178, 24, 110});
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
        connect(row.Level, &QAbstractButton::clicked, this,
                [this, i, b = row.Level] { FPages.DPILevelButtonReleased(i, b->isChecked()); });
        connect(row.X, &QSlider::valueChanged, this,
                [this, i](int v) { FPages.DPITrackChanged(i, 0, v); });
        connect(row.Y, &QSlider::valueChanged, this,
                [this, i](int v) { FPages.DPITrackChanged(i, 1, v); });
        connect(row.Link, &QCheckBox::toggled, this,
                [this, i](bool on) { FPages.DPILinkBoxChanged(i, on); });
    }
    return page;
}

QWidget* ConfigPagesView::BuildColourPage() {
    auto* page = new PagePanel;
    page->setObjectName(QStringLiteral("TabItemColor"));
    auto* picture = new MousePicture(page);
    picture->setObjectName(QStringLiteral("ImageMouseLight"));
    picture->setGeometry(40, 20, 200, 310);
    FPreview = new LightPreview(page);
    FPreview->setGeometry(95, 150, 90, 90);
    label(page, QStringLiteral("LabelLightColor"), QStringLiteral("LIGHT COLOR"),
          {290, 16, 200, 20}, 13, true);
    for (int k = 0; k < static_cast<int>(kPresetColours.size()); ++k) {
        auto* square = new ColourSquare(QStringLiteral("RTC%1").arg(k + 1),
                                        kPresetColours[static_cast<std::size_t>(k)], page);
        square->move(290 + (k % 3) * 40, 46 + (k / 3) * 40);
        connect(square, &ColourSquare::colourClicked, this,
                [this](quint32 c) { FPages.ColourSquareClicked(c); });
    }
    // The custom colour choice the form keeps hidden.
    label(page, QStringLiteral("LabelCustomLightColor"), QStringLiteral("CUSTOM LIGHT COLOR"),
          {290, 176, 200, 20})
        ->hide();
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
        square->move((k % 7) * 34, (k / 7) * 34);
        connect(square, &ColourSquare::colourClicked, this,
                [this](quint32 c) { FPages.ColourSquareClicked(c); });
        FComboColorSelect->addItem(QColor::fromRgba(colour).name(QColor::HexArgb).toUpper(),
                                   QVariant::fromValue(colour));
    }
    connect(FComboColorSelect, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (item >= 0) {
            FPages.ColourBoxChanged(FComboColorSelect->itemData(item).toUInt());
        }
    });

    label(page, QStringLiteral("LabelBrightness"), QStringLiteral("BRIGHTNESS LEVEL"),
          {520, 16, 240, 20}, 13, true);
    label(page, QStringLiteral("LabelBreathing"), QStringLiteral("BREATHING SPEED"),
          {520, 176, 240, 20}, 13, true);
    const std::array<std::pair<const char*, const char*>, 4> levels{{{"RadioLevelClose", "CLOSE"},
                                                                     {"RadioLevelLow", "LOW"},
                                                                     {"RadioLevelMid", "MIDDLE"},
                                                                     {"RadioLevelHigh", "HIGH"}}};
    const std::array<std::pair<const char*, const char*>, 4> speeds{{{"RadioSPClose", " CLOSE"},
                                                                     {"RadioSPLow", " LOW"},
                                                                     {"RadioSPMid", " MIDDLE"},
                                                                     {"RadioSPHigh", " HIGH"}}};
    auto* brightGroup = new QButtonGroup(page);
    brightGroup->setObjectName(QStringLiteral("Light"));
    auto* speedGroup = new QButtonGroup(page);
    speedGroup->setObjectName(QStringLiteral("SPEED"));
    for (int t = 0; t < 4; ++t) {
        QRadioButton* b =
            radio(page, QString::fromUtf8(levels[t].first), QString::fromUtf8(levels[t].second),
                  {520, 46 + t * 30, 200, 24}, t);
        QRadioButton* s =
            radio(page, QString::fromUtf8(speeds[t].first), QString::fromUtf8(speeds[t].second),
                  {520, 206 + t * 30, 200, 24}, t);
        brightGroup->addButton(b, t);
        speedGroup->addButton(s, t);
        FBrightness[static_cast<std::size_t>(t)] = b;
        FBreathing[static_cast<std::size_t>(t)] = s;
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

QWidget* ConfigPagesView::BuildHelpPage() {
    auto* page = new PagePanel;
    page->setObjectName(QStringLiteral("TabItemHelp"));
    label(page, QStringLiteral("LabelHardwareSoftware"),
          QStringLiteral("Hardware & Software Information:"), {20, 20, 360, 22}, 14, true);
    label(page, QStringLiteral("LabelHardwareCore"), QStringLiteral("Hardware Core:3.2"),
          {20, 50, 360, 20});
    label(page, QStringLiteral("LabelSoftwareCore"), QStringLiteral("Software Core:1.1"),
          {20, 74, 360, 20});
    label(page, QStringLiteral("LabelUpdateTitle"), QStringLiteral("Software Update Website:"),
          {20, 112, 360, 22}, 14, true);
    FLabelWebsite = new QLabel(page);
    ShowValueText(FLabelWebsite, FHelp.UpdateWebsite);
    FLabelWebsite->setObjectName(QStringLiteral("LabelWebsite"));
    FLabelWebsite->setGeometry(20, 140, 300, 20);
    auto* update = button(page, QStringLiteral("BSBTNGOUPDATE"), QString(), {330, 136, 50, 28},
                          QStringLiteral("MyLinkBtn"), false);
    label(page, QStringLiteral("LabelHelpTitle"), QStringLiteral("Help & Support:"),
          {420, 20, 360, 22}, 14, true);
    QLabel* help = label(page, QStringLiteral("LabelHelpText"),
                         QStringLiteral("The help contains the mouse properties and useful "
                                        "information that you want to know."),
                         {420, 50, 360, 44});
    help->setWordWrap(true);
    label(page, QStringLiteral("LabelCompanyTitle"), QStringLiteral("Company Website:"),
          {420, 112, 360, 22}, 14, true);
    FLabelCompanyWebsite = new QLabel(page);
    ShowValueText(FLabelCompanyWebsite, FHelp.CompanyWebsite);
    FLabelCompanyWebsite->setObjectName(QStringLiteral("LabelCompanyWebsite"));
    FLabelCompanyWebsite->setGeometry(420, 140, 300, 20);
    auto* company = button(page, QStringLiteral("BSBTNGOCOMPANYWEBSITE"), QString(),
                           {730, 136, 50, 28}, QStringLiteral("MyLinkBtn"), false);
    label(page, QStringLiteral("LabelServiceTitle"), QStringLiteral("Service Call:"),
          {420, 180, 360, 22}, 14, true);
    auto* phone = new QLabel(page);
    ShowValueText(phone, FHelp.ServiceCall);
    phone->setObjectName(QStringLiteral("LabelServiceCall"));
    phone->setGeometry(420, 208, 300, 20);
    connect(update, &QAbstractButton::clicked, this,
            [this] { FPages.OpenHelpLink(FLabelWebsite->text()); });
    connect(company, &QAbstractButton::clicked, this,
            [this] { FPages.OpenHelpLink(FLabelCompanyWebsite->text()); });
    return page;
}

void ConfigPagesView::BuildBottomControls(QWidget* Bottom) {
    // Four rows in 511 x 104: the profiles under their label, the memory slots with the file
    // buttons, the report rate.
    label(Bottom, QStringLiteral("LabelGameProfiles"), QStringLiteral("Game Profiles"),
          {0, 0, 200, 18}, 12, true);
    for (int n = 0; n < kProfileCount; ++n) {
        PageButton* b = button(Bottom, QStringLiteral("BSBTNPROFILE%1").arg(n + 1),
                               QStringLiteral("Profile #%1").arg(n + 1), {n * 102, 20, 98, 28},
                               QStringLiteral("MyBtn"), true, n);
        FProfileButtons[static_cast<std::size_t>(n)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, n] { FPages.ProfileButtonClicked(n); });
    }
    for (int slot = 0; slot < 2; ++slot) {
        const QString n = QString::number(slot + 1);
        PageButton* mode =
            button(Bottom, QStringLiteral("BTNMODE") + n, QStringLiteral("Mode") + n,
                   {slot * 74, 52, 70, 26}, QStringLiteral("MODEBUTTON"), true, slot);
        FModeButtons[static_cast<std::size_t>(slot)] = mode;
        connect(mode, &QAbstractButton::clicked, this,
                [this, slot] { FPages.ModeButtonClicked(slot); });
        PageButton* hidden =
            button(Bottom, QStringLiteral("BSBTNMODE") + n, QStringLiteral("Mode") + n,
                   {slot * 74, 52, 70, 26}, QStringLiteral("MyBtn"), false, slot);
        hidden->hide();
        QLabel* slotLabel = label(hidden, QStringLiteral("LabelMode%1Profile").arg(n),
                                  QStringLiteral("Profile #") + n, {0, 12, 70, 14}, 10);
        slotLabel->hide();
        FHiddenModeButtons[static_cast<std::size_t>(slot)] = hidden;
        FModeLabels[static_cast<std::size_t>(slot)] = slotLabel;
        connect(hidden, &QAbstractButton::clicked, this, [this, slot, hidden] {
            const qint64 mark = FPages.HiddenModeButtonClicked(slot);
            FillMenuEx(*FMemoryMenu, FPages.MemorySlotMenu());
            FMemoryMenu->ShowMainMenu(mark, hidden, uikit::TvgPlacement::Mouse);
        });
    }
    auto* groups = new QWidget(Bottom);
    groups->setObjectName(QStringLiteral("LayoutLayout1Left"));
    groups->setGeometry(152, 52, 359, 26);
    groups->hide();
    const QStringList setNames{"BSBTNCONFIGNORMAL", "BSBTNCONFIGALTPLUS", "BSBTNCONFIGCTRLPLUS",
                               "BSBTNCONFIGSHIFTPLUS"};
    for (int s = 0; s < 4; ++s) {
        PageButton* b = button(groups, setNames[s], QStringLiteral("Group %1").arg(s + 1),
                               {s * 88, 0, 84, 26}, QStringLiteral("MyBtn"), true, s);
        FSetButtons[static_cast<std::size_t>(s)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, s] { FPages.ShowButtonConfigSet(s); });
    }
    PageButton* load =
        button(Bottom, QStringLiteral("BSBTNLOADPROFILE"), QStringLiteral("Load Profile"),
               {152, 52, 106, 26}, QStringLiteral("MyBtn"), false);
    PageButton* save =
        button(Bottom, QStringLiteral("BSBTNSAVEPROFILE"), QStringLiteral("Save Profile"),
               {262, 52, 106, 26}, QStringLiteral("MyBtn"), false);
    PageButton* restore =
        button(Bottom, QStringLiteral("BSBTNRESTORE"), QStringLiteral("Restore Defaults"),
               {372, 52, 138, 26}, QStringLiteral("MyBtn"), false);
    connect(load, &QAbstractButton::clicked, this, [this] { FPages.LoadProfileFromFile(); });
    connect(save, &QAbstractButton::clicked, this, [this] { FPages.SaveProfileToFile(); });
    connect(restore, &QAbstractButton::clicked, this, [this] { FPages.RestoreProfileDefaults(); });

    label(Bottom, QStringLiteral("LabelReportRate"), QStringLiteral("Report Rate Option:"),
          {0, 82, 150, 22}, 12, true);
    auto* rates = new QButtonGroup(Bottom);
    rates->setObjectName(QStringLiteral("REPORTRATE"));
    const std::array<const char*, 5> rateCaptions{"125Hz", "250Hz", "333Hz", "500Hz", "1000Hz"};
    int x = 152;
    for (int t = 0; t < 5; ++t) {
        const QString caption = QString::fromUtf8(rateCaptions[static_cast<std::size_t>(t)]);
        QRadioButton* r = radio(Bottom, QStringLiteral("REPORTRATE") + caption.chopped(2), caption,
                                {x, 82, 86, 22}, t);
        rates->addButton(r, t);
        FRates[static_cast<std::size_t>(t)] = r;
        connect(r, &QAbstractButton::clicked, this, [this, t] { FPages.ReportRateClicked(t); });
        if (t == 2) {
            r->hide();
        } else {
            x += 90;
        }
    }
}

void ConfigPagesView::BuildMenus() {
    FFunctionMenu = new TnxMenuEx(this);
    FFunctionMenu->setObjectName(QStringLiteral("nxMenuEx1"));
    FFunctionMenu->UseCustomMenuParams = true;
    uikit::TMenuParams& p = FFunctionMenu->Parameters();
    p.BGFill = QColor::fromRgba(0xFA1F1F1F);
    p.ItemNormalFill = Qt::transparent;
    p.ItemOverFill = QColor::fromRgba(0xB4FFFFFF);
    p.ItemDownFill = QColor::fromRgba(0xFA858585);
    p.ItemCheckFill = QColor::fromRgba(0xFFAA2200);
    p.ItemExtenderFill = QColor::fromRgba(0xFFFFFFFF);
    p.ItemFontFill = QColor::fromRgba(0xFFDEDEDE);
    p.ItemFont = theme::FormFont(QStringLiteral("黑体"), 13);
    p.ItemHeight = 25;
    p.ItemWidth = 150;
    FFunctionMenu->OnItemsClick = [this](uikit::TnxMenuItemEx*, const QString&, std::uint32_t id,
                                         const void*, std::int32_t) { FPages.MenuItemClicked(id); };
    const auto boldArial = [](TnxMenuEx* menu) {
        menu->UseCustomMenuParams = true;
        menu->Parameters().ItemFont = theme::FormFont(QStringLiteral("Arial"), 13, true);
        menu->Parameters().ItemHeight = 25;
        menu->Parameters().BGFill = theme::Panel();
        menu->Parameters().ItemNormalFill = Qt::transparent;
        menu->Parameters().ItemOverFill = theme::HotSurface();
        menu->Parameters().ItemDownFill = theme::PressedSurface();
        menu->Parameters().ItemCheckFill = theme::Accent();
        menu->Parameters().ItemExtenderFill = theme::Text();
        menu->Parameters().ItemFontFill = theme::Text();
    };
    FMemoryMenu = new TnxMenuEx(this);
    FMemoryMenu->setObjectName(QStringLiteral("nxMenuExMouseMemorySetting"));
    boldArial(FMemoryMenu);
    FMemoryMenu->OnItemsClick = [this](uikit::TnxMenuItemEx*, const QString&, std::uint32_t id,
                                       const void*,
                                       std::int32_t) { FPages.MemorySlotMenuClicked(id); };
    FOptionsMenu = new TnxMenuEx(this);
    FOptionsMenu->setObjectName(QStringLiteral("nxMenuExOptions"));
    boldArial(FOptionsMenu);
    FOptionsMenu->OnItemsClick = [this](uikit::TnxMenuItemEx*, const QString&, std::uint32_t id,
                                        const void*,
                                        std::int32_t) { FPages.OptionsMenuClicked(id); };
    FillMenus();
}

void ConfigPagesView::ApplyCursors(const QCursor& Hand, const QCursor& Arrow) {
    FHandCursor = std::make_unique<QCursor>(Hand);
    FArrowCursor = std::make_unique<QCursor>(Arrow);
    for (QWidget* area : {FTopArea, FTabControl, FBottomArea}) {
        if (area != nullptr) {
            ApplyCursorsTo(area, Hand, Arrow);
        }
    }
}

void ConfigPagesView::ApplyCursorsTo(QWidget* Area, const QCursor& Hand, const QCursor& Arrow) {
    for (PageButton* b : Area->findChildren<PageButton*>()) {
        b->setCursor(Hand);
    }
    for (ColourSquare* c : Area->findChildren<ColourSquare*>()) {
        c->setCursor(Hand);
    }
    for (QSlider* s : Area->findChildren<QSlider*>()) {
        s->setCursor(Arrow);
    }
}

void ConfigPagesView::FillMenus() {
    FillMenuEx(*FFunctionMenu, FPages.FunctionMenu());
    FillMenuEx(*FMemoryMenu, FPages.MemorySlotMenu());
    FillMenuEx(*FOptionsMenu, FPages.OptionsMenu());
}

void ConfigPagesView::ConnectPages() {
    connect(&FPages, &ConfigPages::buttonsChanged, this, &ConfigPagesView::ShowButtons);
    connect(&FPages, &ConfigPages::dpiChanged, this, &ConfigPagesView::ShowDPI);
    connect(&FPages, &ConfigPages::pointerChanged, this, &ConfigPagesView::ShowPointer);
    connect(&FPages, &ConfigPages::profileButtonsChanged, this,
            &ConfigPagesView::ShowProfileButtons);
    connect(&FPages, &ConfigPages::reportRateChanged, this, &ConfigPagesView::ShowReportRate);
    connect(&FPages, &ConfigPages::lightChanged, this, &ConfigPagesView::ShowLight);
    connect(&FPages, &ConfigPages::buttonSetChanged, this, &ConfigPagesView::ShowButtonSet);
    connect(&FPages, &ConfigPages::modeChanged, this, &ConfigPagesView::ShowMode);
    connect(&FPages, &ConfigPages::tabChanged, this, &ConfigPagesView::ShowTab);
    connect(&FPages, &ConfigPages::languageChanged, this, &ConfigPagesView::ShowLanguage);
}

void ConfigPagesView::Initialize() {
    FPages.InitializePages();
    RefreshAll();
}

void ConfigPagesView::RefreshAll() {
    ShowButtons();
    ShowDPI();
    ShowPointer();
    ShowProfileButtons();
    ShowReportRate();
    ShowLight();
    ShowButtonSet();
    ShowMode();
    ShowTab();
    ShowLanguage();
}

void ConfigPagesView::Retranslate() {
    for (QWidget* area : {FTopArea, FTabControl, FBottomArea}) {
        if (area != nullptr) {
            RetranslateTree(area);
        }
    }
}

void ConfigPagesView::ShowButtons() {
    const PageView& view = FPages.View();
    for (int i = 0; i < kWindowButtonSlots(); ++i) {
        PageButton* b = FFunctionButtons[static_cast<std::size_t>(i)];
        const QString& caption = view.ButtonCaptions[static_cast<std::size_t>(i)];
        if (b != nullptr && (!caption.isEmpty() || SourceText(b).isEmpty())) {
            showBuiltText(b, caption);
        }
        if (b != nullptr) {
            b->setToolTip(view.ButtonHints[static_cast<std::size_t>(i)]);
        }
    }
}

int ConfigPagesView::kWindowButtonSlots() {
    return 9;
}

void ConfigPagesView::ShowDPI() {
    if (FDPIRows[0].Level == nullptr) {
        return; // the page is not built yet
    }
    const PageView& view = FPages.View();
    for (int i = 0; i < kDPIStages; ++i) {
        const DPIRowView& shown = view.DPIRows[static_cast<std::size_t>(i)];
        DPIRow& row = FDPIRows[static_cast<std::size_t>(i)];
        const QSignalBlocker b1(row.Level), b2(row.X), b3(row.Y), b4(row.Link);
        row.Level->setChecked(shown.LevelPressed);
        row.Level->SetStyleName(shown.RowEnabled ? QStringLiteral("BUTTONDPI")
                                                 : QStringLiteral("BUTTONDPI2"));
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

void ConfigPagesView::ShowPointer() {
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
}

void ConfigPagesView::ShowProfileButtons() {
    for (int n = 0; n < kProfileCount; ++n) {
        FProfileButtons[static_cast<std::size_t>(n)]->setChecked(n == FPages.View().ProfileButton);
    }
}

void ConfigPagesView::ShowReportRate() {
    const int tag = FPages.View().ReportRateTag;
    if (tag >= 0 && tag < static_cast<int>(FRates.size())) {
        const QSignalBlocker block(FRates[static_cast<std::size_t>(tag)]);
        FRates[static_cast<std::size_t>(tag)]->setChecked(true);
    }
}

void ConfigPagesView::ShowLight() {
    if (FPreview == nullptr) {
        return; // the page is not built yet
    }
    const PageView& view = FPages.View();
    FPreview->SetStrokeColour(view.LightColour);
    for (const auto& [radios, tag] :
         {std::pair{&FBrightness, view.BrightnessTag}, std::pair{&FBreathing, view.BreathingTag}}) {
        if (tag >= 0 && tag < 4) {
            QRadioButton* r = (*radios)[static_cast<std::size_t>(tag)];
            const QSignalBlocker block(r);
            r->setChecked(true);
        }
    }
    const int item = FComboColorSelect->findData(QVariant::fromValue(view.LightColour));
    const QSignalBlocker block(FComboColorSelect);
    FComboColorSelect->setCurrentIndex(item);
}

void ConfigPagesView::ShowButtonSet() {
    for (int s = 0; s < 4; ++s) {
        FSetButtons[static_cast<std::size_t>(s)]->setChecked(s == FPages.View().ButtonSetButton);
    }
}

void ConfigPagesView::ShowMode() {
    const PageView& view = FPages.View();
    FModeButtons[0]->setChecked(view.ModeButton == 0);
    FModeButtons[1]->setChecked(view.ModeButton == 1);
    showBuiltText(FModeLabels[0], view.Mode1Label);
    showBuiltText(FModeLabels[1], view.Mode2Label);
}

void ConfigPagesView::ShowTab() {
    if (FStack == nullptr) {
        return; // hosted: the window shows its tabs
    }
    const int tab = FPages.View().MainTab;
    FStack->setCurrentIndex(tab);
    for (int k = 0; k < 4; ++k) {
        FTabButtons[static_cast<std::size_t>(k)]->setChecked(k == tab);
    }
}

void ConfigPagesView::ShowLanguage() {
    const PageView& view = FPages.View();
    Retranslate();
    QApplication::setApplicationDisplayName(view.ApplicationTitle);
    {
        const QSignalBlocker block(FLanguageBox);
        if (FLanguageBox->count() != view.LanguageItems.size()) {
            FLanguageBox->clear();
            FLanguageBox->addItems(view.LanguageItems);
        }
        FLanguageBox->setCurrentIndex(view.LanguageItem < FLanguageBox->count() ? view.LanguageItem
                                                                                : -1);
    }
    if (FLabelVersion != nullptr) {
        const QFontMetrics version(FLabelVersion->font());
        FLabelVersion->resize(version.horizontalAdvance(FLabelVersion->text()) + 20,
                              FLabelVersion->height());
    }
    // The form keeps the drop-down hidden: measuring its text would load a font nothing else
    // shows, at a cost start-up feels.
    if (!FLanguageBox->isHidden()) {
        const QString boxText = FLanguageBox->currentIndex() >= 0 ? FLanguageBox->currentText()
                                                                  : FLanguageBox->itemText(0);
        FLanguageBox->resize(QFontMetrics(FLanguageBox->font()).horizontalAdvance(boxText) + 30 +
                                 24,
                             FLanguageBox->height());
    }
    ShowButtons();
    ShowMode();
}

bool ConfigPagesView::eventFilter(QObject* Watched, QEvent* Event) {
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

void ConfigPagesView::CentreMouseTestWhenDue() {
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
