#include "vmouse_state.h"

#include "platform/storage/file_reader.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tzgm::vmouse {

bool VmouseState::open(const QString& folder, QString* error) {
    folder_ = folder;
    clock_.start();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the state folder %1").arg(folder);
        return false;
    }
    const QString image = folder + QStringLiteral("/memory.bin");
    if (QFileInfo::exists(image)) {
        // Through the one file reader: a pipe put there must not hang the virtual mouse.
        platform::FileReadResult read = platform::readFile(image, kMemorySize, kMemorySize);
        if (!read.ok()) {
            *error = QStringLiteral("%1 It is not a %2-byte memory image; move it away to start "
                                    "with empty memory")
                         .arg(read.message)
                         .arg(kMemorySize);
            return false;
        }
        memory_ = std::move(read.data);
    } else {
        memory_ = QByteArray(kMemorySize, '\0');
        if (!saveAtomically(QStringLiteral("memory.bin"), memory_, error)) {
            return false;
        }
    }
    calls_.setFileName(folder + QStringLiteral("/calls.log"));
    if (!calls_.open(QIODevice::Append | QIODevice::Text)) {
        *error = QStringLiteral("cannot open %1 for appending").arg(calls_.fileName());
        return false;
    }
    callsSize_ = calls_.size();
    return true;
}

bool VmouseState::writeMemory(int address, const QByteArray& bytes, QString* error) {
    // memory.bin holds memory_ already: a write of what is there changes nothing to store.
    if (address >= 0 && address + bytes.size() <= memory_.size() &&
        QByteArrayView(memory_).sliced(address, bytes.size()) == QByteArrayView(bytes)) {
        return true;
    }
    QByteArray next = memory_;
    next.replace(address, bytes.size(), bytes);
    if (!saveAtomically(QStringLiteral("memory.bin"), next, error)) {
        return false;
    }
    memory_ = next;
    return true;
}

bool VmouseState::storeMonitorUnits(const QByteArray& table, QString* error) {
    return saveAtomically(QStringLiteral("monitor-units.bin"), table, error);
}

bool VmouseState::saveSettings(const DeviceSettings& next, QString* error) {
    // The monitor sends the group again on every event of the mouse: writing the same file
    // anew each time would only slow the answer down.
    if (settingsSaved_ && next == settings_) {
        return true;
    }
    const auto& s = next;
    const QString text = QStringLiteral("led %1 %2 %3 %4 %5\ncommand6 %6\ngroup %7\nslot %8\n")
                             .arg(s.led[0])
                             .arg(s.led[1])
                             .arg(s.led[2])
                             .arg(s.led[3])
                             .arg(s.led[4])
                             .arg(s.command6)
                             .arg(s.group)
                             .arg(s.slot);
    if (!saveAtomically(QStringLiteral("device-state.txt"), text.toUtf8(), error)) {
        return false;
    }
    settings_ = next;
    settingsSaved_ = true;
    return true;
}

void VmouseState::log(const QString& line) {
    const QByteArray text = QByteArray::number(clock_.elapsed()) + ' ' + line.toUtf8() + '\n';
    // The size is counted here rather than asked of the file on every line.
    if (calls_.isOpen() && callsSize_ > 0 && callsSize_ + text.size() > callsLogLimit_) {
        rotateCalls();
    }
    if (calls_.write(text) == text.size()) {
        callsSize_ += text.size();
    }
    calls_.flush();
}

void VmouseState::rotateCalls() {
    const QString path = calls_.fileName();
    const QString older = path + QStringLiteral(".1");
    calls_.close();
    QFile::remove(older);
    if (!QFile::rename(path, older)) {
        // The log cannot be moved aside: it starts anew rather than grow without end.
        QFile::remove(path);
    }
    calls_.open(QIODevice::Append | QIODevice::Text);
    callsSize_ = calls_.isOpen() ? calls_.size() : 0;
}

// Written beside and renamed over the old file: a kill at any moment leaves the old state or
// the new one. There is no sync to disk, as a real mouse's memory has no power cut to survive
// here, and a sync per command would make every command wait for the disk.
bool VmouseState::saveAtomically(const QString& name, const QByteArray& bytes, QString* error) {
    const QString path = folder_ + QLatin1Char('/') + name;
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString());
        file.close();
        QFile::remove(temporary);
        return false;
    }
    file.close();
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) !=
        0) {
        *error = QStringLiteral("cannot replace %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace tzgm::vmouse
