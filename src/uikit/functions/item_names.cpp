#include "uikit/functions/item_names.h"

#include <set>

namespace tzgm::uikit {

std::int32_t ItemNumberOfName(const QString& Name) {
    static const QString prefix = QStringLiteral("Item");
    // QString's case-insensitive comparison folds case by the Unicode tables alone, never by
    // the current locale.
    if (Name.size() <= prefix.size() ||
        QStringView(Name).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) != 0) {
        return 0;
    }
    const QStringView digits = QStringView(Name).mid(prefix.size());
    // "%d" never writes a sign, a leading zero or more than ten digits for a positive Integer;
    // digits have no case, so only ASCII digits can match.
    if (digits.size() > 10 || digits.front() == u'0') {
        return 0;
    }
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= kLastItemNumber ? static_cast<std::int32_t>(value) : 0;
}

std::int32_t LowestFreeItemNumber(const QStringList& Names) {
    std::set<std::int32_t> taken;
    for (const QString& name : Names) {
        if (const std::int32_t n = ItemNumberOfName(name); n > 0) {
            taken.insert(n);
        }
    }
    std::int32_t n = 1;
    while (n < kLastItemNumber && taken.count(n) != 0) {
        ++n;
    }
    return n;
}

} // namespace tzgm::uikit
