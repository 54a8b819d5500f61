/*
 * Reads an INI file into a TConfigIni in two steps: the bytes become a map of sections and keys,
 * and small lookup helpers then pick out lists, texts and numbers with fallbacks. Section and key
 * names are lowered both when stored and when looked up, so their case does not matter. A failed
 * read is reported through ReadError and FileMissing, and values that are not found take their
 * fallbacks.
 */
#include "core/store/config_ini.h"

#include "platform/storage/file_reader.h"

#include <QCoreApplication>
#include <QHash>

namespace tzgm {
namespace {

// The entries id1 to id101 are the most that will be read.
constexpr int kMaxListEntries = 101;
// A settings file is a few hundred bytes; anything this large is not one.
constexpr qint64 kMaxConfigSize = 1024 * 1024;

using Sections = QHash<QString, QHash<QString, QString>>;

// Keys that appear before any heading go into a section with an empty name, and a heading that
// occurs twice adds to the same section.
Sections parse(const QByteArray& bytes) {
    Sections sections;
    QString section;
    // Lines end in "\n" or "\r\n"; trimming drops the "\r".
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Only a whole line can be a comment; a semicolon after a value stays part of the value.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign and lines with nothing before it. Only the first sign
        // splits, so a=b=c gives key a and value b=c.
        if (eq <= 0) {
            continue;
        }
        auto& keys = sections[section];
        const QString key = line.left(eq).trimmed().toLower();
        // The first occurrence of a duplicate key wins.
        if (!keys.contains(key)) {
            keys.insert(key, line.mid(eq + 1).trimmed());
        }
    }
    return sections;
}

// The fallback applies only when the key is absent; a key with an empty value returns the empty
// text.
QString text(const Sections& s, const char* section, const QString& key, const QString& fallback) {
    const auto keys = s.value(QString::fromLatin1(section).toLower());
    const auto it = keys.find(key.toLower());
    return it == keys.end() ? fallback : *it;
}

Integer integer(const Sections& s, const char* section, const char* key, Integer fallback) {
    bool ok = false;
    // An absent key yields an empty text, which fails to convert just as malformed text does, so
    // both give the fallback. Conversion is decimal: 0x10 is rejected.
    const int n = text(s, section, QString::fromLatin1(key), QString()).toInt(&ok);
    return ok ? n : fallback;
}

QStringList idList(const Sections& s, const char* section) {
    QStringList list;
    for (int i = 1; i <= kMaxListEntries; ++i) {
        const QString id = text(s, section, QStringLiteral("id%1").arg(i), QString());
        // A gap ends the list: with id1, id2 and id4 present, only two entries are returned.
        if (id.isEmpty()) {
            break;
        }
        list.append(id);
    }
    return list;
}

} // namespace

TConfigIni ReadConfigIni(const QString& path) {
    TConfigIni ini;
    const platform::FileReadResult read = platform::readFile(path, 0, kMaxConfigSize);
    ini.ReadError = read.message;
    ini.FileMissing = read.error == platform::FileReadError::Missing;
    const Sections s = parse(read.data);
    ini.HidDeviceList = idList(s, "devicelist");
    ini.UsbDeviceList = idList(s, "usbdevicelist");
    TDriverInfo& d = ini.DriverInfo;
    // The current member value is passed as the fallback, so a missing key leaves the text as
    // TDriverInfo initialised it. The numbers below fall back to 0 instead.
    d.InfFileName = text(s, "DEVICE", QStringLiteral("InfFileName"), d.InfFileName);
    d.FileName = text(s, "DEVICE", QStringLiteral("FileName"), d.FileName);
    d.ServiceName = text(s, "DEVICE", QStringLiteral("ServiceName"), d.ServiceName);
    d.ServiceNamex86 = text(s, "DEVICE", QStringLiteral("ServiceNamex86"), d.ServiceNamex86);
    d.ServiceNamex64 = text(s, "DEVICE", QStringLiteral("ServiceNamex64"), d.ServiceNamex64);
    d.DeviceName = text(s, "DEVICE", QStringLiteral("DeviceName"), d.DeviceName);
    d.WHQL = integer(s, "DEVICE", "WHQL", 0);
    d.X32WHQL = integer(s, "DEVICE", "X32WHQL", 0);
    d.UpperFilter = integer(s, "DEVICE", "UpperFilter", 0);
    ini.NoLogo = integer(s, "OtherConfig", "NOLOGO", 0);
    return ini;
}

QString ProgramConfigIniPath() {
    // Qt needs a QCoreApplication object to exist before it can give this directory.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini");
}

} // namespace tzgm
