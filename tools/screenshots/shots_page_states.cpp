// Shots of what the configuration window's pages say without hovering: the assignment buttons
// with a key, a combination, a macro and fire keys; the pointer values; the memory slots'
// profiles after a profile click; Apply running and done; a DPI stage switched off; the chosen
// light colour; the restore question. Each in English and Chinese.
#include "shots.h"
#include "shots_config_window.h"

#include "config/apply/apply_sequence.h"
#include "config/mainwindow/apply_status.h"
#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages.h"
#include "config/pages/window_page_dialogs.h"
#include "core/records/wide_text.h"
#include "core/store/dm.h"
#include "uikit/dialogs/modal_run.h"
#include "uikit/language/translate.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QProgressBar>
#include <QTemporaryDir>

#include <memory>

namespace tzgm::shots {
namespace {

constexpr Word kVkF12 = 0x7B;
constexpr Word kVkK = 0x4B;

// The dialogs answer as a user who typed F12, Ctrl+Shift+K and five clicks 40 ms apart.
struct TypedDialogs : config::PageDialogs {
    int ShowSingleKeyForm(TSINGLEKEYINFO& Info) override {
        Info = {kVkF12, 0};
        return config::kModalOk;
    }
    int ShowComboKeyForm(TCOMBOKEYINFO& Info) override {
        Info = {kVkK, 0, 0, 0, static_cast<Word>(MOD_CTRL | MOD_SHIFT)};
        return config::kModalOk;
    }
    int ShowFireKeyForm(TFIREKEYINFO& Info) override {
        Info = {5, 40};
        return config::kModalOk;
    }
    int ShowMacroForm(const TMouseProfileInfoLayerkeyEx&, TMouseButtonConfigInfoLayerkeyEx&,
                      TMACROKEYINFOLIST&, Integer&) override {
        return config::kModalCancel;
    }
    int ShowOptionsForm(TLayerkeyOptions&) override { return config::kModalCancel; }
    int ShowMessageDialog(const QString&, const QString&) override { return config::kModalOk; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QString GetOpenProfileFileName(const QString&) override { return {}; }
    QString GetSaveProfileFileName(const QString&, const QString&) override { return {}; }
};

// One window in a language (0 English, 1 Simplified Chinese) with a home of its own.
class StatesWindow {
public:
    explicit StatesWindow(int language) {
        UseShotHome(home_);
        dm_.FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(language);
        config::TqdGMConfigMain::Components components = ShotComponents(home_);
        components.pageDialogs = &dialogs_;
        window_ = std::make_unique<config::TqdGMConfigMain>(dm_, std::move(components));
        window_->move(40, 40);
        window_->show();
    }
    ~StatesWindow() { window_->hide(); }

