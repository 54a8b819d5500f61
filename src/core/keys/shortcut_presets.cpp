/*
 * Builds fixed tables of shortcuts in two record forms from one set of key rows. makeGroup runs a
 * form-specific maker over the three row lists, and each form's group is a static local built on
 * its first request. The accessors return references into those groups, while the Get functions
 * copy out a single entry after checking its index. The public Make functions do the conversion
 * and can also be used alone.
 */
#include "core/keys/shortcut_presets.h"

#include "core/keys/key_code.h"
#include "core/records/range_error.h"

#include <span>

namespace tzgm {
namespace {

// One shortcut as the row lists state it, before conversion to either record form. The second key
// of both forms is passed as 0 by the makers.
struct PresetKey {
    int modifier; // key-record modifier flags
    int vk;
    int extended;
};

// The shortcuts in menu order. The HID arrays take the same rows, with the modifier turned
// into HID bits and the keys into their usages.
constexpr PresetKey kBasicKeys[]{
    {MOD_CTRL, 88, 0}, // Cut
    {MOD_CTRL, 67, 0}, // Copy
    {MOD_CTRL, 86, 0}, // Paste
    {MOD_CTRL, 65, 0}, // Select All
    {MOD_CTRL, 70, 0}, // Find
    {MOD_CTRL, 78, 0}, // New
    {MOD_CTRL, 80, 0}, // Print
    {MOD_CTRL, 83, 0}, // Save
};
// Position decides the menu entry, so inserting or reordering rows changes what existing ids
// select: id 903 becomes index 2, the Win+E row.
constexpr PresetKey kAdvancedKeys[]{
    {MOD_ALT, 9, 0},   // Switch Window
    {MOD_ALT, 115, 0}, // Close Window
    {MOD_WIN, 69, 0},  // Open Explorer
    {MOD_WIN, 82, 0},  // Run
    {MOD_WIN, 68, 0},  // Show Desktop
    {MOD_WIN, 76, 0},  // Lock PC
};
// The flag 1 makes the usage look-up try the normal row first, if it is marked as serving both
// variants, and the extended look-up otherwise.
constexpr PresetKey kMediaKeys[]{
    {0, 179, 1}, // Play/Pause
    {0, 178, 1}, // Stop
    {0, 177, 1}, // Previous
    {0, 176, 1}, // Next
    {0, 175, 1}, // Volume Up
    {0, 174, 1}, // Volume Down
    {0, 173, 1}, // Mute
    {0, 181, 1}, // media select, without a menu entry
};

template <typename Info> struct PresetGroup {
    PresetArray<Info> basic{};
    PresetArray<Info> advanced{};
    PresetArray<Info> media{};
};

// The caller must pass no more rows than the array has entries, since the loop does not check.
// Entries past the rows keep their zero values.
template <typename Info, typename Make>
void fill(PresetArray<Info>& entries, std::span<const PresetKey> keys, Make make) {
    for (std::size_t r = 0; r < keys.size(); ++r) {
        make(keys[r], entries[r]);
    }
}

// Make is called as make(row, entry) and fills the entry in place; the same maker serves all three
// lists.
template <typename Info, typename Make> PresetGroup<Info> makeGroup(Make make) {
    PresetGroup<Info> group;
    fill(group.basic, kBasicKeys, make);
    fill(group.advanced, kAdvancedKeys, make);
    fill(group.media, kMediaKeys, make);
    return group;
}

const PresetGroup<TCOMBOKEYINFO>& comboKeyPresets() {
    // Initialisation of a static local runs once even when several threads arrive together, and
    // the references handed out stay valid afterwards.
    static const auto group = makeGroup<TCOMBOKEYINFO>([](const PresetKey& k, TCOMBOKEYINFO& i) {
        MakeComboKeyInfo(k.modifier, k.vk, k.extended, 0, 0, i);
    });
    return group;
}

const PresetGroup<THID_CODE_INFO>& hidCodePresets() {
    static const auto group = makeGroup<THID_CODE_INFO>([](const PresetKey& k, THID_CODE_INFO& i) {
        // The rows hold key-record flags while MakeHIDCodeInfo expects HID bits, so the modifier
        // is translated here and not inside it.
        MakeHIDCodeInfo(ModifierToHIDModifier(k.modifier), k.vk, k.extended, 0, 0, i);
    });
    return group;
}

template <typename Info>
void copyPreset(const PresetArray<Info>& entries, std::int32_t index, Info& info) {
    // The check is evaluated before the assignment, so a refused index leaves Info alone.
    info = entries[static_cast<std::size_t>(checkedRange(index, 0, kPresetEntries - 1, "preset"))];
}

// The value 0xFFFF would fit a Word, so it has to be caught before the narrowing to be stored as
// 0. Other values are stored unchanged if they fit.
Word usageField(int usage) {
    constexpr int kNoUsage = 0xFFFF;
    return usage == kNoUsage ? Word{0} : narrowTo<Word>(usage, "HID usage");
}

} // namespace

void MakeComboKeyInfo(std::int32_t Modifier, std::int32_t VK1, std::int32_t Ext1, std::int32_t VK2,
                      std::int32_t Ext2, TCOMBOKEYINFO& Info) {
    // Filled in a local record and copied at the end, so a value refused halfway cannot leave Info
    // partly changed.
    TCOMBOKEYINFO made{};
    made.nModifier = narrowTo<Word>(Modifier, "modifier");
    made.nKeyValue1 = narrowTo<Word>(VK1, "first key");
    made.nKey1Extended = narrowTo<Word>(Ext1, "first key's extended flag");
    made.nKeyValue2 = narrowTo<Word>(VK2, "second key");
    made.nKey2Extended = narrowTo<Word>(Ext2, "second key's extended flag");
    Info = made;
}

void MakeHIDCodeInfo(std::int32_t Modifier, std::int32_t VK1, std::int32_t Ext1, std::int32_t VK2,
                     std::int32_t Ext2, THID_CODE_INFO& Info) {
    THID_CODE_INFO made{};
    made.nModifier = narrowTo<Word>(Modifier, "modifier");
    // A key for which the look-up finds no usage arrives here as 0 and raises no error.
    made.nKeyValue1 = usageField(VKToHIDCode(VK1, Ext1));
    made.nKeyValue2 = usageField(VKToHIDCode(VK2, Ext2));
    Info = made;
}

void BuildComboKeyPresets() {
    comboKeyPresets();
}
void BuildHIDCodePresets() {
    hidCodePresets();
}

const PresetArray<TCOMBOKEYINFO>& BasicShortcuts() {
    return comboKeyPresets().basic;
}
const PresetArray<TCOMBOKEYINFO>& AdvancedShortcuts() {
    return comboKeyPresets().advanced;
}
const PresetArray<TCOMBOKEYINFO>& MediaKeys() {
    return comboKeyPresets().media;
}
const PresetArray<THID_CODE_INFO>& HIDBasicShortcuts() {
    return hidCodePresets().basic;
}
const PresetArray<THID_CODE_INFO>& HIDAdvancedShortcuts() {
    return hidCodePresets().advanced;
}
const PresetArray<THID_CODE_INFO>& HIDMediaKeys() {
    return hidCodePresets().media;
}

void GetBasicShortcutPreset(std::int32_t Index, TCOMBOKEYINFO& Info) {
    copyPreset(BasicShortcuts(), Index, Info);
}

void GetAdvancedShortcutPreset(std::int32_t Index, TCOMBOKEYINFO& Info) {
    copyPreset(AdvancedShortcuts(), Index, Info);
}

// Unlike the other two, this hands out the HID form, so the record already holds usages: id 1003
// becomes index 2, the usage for virtual key 177.
void GetMediaKeyPreset(std::int32_t Index, THID_CODE_INFO& Info) {
    copyPreset(HIDMediaKeys(), Index, Info);
}

} // namespace tzgm
