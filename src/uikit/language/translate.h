#pragma once
// The process-wide translate function: every text the screens show passes through it with
// the current language table.
#include <QString>
#include <QStringList>

namespace tzgm {
class LanguageTable;
}

namespace tzgm::uikit {

// The current table's translation of Text, or Text itself when there is none, when its
// translation is empty or when no table is current. The empty text stays empty.
QString Translate(const QString& Text);

// Makes a copy of table the current one; nullptr: no table is current (texts show as they
// stand). owner names who selected it, so that its destruction can end the selection.
void SelectCurrentLanguageTable(const LanguageTable* table, const void* owner);
// Ends the selection when owner made it.
void ReleaseCurrentLanguageTable(const void* owner);
bool HasCurrentLanguageTable();

// While a collection runs, Translate returns every text as it stands and records it: the way
// to learn which texts a form shows, including those its code builds.
void BeginTextCollection();
// Ends the collection and gives the recorded texts, sorted and each once.
QStringList EndTextCollection();

} // namespace tzgm::uikit
