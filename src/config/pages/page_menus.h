#pragma once
// The entries of the window's three drawn menus as data: captions as the window's form holds
// them (translated when shown) and the ids by the menu rule: position n on the top level is
// id n, position n below the entry of id p is p * 100 + n. The drawn menu shows these trees;
// the pages know choices only by id.
#include "core/records/profile_records.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tzgm::config {

struct PageMenuEntry {
    QString Caption;
    quint32 ItemID = 0;
    bool Checked = false;
    // The caption was built from translated parts and stored names ("2.Macro<Zoom>").
    bool Built = false;
    std::vector<PageMenuEntry> SubItems;
};

using PageMenu = std::vector<PageMenuEntry>;

// Appends an entry to a level and gives it the id of its position.
PageMenuEntry& AddMenuEntry(PageMenu& Level, quint32 ParentID, const QString& Caption);

// nxMenuEx1, the button-function menu, with "Macro Keys..." holding only "Macro Manager...".
PageMenu BuildButtonFunctionMenu();
inline constexpr int kMacroKeysPosition = 11;
inline constexpr int kMacroManagerID = 1101;
inline constexpr int kFirstMacroID = 1102;
// The macros a list may hold, as the macro manager keeps it.
inline constexpr int kMacroListLimit = 20;

// The sub-entries of "Macro Keys...": "Macro Manager..." (translated), then one per macro of
// the list, "k." + translated "Macro" + "<name>". A count outside the record raises RangeError.
void BuildMacroMenu(PageMenu& Menu, const TMACROKEYINFOLIST& MacroList);

// nxMenuExMouseMemorySetting: "Profile #1" .. "Profile #5", ids 1..5.
PageMenu BuildMemorySlotMenu();

// nxMenuExOptions: report rate (101..105), languages (201..203), start-up (301, 302).
PageMenu BuildOptionsMenu();

// The entry an id names by positions (1..99 top level, up to three levels), or nullptr.
const PageMenuEntry* MenuEntryOfID(const PageMenu& Menu, qint64 ID);
// The translated caption of that entry, or an empty text.
QString TranslatedCaptionOfID(const PageMenu& Menu, qint64 ID);

// Every caption of the tree, for the translation tables.
QStringList MenuCaptions(const PageMenu& Menu);

} // namespace tzgm::config
