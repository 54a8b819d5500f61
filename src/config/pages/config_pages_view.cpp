/*
 * Puts the controls of the configuration pages on screen and keeps them in step with ConfigPages.
 * One constructor builds every area inside a window, the other fills containers of a host and
 * leaves the later pages to EnsurePage; both end in ConnectPages, which ties each change signal to
 * the part that shows it. A tab click goes into ConfigPages, and ShowTab then draws the tab from
 * the value kept there. Initialize comes after construction, because it starts the pages and then
 * shows their values on the controls.
 */
#include "config/pages/config_pages_view.h"

#include "config/pages/page_builders.h"
#include "config/pages/page_controls.h"

#include <QApplication>
#include <QCursor>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tzgm::config {

ConfigPagesView::ConfigPagesView(ConfigPages& Pages, QWidget* Window, const HelpPageSettings& Help)
    : QObject(Window), FPages(Pages), FHelpPage(Pages, Help) {
    FTopArea = FTop.Build();
    FTopArea->setParent(Window);
    BuildTabControl();
    // BuildTabControl has built all four pages, so they are marked here and EnsurePage returns at
    // once for every tab.
    FPageBuilt.fill(true);
    FTabControl->setParent(Window);
    FBottomArea = new QWidget(Window);
    FBottomArea->setObjectName(QStringLiteral("LayoutBottom"));
    // The area ends 8 pixels above the foot of the 595-pixel frame: at a height of 104 it starts
    // at 595 - 104 - 8 = 483, below the tab control, which ends at 64 + 400 = 464.
    FBottomArea->setGeometry(16, 595 - kBottomAreaHeight - 8, kBottomAreaWidth, kBottomAreaHeight);
    FBottomBand.Build(FBottomArea);
    ConnectPages();
}

ConfigPagesView::ConfigPagesView(ConfigPages& Pages, const PageContainers& Containers,
                                 QObject* Parent, const HelpPageSettings& Help)
    : QObject(Parent), FPages(Pages), FHelpPage(Pages, Help) {
    FTopArea = Containers.TopBar;
    FTop.BuildHiddenControls(FTopArea);
    FPageContainers = Containers.Pages;
    // The containers and the start-up helper must be in place before EnsurePage(0), which reads
    // the first and builds the page that uses the second.
    FMainSetting.UseStartupWork(Containers.StartupWork);
    EnsurePage(0);
    // Retranslate and ApplyCursors walk down from this widget, so they reach the pages only in
    // containers that sit below the parent of the first one. FStack stays null here, which is how
    // ShowTab recognises a host.
    FTabControl = Containers.Pages[0]->parentWidget();
    FBottomArea = Containers.BottomBar;
    const QRect place = FBottomArea->geometry();
    // QRect::bottom() is y + height - 1, so the 1 is added back to keep the lower edge where it
    // was. A container at y 500 and 80 high has bottom() 579; grown to 104 it starts at 580 - 104
    // = 476 and still ends at 580. It now overlaps what lies above it, hence the raise.
    if (place.height() < kBottomAreaHeight) {
        // The controls need their rows; the page area above has room to spare at its foot.
        FBottomArea->setGeometry(place.x(), place.bottom() + 1 - kBottomAreaHeight,
                                 std::max(place.width(), kBottomAreaWidth), kBottomAreaHeight);
        FBottomArea->raise();
    }
    FBottomBand.Build(FBottomArea);
    ConnectPages();
}

// Container must not have a layout yet, as a widget holds only one; EnsurePage keeps to this by
// filling each container once. Adding the page to the layout also makes it a child of Container.
void ConfigPagesView::Fill(QWidget* Container, QWidget* Page) {
    // The container takes its size from the window's page stack later: the page follows it.
    auto* layout = new QVBoxLayout(Container);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page keeps its own height; the container's foot stays free for the bottom controls.
    Page->setFixedHeight(kPageHeight);
    layout->addWidget(Page);
    // Takes the surplus height: in a container 400 high the page keeps its 350 and the lower 50
    // stay empty.
    layout->addStretch(1);
}

// Defined here because the header only declares QCursor, and the unique_ptr members need the
// complete type to delete their cursors.
ConfigPagesView::~ConfigPagesView() = default;

bool ConfigPagesView::PageBuilt(int Tab) const {
    return Tab >= 0 && Tab < 4 && FPageBuilt[static_cast<std::size_t>(Tab)];
}

