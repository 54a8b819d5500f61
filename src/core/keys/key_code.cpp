#include "core/keys/key_code.h"

#include "core/records/profile_records.h"

#include <cstdio>
#include <string>

namespace tzgm {
namespace {

// The default rows carry names made up at run time; the rows point into these texts, which
// live as long as the look-ups do. Built in place and never copied or moved: a short text
// lives inside its string object, so a moved string would leave the rows pointing at the old
// object.
struct BuiltLookups {
    BuiltLookups();
    BuiltLookups(const BuiltLookups&) = delete;
    BuiltLookups& operator=(const BuiltLookups&) = delete;

    std::array<std::string, kKeyCodeByVKRows> defaultNames;
    std::array<std::string, kKeyCodeByVKRows> defaultDescriptions;
    KeyCodeLookup normal{};
    KeyCodeLookup extended{};
};

template <std::size_t N>
void copyRows(KeyCodeLookup& lookup, const std::array<TKeyboardInfoTable, N>& table) {
    // The tables list consecutive keys, each row once, so a row's own key is its place.
    for (const auto& row : table) {
        lookup[static_cast<std::size_t>(row.VKCode)] = row;
    }
}

BuiltLookups::BuiltLookups() {
    for (int k = 0; k < kKeyCodeByVKRows; ++k) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03X", static_cast<unsigned>(k));
        const auto i = static_cast<std::size_t>(k);
        defaultNames[i] = std::string("VK_UNDEFINED_") + digits;
        defaultDescriptions[i] = std::string("UNDEFINED_") + digits;
        const TKeyboardInfoTable fallback{
            defaultNames[i].c_str(), -1,         0,
            kRowOfNormalKey,         kNoHIDCode, defaultDescriptions[i].c_str()};
        normal[i] = fallback;
        extended[i] = fallback;
        extended[i].Extended = kRowOfExtendedKey;
    }
    copyRows(normal, KeyboardInfoTable);
    copyRows(normal, OEMKeyTable1);
    copyRows(normal, OEMKeyTable2);
    copyRows(extended, KeypadEnterKeyTable);
    copyRows(extended, NavigationKeyTable);
}

const BuiltLookups& lookups() {
    static const BuiltLookups built;
    return built;
}

// Flag 0 asks for the normal key, 1 for the extended variant, which a row marked as serving
// both answers itself; any other flag goes straight to the extended look-up.
const TKeyboardInfoTable* rowFor(int vk, int extended) {
    if (vk < 0 || vk >= kKeyCodeByVKRows) {
        return nullptr;
    }
    const auto& built = lookups();
    const auto i = static_cast<std::size_t>(vk);
    if (extended == 0) {
        return &built.normal[i];
    }
    if (extended == 1 && built.normal[i].Extended == kRowOfExtendedKey) {
        return &built.normal[i];
    }
    return &built.extended[i];
}

} // namespace

void BuildKeyCodeTables() {
    lookups();
}

const KeyCodeLookup& KeyCodeByVK() {
    return lookups().normal;
}

const KeyCodeLookup& ExtendedKeyCodeByVK() {
    return lookups().extended;
}

int VKToHIDCode(int vk, int extended) {
    const auto* row = rowFor(vk, extended);
    if (row == nullptr || row->HIDCode == kNoHIDCode) {
        return 0;
    }
    return row->HIDCode;
}

QString GetKeyDescription(int vk, int extended) {
    const auto* row = rowFor(vk, extended);
    return row == nullptr ? QString() : QString::fromLatin1(row->KeyDescription);
}

QString GetModifierText(int flags) {
    QString text;
    if (flags & MOD_ALT) {
        text += QLatin1String("Alt+");
    }
    if (flags & MOD_CTRL) {
        text += QLatin1String("Ctrl+");
    }
    if (flags & MOD_SHIFT) {
        text += QLatin1String("Shift+");
    }
    if (flags & MOD_WIN) {
        text += QLatin1String("WIN+");
    }
    return text;
}

int ModifierToHIDModifier(int flags) {
    int hid = 0;
    if (flags & MOD_ALT) {
        hid |= HID_MOD_ALT;
    }
    if (flags & MOD_CTRL) {
        hid |= HID_MOD_CTRL;
    }
    if (flags & MOD_SHIFT) {
        hid |= HID_MOD_SHIFT;
    }
    if (flags & MOD_WIN) {
        hid |= HID_MOD_WIN;
    }
    return hid;
}

} // namespace tzgm
