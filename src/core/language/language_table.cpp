/*
 * Keeps one language's lines as a sorted list and answers look-ups through a hash of positions in
 * that list. Changes to the lines only mark the hash as stale; the next look-up rebuilds it, even
 * though lookUp is const.
 */
#include "core/language/language_table.h"

#include <algorithm>

namespace tzgm {

QStringView SourceOfLine(QStringView line) {
    const auto cut = line.indexOf(u'=');
    return cut < 0 ? line : line.left(cut);
}

// Only the first "=" cuts, so "a=b=c" gives "b=c".
QStringView TranslationOfLine(QStringView line) {
    const auto cut = line.indexOf(u'=');
    return cut < 0 ? QStringView() : line.mid(cut + 1);
}

LanguageTable::LanguageTable(QString name) : name_(std::move(name)) {}

void LanguageTable::insertLine(const QString& line) {
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
    if (at != lines_.end() && *at == line) {
        return;
    }
    lines_.insert(at, line);
    // An insertion shifts the positions of the lines behind it, which the index stores.
    indexValid_ = false;
}

void LanguageTable::setLines(const QStringList& lines) {
    lines_ = lines;
    std::sort(lines_.begin(), lines_.end());
    lines_.erase(std::unique(lines_.begin(), lines_.end()), lines_.end());
    indexValid_ = false;
}

void LanguageTable::rebuildIndex() const {
    index_.clear();
    index_.reserve(lines_.size());
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        // The first line in sorted order wins, as a look-up in the sorted list would find it.
        const QString source = SourceOfLine(lines_[i]).toString();
        // With "a=1" and "a=2" present, "a" maps to "a=1".
        if (!index_.contains(source)) {
            index_.insert(source, i);
        }
    }
    indexValid_ = true;
}

bool LanguageTable::lookUp(QStringView source, QString* translation) const {
    if (!indexValid_) {
        rebuildIndex();
    }
    const auto found = index_.constFind(source.toString());
    if (found == index_.constEnd()) {
        return false;
    }
    if (translation != nullptr) {
        *translation = TranslationOfLine(lines_[*found]).toString();
    }
    return true;
}

void LanguageTable::removeSource(QStringView source) {
    const auto before = lines_.size();
    // Scans the whole list because lines of one source need not be neighbours: "a!=x" sorts
    // between "a" and "a=1". Removal keeps the order.
    lines_.removeIf([&](const QString& line) { return SourceOfLine(line) == source; });
    if (lines_.size() != before) {
        indexValid_ = false;
    }
}

void LanguageTable::setTranslation(const QString& source, const QString& translation) {
    removeSource(source);
    insertLine(source + QLatin1Char('=') + translation);
}

} // namespace tzgm
