/*
 * Loads and saves a set of language tables as a folder of UTF-8 text files. languages.txt lists
 * the language names, sources.txt lists the source texts, and each language has a file named after
 * it. Reading checks that each translated line belongs to a known source and hands over the set
 * only when everything has passed. Writing checks all names first, then saves the files one by
 * one.
 */
#include "core/language/language_sources.h"

#include "platform/storage/file_reader.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace tzgm {

namespace {

// Source files are small; the same cap as the stream keeps a stray large file out.
bool ReadTextLines(const QString& path, QStringList* lines, QString* error) {
    const platform::FileReadResult read = platform::readFile(path, 0, kMaxLanguageStreamBytes);
    if (!read.ok()) {
        *error = read.message;
        return false;
    }
    QStringList result;
    // Accepts both line-end styles and drops blank lines: "a\r\n\r\nb\n" gives "a" and "b". The
    // carriage return goes first, so a line holding nothing else counts as blank.
    for (QString line : QString::fromUtf8(read.data).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            result.append(line);
        }
    }
    *lines = result;
    return true;
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const auto& line : lines) {
        bytes.append(line.toUtf8()).append('\n');
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // keeps the previous file. Without the text flag, line ends stay a plain \n on every platform.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

// The name becomes part of a path, so dots and slashes are refused: "pt-BR" passes, "../x" does
// not. The limit is 32 characters, and an empty name fails.
bool IsUsableLanguageFileName(QStringView name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return pattern.match(name.toString()).hasMatch();
}

bool ReadLanguageSourceFolder(const QString& folder, LanguageSet* result, QString* error) {
    QString ignored;
    // Lets the code below set a message without testing for a null error each time.
    QString& message = error != nullptr ? *error : ignored;
    const QDir dir(folder);
    QStringList names;
    QStringList sources;
    if (!ReadTextLines(dir.filePath(QStringLiteral("languages.txt")), &names, &message) ||
        !ReadTextLines(dir.filePath(QStringLiteral("sources.txt")), &sources, &message)) {
        return false;
    }
    LanguageSet set;
    set.sources = SortedUniqueLines(sources);
    // A hash set keeps the check of each language line quick, however many sources there are.
    const QSet<QString> known(set.sources.cbegin(), set.sources.cend());
    if (names.isEmpty()) {
        message = QStringLiteral("%1 names no language").arg(dir.filePath("languages.txt"));
        return false;
    }
    for (const auto& name : names) {
        if (!IsUsableLanguageFileName(name)) {
            message = QStringLiteral("language name \"%1\" cannot name a file").arg(name);
            return false;
        }
        const QString path = dir.filePath(name + QStringLiteral(".txt"));
        QStringList lines;
        if (!ReadTextLines(path, &lines, &message)) {
            return false;
        }
        for (const auto& line : lines) {
            // The source part must match an entry exactly, so a differing letter or space rejects
            // the whole folder, not just the line.
            if (!known.contains(SourceOfLine(line).toString())) {
                message = QStringLiteral("%1: \"%2\" is not filed under a text of sources.txt")
                              .arg(path, line);
                return false;
            }
        }
        LanguageTable table(name);
        table.setLines(SortedUniqueLines(lines));
        // Languages keep the order of languages.txt, while the lines inside each table are sorted
        // and made unique.
        set.languages.push_back(std::move(table));
    }
    *result = std::move(set);
    return true;
}

bool WriteLanguageSourceFolder(const QString& folder, const LanguageSet& set, QString* error) {
    QString ignored;
    QString& message = error != nullptr ? *error : ignored;
    QStringList names;
    // All names are checked before the folder is touched, so a bad name in the last language
    // leaves the disk unchanged.
    for (const auto& language : set.languages) {
        if (!IsUsableLanguageFileName(language.name())) {
            message =
                QStringLiteral("language name \"%1\" cannot name a file").arg(language.name());
            return false;
        }
        // Case is ignored because "English" and "english" would share one file on a file system
        // that does not tell case apart.
        if (names.contains(language.name(), Qt::CaseInsensitive)) {
            message = QStringLiteral("language name \"%1\" is used twice").arg(language.name());
            return false;
        }
        names.append(language.name());
    }
    // mkpath creates missing parent folders too and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        message = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    if (!WriteTextLines(dir.filePath(QStringLiteral("sources.txt")), set.sources, &message)) {
        return false;
    }
    for (const auto& language : set.languages) {
        if (!WriteTextLines(dir.filePath(language.name() + QStringLiteral(".txt")),
                            language.lines(), &message)) {
            return false;
        }
    }
    // Written last, so a newly added language is listed only once its own file is in place. A
    // failure earlier leaves the previous list, though files already saved keep their new content.
    return WriteTextLines(dir.filePath(QStringLiteral("languages.txt")), names, &message);
}

} // namespace tzgm
