#pragma once
// The widgets of the pages, drawn over ConfigPages: the top area (version, the hidden language
// drop-down and options button), the tab control with its four pages (assignment and pointer,
// DPI stages, light, help) and the bottom area (profiles, memory slots, files, report rate),
// and the three drawn menus. Every control carries its name as objectName; every text is
// translated and follows a language switch.
//
// The window creates one view over its ConfigPages, places the three areas (default places
// fit the 819 x 595 frame and leave the right end of the bottom area and the top-right corner
// to the frame's own buttons) and calls Initialize once its state is ready.
#include "config/pages/config_pages.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QButtonGroup;
class QComboBox;
class QCursor;
class QLabel;
class QCheckBox;
class QRadioButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QWidget;

namespace tzgm::uikit {
class TnxMenuEx;
}

namespace tzgm::config {

class ColourSquare;
class LightPreview;
class PageButton;
class TurningPicture;

// The help page's addresses and number: settings of the installation.
struct HelpPageSettings {
    QString UpdateWebsite = QStringLiteral("https://www.example.com/download");
    QString CompanyWebsite = QStringLiteral("https://www.example.com");
    QString ServiceCall = QStringLiteral("+1 000 000 0000");
};

// The places a hosting window gives the pages.
struct PageContainers {
    // One container per tab (assignment and pointer, DPI, light, help); each page fills its
    // container from the top-left and needs 787 x 350.
    std::array<QWidget*, 4> Pages{};
    // The profile, memory-slot, file and report-rate controls: 511 x 104 at least. A smaller
    // container is grown upward to that height.
    QWidget* BottomBar = nullptr;
    // Where the hidden language drop-down and options button live (the window's top band).
    QWidget* TopBar = nullptr;
};

// The height every page takes.
inline constexpr int kPageHeight = 350;
// The height the bottom controls take.
inline constexpr int kBottomAreaHeight = 104;
inline constexpr int kBottomAreaWidth = 511;

class ConfigPagesView : public QObject {
    Q_OBJECT
public:
    // Standalone: the view builds its own top area, tab control (tab buttons and pages) and
    // bottom area as children of Window, at places that fit the 819 x 595 frame.
    ConfigPagesView(ConfigPages& Pages, QWidget* Window, const HelpPageSettings& Help = {});
    // Hosted: the window keeps its own tab buttons, version label and page stack; the view
    // fills the containers it is given (see PageContainers).
    ConfigPagesView(ConfigPages& Pages, const PageContainers& Containers, QObject* Parent,
                    const HelpPageSettings& Help = {});
    ~ConfigPagesView() override;

    QWidget* TopArea() const { return FTopArea; }
    QWidget* TabControlMain() const { return FTabControl; }
    QWidget* BottomArea() const { return FBottomArea; }
    uikit::TnxMenuEx* FunctionMenu() const { return FFunctionMenu; }
    uikit::TnxMenuEx* MemorySlotMenu() const { return FMemoryMenu; }
    uikit::TnxMenuEx* OptionsMenu() const { return FOptionsMenu; }

    // Runs the pages' share of window creation and shows its result.
    void Initialize();
    // Every control shown again from the pages' values.
    void RefreshAll();
    // Every text of the three areas translated again (after a language switch).
    void Retranslate();

    // The program's cursors: the hand over everything clickable, the arrow over the tracks.
    void ApplyCursors(const QCursor& Hand, const QCursor& Arrow);

    // The menus as they would open now, for screenshots and tests (the function menu with the
    // current macros, the options menu with its checks).
    void FillMenus();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    static int kWindowButtonSlots();
    void BuildHiddenTopControls(QWidget* Top);
    void BuildTopArea();
    void BuildTabControl();
    void Fill(QWidget* Container, QWidget* Page);
    QWidget* BuildMainSettingPage();
    QWidget* BuildSensitivityPage();
    QWidget* BuildColourPage();
    QWidget* BuildHelpPage();
    void BuildBottomControls(QWidget* Bottom);
    void BuildMenus();
    void ConnectPages();

    void ShowButtons();
    void ShowDPI();
    void ShowPointer();
    void ShowProfileButtons();
    void ShowReportRate();
    void ShowLight();
    void ShowButtonSet();
    void ShowMode();
    void ShowTab();
    void ShowLanguage();

    ConfigPages& FPages;
    HelpPageSettings FHelp;
    QWidget* FTopArea = nullptr;
    QWidget* FTabControl = nullptr;
    QWidget* FBottomArea = nullptr;
    QStackedWidget* FStack = nullptr;
    uikit::TnxMenuEx* FFunctionMenu = nullptr;
    uikit::TnxMenuEx* FMemoryMenu = nullptr;
    uikit::TnxMenuEx* FOptionsMenu = nullptr;

    std::array<PageButton*, 4> FTabButtons{};
    std::array<PageButton*, kFunctionButtonSlots> FFunctionButtons{}; // position 9 empty
    struct DPIRow {
        PageButton* Level = nullptr;
        QCheckBox* Link = nullptr;
        QSlider* X = nullptr;
        QSlider* Y = nullptr;
        QLabel* XText = nullptr;
        QLabel* YText = nullptr;
    };
    std::array<DPIRow, kDPIStages> FDPIRows{};
    QSlider* FTrackAccele = nullptr;
    QSlider* FTrackPointSpeed = nullptr;
    QSlider* FTrackScrollSpeed = nullptr;
    QSlider* FTrackMouseDBClick = nullptr;
    QScrollArea* FMouseTest = nullptr;
    TurningPicture* FImageTest = nullptr;
    LightPreview* FPreview = nullptr;
    QComboBox* FComboColorSelect = nullptr;
    std::array<QRadioButton*, 4> FBrightness{};
    std::array<QRadioButton*, 4> FBreathing{};
    std::array<PageButton*, kProfileCount> FProfileButtons{};
    std::array<PageButton*, 2> FModeButtons{};
    std::array<PageButton*, 2> FHiddenModeButtons{};
    std::array<QLabel*, 2> FModeLabels{};
    std::array<PageButton*, 4> FSetButtons{};
    std::array<QRadioButton*, 5> FRates{};
    QLabel* FLabelVersion = nullptr;
    QComboBox* FLanguageBox = nullptr;
    QLabel* FLabelWebsite = nullptr;
    QLabel* FLabelCompanyWebsite = nullptr;
    bool FCentreMouseTest = false;
};

// Fills a drawn menu from the pages' menu tree; the ids come out the same by construction.
void FillMenuEx(uikit::TnxMenuEx& Menu, const PageMenu& Tree);

} // namespace tzgm::config
