/*
 * Checks reading and writing of a language stream: a block of source texts, a count, then a name
 * and a line table for each language. The helpers build such streams byte by byte, and the tests
 * pass them to the reader, change or cut them, and compare the set that comes back. Reading is all
 * or nothing: on failure the caller's set stays as it was and the error text says why. The last
 * test repeats this for files and adds the checks made on the path itself.
 */
#include "core/language/language_stream.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

using namespace tzgm;

namespace {

// Writes four bytes, low byte first, whatever the byte order of the machine. The wide parameter
// accepts Qt sizes without a cast at each call.
void PutInt(QByteArray& out, qint64 value) {
    char bytes[4];
    qToLittleEndian<qint32>(qint32(value), bytes);
    out.append(bytes, 4);
}

// The length counts UTF-16 units and not bytes, so a text of 5 units takes 4 + 2 * 5 = 14 bytes.
void PutText(QByteArray& out, const QString& text) {
    PutInt(out, text.size());
    for (QChar c : text) {
        char unit[2];
        qToLittleEndian<quint16>(c.unicode(), unit);
        out.append(unit, 2);
    }
}

// A stream built by hand, so the writer is checked against the layout and not against itself.
QByteArray HandStream(const QString& sources, const QList<std::pair<QString, QString>>& langs) {
    QByteArray out;
    PutText(out, sources);
    PutInt(out, langs.size());
    for (const auto& [name, table] : langs) {
        PutText(out, name);
        PutText(out, table);
    }
    return out;
}

// The lines are already sorted and free of repeats, with a break after each, which is the form the
// writer produces. The round trip can therefore expect identical bytes.
QByteArray SmallStream() {
    return HandStream(QStringLiteral("Apply\r\nExit\r\n"),
                      {{QStringLiteral("0804"), QStringLiteral("Apply=应用\r\nExit=退出\r\n")},
                       {QStringLiteral("0404"), QStringLiteral("Exit=退出\r\n")}});
}

// For streams that must load. A failure is recorded with the reader's message, and the set is
// returned anyway so the test can go on.
LanguageSet Read(const QByteArray& bytes) {
    LanguageSet set;
    QString error;
    EXPECT_TRUE(ReadLanguageStream(bytes, &set, &error)) << error.toStdString();
    return set;
}

} // namespace

TEST(LanguageStream, SortedFileRoundTripsByteForByte) {
    const QByteArray bytes = SmallStream();
    const LanguageSet set = Read(bytes);
    ASSERT_EQ(set.languages.size(), 2u);
    EXPECT_EQ(set.sources, (QStringList{"Apply", "Exit"}));
    // Languages keep the order of the stream; 0804 stays ahead of 0404. Only the lines within a
    // table are sorted.
    EXPECT_EQ(set.languages[0].name(), "0804");
    EXPECT_EQ(set.languages[1].lines(), QStringList{QStringLiteral("Exit=退出")});
    QString error;
    EXPECT_EQ(WriteLanguageStream(set, &error), bytes);
}

// Besides CR LF, the single breaks LF, CR, vertical tab, form feed, U+2028 and U+2029 end a line.
// Sorting and dropping repeats then make this set equal to the tidy one.
TEST(LanguageStream, LineOrderRepeatsAndBreakKindsLoadTheSameTables) {
    const QByteArray shuffled =
        HandStream(QStringLiteral("Exit\nApply\rExit\u2028Apply"),
                   {{QStringLiteral("0804"),
                     QStringLiteral("Exit=退出\vApply=应用\fExit=退出\u2029Apply=应用\r\n")},
                    {QStringLiteral("0404"), QStringLiteral("Exit=退出\r\nExit=退出")}});
    EXPECT_EQ(Read(shuffled), Read(SmallStream()));
}

TEST(LanguageStream, LinesAreFiledUnderTheTextBeforeTheFirstEquals) {
    LanguageTable table(QStringLiteral("0804"));
    table.setLines({QStringLiteral("a=b=c"), QStringLiteral("Empty="), QStringLiteral("x=1"),
                    QStringLiteral("x=0")});
    QString value;
    ASSERT_TRUE(table.lookUp(u"a", &value));
    EXPECT_EQ(value, "b=c");
    // Only the first equals sign divides a line, so "a=b" is no source text; the second sign
    // belongs to the translation.
    EXPECT_FALSE(table.hasLineFor(u"a=b"));
    ASSERT_TRUE(table.lookUp(u"Empty", &value));
    EXPECT_TRUE(value.isEmpty());
    // Two lines under one text: the first in sorted order answers.
    ASSERT_TRUE(table.lookUp(u"x", &value));
    EXPECT_EQ(value, "0");
    // Setting a translation replaces both lines filed under x by one. "Empty" sorts ahead of "a"
    // because upper-case letters have lower code values.
    table.setTranslation(QStringLiteral("x"), QStringLiteral("2"));
    EXPECT_EQ(table.lines(), (QStringList{"Empty=", "a=b=c", "x=2"}));
    table.removeSource(u"a");
    EXPECT_FALSE(table.hasLineFor(u"a"));
}

