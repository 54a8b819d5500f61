#pragma once
// The pages over a data module in a temporary registry, with services that record what the
// pages ask and answer the dialogs from a script.
#include "config/pages/config_pages.h"
#include "core/records/profile_defaults.h"
#include "core/store/dm.h"
#include "support/named_macros.h"
#include "support/registry_fixture.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tzgm::test {

using namespace tzgm::config;

// Each form copies its scripted record to the caller only when the result is kModalOk, so a cancel
// leaves the caller's data untouched, as a real dialog would. The results default to OK with
// zeroed records, so a test that needs particular data must fill them in first.
struct ScriptedDialogs : PageDialogs {
    int singleKeyResult = kModalOk;
    TSINGLEKEYINFO singleKey{};
    int comboResult = kModalOk;
    TCOMBOKEYINFO combo{};
    int fireResult = kModalOk;
    TFIREKEYINFO fire{};
    // The macro manager's answer: it may change the list and choose a macro.
    std::function<int(TMACROKEYINFOLIST&, Integer&)> macroManager;
    int optionsResult = kModalOk;
    TLayerkeyOptions options{};
    bool restoreAnswer = true;
    QString openName;
    QString saveName;
    QStringList messages; // "title|text" of every message dialog
    QStringList questions;

    int ShowSingleKeyForm(TSINGLEKEYINFO& Info) override {
        if (singleKeyResult == kModalOk) {
            Info = singleKey;
        }
        return singleKeyResult;
    }
    int ShowComboKeyForm(TCOMBOKEYINFO& Info) override {
        if (comboResult == kModalOk) {
            Info = combo;
        }
        return comboResult;
    }
    int ShowFireKeyForm(TFIREKEYINFO& Info) override {
        if (fireResult == kModalOk) {
            Info = fire;
        }
        return fireResult;
    }
    int ShowMacroForm(const TMouseProfileInfoLayerkeyEx&, TMouseButtonConfigInfoLayerkeyEx&,
                      TMACROKEYINFOLIST& MacroList, Integer& CurrentMacro) override {
        // Without a script the macro manager counts as cancelled, unlike the other forms.
        return macroManager ? macroManager(MacroList, CurrentMacro) : kModalCancel;
    }
    int ShowOptionsForm(TLayerkeyOptions& Options) override {
        if (optionsResult == kModalOk) {
            Options = options;
        }
        return optionsResult;
    }
    int ShowMessageDialog(const QString& Title, const QString& Text) override {
        messages << Title + u'|' + Text;
        return kModalOk;
    }
    // One answer serves all questions; the list shows which were asked and in what order.
    bool AskYesNo(const QString& Title, const QString& Text) override {
        questions << Title + u'|' + Text;
        return restoreAnswer;
    }
    QString GetOpenProfileFileName(const QString&) override { return openName; }
    QString GetSaveProfileFileName(const QString&, const QString&) override { return saveName; }
};

// The present flag does not block the send methods. Commands are recorded even with the device
// absent, so a test can see whether the pages held them back.
struct RecordingDevice : PageDevice {
    bool present = true;
    std::vector<TLEDCONFIG> lights;
    std::vector<int> modeSlots;
    int delays = 0;
    bool IsDeviceExist() override { return present; }
    void SendLEDConfig(const TLEDCONFIG& LED) override { lights.push_back(LED); }
    void SendModeSlot(Byte Slot) override { modeSlots.push_back(Slot); }
    // Counts the pause instead of waiting, which keeps the tests fast.
    void DelayShort() override { ++delays; }
};

struct PostedMessage {
    QString to;
    unsigned message;
    qint64 wparam;
    qint64 lparam;
    // Compares receiver, message and both parameters, so a right message on the wrong channel
    // fails.
    bool operator==(const PostedMessage&) const = default;
};

// The three channels write to one list, which keeps their order relative to each other; the label
// tells them apart. Nothing is delivered: a message posted to self does not run its handler, so a
// test that needs the effect must call it.
struct RecordingDesktop : PageDesktop {
    std::vector<int> doubleClickTimes;
    QStringList opened;
    QStringList log;
    std::vector<PostedMessage> messages;
    void SetDoubleClickTime(int Milliseconds) override { doubleClickTimes.push_back(Milliseconds); }
    void OpenWebAddress(const QString& Address) override { opened << Address; }
    void PostToMonitor(unsigned m, qint64 w, qint64 l) override {
        messages.push_back({QStringLiteral("post monitor"), m, w, l});
    }
    void SendToMonitor(unsigned m, qint64 w, qint64 l) override {
        messages.push_back({QStringLiteral("send monitor"), m, w, l});
    }
    void PostToSelf(unsigned m, qint64 w, qint64 l) override {
        messages.push_back({QStringLiteral("post self"), m, w, l});
    }
    void Log(const QString& Line) override { log << Line; }
};

struct FakeLanguage : PageLanguage {
    QStringList names{QStringLiteral("0409"), QStringLiteral("0804"), QStringLiteral("0404")};
    int current = 0;
    std::vector<int> switches;
    QStringList LanguageNames() const override { return names; }
    int CurrentIndex() const override { return current; }
    // Accepts any index without a range check, and switches also keeps repeated calls that current
    // would hide.
    void SetLang(int Index) override {
        current = Index;
        switches.push_back(Index);
    }
    QString NativeName(const QString& Id) const override {
        if (Id == QLatin1String("0409")) {
            return QStringLiteral("English");
        }
        if (Id == QLatin1String("0804")) {
            return QStringLiteral("简体中文");
        }
        if (Id == QLatin1String("0404")) {
            return QStringLiteral("繁體中文");
        }
        // An id without a name gives a null string, which the language list leaves out.
        return {};
    }
};

class PagesTest : public ::testing::Test {
protected:
    // Runs after the members below are built and before each test body, so calls made during
    // start-up are already in the recorders.
    PagesTest() { pages.InitializePages(); }

    TBUTTONFUNCINFO& button(int i) { return dm->FCurrentButtonConfigInfo.ButtonFuncInfo[i]; }
    // Refers to the working record. A direct edit must be followed by SaveBackToCurrentProfileInfo
    // to reach the profile.
    TMouseSettingInfoLayerkeyEx& mouse() { return dm->FCurrentMouseSettingInfo; }
    // The profile as its store holds it (what Apply and the registry would get).
    std::unique_ptr<TMouseProfileInfoLayerkeyEx> stored(int index) {
        // A separate copy owned by the caller; changing it does not touch the data module.
        auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
        dm->ReadProfileInfo(*profile, index);
        return profile;
    }
    // Puts named macros into the current list, as the manager leaves it.
    void useMacros(const QStringList& names) {
        setMacroNames(dm->FCurrentButtonMacroSetInfo, names);
        dm->SaveBackToCurrentProfileInfo();
        // The macro entries come from the list, so the menu is rebuilt once the names have
        // changed.
        pages.BuildMacroMenu();
    }
    void choose(int buttonIndex, int id) {
        // The menu click carries only the entry's id; the button click before it tells the pages
        // which button is meant.
        pages.FunctionButtonClicked(buttonIndex);
        pages.MenuItemClicked(id);
    }

    // The order of these members matters: the registry must exist before the data module, and
    // pages, which refers to the others, is built last and destroyed first.
    TemporaryRegistry registry;
    std::unique_ptr<TDM> dm = std::make_unique<TDM>();
    TConfigState state;
    ScriptedDialogs dialogs;
    RecordingDevice device;
    RecordingDesktop desktop;
    FakeLanguage language;
    ConfigPages pages{*dm, state, dialogs, device, desktop, language};
};

} // namespace tzgm::test
