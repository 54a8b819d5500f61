// Which key selects which Layerkey group, and what a damaged ShortCutsType selects: nothing.
#include "monitor/layerkey_group_keys.h"

#include <gtest/gtest.h>

using namespace tzgm;

namespace {

// Looks up LayerkeyGroupOfKey for a ShortCutsType row and a key, where the group is the key's
// place in that row and nullopt means no group. The key is a long long so that a case can go
// beyond 32 bits.
struct KeyCase {
    int type;
    long long key;
    std::optional<int> group;
};

class LayerkeyGroups : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LayerkeyGroups, KeySelectsGroup) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(LayerkeyGroupOfKey(c.type, c.key), c.group) << "type " << c.type << " key " << c.key;
}

// In row 2, key 112 is group 0 and 115 is group 3. The key 112 + 2^32 would turn into 112 if cut
// to 32 bits, so the full value must be compared. The types 6, -1 and 2^30 must be refused before
// they index the table.
INSTANTIATE_TEST_SUITE_P(
    Table, LayerkeyGroups,
    ::testing::Values(KeyCase{0, 91, 0}, KeyCase{0, 164, 1}, KeyCase{0, 162, 2}, KeyCase{0, 160, 3},
                      KeyCase{1, 92, 0}, KeyCase{1, 165, 1}, KeyCase{1, 163, 2}, KeyCase{1, 161, 3},
                      KeyCase{2, 112, 0}, KeyCase{2, 115, 3}, KeyCase{3, 120, 0},
                      KeyCase{3, 123, 3}, KeyCase{4, 49, 0}, KeyCase{4, 52, 3}, KeyCase{5, 113, 1},
                      KeyCase{5, 115, 3},
                      // a key of another row
                      KeyCase{0, 92, std::nullopt}, KeyCase{5, 49, std::nullopt},
                      KeyCase{2, 112 + (1LL << 32), std::nullopt},
                      // a ShortCutsType a damaged settings block may hold
                      KeyCase{6, 112, std::nullopt}, KeyCase{-1, 91, std::nullopt},
                      KeyCase{1 << 30, 91, std::nullopt}));

TEST(LayerkeyGroupKeysTable, RowFiveRepeatsRowTwo) {
    EXPECT_EQ(LayerkeyGroupKeys[5], LayerkeyGroupKeys[2]);
}

} // namespace
