#pragma once
// The widgets of the pages, drawn over ConfigPages: the top area (version, the hidden language
// drop-down and options button), the tab control with its four pages (main setting,
// sensitivity, colour, help), the bottom band (profiles, memory slots, files, report rate) and
// the three drawn menus. Each page and the bottom band build and show their own controls; the
// view places them, builds a page when it is first shown and passes each change of the pages
// to the part that shows it. Every control carries its name as objectName; every text is
// translated and follows a language switch.
//
// The window creates one view over its ConfigPages, places the three areas (default places
// fit the 819 x 595 frame and leave the right end of the bottom area and the top-right corner
// to the frame's own buttons) and calls Initialize once its state is ready.
#include "config/pages/bottom_band.h"
#include "config/pages/colour_page.h"
#include "config/pages/config_pages.h"
#include "config/pages/drawn_menus.h"
#include "config/pages/help_page.h"
#include "config/pages/main_setting_page.h"
#include "config/pages/sensitivity_page.h"
#include "config/pages/top_controls.h"

#include <QObject>

#include <array>
#include <memory>

class QCursor;
class QStackedWidget;
class QWidget;

namespace tzgm::uikit {
class TnxMenuEx;
}

namespace tzgm::config {

class PageButton;

// The places a hosting window gives the pages, and the start-up's helper.
struct PageContainers {
    // One container per tab (main setting, sensitivity, colour, help); each page fills its
    // container from the top-left and needs 787 x 350.
    std::array<QWidget*, 4> Pages{};
    // The profile, memory-slot, file and report-rate controls: 511 x 104 at least. A smaller
    // container is grown upward to that height.
    QWidget* BottomBar = nullptr;
    // Where the hidden language drop-down and options button live (the window's top band).
    QWidget* TopBar = nullptr;
    // Draws the first page's mouse ahead while the window starts; null: drawn at its first
    // paint. Not owned; outlives the view's first page.
    PageStartupWork* StartupWork = nullptr;
};

// The height every page takes.
inline constexpr int kPageHeight = 350;

class ConfigPagesView : public QObject {
    Q_OBJECT
public:
    // Standalone: the view builds its own top area, tab control (tab buttons and pages) and
    // bottom area as children of Window, at places that fit the 819 x 595 frame.
    ConfigPagesView(ConfigPages& Pages, QWidget* Window,
                    const HelpPageSettings& Help = InstalledHelpPageSettings());
    // Hosted: the window keeps its own tab buttons, version label and page stack; the view
    // fills the containers it is given (see PageContainers). Only the first page is built at
    // once; the window asks for each other page when its tab is first shown (EnsurePage).
    ConfigPagesView(ConfigPages& Pages, const PageContainers& Containers, QObject* Parent,
                    const HelpPageSettings& Help = InstalledHelpPageSettings());
    ~ConfigPagesView() override;

    QWidget* TopArea() const { return FTopArea; }
    QWidget* TabControlMain() const { return FTabControl; }
    QWidget* BottomArea() const { return FBottomArea; }
    uikit::TnxMenuEx* FunctionMenu() const;
    uikit::TnxMenuEx* MemorySlotMenu() const;
    uikit::TnxMenuEx* OptionsMenu() const;

    // Builds the page of a tab (0..3) in its container if it is not built yet and shows the
    // pages' current values on it.
    void EnsurePage(int Tab);
    bool PageBuilt(int Tab) const;

    // Runs the pages' share of window creation and shows its result.
    void Initialize();
    // Every control shown again from the pages' values, the texts left as they are.
    void RefreshValues();
    // Every text of the three areas translated again (after a language switch).
    void Retranslate();

    // The program's cursors: the hand over everything clickable, the arrow over the tracks.
    void ApplyCursors(const QCursor& Hand, const QCursor& Arrow);

    // The menus as they would open now, for screenshots and tests (the function menu with the
    // current macros, the options menu with its checks).
    void FillMenus();

private:
    void BuildTabControl();
    void Fill(QWidget* Container, QWidget* Page);
    void ConnectPages();
    static void ApplyCursorsTo(QWidget* Area, const QCursor& Hand, const QCursor& Arrow);
    void ShowTab();
    void ShowLanguage();

    ConfigPages& FPages;
    // The parts, each showing its own share of the pages' values.
    DrawnMenus FMenus{FPages, this};
    TopControls FTop{FPages};
    MainSettingPage FMainSetting{FPages, FMenus};
    SensitivityPage FSensitivity{FPages};
    ColourPage FColour{FPages};
    HelpPage FHelpPage;
    BottomBand FBottomBand{FPages, FMenus};

    QWidget* FTopArea = nullptr;
    QWidget* FTabControl = nullptr;
    QWidget* FBottomArea = nullptr;
    QStackedWidget* FStack = nullptr;
    std::array<PageButton*, 4> FTabButtons{};
    // Hosted: the containers and which of them hold their page.
    std::array<QWidget*, 4> FPageContainers{};
    std::array<bool, 4> FPageBuilt{};
    // The program's cursors, for pages built later.
    std::unique_ptr<QCursor> FHandCursor;
    std::unique_ptr<QCursor> FArrowCursor;
};

} // namespace tzgm::config
