#pragma once
// Text fields of the records are fixed arrays of UTF-16 code units, ended by a zero code unit
// when shorter than the array; a text that fills the array has no terminator.
#include "core/records/profile_records.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstddef>

namespace tzgm {

template <std::size_t N> QString wideText(const WideChar (&field)[N]) {
    const auto end = std::find(field, field + N, WideChar{0});
    return QString::fromUtf16(field, static_cast<qsizetype>(end - field));
}

// Writes at most N code units and a terminator when there is room for one; the units after
// the terminator keep what they held.
template <std::size_t N> void setWideText(WideChar (&field)[N], QStringView text) {
    const auto count = std::min<std::size_t>(N, static_cast<std::size_t>(text.size()));
    std::copy_n(reinterpret_cast<const WideChar*>(text.utf16()), count, field);
    if (count < N) {
        field[count] = 0;
    }
}

// Compares two fields as texts of N code units: equal up to the first terminator.
template <std::size_t N> bool sameWideText(const WideChar (&a)[N], const WideChar (&b)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
        if (a[i] == 0) {
            return true;
        }
    }
    return true;
}

} // namespace tzgm
