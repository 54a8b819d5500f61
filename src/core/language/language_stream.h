#pragma once
// The language stream: the layout that nx.local and the tables built into a program share.
// Little-endian, UTF-16LE text without byte-order mark or terminating zero, lengths in code
// units, no header:
//   int32 source length, source text (every source text followed by CR LF),
//   uint32 language count (at least 1), then per language:
//   int32 name length, name, int32 table length, table text (every line followed by CR LF).
// Reading is all or nothing: a stream whose lengths do not fit what it holds is refused
// whole with a message, and nothing of it is used.
#include "core/language/language_table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace tzgm {

// What one stream holds: the source list (sorted by code unit, each text once) and the
// languages in stream order.
struct LanguageSet {
    QStringList sources;
    std::vector<LanguageTable> languages;

    bool operator==(const LanguageSet& other) const = default;
};

// The largest stream the reader takes. The shipped file holds a few hundred lines per
// language, some tens of KiB; anything near this size is not a language file.
inline constexpr qint64 kMaxLanguageStreamBytes = 4 * 1024 * 1024;

// Splits a text into lines at LF, VT, FF, CR, U+2028 and U+2029, CR LF counting as one break;
// a break at the very end starts no further line.
QStringList SplitLanguageLines(QStringView text);

// Inserts every non-empty line into a sorted list without repeats.
QStringList SortedUniqueLines(const QStringList& lines);

// Reads a whole stream. On failure returns false, leaves *result untouched and puts a
// message naming the fault and its byte offset into *error.
bool ReadLanguageStream(QByteArrayView bytes, LanguageSet* result, QString* error);

// The stream of a set; the set needs at least one language (the layout has no empty form),
// else the result is empty and *error says why.
QByteArray WriteLanguageStream(const LanguageSet& set, QString* error);

// Reads a file of the stream: a regular file of at most kMaxLanguageStreamBytes; a pipe, a
// device or a folder is refused at once.
bool ReadLanguageFile(const QString& path, LanguageSet* result, QString* error);

// Writes a file of the stream atomically: the old file stays whole when anything fails.
bool WriteLanguageFile(const QString& path, const LanguageSet& set, QString* error);

} // namespace tzgm
