/*
 * Turns the binary language stream into a LanguageSet and back, in memory or through a file.
 * Reading moves one cursor over the bytes, checks each length before using it, and cuts each text
 * into lines that are sorted and stripped of empties and repeats. The set is built locally and
 * handed to the caller only once the last byte is accounted for. Writing lays the set's lists out
 * as they stand, without sorting them again, and the file functions wrap the in-memory ones.
 */
#include "core/language/language_stream.h"

#include "platform/storage/file_reader.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace tzgm {

namespace {

// A line stored in a set must hold none of these characters, because reading the written stream
// would cut it there.
bool IsLineBreak(char16_t c) {
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

// A cursor over bytes it does not own, so the buffer must outlive it. The offset never passes the
// end: readInt32 checks for itself, and ReadText checks before it calls readText.
class StreamReader {
public:
    explicit StreamReader(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype offset() const { return offset_; }
    qsizetype remaining() const { return bytes_.size() - offset_; }

    bool readInt32(qint32* value) {
        // A short rest leaves both the value and the cursor alone, so the message that follows
        // names the byte where the field begins.
        if (remaining() < 4) {
            return false;
        }
        *value = qFromLittleEndian<qint32>(bytes_.data() + offset_);
        offset_ += 4;
        return true;
    }

    // The caller has checked that 2 * units bytes remain.
    QString readText(qint32 units) {
        QString text(units, Qt::Uninitialized);
        const char* from = bytes_.data() + offset_;
        for (qint32 i = 0; i < units; ++i) {
            // Decoding unit by unit keeps the result independent of the host's byte order and of
            // how the buffer is aligned.
            text[i] = QChar(qFromLittleEndian<quint16>(from + 2 * i));
        }
        offset_ += 2 * qsizetype(units);
        return text;
    }

private:
    QByteArrayView bytes_;
    qsizetype offset_ = 0;
};

QString Fault(const StreamReader& reader, const char* what) {
    return QStringLiteral("damaged language stream at byte %1: %2")
        .arg(reader.offset())
        .arg(QLatin1String(what));
}

// Reads one length-prefixed text; a negative length or one that runs past the end is a fault.
bool ReadText(StreamReader& reader, const char* field, QString* text, QString* error) {
    qint32 units = 0;
    if (!reader.readInt32(&units)) {
        *error = Fault(reader, "the stream ends inside a length");
        return false;
    }
    // The cursor already stands past the four length bytes: a negative length at byte 0 is
    // reported at byte 4.
    if (units < 0) {
        *error = Fault(reader, "negative length")
                     .append(QLatin1String(" of the "))
                     .append(QLatin1String(field));
        return false;
    }
    // Widened before doubling, since 2147483647 units make 4294967294 bytes, too many for a
    // qint32. Passing this check is what allows readText to allocate and read without checks of
    // its own.
    if (qint64(units) * 2 > reader.remaining()) {
        *error = Fault(reader, "length past the end of the stream")
                     .append(QLatin1String(" (the "))
                     .append(QLatin1String(field))
                     .append(QStringLiteral(" claims %1 bytes, %2 remain)")
                                 .arg(qint64(units) * 2)
                                 .arg(reader.remaining()));
        return false;
    }
    *text = reader.readText(units);
    return true;
}

// The prefix counts code units, not bytes: "0409" is written as the length 4 followed by eight
// bytes.
void AppendText(QByteArray& out, const QString& text) {
    char length[4];
    qToLittleEndian<qint32>(qint32(text.size()), length);
    out.append(length, 4);
    const auto start = out.size();
    out.resize(start + 2 * text.size());
    // The pointer is taken after the resize, which may move the buffer.
    char* to = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qToLittleEndian<quint16>(text[i].unicode(), to + 2 * i);
    }
}

// The last line gets its CR LF too, hence the 2 added for each line. An empty list gives an empty
// text, which is written as a bare length of 0.
QString JoinLines(const QStringList& lines) {
    QString text;
    qsizetype size = 0;
    for (const auto& line : lines) {
        size += line.size() + 2;
    }
    text.reserve(size);
    for (const auto& line : lines) {
        text.append(line).append(QLatin1String("\r\n"));
    }
    return text;
}

} // namespace

QStringList SplitLanguageLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    // Two breaks in a row yield an empty line: "a", CR LF, LF, "b" gives "a", "" and "b". The
    // empty one is dropped later by SortedUniqueLines.
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (!IsLineBreak(c)) {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start).toString());
        i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    // Text after the last break is still a line, so a final line without CR LF is kept.
    if (start < text.size()) {
        lines.append(text.mid(start).toString());
    }
    return lines;
}

