/*
 * Builds the pages' menus as trees of entries and finds an entry again from its number. An ID
 * spells the path to its entry, two decimal digits for each level, so MenuEntryOfID can walk down
 * without searching. Captions stay untranslated in the tree except where Built is set, which marks
 * text already put together in the current language.
 */
#include "config/pages/page_menus.h"

#include "core/records/record_access.h"
#include "core/records/wide_text.h"
#include "uikit/language/translate.h"

namespace tzgm::config {

using uikit::Translate;

PageMenuEntry& AddMenuEntry(PageMenu& Level, quint32 ParentID, const QString& Caption) {
    const auto position = static_cast<quint32>(Level.size() + 1);
    PageMenuEntry entry;
    entry.Caption = Caption;
    // Positions count from 1, so the third entry under ID 8 gets 803. Two digits leave room for 99
    // entries in a level.
    entry.ItemID = ParentID == 0 ? position : ParentID * 100 + position;
    Level.push_back(std::move(entry));
    return Level.back();
}

namespace {

void addLevel(PageMenuEntry& parent, std::initializer_list<const char*> captions) {
    for (const char* caption : captions) {
        AddMenuEntry(parent.SubItems, parent.ItemID, QString::fromUtf8(caption));
    }
}

} // namespace

PageMenu BuildButtonFunctionMenu() {
    PageMenu menu;
    for (const char* caption :
         {"Click", "Right Click", "Middle Button", "Backward", "Forward", "Single Key...",
          "Combo Key...", "Basic", "Advanced", "Media", "Macro Keys...", "Fire Key(Multi-Click)",
          "DPI Switch", "DPI+", "DPI-", "Mode Switch", "Disable"}) {
        AddMenuEntry(menu, 0, QString::fromUtf8(caption));
    }
    // Indexes count from 0 and IDs from 1: menu[7] is Basic with ID 8, and its Copy gets 802. A
    // caption inserted further up shifts both.
    addLevel(menu[7], {"Cut", "Copy", "Paste", "Select All", "Find", "New", "Print", "Save"});
    addLevel(menu[8],
             {"Switch Window", "Close Window", "Open Explorer", "Run", "Show Desktop", "Lock PC"});
    addLevel(menu[9],
             {"Play/Pause", "Stop", "Previous", "Next", "Volume Up", "Volume Down", "Mute"});
    addLevel(menu[10], {"Macro Manager..."});
    return menu;
}

void BuildMacroMenu(PageMenu& Menu, const TMACROKEYINFOLIST& MacroList) {
    const int count = macroInfoCount(MacroList);
    PageMenuEntry& macroKeys = Menu.at(kMacroKeysPosition - 1);
    // Emptied first, because new IDs follow from the level's size; a repeated call then numbers
    // from 1 again.
    macroKeys.SubItems.clear();
    AddMenuEntry(macroKeys.SubItems, macroKeys.ItemID,
                 Translate(QStringLiteral("Macro Manager...")))
        .Built = true;
    const QString macroWord = Translate(QStringLiteral("Macro"));
    for (int k = 1; k <= count; ++k) {
        // The manager entry holds position 1, so macro k sits at k + 1: under ID 11, a third macro
        // named Jump reads "3.Macro<Jump>" in English and gets 1104.
        const QString name = wideText(MacroList.MacroInfos[k - 1].szMacroName);
        AddMenuEntry(macroKeys.SubItems, macroKeys.ItemID,
                     QString::number(k) + u'.' + macroWord + u'<' + name + u'>')
            .Built = true;
    }
}

PageMenu BuildMemorySlotMenu() {
    PageMenu menu;
    for (int n = 1; n <= kProfileCount; ++n) {
        AddMenuEntry(menu, 0, QStringLiteral("Profile #%1").arg(n));
    }
    return menu;
}

PageMenu BuildOptionsMenu() {
    PageMenu menu;
    // The submenu is filled before the next top entry is added, as growing the menu may move the
    // entry referred to.
    addLevel(AddMenuEntry(menu, 0, QStringLiteral("Report Rate Options")),
             {"125HZ", "250HZ", "333HZ", "500HZ", "1000HZ"});
    addLevel(AddMenuEntry(menu, 0, QStringLiteral("Languages")),
             {"English (United States)", "Chinese (Traditional)", "Chinese (Simplified)"});
    addLevel(AddMenuEntry(menu, 0, QStringLiteral("Startup Options")),
             {"Yes,Start when windows startup.", "No."});
    return menu;
}

namespace {

const PageMenuEntry* at(const PageMenu& level, qint64 position) {
    // Position 0 comes from IDs such as 800 and names no entry.
    if (position < 1 || position > static_cast<qint64>(level.size())) {
        return nullptr;
    }
    return &level[static_cast<std::size_t>(position - 1)];
}

} // namespace

const PageMenuEntry* MenuEntryOfID(const PageMenu& Menu, qint64 ID) {
    // The ID's size tells its depth: 803 splits into 8 and 3, and 110203 into 11, 2 and 3. A step
    // that finds no entry ends in null.
    if (ID >= 1 && ID <= 99) {
        return at(Menu, ID);
    }
    if (ID >= 100 && ID <= 9999) {
        const PageMenuEntry* parent = at(Menu, ID / 100);
        return parent ? at(parent->SubItems, ID % 100) : nullptr;
    }
    if (ID >= 10000 && ID <= 999999) {
        const PageMenuEntry* top = at(Menu, ID / 10000);
        const PageMenuEntry* middle = top ? at(top->SubItems, (ID % 10000) / 100) : nullptr;
        return middle ? at(middle->SubItems, ID % 100) : nullptr;
    }
    return nullptr;
}

QString TranslatedCaptionOfID(const PageMenu& Menu, qint64 ID) {
    const PageMenuEntry* entry = MenuEntryOfID(Menu, ID);
    if (entry == nullptr) {
        return {};
    }
    return entry->Built ? entry->Caption : Translate(entry->Caption);
}

namespace {

// Depth first, each caption ahead of those in its submenu.
void collect(const PageMenu& level, QStringList& out) {
    for (const PageMenuEntry& entry : level) {
        out << entry.Caption;
        collect(entry.SubItems, out);
    }
}

} // namespace

QStringList MenuCaptions(const PageMenu& Menu) {
    QStringList out;
    collect(Menu, out);
    return out;
}

} // namespace tzgm::config
