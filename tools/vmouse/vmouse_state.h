#pragma once
// What the virtual mouse keeps in its state folder: the 64 KiB memory (memory.bin), the last
// monitor-unit table (monitor-units.bin), the settings that commands 4, 6, 7 and 8 leave
// (device-state.txt) and the log of every call (calls.log). Files are replaced atomically,
// so a kill never leaves half of one, and only when a command changes what they hold. calls.log is
// kept under a size limit: before it would grow beyond it, it becomes calls.log.1 (replacing the
// one before) and a new one begins, so the newest lines are always kept.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>

namespace tzgm::vmouse {

inline constexpr int kMemorySize = 64 * 1024;

struct DeviceSettings {
    std::array<std::uint8_t, 5> led{}; // R, G, B (inverted), brightness, breath speed
    int command6 = 0;
    int group = 0;
    int slot = 0;

    bool operator==(const DeviceSettings&) const = default;
};

class VmouseState {
public:
    explicit VmouseState(qint64 callsLogLimit) : callsLogLimit_(callsLogLimit) {}

    // Loads memory.bin when present; false and *error when the folder cannot be made or the
    // file is not a memory image (the file is then left as it is).
    bool open(const QString& folder, QString* error);

    const QByteArray& memory() const { return memory_; }
    bool writeMemory(int address, const QByteArray& bytes, QString* error);
    bool storeMonitorUnits(const QByteArray& table, QString* error);
    const DeviceSettings& settings() const { return settings_; }
    // Takes next only once it is saved, so a refused command leaves nothing behind.
    bool saveSettings(const DeviceSettings& next, QString* error);

    // One line of calls.log, prefixed with the milliseconds since start.
    void log(const QString& line);

private:
    bool saveAtomically(const QString& name, const QByteArray& bytes, QString* error);
    void rotateCalls();

    QString folder_;
    QByteArray memory_;
    DeviceSettings settings_;
    bool settingsSaved_ = false; // device-state.txt holds settings_
    QFile calls_;
    qint64 callsSize_ = 0;
    qint64 callsLogLimit_;
    QElapsedTimer clock_;
};

} // namespace tzgm::vmouse
