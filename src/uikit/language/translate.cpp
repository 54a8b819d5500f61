/*
 * Holds the one process-wide table from source text to translation and the look-up that shown
 * texts pass through. Selecting a language builds a new table from copied lines, so the
 * LanguageTable is not needed afterwards. While a text collection runs, look-ups record their text
 * instead of translating it.
 */
#include "uikit/language/translate.h"

#include "core/language/language_table.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace tzgm::uikit {

namespace {

// Source text -> translation of its first line, lines with an empty translation left out
// (they show the source text anyway): one hash look-up per shown text.
struct CurrentTable {
    QHash<QString, QString> translations;
    const void* owner = nullptr;
};

std::unique_ptr<CurrentTable>& Current() {
    static std::unique_ptr<CurrentTable> current;
    return current;
}

struct Collection {
    bool running = false;
    QSet<QString> texts;
};

Collection& TextCollection() {
    static Collection collection;
    return collection;
}

} // namespace

// Gives the text back unchanged when no table is current or the table lacks it. The look-up is
// case-sensitive.
QString Translate(const QString& Text) {
    if (Text.isEmpty()) {
        return Text;
    }
    if (auto& collection = TextCollection(); collection.running) {
        collection.texts.insert(Text);
        return Text;
    }
    const auto& current = Current();
    if (!current) {
        return Text;
    }
    const auto found = current->translations.constFind(Text);
    return found == current->translations.constEnd() ? Text : *found;
}

void SelectCurrentLanguageTable(const LanguageTable* table, const void* owner) {
    if (table == nullptr) {
        Current().reset();
        return;
    }
    auto current = std::make_unique<CurrentTable>();
    current->owner = owner;
    current->translations.reserve(table->lineCount());
    for (const auto& line : table->lines()) {
        const QString source = SourceOfLine(line).toString();
        // An empty translation is stored as the source text, so it also blocks later duplicates:
        // "Up" without a translation stays "Up" even if a second "Up" line has one.
        if (current->translations.contains(source)) {
            continue;
        }
        const QStringView translation = TranslationOfLine(line);
        // The first line filed under a text decides, also when it is empty.
        current->translations.insert(source,
                                     translation.isEmpty() ? source : translation.toString());
    }
    Current() = std::move(current);
}

void ReleaseCurrentLanguageTable(const void* owner) {
    // The owner is only compared as an address, never dereferenced.
    if (Current() && Current()->owner == owner) {
        Current().reset();
    }
}

bool HasCurrentLanguageTable() {
    return Current() != nullptr;
}

void BeginTextCollection() {
    TextCollection().running = true;
    TextCollection().texts.clear();
}

QStringList EndTextCollection() {
    auto& collection = TextCollection();
    collection.running = false;
    QStringList texts(collection.texts.cbegin(), collection.texts.cend());
    collection.texts.clear();
    // A QSet has no fixed order; sorting makes the list repeatable.
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace tzgm::uikit
