#pragma once
// LayerkeyGroupKeys: for each ShortCutsType the virtual key that selects each Layerkey group.
#include <array>
#include <optional>

namespace tzgm {

inline constexpr int kLayerkeyShortCutsTypes = 6;
inline constexpr int kLayerkeyGroups = 4;

// Row 5 repeats row 2: the table looks at the key alone, not at the modifiers.
extern const std::array<std::array<int, kLayerkeyGroups>, kLayerkeyShortCutsTypes>
    LayerkeyGroupKeys;

// The group that Key selects in the row of AShortCutsType. The type comes from the stored
// settings block, which a damaged store can set to anything: only 0 to 5 name a row, any
// other value (like a key outside the row) selects no group.
std::optional<int> LayerkeyGroupOfKey(int AShortCutsType, long long Key);

} // namespace tzgm
