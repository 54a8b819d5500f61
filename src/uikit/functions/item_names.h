#pragma once
// The naming rule that menu entries and function items share: a new item is called "ItemN"
// with the lowest N that no item of its collection already carries.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tzgm::uikit {

// The largest number the rule gives; the search stops there even when it is taken.
constexpr std::int32_t kLastItemNumber = 2147483647;

// N when Name is "Item" followed by N in decimal as "Item%d" writes it (N >= 1), compared
// without regard to case by Unicode case folding, which is the same in every locale (a
// Turkish locale must not turn "ITEM1" into another name); 0 otherwise.
std::int32_t ItemNumberOfName(const QString& Name);

// The lowest N from 1 for which no name in Names is "ItemN".
std::int32_t LowestFreeItemNumber(const QStringList& Names);

} // namespace tzgm::uikit
