// Button-function assignment: the entries of nxMenuEx1 written into the current button set,
// the macro manager, the five-macro limit and the re-resolution of macro buttons by name.
#include "config/pages/config_pages.h"

#include "config/pages/profile_file_check.h"
#include "core/keys/key_code.h"
#include "core/keys/nx_macro_class.h"
#include "core/keys/shortcut_presets.h"
#include "core/records/constant_tables.h"
#include "core/records/record_access.h"
#include "core/records/wide_text.h"
#include "core/store/dm.h"
#include "uikit/language/translate.h"

#include <set>

namespace tzgm::config {

using uikit::Translate;

namespace {

// The macro limit counts the buttons 0..9, as the window has them.
constexpr int kMacroLimitButtons = 10;
// Compared with the number of different macros, not of buttons: one macro on three buttons counts
// once.
constexpr int kMaxAssignedMacros = 5;

// Buttons the captions and the re-resolution walk: the stored count, never more than the window
// has (a damaged count must not reach past the buttons).
int shownButtons(const TMouseSettingInfoLayerkeyEx& mouse) {
    return std::clamp<int>(mouse.ButtonCount, 0, kWindowButtonCount);
}

} // namespace

// Remembers which button the menu is opened for and returns the menu entry to mark. The tag is
// checked before it is stored, because SetButtonFunction and StoreEntry later index with
// FPlaceButtonTag without a check of their own.
qint64 ConfigPages::FunctionButtonClicked(int Tag) {
    FPlaceButtonTag = static_cast<Integer>(checkedRange(Tag, 0, kButtonSlots - 1, "Tag"));
    // The entry whose caption the button shows: a button of the defaults (MenuID 0) shows the
    // entry of its row, and the menu marks that same entry.
    const TBUTTONFUNCINFO& button = FDM->FCurrentButtonConfigInfo.ButtonFuncInfo[Tag];
    return button.MenuID != 0 ? button.MenuID : MenuIDOfButtonFunctionRow(button.FunctionIndex);
}

void ConfigPages::MenuItemClicked(qint64 ID) {
    SetButtonFunction(static_cast<int>(ID));
}

// The entry is copied out first, so the old value is still at hand after the slot in the button
// set has been overwritten.
void ConfigPages::SetButtonFunction(int ID) {
    const TBUTTONFUNCINFO entry = FDM->FCurrentButtonConfigInfo.ButtonFuncInfo[FPlaceButtonTag];
    AssignButtonFunction(ID, entry);
    FState.SettingsModified = true;
}

// Only changes the entry it is given; storing and saving are left to the caller. MenuID 0 makes
// the caption come from the function row instead of a menu id.
void ConfigPages::MakeDisable(TBUTTONFUNCINFO& Entry) const {
    Entry.MenuID = 0;
    Entry.FunctionIndex = kRowDisable;
    Entry.FunctionGroup = FUNCTION_GROUP_HID;
    Entry.FunctionCode = ButtonFunctionTable[kRowDisable].FunctionCode;
    Entry.HIDCode = {};
}

// Writes to the current button set only. Callers follow it with SaveBackToCurrentProfileInfo once
// the entry is final.
void ConfigPages::StoreEntry(const TBUTTONFUNCINFO& Entry) {
    FDM->FCurrentButtonConfigInfo.ButtonFuncInfo[FPlaceButtonTag] = Entry;
}

// Turns a menu id into a button entry. Entry is a working copy: each branch fills in the group and
// the data of its function, then commonEnd writes the rest. A cancelled dialog returns before
// anything is stored, so the button keeps its function. Macro ids take their own path through
// AssignStoredMacro, because they can be refused.
void ConfigPages::AssignButtonFunction(int ID, TBUTTONFUNCINFO Entry) {
    const TBUTTONFUNCINFO oldEntry = Entry;
    // Captures Entry by reference, so it stores what the branch has just filled in. The store must
    // come before the caption update, which reads the detail text from the stored entry; the
    // signal goes last, when the view is up to date.
    const auto commonEnd = [&](int row) {
        Entry.MenuID = ID;
        Entry.FunctionIndex = static_cast<Word>(row);
        Entry.FunctionCode = ButtonFunctionTable[static_cast<std::size_t>(row)].FunctionCode;
        StoreEntry(Entry);
        FDM->SaveBackToCurrentProfileInfo();
        UpdateButtonCaption(FPlaceButtonTag, ID);
        Q_EMIT buttonsChanged();
    };
    if (ID >= 1 && ID <= 5) {
        Entry.FunctionGroup = FUNCTION_GROUP_MOUSE;
        commonEnd(ButtonFunctionRowOfMenuID(ID));
    } else if (ID == 6) {
        // The dialog starts from the key the button has now and edits a copy, which is taken over
        // only on OK. The combo and fire key branches work the same way.
        TSINGLEKEYINFO key = Entry.SingleKey;
        if (FDialogs.ShowSingleKeyForm(key) != kModalOk) {
            return;
        }
        Entry.SingleKey = key;
        Entry.FunctionGroup = FUNCTION_GROUP_SINGLE;
        commonEnd(kRowSingleKey);
    } else if (ID == 7) {
        TCOMBOKEYINFO key = Entry.ComboKey;
        if (FDialogs.ShowComboKeyForm(key) != kModalOk) {
            return;
        }
        Entry.ComboKey = key;
        Entry.FunctionGroup = FUNCTION_GROUP_COMBO;
        commonEnd(kRowComboKey);
    } else if (ID == 12) {
        TFIREKEYINFO fire = Entry.FireKey;
        if (FDialogs.ShowFireKeyForm(fire) != kModalOk) {
            return;
        }
        Entry.FireKey = fire;
        Entry.FunctionGroup = FUNCTION_GROUP_FIRE;
        commonEnd(kRowFireKey);
    } else if (ID >= 13 && ID <= 16) {
        Entry.FunctionGroup = FUNCTION_GROUP_DPI_MODE;
        commonEnd(ButtonFunctionRowOfMenuID(ID));
    } else if (ID == 17) {
        Entry.FunctionGroup = FUNCTION_GROUP_HID;
        // An entry disabled from the menu keeps MenuID 17, unlike one from MakeDisable, which gets
        // 0. Both have the same row, group and cleared HID code.
        Entry.HIDCode = {};
        commonEnd(kRowDisable);
    } else if ((ID >= 801 && ID <= 808) || (ID >= 901 && ID <= 906)) {
        // The id minus the first id of its block is the preset number: 803 gives basic preset 2,
        // 904 gives advanced preset 3. Presets are stored as combo keys, so only the row and
        // MenuID tell them from a combination typed by the user.
        if (ID < 900) {
            GetBasicShortcutPreset(ID - 801, Entry.ComboKey);
        } else {
            GetAdvancedShortcutPreset(ID - 901, Entry.ComboKey);
        }
        Entry.FunctionGroup = FUNCTION_GROUP_COMBO;
        commonEnd(ButtonFunctionRowOfMenuID(ID));
    } else if (ID >= 1001 && ID <= 1007) {
        THID_CODE_INFO media{};
        GetMediaKeyPreset(ID - 1001, media);
        // Only the two key values come from the preset. The modifier is set to 0 so that none is
        // left over from the button's earlier function.
        Entry.HIDCode.nKeyValue1 = media.nKeyValue1;
        Entry.HIDCode.nKeyValue2 = media.nKeyValue2;
        Entry.HIDCode.nModifier = 0;
        Entry.FunctionGroup = FUNCTION_GROUP_HID;
        commonEnd(ButtonFunctionRowOfMenuID(ID));
    } else if (ID >= kFirstMacroID && ID <= 1199) {
        if (!AssignStoredMacro(ID, oldEntry)) {
            // The refused choice may have left references behind; every macro button is
            // matched by name again.
            ReResolveMacroButtons();
        }
    } else if (ID == kMacroManagerID) {
        // The dialog opens on the macro the button holds now, found by name. For a button of
        // another function the result is dropped again below, since its MacroKey does not describe
        // a macro in use.
        FCurrentMacro = IndexOfMacroByName(wideText(Entry.MacroKey.szMacroName));
        if (Entry.FunctionIndex != kRowMacro) {
            FCurrentMacro = -1;
        }
        Integer chosen = FCurrentMacro;
        // The dialog works on copies of the button set and the macro list, so a cancel leaves both
        // stored ones unchanged.
        TMouseButtonConfigInfoLayerkeyEx buttons = FDM->FCurrentButtonConfigInfo;
        TMACROKEYINFOLIST macros = FDM->FCurrentButtonMacroSetInfo;
        if (FDialogs.ShowMacroForm(FDM->FCurrentProfileInfo, buttons, macros, chosen) != kModalOk) {
            return;
        }
        // The edited list has to be in place before the choice is applied, because
        // AssignStoredMacro copies the macro out of it by position.
        FDM->FCurrentButtonConfigInfo = buttons;
        FDM->FCurrentButtonMacroSetInfo = macros;
        FCurrentMacro = chosen;
        // A negative choice means no macro is selected, and the button is disabled.
        if (chosen < 0) {
            TBUTTONFUNCINFO disabled = Entry;
            MakeDisable(disabled);
            StoreEntry(disabled);
            FDM->SaveBackToCurrentProfileInfo();
        } else if (AssignStoredMacro(kFirstMacroID + chosen, oldEntry)) {
            FDM->SaveBackToCurrentProfileInfo();
        }
        // Whatever the manager did to the list (renamed, deleted, moved), and whether or not
        // the limit refused the choice, every macro button is matched by name again.
        BuildMacroMenu();
        // Runs after the menu is rebuilt, since the captions it refreshes are looked up in
        // nxMenuEx1 by the new ids.
        ReResolveMacroButtons();
    }
    // Ids that only open a sub-menu (8..11) and unknown ids change nothing.
}

// Puts the macro on the remembered button, then checks the limit and takes it back if there are
// too many. Returns false only for that refusal; an id without a stored macro changes nothing and
// returns true.
bool ConfigPages::AssignStoredMacro(int ID, const TBUTTONFUNCINFO& OldEntry) {
    // The last two digits minus 2 give the position in the list: 1102 is macro 0, 1104 is macro 2.
    const int k = ID % 100 - 2;
    if (k < 0 || k >= macroInfoCount(FDM->FCurrentButtonMacroSetInfo)) {
        // No stored macro at that position: the menu shows no such entry.
        return true;
    }
    FCurrentMacro = k;
    TBUTTONFUNCINFO entry = OldEntry;
    entry.MenuID = ID;
    entry.FunctionIndex = kRowMacro;
    entry.FunctionGroup = FUNCTION_GROUP_MACRO;
    entry.MacroKey = FDM->FCurrentButtonMacroSetInfo.MacroInfos[k];
    // Set after the record is copied, which would otherwise overwrite it. The limit check counts
    // macros by this index.
    entry.MacroKey.nMacroIndex = static_cast<Word>(k);
    // Stored provisionally, because CountAssignedMacros reads the button set. The button's old
    // function is then already out of the count, so with five macros in use, one that sits on this
    // button alone can be swapped for a sixth.
    StoreEntry(entry);
    if (CountAssignedMacros() > kMaxAssignedMacros) {
        ShowWarning(Translate(
            QStringLiteral("You can assign macro function to buttons shall not exceed 5!")));
        // Puts the old entry back and saves it, so the refused choice does not stay in the
        // profile.
        StoreEntry(OldEntry);
        FDM->SaveBackToCurrentProfileInfo();
        UpdateButtonCaptions();
        return false;
    }
    entry.FunctionCode = ButtonFunctionTable[kRowMacro].FunctionCode;
    // The function code was set on the local copy after the first store, so the entry is written
    // again.
    StoreEntry(entry);
    FDM->SaveBackToCurrentProfileInfo();
    UpdateButtonCaption(FPlaceButtonTag, ID);
    Q_EMIT buttonsChanged();
    return true;
}

// Counts different macro indexes in a set. Buttons with indexes 0, 0, 1, 2, 3 and 4 give 5, which
// is still allowed.
int ConfigPages::CountAssignedMacros() const {
    std::set<int> distinct;
    for (int i = 0; i < kMacroLimitButtons; ++i) {
        const TBUTTONFUNCINFO& button = FDM->FCurrentButtonConfigInfo.ButtonFuncInfo[i];
        if (button.FunctionGroup == FUNCTION_GROUP_MACRO) {
            distinct.insert(button.MacroKey.nMacroIndex);
        }
    }
    return static_cast<int>(distinct.size());
}

// Compares names exactly, including case. With duplicate names the first one is returned, and -1
// if none matches.
int ConfigPages::IndexOfMacroByName(const QString& Name) const {
    const TMACROKEYINFOLIST& list = FDM->FCurrentButtonMacroSetInfo;
    const int count = macroInfoCount(list);
    for (int m = 0; m < count; ++m) {
        if (wideText(list.MacroInfos[m].szMacroName) == Name) {
            return m;
        }
    }
    return -1;
}

// Buttons hold a copy of their macro and its position, and both go stale when the list changes;
// the name is what links them again. If macro 1 is deleted, the button that had macro 3 finds its
// name at 2 and gets MenuID kFirstMacroID + 2. A button whose macro is gone is disabled.
void ConfigPages::ReResolveMacroButtons() {
    const TnxMacroClass macros = TnxMacroClass::CtlCreate(FDM->FCurrentButtonMacroSetInfo);
    const int buttons = shownButtons(FDM->FCurrentMouseSettingInfo);
    for (int i = 0; i < buttons; ++i) {
        TBUTTONFUNCINFO& button = FDM->FCurrentButtonConfigInfo.ButtonFuncInfo[i];
        if (button.FunctionIndex != kRowMacro) {
            continue;
        }
        const int p = macros.IndexOfMacroName(wideText(button.MacroKey.szMacroName));
        if (p >= 0) {
            // Copies the whole record, so changes made to the macro itself reach the button too.
            // The index is set afterwards because the copy replaces it.
            button.MacroKey = FDM->FCurrentButtonMacroSetInfo.MacroInfos[p];
            button.MacroKey.nMacroIndex = static_cast<Word>(p);
            button.MenuID = kFirstMacroID + p;
        } else {
            MakeDisable(button);
        }
    }
    FDM->SaveBackToCurrentProfileInfo();
    UpdateButtonCaptions();
}

void ConfigPages::BuildMacroMenu() {
    try {
        // The config:: prefix is needed: inside this method the plain name would find the member,
        // not the free function.
        config::BuildMacroMenu(nxMenuEx1, FDM->FCurrentButtonMacroSetInfo);
    } catch (const RangeError& error) {
        FDesktop.Log(
            QStringLiteral("macro list not shown: %1").arg(QString::fromUtf8(error.what())));
        // An empty list still gives a usable menu, only without macro entries, and the error does
        // not reach the caller.
        config::BuildMacroMenu(nxMenuEx1, TMACROKEYINFOLIST{});
    }
}

// Fills the view's caption, detail and hint for one button. The detail and hint come from the
// stored entry, so the entry must be stored first. It emits no signal; callers do that when they
// are done.
void ConfigPages::UpdateButtonCaption(int Index, qint64 ID) {
    if (Index < 0 || Index >= kFunctionButtonSlots) {
        return;
    }
    FView.ButtonCaptions[static_cast<std::size_t>(Index)] = TranslatedCaptionOfID(nxMenuEx1, ID);
    FView.ButtonDetails[static_cast<std::size_t>(Index)] =
        ButtonDetailText(FDM->FCurrentButtonConfigInfo.ButtonFuncInfo[Index]);
    UpdateButtonHint(Index);
}

void ConfigPages::UpdateButtonCaptions() {
    const int buttons = shownButtons(FDM->FCurrentMouseSettingInfo);
    for (int i = 0; i < buttons; ++i) {
        const TBUTTONFUNCINFO& button = FDM->FCurrentButtonConfigInfo.ButtonFuncInfo[i];
        // MenuID 0 marks an entry that was not chosen from the menu, so its id is derived from the
        // function row.
        const qint64 id =
            button.MenuID != 0 ? button.MenuID : MenuIDOfButtonFunctionRow(button.FunctionIndex);
        UpdateButtonCaption(i, id);
    }
    Q_EMIT buttonsChanged();
}

void ConfigPages::UpdateButtonHint(int Index) {
    if (Index < 0 || Index >= kFunctionButtonSlots) {
        return;
    }
    const TBUTTONFUNCINFO& button = FDM->FCurrentButtonConfigInfo.ButtonFuncInfo[Index];
    QString hint;
    if (button.FunctionIndex == kRowSingleKey) {
        hint = GetSingleKeyText(button);
    } else if (button.FunctionIndex == kRowComboKey) {
        hint = GetComboKeyText(button);
    }
    // Other functions leave the hint empty, which clears the one from an earlier key assignment.
    FView.ButtonHints[static_cast<std::size_t>(Index)] = hint;
}

QString ConfigPages::GetSingleKeyText(const TBUTTONFUNCINFO& Button) const {
    return GetKeyDescription(Button.SingleKey.nKeyValue1, Button.SingleKey.nKey1Extended);
}

QString ConfigPages::GetComboKeyText(const TBUTTONFUNCINFO& Button) const {
    const TCOMBOKEYINFO& combo = Button.ComboKey;
    QString text = GetModifierText(combo.nModifier);
    const QString t1 = GetKeyDescription(combo.nKeyValue1, combo.nKey1Extended);
    const QString t2 = GetKeyDescription(combo.nKeyValue2, combo.nKey2Extended);
    if (!t1.isEmpty()) {
        // The first key is added directly after the modifier text; a plus sign is inserted here
        // only before the second key.
        text += t1;
    }
    if (!t2.isEmpty()) {
        text += u'+' + t2;
    }
    return text;
}

QString ConfigPages::ButtonDetailText(const TBUTTONFUNCINFO& Button) const {
    switch (Button.FunctionIndex) {
    case kRowSingleKey:
        return GetSingleKeyText(Button);
    case kRowComboKey:
        return GetComboKeyText(Button);
    case kRowMacro:
        return wideText(Button.MacroKey.szMacroName);
    // A loop count of 3 with a delay value of 50 gives "×3 · 50 ms".
    case kRowFireKey:
        // Clicks first: "x3" reads as "three times" in either script.
        return QStringLiteral("\u00D7%1 \u00B7 %2 %3")
            .arg(Button.FireKey.nLoopCount)
            .arg(Button.FireKey.DelyValue)
            .arg(Translate(QStringLiteral("ms")));
    default:
        return {};
    }
}

// The refresh command for the buttons, run through the command table that BuildCommandTable fills.
void ConfigPages::SetButtonCommand() {
    UpdateButtonCaptions();
}

} // namespace tzgm::config