    config::TqdGMConfigMain& window() { return *window_; }
    config::ConfigPages& pages() { return *window_->Pages(); }
    TDM& dm() { return dm_; }
    template <typename T = QWidget> T* find(const char* name) {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }
    void save(const QDir& out, const QString& file, const QList<QWidget*>& over = {}) {
        Save(Compose(window_.get(), over), out, file);
    }

private:
    QTemporaryDir home_;
    TDM dm_;
    TypedDialogs dialogs_;
    std::unique_ptr<config::TqdGMConfigMain> window_;
};

void choose(config::ConfigPages& pages, int button, int id) {
    pages.FunctionButtonClicked(button);
    pages.MenuItemClicked(id);
}

// The assignment buttons with a key, a combination, a macro and fire keys, the pointer
// values, and the single-key button under the mouse.
void ButtonsShot(const QDir& out, int language, const QString& suffix) {
    StatesWindow w(language);
    config::ConfigPages& pages = w.pages();
    TMACROKEYINFOLIST& macros = w.dm().FCurrentButtonMacroSetInfo;
    macros = {};
    setWideText(macros.MacroInfos[0].szMacroName, u"Zoom In");
    setWideText(macros.MacroInfos[1].szMacroName, u"Reload");
    macros.MacroInfos[1].nMacroIndex = 1;
    macros.nMacroInfoCount = 2;
    w.dm().SaveBackToCurrentProfileInfo();
    pages.BuildMacroMenu();
    choose(pages, 3, 6);    // Single Key...: F12
    choose(pages, 4, 7);    // Combo Key...: Ctrl+Shift+K
    choose(pages, 5, 1102); // the first macro
    choose(pages, 6, 12);   // Fire Key: five clicks
    pages.PointerTrackChanged(config::PointerTrack::Acceleration, 2);
    pages.PointerTrackChanged(config::PointerTrack::PointerSpeed, 14);
    pages.PointerTrackChanged(config::PointerTrack::ScrollSpeed, 5);
    pages.PointerTrackChanged(config::PointerTrack::DoubleClick, 500);
    w.save(out, QStringLiteral("config-states-buttons-%1").arg(suffix));
    auto* hot = w.find("BtnSet4");
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(hot, &enter);
    w.save(out, QStringLiteral("config-states-buttons-hover-%1").arg(suffix));
}

// Mode2 chosen and "Profile #4" clicked: Mode2 now goes to profile 4; then Mode1 takes it too.
void SlotsShot(const QDir& out, int language, const QString& suffix) {
    StatesWindow w(language);
    w.pages().ModeButtonClicked(1);
    w.pages().ProfileButtonClicked(3);
    w.save(out, QStringLiteral("config-states-slots-%1").arg(suffix));
    w.pages().ModeButtonClicked(0);
    w.pages().ProfileButtonClicked(3);
    w.save(out, QStringLiteral("config-states-slots-shared-%1").arg(suffix));
}

// Apply while it writes the mouse, and the note after it.
void ApplyShot(const QDir& out, int language, const QString& suffix) {
    StatesWindow w(language);
    // Through the host's interface, as the Apply sequence reaches the window.
    config::ApplyHost& host = w.window();
    host.StartProgress(config::kProgressTick);
    for (const char* name :
         {"BSBTNOK", "BSBTNAPPLY", "BSBTNCANCEL", "BSBTNCLOSE", "TabControlMain", "BottomBar"}) {
        w.find(name)->setEnabled(false);
    }
    w.find<QProgressBar>("ProgressBarTime")->setValue(40);
    w.save(out, QStringLiteral("config-states-apply-running-%1").arg(suffix));
    host.StopProgress();
    for (const char* name :
         {"BSBTNOK", "BSBTNAPPLY", "BSBTNCANCEL", "BSBTNCLOSE", "TabControlMain", "BottomBar"}) {
        w.find(name)->setEnabled(true);
    }
    w.find<config::ApplyStatus>("ApplyStatus")->ShowSaved();
    w.save(out, QStringLiteral("config-states-apply-done-%1").arg(suffix));
}

// A DPI stage switched off, and the chosen light colour.
void StageAndColourShot(const QDir& out, int language, const QString& suffix) {
    StatesWindow w(language);
    w.window().SelectMainTab(1);
    w.pages().DPILevelButtonReleased(1, true);
    w.save(out, QStringLiteral("config-states-dpi-off-%1").arg(suffix));
    w.window().SelectMainTab(2);
    w.pages().ColourSquareClicked(config::kPresetColours[4]);
    w.save(out, QStringLiteral("config-states-colour-%1").arg(suffix));
}

// The restore question over the window, answered No.
void RestoreQuestionShot(const QDir& out, int language, const QString& suffix) {
    StatesWindow w(language);
    config::WindowPageDialogs dialogs(&w.window());
    uikit::ScopedModalDialogHook hook([&](QDialog& dialog) {
        w.save(out, QStringLiteral("config-states-restore-question-%1").arg(suffix), {&dialog});
        dialog.done(config::kModalCancel);
    });
    dialogs.AskYesNo(uikit::Translate(QStringLiteral("Restore to default")),
                     uikit::Translate(QStringLiteral(
                         "If you select \"YES\",all the settings will be restore to default!")));
}

void AllStates(const QDir& out, int language, const QString& suffix) {
    ButtonsShot(out, language, suffix);
    SlotsShot(out, language, suffix);
    ApplyShot(out, language, suffix);
    StageAndColourShot(out, language, suffix);
    RestoreQuestionShot(out, language, suffix);
}

} // namespace

TZGM_SHOT("config-states", [](const QDir& out) {
    AllStates(out, 0, QStringLiteral("en"));
    AllStates(out, 1, QStringLiteral("zh"));
});

} // namespace tzgm::shots
