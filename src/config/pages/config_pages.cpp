/*
 * Sets up the object behind the configuration pages and brings them to their first state. The
 * constructors store the services, build the menus and register one refresh command for each part
 * of the pages. InitializePages then sets the language, the tab and the mode slots and shows the
 * first slot's profile. RefreshPages runs the registered commands, so it depends on the table
 * being filled.
 */
#include "config/pages/config_pages.h"

#include "core/records/record_access.h"
#include "core/store/dm.h"
#include "uikit/language/translate.h"

#include <QScopedValueRollback>

namespace tzgm::config {

using uikit::Translate;

ConfigPages::ConfigPages(TDM& DM, TConfigState& State, PageDialogs& Dialogs, PageDevice& Device,
                         PageDesktop& Desktop, PageLanguage& Language, QObject* Parent)
    : ConfigPages(State, Dialogs, Device, Desktop, Language, Parent) {
    // The delegated constructor has finished by now, so nothing it calls may use FDM.
    FDM = &DM;
}

ConfigPages::ConfigPages(TConfigState& State, PageDialogs& Dialogs, PageDevice& Device,
                         PageDesktop& Desktop, PageLanguage& Language, QObject* Parent)
    : QObject(Parent), FState(State), FDialogs(Dialogs), FDevice(Device), FDesktop(Desktop),
      FLanguage(Language), nxMenuEx1(BuildButtonFunctionMenu()),
      nxMenuExMouseMemorySetting(BuildMemorySlotMenu()), nxMenuExOptions(BuildOptionsMenu()),
      nxCommandSetting1(this) {
    BuildCommandTable();
}

void ConfigPages::BuildCommandTable() {
    // Matched by position with kPageRefreshCommandNames, so a handler added or moved here needs
    // the same change in that list.
    const std::array<void (ConfigPages::*)(), 7> handlers{
        &ConfigPages::SetButtonCommand,        &ConfigPages::SetCPICommand,
        &ConfigPages::SetMouseParamCommand,    &ConfigPages::SetProfileBtnCommand,
        &ConfigPages::SetReportCommand,        &ConfigPages::SetLEDCommand,
        &ConfigPages::SetButtonLayerkeyCommand};
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        TnxCommand command;
        command.Name = QString::fromUtf8(kPageRefreshCommandNames[i]);
        const auto handler = handlers[i];
        // The handler is captured by value, as the loop variable does not last. The command's own
        // arguments are ignored; the handlers work on the members of this object.
        command.OnExecute = [this, handler](TnxGetSet, void*, Cardinal) { (this->*handler)(); };
        nxCommandSetting1.Commands().Add(std::move(command));
    }
}

void ConfigPages::InitializePages() {
    {
        // The view learns the language once, below, not at each step that sets part of it.
        const QScopedValueRollback steps(FLanguageSteps, FLanguageSteps + 1);
        FillLanguageList();
        FState.PointerSettingsChanged = false;
        ApplyLanguage();
        RefreshTitleAndLanguageBox();
        FState.ActiveModeSlot = 0;
        FCurrentMacro = 0;
        FState.MouseTestCentreCount = 1;
        SelectMainTab(0);
        FState.RefreshCopies(FDM->FCurrentMouseSettingInfo);
        UpdateOptionsMenuChecks();
        const int language = FDM->FAllProfileSettingInfo.CurrentLanguage;
        // Items 0 to 2 are taken as they are; a stored 5 falls back to item 0.
        FView.LanguageItem = language <= 2 ? language : 0;
        ReplaceUnusableStoredProfiles();
        const auto& slots = FDM->FAllProfileSettingInfo.ReservedData.IntegerData;
        ShowModeProfiles(slots[kReservedMode1Profile], slots[kReservedMode2Profile], false);
        // Showing Mode1's profile fills every page; without one (a stored number out of range)
        // the pages show the profile already loaded.
        if (!ShowProfile(slots[kReservedMode1Profile])) {
            BuildMacroMenu();
            RefreshPages();
        }
        // Cleared after all the steps above, so that filling the pages does not count as a change
        // by the user.
        FState.SettingsModified = false;
    }
    // Stands outside the block so that FLanguageSteps is back at its old value before the language
    // is announced.
    AnnounceLanguage();
    Q_EMIT modeChanged();
}

void ConfigPages::RefreshPages() {
    nxCommandSetting1.SetData(FDM, 0);
}

void ConfigPages::ShowWarning(const QString& Text) {
    FDialogs.ShowMessageDialog(Translate(QStringLiteral("Warning!")), Text);
}

} // namespace tzgm::config
