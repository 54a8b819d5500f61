#pragma once
// The one error type for a value that does not fit where it must go: an index or count read
// from stored data that lies outside its record, or a number narrowed into a smaller field.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace tzgm {

class RangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Returns value when lo <= value <= hi; otherwise raises RangeError naming what was checked.
inline std::int64_t checkedRange(std::int64_t value, std::int64_t lo, std::int64_t hi,
                                 const char* what) {
    if (value < lo || value > hi) {
        throw RangeError(std::string(what) + " is " + std::to_string(value) + ", outside " +
                         std::to_string(lo) + ".." + std::to_string(hi));
    }
    return value;
}

// Narrowing into a smaller field: a value that does not fit raises instead of truncating.
template <typename Field> Field narrowTo(std::int64_t value, const char* what) {
    constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<Field>::min());
    constexpr auto hi = static_cast<std::int64_t>(std::numeric_limits<Field>::max());
    return static_cast<Field>(checkedRange(value, lo, hi, what));
}

} // namespace tzgm
