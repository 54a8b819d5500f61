// Tabs, the language (title, translation, drop-down), the options menu, the Layerkey-options
// launcher and the help page's links.
#include "config/pages/config_pages.h"

#include "core/records/constant_tables.h"
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "uikit/language/translate.h"

#include <QScopedValueRollback>
#include <QUrl>

namespace tzgm::config {

using uikit::Translate;

namespace {

// Case is ignored and the first match wins; -1 means the name is not in the list.
int indexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Checks one entry and clears the others in the group, so position 1 of three gives off, on, off.
// A position outside the group, such as -1, leaves it with no check at all.
void checkOnly(PageMenuEntry& group, int position) {
    for (int i = 0; i < static_cast<int>(group.SubItems.size()); ++i) {
        group.SubItems[static_cast<std::size_t>(i)].Checked = i == position;
    }
}

} // namespace

// Tabs run from 0 to 3; another number changes nothing and sends no signal.
void ConfigPages::SelectMainTab(int Tab) {
    if (Tab < 0 || Tab > 3) {
        return;
    }
    FView.MainTab = Tab;
    Q_EMIT tabChanged();
}

void ConfigPages::FillLanguageList() {
    FView.LanguageItems.clear();
    for (const QString& name : FLanguage.LanguageNames()) {
        const QString native = FLanguage.NativeName(name);
        if (!native.isEmpty()) {
            FView.LanguageItems << native;
        }
    }
}

// Brings the window's texts in line with the stored language and emits languageChanged once at the
// end, however many steps refresh something on the way.
void ConfigPages::ApplyLanguage() {
    {
        // While the count is above 0, AnnounceLanguage stays silent, including the call inside
        // RefreshTitleAndLanguageBox. The rollback restores the count as this block closes, so the
        // call after the block must stay outside it: the count goes 0, 1, 0 and one signal leaves.
        const QScopedValueRollback steps(FLanguageSteps, FLanguageSteps + 1);
        const int wanted = FDM->FAllProfileSettingInfo.CurrentLanguage;
        // A stored index beyond the installed languages keeps the current language, and the texts
        // below are still rebuilt. The switch comes before them because they are translated as
        // they are built.
        if (FLanguage.CurrentIndex() != wanted && wanted < FLanguage.LanguageNames().size()) {
            FLanguage.SetLang(wanted);
        }
        RefreshTitleAndLanguageBox();
        UpdateButtonCaptions();
        // The slot labels are texts built in code; they follow the language as the captions do.
        const auto& slots = FDM->FAllProfileSettingInfo.ReservedData.IntegerData;
        ShowModeProfiles(slots[kReservedMode1Profile], slots[kReservedMode2Profile], false);
    }
    AnnounceLanguage();
}

void ConfigPages::RefreshTitleAndLanguageBox() {
    FView.ApplicationTitle = Translate(QString::fromUtf8(ProgramIdentityStrings[PI_CONFIG_TITLE]));
    FView.LanguageItem = FDM->FAllProfileSettingInfo.CurrentLanguage;
    BuildMacroMenu();
    AnnounceLanguage();
}

void ConfigPages::AnnounceLanguage() {
    if (FLanguageSteps == 0) {
        Q_EMIT languageChanged();
    }
}

// Maps the drop-down's position to a language id and then to its index in LanguageNames. A
// negative item counts as 0; an item past the table, or an id not found, stores nothing and only
// refreshes the checks.
void ConfigPages::LanguageBoxChanged(int Item) {
    if (Item < 0) {
        Item = 0;
    }
    static const std::array<const char*, 3> ids{"0409", "0804", "0404"};
    if (Item < static_cast<int>(ids.size())) {
        const int i = indexOfName(FLanguage.LanguageNames(),
                                  QString::fromUtf8(ids[static_cast<std::size_t>(Item)]));
        // The index is stored in a Byte: without this test -1 would become 255 and 256 would
        // become 0.
        if (i >= 0 && i <= 255) {
            FDM->FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(i);
            FDM->SaveBackToAllProfileSettingInfo();
            // When the window has set its own handler, that runs in place of ApplyLanguage, not in
            // addition to it.
            if (ApplyWindowLanguage) {
                ApplyWindowLanguage();
            } else {
                ApplyLanguage();
            }
            FDesktop.PostToMonitor(TM_LANGUAGECHANGED, i, 0);
        }
    }
    UpdateOptionsMenuChecks();
}

// The hundreds of the id choose the group and the rest the entry, counted from 1: 103 takes
// kReportRates[2], 202 the second language name and 302 the second start choice. Other ids do
// nothing.
void ConfigPages::OptionsMenuClicked(qint64 ID) {
    if (ID >= 101 && ID <= 105) {
        FDM->FCurrentMouseSettingInfo.ReportRate = kReportRates[static_cast<std::size_t>(ID - 101)];
        FDM->SaveBackToCurrentProfileInfo();
        FState.ReportRateChanged = true;
        CopyReportRateToAllProfiles();
        FState.SettingsModified = true;
        SetReportCommand();
        UpdateOptionsMenuChecks();
    } else if (ID >= 201 && ID <= 203) {
        static const std::array<const char*, 3> names{"US", "TW", "CH"};
        const int i = indexOfName(FLanguage.LanguageNames(),
                                  QString::fromUtf8(names[static_cast<std::size_t>(ID - 201)]));
        if (i >= 0 && i <= 255) {
            FDM->FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(i);
            FDM->SaveBackToAllProfileSettingInfo();
            // The language is applied through a posted message here, where LanguageBoxChanged
            // applies it directly.
            FDesktop.PostToSelf(TM_APPLYLANGUAGE, 0, 0);
            FDesktop.PostToMonitor(TM_LANGUAGECHANGED, i, 0);
        }
        UpdateOptionsMenuChecks();
    } else if (ID == 301 || ID == 302) {
        FDM->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedRunAutoShow] =
            ID == 301 ? 1 : 0;
        FDM->SaveBackToAllProfileSettingInfo();
        UpdateOptionsMenuChecks();
    }
}