QStringList SortedUniqueLines(const QStringList& lines) {
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const auto& line : lines) {
        if (!line.isEmpty()) {
            sorted.append(line);
        }
    }
    // std::unique removes only neighbouring repeats, so the sort has to come first.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

bool ReadLanguageStream(QByteArrayView bytes, LanguageSet* result, QString* error) {
    QString ignored;
    // With a null error the messages go to a local string, so the code below can write them
    // without testing the pointer.
    QString& message = error != nullptr ? *error : ignored;
    StreamReader reader(bytes);
    if (bytes.size() > kMaxLanguageStreamBytes) {
        message = QStringLiteral("language stream of %1 bytes is larger than the %2 bytes allowed")
                      .arg(bytes.size())
                      .arg(kMaxLanguageStreamBytes);
        return false;
    }
    LanguageSet set;
    QString sourceText;
    if (!ReadText(reader, "source list", &sourceText, &message)) {
        return false;
    }
    set.sources = SortedUniqueLines(SplitLanguageLines(sourceText));

    qint32 count = 0;
    if (!reader.readInt32(&count)) {
        message = Fault(reader, "the stream ends before the language count");
        return false;
    }
    // Taken as unsigned, a negative count becomes at least 2147483648 and is refused by the room
    // check below; for example, 3 languages need at least 24 remaining bytes.
    const quint32 languages = quint32(count);
    if (languages == 0) {
        message = Fault(reader, "the stream declares no language");
        return false;
    }
    // Each language takes at least its two lengths: a count the rest cannot hold is refused
    // before anything is reserved for it.
    if (qint64(languages) * 8 > reader.remaining()) {
        message = Fault(reader, "language count far above what the stream holds")
                      .append(QStringLiteral(" (%1 languages, %2 bytes remain)")
                                  .arg(languages)
                                  .arg(reader.remaining()));
        return false;
    }
    set.languages.reserve(languages);
    for (quint32 i = 0; i < languages; ++i) {
        QString name;
        QString table;
        if (!ReadText(reader, "language name", &name, &message) ||
            !ReadText(reader, "language table", &table, &message)) {
            return false;
        }
        LanguageTable language(name);
        language.setLines(SortedUniqueLines(SplitLanguageLines(table)));
        set.languages.push_back(std::move(language));
    }
    // Leftover bytes mean that the lengths and the data disagree, so the set is given up even
    // though every language was read.
    if (reader.remaining() != 0) {
        message = Fault(reader, "bytes after the last language")
                      .append(QStringLiteral(" (%1 bytes)").arg(reader.remaining()));
        return false;
    }
    *result = std::move(set);
    return true;
}

QByteArray WriteLanguageStream(const LanguageSet& set, QString* error) {
    if (set.languages.empty()) {
        if (error != nullptr) {
            *error = QStringLiteral("a language stream needs at least one language");
        }
        return {};
    }
    QByteArray out;
    AppendText(out, JoinLines(set.sources));
    char count[4];
    qToLittleEndian<quint32>(quint32(set.languages.size()), count);
    out.append(count, 4);
    for (const auto& language : set.languages) {
        AppendText(out, language.name());
        AppendText(out, JoinLines(language.lines()));
    }
    return out;
}

bool ReadLanguageFile(const QString& path, LanguageSet* result, QString* error) {
    QString ignored;
    QString& message = error != nullptr ? *error : ignored;
    // The one reader with a size limit: a pipe, a device or a folder given as the language
    // file is refused without waiting on it.
    const platform::FileReadResult read = platform::readFile(path, 0, kMaxLanguageStreamBytes);
    if (!read.ok()) {
        message = read.message;
        return false;
    }
    if (!ReadLanguageStream(read.data, result, &message)) {
        message = path + QStringLiteral(": ") + message;
        return false;
    }
    return true;
}

bool WriteLanguageFile(const QString& path, const LanguageSet& set, QString* error) {
    QString ignored;
    QString& message = error != nullptr ? *error : ignored;
    const QByteArray bytes = WriteLanguageStream(set, &message);
    // Empty can only mean failure here: even one nameless language without lines takes 16 bytes,
    // namely the source length, the count and its own two lengths.
    if (bytes.isEmpty()) {
        return false;
    }
    QSaveFile file(path);
    // The order matters: commit runs only after every byte was accepted. On an earlier failure the
    // QSaveFile is destroyed uncommitted and its temporary file is dropped.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        message = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace tzgm