TEST(LanguageStream, WriterRefusesASetWithoutLanguages) {
    QString error;
    // Failure shows as an empty result together with an error text.
    EXPECT_TRUE(WriteLanguageStream(LanguageSet{{"a"}, {}}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// Cuts the stream at every possible length, including inside a number and between two languages.
// The declared count and lengths must reveal each cut.
TEST(LanguageStream, EveryTruncationIsRefusedWhole) {
    const QByteArray bytes = SmallStream();
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        // Starts with recognisable content, so a reader that fills the set while still parsing
        // would be caught.
        LanguageSet set{{"kept"}, {}};
        QString error;
        EXPECT_FALSE(ReadLanguageStream(bytes.left(size), &set, &error)) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
        EXPECT_EQ(set.sources, QStringList{"kept"}) << "half a stream was used at " << size;
    }
}

TEST(LanguageStream, DamagedLengthsAreRefusedWithAMessage) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // Overwrites one four-byte number in a valid stream and leaves the rest intact, so a case has
    // a single cause of failure.
    auto patched = [](qsizetype at, qint64 value) {
        QByteArray bytes = SmallStream();
        qToLittleEndian<qint32>(qint32(value), bytes.data() + at);
        return bytes;
    };
    // The source text is 13 units long: 5 + 2 for the first line and 4 + 2 for the second. The
    // language count therefore sits at 4 + 26 = 30, and the length of the first name at 34.
    const qsizetype countAt = 4 + 2 * 13;
    const qsizetype nameAt = countAt + 4;
    // A count of -2 is expected to be refused as far too high, not as negative, so the count is
    // read as unsigned; lengths are read as signed. The huge stream must be refused for its size,
    // although its zeros would also declare no language.
    const Case cases[] = {
        {"negative source length", patched(0, -1), "negative length"},
        {"source length past the end", patched(0, 0x7fffffff), "past the end"},
        {"negative name length", patched(nameAt, -4), "negative length"},
        {"name length past the end", patched(nameAt, 1000), "past the end"},
        {"no language", patched(countAt, 0), "no language"},
        {"language count far too high", patched(countAt, 0x7ffffff0), "far above"},
        {"language count above 2^31", patched(countAt, -2), "far above"},
        {"odd byte at the end", SmallStream() + QByteArray(1, '\0'), "after the last"},
        {"a language more than declared", SmallStream() + SmallStream(), "after the last"},
        {"huge", QByteArray(kMaxLanguageStreamBytes + 1, '\0'), "larger than"},
    };
    for (const auto& c : cases) {
        LanguageSet set;
        QString error;
        EXPECT_FALSE(ReadLanguageStream(c.bytes, &set, &error)) << c.what;
        // Only a typical part of the message is compared, enough to show that the intended check
        // refused the stream and not another one.
        EXPECT_TRUE(error.contains(QLatin1String(c.message)))
            << c.what << ": " << error.toStdString();
        EXPECT_TRUE(set.languages.empty()) << c.what;
    }
}

TEST(LanguageStream, FilesAreCappedAndWrittenAtomically) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nx.local"));
    LanguageSet set = Read(SmallStream());
    QString error;
    ASSERT_TRUE(WriteLanguageFile(path, set, &error)) << error.toStdString();
    LanguageSet back;
    ASSERT_TRUE(ReadLanguageFile(path, &back, &error));
    EXPECT_EQ(back, set);

    // A failed write (no language to write, a folder in the way) leaves the old file whole.
    EXPECT_FALSE(WriteLanguageFile(path, LanguageSet{}, &error));
    EXPECT_FALSE(WriteLanguageFile(dir.filePath(QStringLiteral("missing/nx.local")), set, &error));
    ASSERT_TRUE(ReadLanguageFile(path, &back, &error));
    EXPECT_EQ(back, set);

    // Refused at once, without waiting on a pipe that has no writer.
    const QString fifo = dir.filePath(QStringLiteral("fifo.local"));
    // A pipe that nobody writes to: a plain blocking open for reading would wait on it forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& special :
         {QStringLiteral("/dev/zero"), QStringLiteral("/dev/null"), fifo, dir.path()}) {
        // The read runs in its own thread so that the test can put a time limit on it. It shares
        // back and error by reference, so neither may be looked at before get() has returned.
        auto reading = std::async(std::launch::async,
                                  [&] { return ReadLanguageFile(special, &back, &error); });
        const bool ended = reading.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        if (!ended) {
            // Sets a blocked reader free, so that the test fails instead of hanging.
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        }
        // Waits for the reader to end, which makes the checks of error and back below free of a
        // race.
        EXPECT_FALSE(reading.get()) << special.toStdString();
        EXPECT_TRUE(ended) << special.toStdString();
        EXPECT_TRUE(error.contains(special)) << error.toStdString();
        // A refused path must leave the set from the last good read unchanged.
        EXPECT_EQ(back, set) << special.toStdString();
    }
    EXPECT_FALSE(ReadLanguageFile(dir.filePath(QStringLiteral("none")), &back, &error));
    EXPECT_TRUE(error.contains(QLatin1String("does not exist"))) << error.toStdString();

    QFile big(dir.filePath(QStringLiteral("big.local")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without writing any content, one byte above the limit.
    ASSERT_TRUE(big.resize(kMaxLanguageStreamBytes + 1));
    big.close();
    EXPECT_FALSE(ReadLanguageFile(big.fileName(), &back, &error));
    EXPECT_TRUE(error.contains(QLatin1String("is too large"))) << error.toStdString();
}