void ConfigPagesView::EnsurePage(int Tab) {
    // The range test comes first because FPageContainers is indexed without a check. A tab with a
    // null container is left unmarked and unbuilt.
    if (Tab < 0 || Tab >= 4 || PageBuilt(Tab) || FPageContainers[Tab] == nullptr) {
        return;
    }
    FPageBuilt[static_cast<std::size_t>(Tab)] = true;
    QWidget* page = nullptr;
    switch (Tab) {
    case 0:
        page = FMainSetting.Build();
        break;
    case 1:
        page = FSensitivity.Build();
        break;
    case 2:
        page = FColour.Build();
        break;
    default:
        page = FHelpPage.Build();
        break;
    }
    Fill(FPageContainers[static_cast<std::size_t>(Tab)], page);
    // Built in the current language; its values and cursors follow the pages' state.
    if (FHandCursor && FArrowCursor) {
        // ApplyCursors reached only the controls that existed when it ran, so a page built later
        // gets the kept cursors here. Before the first ApplyCursors there are none, and that call
        // will cover this page itself.
        ApplyCursorsTo(page, *FHandCursor, *FArrowCursor);
    }
    // Both calls run whichever tab was built, the first time for tab 0 with neither of their pages
    // built, so ShowDPI and ShowLight have to accept a call before Build.
    FSensitivity.ShowDPI();
    FColour.ShowLight();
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
        // The tabs start at x = 20, 190, 360 and 530, each 160 wide with a gap of 10.
        PageButton* tab = MakeButton(FTabControl, QString::fromUtf8(tabs[k].first),
                                     QString::fromUtf8(tabs[k].second), {20 + k * 170, 4, 160, 36},
                                     QStringLiteral("MyMainBtn"), true, k);
        connect(tab, &QAbstractButton::released, this, [this, k] { FPages.SelectMainTab(k); });
        FTabButtons[static_cast<std::size_t>(k)] = tab;
    }
    // Hidden but still created, so that ShowTab can set the checked state of all four buttons
    // without a null test.
    FTabButtons[3]->hide();
    FStack = new QStackedWidget(FTabControl);
    FStack->setObjectName(QStringLiteral("TabControlMainPages"));
    FStack->setGeometry(10, 46, 799, 350);
    // The order of the pages must match the tab numbers, because ShowTab uses MainTab directly as
    // the stack index.
    FStack->addWidget(FMainSetting.Build());
    FStack->addWidget(FSensitivity.Build());
    FStack->addWidget(FColour.Build());
    FStack->addWidget(FHelpPage.Build());
}

void ConfigPagesView::ApplyCursors(const QCursor& Hand, const QCursor& Arrow) {
    // Copies are kept, so the caller's cursors need not outlive this call.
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
    FMenus.Fill();
}

void ConfigPagesView::ConnectPages() {
    // Sender and receivers share a thread, so each handler runs inside the emit; ConfigPages must
    // have updated its values before it emits.
    connect(&FPages, &ConfigPages::buttonsChanged, &FMainSetting, &MainSettingPage::ShowButtons);
    connect(&FPages, &ConfigPages::dpiChanged, &FSensitivity, &SensitivityPage::ShowDPI);
    connect(&FPages, &ConfigPages::pointerChanged, &FMainSetting, &MainSettingPage::ShowPointer);
    connect(&FPages, &ConfigPages::profileButtonsChanged, &FBottomBand,
            &BottomBand::ShowProfileButtons);
    connect(&FPages, &ConfigPages::reportRateChanged, &FBottomBand, &BottomBand::ShowReportRate);
    connect(&FPages, &ConfigPages::lightChanged, &FColour, &ColourPage::ShowLight);
    connect(&FPages, &ConfigPages::buttonSetChanged, &FBottomBand, &BottomBand::ShowButtonSet);
    connect(&FPages, &ConfigPages::modeChanged, &FBottomBand, &BottomBand::ShowMode);
    connect(&FPages, &ConfigPages::tabChanged, this, &ConfigPagesView::ShowTab);
    connect(&FPages, &ConfigPages::languageChanged, this, &ConfigPagesView::ShowLanguage);
}

void ConfigPagesView::Initialize() {
    // The pages end their initialisation by announcing the language, which has shown every
    // text in it already.
    FPages.InitializePages();
    RefreshValues();
}

// Calls every handler wired in ConnectPages except ShowLanguage; a part that gains a new signal
// needs its call here too, or it starts without its value.
void ConfigPagesView::RefreshValues() {
    FMainSetting.ShowButtons();
    FSensitivity.ShowDPI();
    FMainSetting.ShowPointer();
    FBottomBand.ShowProfileButtons();
    FBottomBand.ShowReportRate();
    FColour.ShowLight();
    FBottomBand.ShowButtonSet();
    FBottomBand.ShowMode();
    ShowTab();
}

void ConfigPagesView::Retranslate() {
    for (QWidget* area : {FTopArea, FTabControl, FBottomArea}) {
        if (area != nullptr) {
            RetranslateTree(area);
        }
    }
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
    // Runs before the Show calls below, so that they have the last word on texts that depend on
    // the pages' values.
    Retranslate();
    QApplication::setApplicationDisplayName(FPages.View().ApplicationTitle);
    FTop.ShowLanguage();
    FMainSetting.ShowButtons();
    FMainSetting.ShowPointer(); // the double-click time carries a unit
    FBottomBand.ShowMode();
}

uikit::TnxMenuEx* ConfigPagesView::FunctionMenu() const {
    return FMenus.FunctionMenu();
}

uikit::TnxMenuEx* ConfigPagesView::MemorySlotMenu() const {
    return FMenus.MemorySlotMenu();
}

uikit::TnxMenuEx* ConfigPagesView::OptionsMenu() const {
    return FMenus.OptionsMenu();
}

} // namespace tzgm::config
