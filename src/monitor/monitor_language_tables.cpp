/*
 * Supplies the language tables: two written out here and those parsed from nx.local. The file
 * holds a source text, a count and then that many pairs of name and text; Reader steps through
 * these fields and TableOf turns a language's text into a lookup table. UserLanguageCode reduces
 * the locale to a name that can be looked up among them.
 */
#include "monitor/monitor_language_tables.h"

#include "core/language/os_language.h"

#include <QFile>
#include <QtEndian>

namespace tzgm::monitor {

namespace {

constexpr qint64 kMaxLanguageFileBytes = 4 * 1024 * 1024;

// A cursor over little-endian data. It refers to the byte array without owning it, so the array
// must outlive it. After a failed read the position may already be past the length field, so
// parsing has to stop.
struct Reader {
    const QByteArray& bytes;
    qsizetype offset = 0;

    bool Int(qint32* value) {
        if (bytes.size() - offset < 4) {
            return false;
        }
        *value = qFromLittleEndian<qint32>(bytes.constData() + offset);
        offset += 4;
        return true;
    }
    bool Text(QString* text) {
        qint32 units = 0;
        // The length is checked before the string is allocated, so a damaged one cannot ask for
        // huge memory. With 5 bytes left, 5 / 2 = 2 units fit and a length of 3 is refused.
        if (!Int(&units) || units < 0 || (bytes.size() - offset) / 2 < units) {
            return false;
        }
        *text = QString(units, Qt::Uninitialized);
        for (qint32 i = 0; i < units; ++i) {
            (*text)[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + offset + 2 * i));
        }
        offset += 2 * static_cast<qsizetype>(units);
        return true;
    }
};

QHash<QString, QString> TableOf(const QString& text) {
    QHash<QString, QString> table;
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar c : {QChar(u'\r'), QChar(u'\v'), QChar(u'\f'), QChar(0x2028), QChar(0x2029)}) {
        normalized.replace(c, QLatin1Char('\n'));
    }
    QStringList lines = normalized.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorting decides which duplicate wins: of "OK=b" and "OK=a" the second sorts first and is
    // kept. A bare "OK" sorts before both and yields an empty translation.
    lines.sort(Qt::CaseSensitive);
    for (const QString& line : lines) {
        // The first '=' splits the line, so "a=b=c" maps "a" to "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString source = eq < 0 ? line : line.left(eq);
        if (!table.contains(source)) {
            table.insert(source, eq < 0 ? QString() : line.mid(eq + 1));
        }
    }
    return table;
}

} // namespace

std::vector<MonitorLanguage::Language> BuiltInMonitorLanguages() {
    // Keys must match the displayed text exactly, colon included, or the lookup misses and the
    // source text stays.
    auto table = [](std::initializer_list<std::pair<const char*, const char*>> lines) {
        QHash<QString, QString> result;
        for (const auto& [source, translation] : lines) {
            result.insert(QString::fromUtf8(source), QString::fromUtf8(translation));
        }
        return result;
    };
    return {
        {QStringLiteral("CH"), table({{"Config", "打开配置"},
                                      {"About", "关于软件"},
                                      {"Exit", "退出软件"},
                                      {"Gaming Mouse Driver", "游戏鼠标驱动"},
                                      {"UPDATE", "更新"},
                                      {"OK", "确定"},
                                      {"Hardware & Software Information:", "硬件与软件信息："},
                                      {"Hardware Core:1.00.00", "硬件版本：1.00.00"},
                                      {"Software Core:1.00.00", "软件版本：1.00.00"},
                                      {"Software Update Website:", "软件更新网站："}})},
        {QStringLiteral("US"),
         table({{"UPDATE", "UPDATE"},
                {"OK", "OK"},
                {"Hardware & Software Information:", "Hardware & Software Information:"},
                {"Hardware Core:1.00.00", "Hardware Core:1.00.00"},
                {"Software Core:1.00.00", "Software Core:1.00.00"},
                {"Software Update Website:", "Software Update Website:"}})},
    };
}

bool ReadLanguageFileOf(const QString& folder, std::vector<MonitorLanguage::Language>* result,
                        QString* error) {
    QFile file(folder + QStringLiteral("/nx.local"));
    if (!file.exists()) {
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // One byte beyond the limit is requested so that a file of exactly 4 MiB passes and a longer
    // one is noticed.
    const QByteArray bytes = file.read(kMaxLanguageFileBytes + 1);
    if (bytes.size() > kMaxLanguageFileBytes) {
        *error = QStringLiteral("nx.local is too large");
        return false;
    }
    Reader reader{bytes};
    QString sources;
    qint32 count = 0;
    // The leading text is read just to reach the count behind it.
    if (!reader.Text(&sources) || !reader.Int(&count) || count < 1) {
        *error = QStringLiteral("nx.local is damaged");
        return false;
    }
    std::vector<MonitorLanguage::Language> languages;
    // A count larger than the data ends at the first pair that cannot be read, so it needs no
    // upper limit.
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        QString text;
        if (!reader.Text(&name) || !reader.Text(&text)) {
            *error = QStringLiteral("nx.local is damaged");
            return false;
        }
        languages.push_back({name, TableOf(text)});
    }
    *result = std::move(languages);
    return true;
}

QString UserLanguageCode() {
    const QString locale = messagesLocale();
    qsizetype end = 0;
    // Stops at the first non-letter: "zh_CN.UTF-8" leaves "zh" and becomes "ch", while "de_DE"
    // gives "de".
    while (end < locale.size() && locale[end].isLetter()) {
        ++end;
    }
    const QString language = locale.left(end).toLower();
    if (language == QLatin1String("zh")) {
        return QStringLiteral("ch");
    }
    // The "C" locale leaves a single letter, and "POSIX" names no language either; both count as
    // English.
    if (language.size() < 2 || language == QLatin1String("posix")) {
        return QStringLiteral("en");
    }
    return language.left(2);
}

} // namespace tzgm::monitor
