// Tabs, language, the options menu, the Layerkey options and the help links.
#include "config/pages/pages_fixture.h"

#include "core/records/program_messages.h"

#include <QSignalSpy>

namespace tzgm::test {
namespace {

// Exercises the choices that reach beyond one profile: the language, the options menu, the
// Layerkey options and the help links. Each test calls the page method a control would trigger,
// then reads the view or menu checks, the data module, and the messages the recording desktop
// kept. Where a value has to outlast the program, a second TDM is created, which can know it only
// from the registry. Input outside the known range, such as tab 7, leaves the state as it was.
TEST_F(PagesTest, TabsShowOnePageAtATime) {
    pages.SelectMainTab(2);
    EXPECT_EQ(pages.View().MainTab, 2);
    pages.SelectMainTab(7);
    EXPECT_EQ(pages.View().MainTab, 2);
}

TEST_F(PagesTest, TheDropDownListsNativeNamesOfKnownIdsOnly) {
    // The fake has no native name for "XX" and returns a null string, so three ids give two
    // entries.
    language.names = {QStringLiteral("0409"), QStringLiteral("XX"), QStringLiteral("0804")};
    pages.FillLanguageList();
    EXPECT_EQ(pages.View().LanguageItems, (QStringList{"English", "简体中文"}));
}

TEST_F(PagesTest, ChoosingALanguageStoresItTranslatesAndTellsTheMonitor) {
    pages.LanguageBoxChanged(1); // "0804"
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 1);
    EXPECT_EQ(language.current, 1);
    // The message carries the language index as its first parameter.
    EXPECT_EQ(desktop.messages.back(),
              (PostedMessage{QStringLiteral("post monitor"), TM_LANGUAGECHANGED, 1, 0}));
    EXPECT_TRUE(pages.OptionsMenu()[1].SubItems[1].Checked);
    auto fresh = std::make_unique<TDM>();
    EXPECT_EQ(fresh->FAllProfileSettingInfo.CurrentLanguage, 1);
}

TEST_F(PagesTest, TheViewRelabelsOncePerLanguageChangeAndOnceAtStart) {
    // Each announcement relabels every page: the steps of one change are told together.
    QSignalSpy announced(&pages, &ConfigPages::languageChanged);
    // The spy was connected after the fixture had already initialized the pages, so its count
    // starts at zero.
    pages.LanguageBoxChanged(1);
    EXPECT_EQ(announced.count(), 1);
    pages.InitializePages();
    EXPECT_EQ(announced.count(), 2);
    pages.RefreshTitleAndLanguageBox();
    EXPECT_EQ(announced.count(), 3) << "a step on its own is told";
}

TEST_F(PagesTest, ALanguageNotInTheFileChangesOnlyTheChecks) {
    language.names = {QStringLiteral("0409")};
    // Index 2 lies past the single name, so the stored language stays 0 and nobody is told.
    pages.LanguageBoxChanged(2);
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 0);
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(PagesTest, OptionsMenuRates) {
    pages.OptionsMenuClicked(103);
    // DPI edits land in profile 0; finding the rate in profile 4 shows that it is not kept to the
    // current profile.
    EXPECT_EQ(stored(4)->MouseSettingInfo.ReportRate, 333);
    EXPECT_TRUE(state.ReportRateChanged);
    const auto& rates = pages.OptionsMenu()[0].SubItems;
    EXPECT_TRUE(rates[2].Checked);
    EXPECT_FALSE(rates[3].Checked);
}

TEST_F(PagesTest, OptionsMenuLanguagesPostToSelfAndMonitor) {
    language.names = {QStringLiteral("US"), QStringLiteral("CH"), QStringLiteral("TW")};
    // Language ids count from 0, so 202 is index 2, while rates and startup entries count from 1:
    // 103 checks SubItems[2] and 301 checks SubItems[0].
    pages.OptionsMenuClicked(202); // "TW"
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 2);
    // Exactly two messages, in this order: the window's own first, then the monitor's.
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[0],
              (PostedMessage{QStringLiteral("post self"), TM_APPLYLANGUAGE, 0, 0}));
    EXPECT_EQ(desktop.messages[1],
              (PostedMessage{QStringLiteral("post monitor"), TM_LANGUAGECHANGED, 2, 0}));
}

TEST_F(PagesTest, StartupOptionStoresTheStartFlag) {
    pages.OptionsMenuClicked(302);
    // Entry 302 stores 0 and entry 301 stores 1.
    EXPECT_EQ(std::make_unique<TDM>()->FAllProfileSettingInfo.ReservedData.IntegerData[0], 0);
    EXPECT_TRUE(pages.OptionsMenu()[2].SubItems[1].Checked);
    EXPECT_FALSE(pages.OptionsMenu()[2].SubItems[0].Checked);
    pages.OptionsMenuClicked(301);
    EXPECT_EQ(dm->FAllProfileSettingInfo.ReservedData.IntegerData[0], 1);
    EXPECT_TRUE(pages.OptionsMenu()[2].SubItems[0].Checked);
}

TEST_F(PagesTest, LayerkeyOptionsAreSavedAndAnnouncedOnOkOnly) {
    dialogs.options = {3, 1, 1, 0, 1, 0};
    // On cancel the scripted dialog leaves the record it was given unfilled, so the 3 never
    // reaches the pages.
    dialogs.optionsResult = kModalCancel;
    pages.EditLayerkeyOptions();
    EXPECT_NE(dm->FAllProfileSettingInfo.LayerkeyOptions.ShortCutsType, 3);
    EXPECT_TRUE(desktop.messages.empty());
    dialogs.optionsResult = kModalOk;
    pages.EditLayerkeyOptions();
    EXPECT_EQ(std::make_unique<TDM>()->FAllProfileSettingInfo.LayerkeyOptions.ShortCutsType, 3);
    // This change is sent to the monitor, whereas a language change is posted.
    EXPECT_EQ(desktop.messages.back(),
              (PostedMessage{QStringLiteral("send monitor"), TM_LAYERKEYCHANGED, 0, 0}));
}

TEST_F(PagesTest, HelpLinksOpenOnlyWebAddresses) {
    EXPECT_TRUE(pages.OpenHelpLink(QStringLiteral("https://www.example.com/support")));
    EXPECT_TRUE(pages.OpenHelpLink(QStringLiteral("HTTP://example.com")));
    for (const char* bad :
         {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "ftp://example.com",
          "http://", "", "xterm -e sh", "smb://host/share"}) {
        EXPECT_FALSE(pages.OpenHelpLink(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_EQ(desktop.opened.size(), 2);
    // One log line for each of the eight refused addresses.
    EXPECT_EQ(desktop.log.size(), 8);
}

} // namespace
} // namespace tzgm::test
