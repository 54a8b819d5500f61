#include "monitor/layerkey_group_keys.h"

namespace tzgm {

const std::array<std::array<int, kLayerkeyGroups>, kLayerkeyShortCutsTypes> LayerkeyGroupKeys{{
    {91, 164, 162, 160},  // left Win, Alt, Ctrl, Shift
    {92, 165, 163, 161},  // right Win, Alt, Ctrl, Shift
    {112, 113, 114, 115}, // F1 to F4
    {120, 121, 122, 123}, // F9 to F12
    {49, 50, 51, 52},     // keys 1 to 4
    {112, 113, 114, 115}, // F1 to F4
}};

std::optional<int> LayerkeyGroupOfKey(int AShortCutsType, long long Key) {
    if (AShortCutsType < 0 || AShortCutsType >= kLayerkeyShortCutsTypes) {
        return std::nullopt;
    }
    const auto& row = LayerkeyGroupKeys[static_cast<std::size_t>(AShortCutsType)];
    for (int group = 0; group < kLayerkeyGroups; ++group) {
        if (row[static_cast<std::size_t>(group)] == Key) {
            return group;
        }
    }
    return std::nullopt;
}

} // namespace tzgm