void ConfigPages::UpdateOptionsMenuChecks() {
    // Yields the position of the stored rate in kReportRates, or -1 when the table lacks it, which
    // leaves the rate group unchecked.
    const int rate = [&] {
        for (std::size_t i = 0; i < kReportRates.size(); ++i) {
            if (kReportRates[i] == FDM->FCurrentMouseSettingInfo.ReportRate) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }();
    checkOnly(nxMenuExOptions[0], rate);
    checkOnly(nxMenuExOptions[1], FDM->FAllProfileSettingInfo.CurrentLanguage);
    const Integer start =
        FDM->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedRunAutoShow];
    // A stored 1 checks the first entry and 0 the second, matching ids 301 and 302; another value
    // checks neither.
    checkOnly(nxMenuExOptions[2], start == 1 ? 0 : start == 0 ? 1 : -1);
}

// The dialog edits a copy, so closing it without OK leaves the stored options as they were. They
// are saved before the monitor is told of the change.
void ConfigPages::EditLayerkeyOptions() {
    TLayerkeyOptions options = FDM->FAllProfileSettingInfo.LayerkeyOptions;
    if (FDialogs.ShowOptionsForm(options) != kModalOk) {
        return;
    }
    FDM->FAllProfileSettingInfo.LayerkeyOptions = options;
    FDM->SaveBackToAllProfileSettingInfo();
    FDesktop.SendToMonitor(TM_LAYERKEYCHANGED, 0, 0);
}

bool ConfigPages::OpenHelpLink(const QString& Address) {
    // The addresses are settings: only a web address goes to the browser, never a file or a
    // program named in its place.
    const QUrl url(Address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Strict parsing makes a malformed address invalid. A bare host name fails for want of a
    // scheme, and a web scheme with nothing after it fails for want of a host.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        FDesktop.Log(QStringLiteral("help link not opened: %1").arg(Address));
        return false;
    }
    FDesktop.OpenWebAddress(url.toString());
    return true;
}

} // namespace tzgm::config
