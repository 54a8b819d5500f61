#include "core/store/nx_profile.h"

#include "core/records/range_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace tzgm {

namespace {

using platform::RegistryKey;
using platform::RegistryStatus;

constexpr qint64 kMaxBlockSize = std::numeric_limits<int>::max();

// The folder part of a path, up to and including its last "/"; empty for a bare name.
QString folderPart(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

// A folder is no file: asking to load one fails before any event fires.
bool fileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// A missing folder is created one level deep; a bare name has no folder to create.
bool ensureFolder(const QString& folder) {
    return !folder.isEmpty() && (QFileInfo(folder).isDir() || QDir().mkdir(folder));
}

void resizeBlock(QByteArray& block, qint64 size) {
    if (size > block.size()) {
        block.append(QByteArray(static_cast<qsizetype>(size - block.size()), '\0'));
    } else {
        block.truncate(static_cast<qsizetype>(size));
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads a regular file of minSize..maxSize bytes. Opening without blocking and checking the
// opened file (not the name) keeps a FIFO or a device from hanging or flooding us, even when
// the name is swapped between the check and the read.
bool readRegularFile(const QString& path, qint64 minSize, qint64 maxSize, QByteArray& data) {
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < minSize ||
        info.st_size > maxSize) {
        return false;
    }
    // One byte more than the size seen, to notice a file that grew in the meantime.
    QByteArray buffer(static_cast<qsizetype>(info.st_size) + 1, '\0');
    qsizetype done = 0;
    while (done < buffer.size()) {
        const ssize_t got =
            ::read(fd.get(), buffer.data() + done, static_cast<std::size_t>(buffer.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    if (done < minSize || done > maxSize || done != info.st_size) {
        return false;
    }
    buffer.truncate(done);
    data = std::move(buffer);
    return true;
}

} // namespace

void TnxProfile::SetRootKey(HKEY value) {
    if (value != FRootKey) {
        FRootKey = value;
    }
}

void TnxProfile::SetKeyPath(const QString& value) {
    if (value != FKeyPath) {
        FKeyPath = value;
    }
}

void TnxProfile::SetFileName(const QString& value) {
    if (value != FFileName) {
        FFileName = value;
    }
}

void TnxProfile::SetFilePath(const QString& value) {
    if (value == FFilePath || !QFileInfo(value).isDir()) {
        return;
    }
    FFilePath = value;
    if (!FFilePath.endsWith(u'/')) {
        FFilePath += u'/';
    }
}

void TnxProfile::SetSize(qint64 value) {
    if (value == FSize) {
        return;
    }
    checkedRange(value, 0, kMaxBlockSize, "block size");
    FSize = value;
    resizeBlock(FMemoryStream, value);
}

void TnxProfile::SetMinimumBlockSize(qint64 value) {
    FMinimumBlockSize = checkedRange(value, 0, kMaxBlockSize, "minimum block size");
}

int TnxProfile::Write(const void* Buffer, int Count) {
    checkedRange(Count, 0, kMaxBlockSize, "write count");
    if (Count > FMemoryStream.size()) {
        resizeBlock(FMemoryStream, Count);
    }
    if (Count > 0) {
        std::memcpy(FMemoryStream.data(), Buffer, static_cast<std::size_t>(Count));
    }
    FSize = FMemoryStream.size();
    return Count;
}

int TnxProfile::Read(void* Buffer, int Count) const {
    const int n = static_cast<int>(std::clamp<qint64>(FMemoryStream.size(), 0, std::max(Count, 0)));
    if (n > 0) {
        std::memcpy(Buffer, FMemoryStream.constData(), static_cast<std::size_t>(n));
    }
    return n;
}

bool TnxProfile::vetoed(const TnxProfileEvent& before) {
    bool bContinue = true;
    if (before) {
        before(FMemoryStream, bContinue);
    }
    return !bContinue;
}

bool TnxProfile::registryTargetValid() const {
    return (FRootKey == platform::HKEY_CURRENT_USER || FRootKey == platform::HKEY_LOCAL_MACHINE) &&
           !FKeyPath.isEmpty() && !FFileName.isEmpty();
}

bool TnxProfile::LoadStreamFromRegistry() {
    if (vetoed(OnBeforeLoadFromRegistry) || !registryTargetValid()) {
        return false;
    }
    const auto key = platform::createRegistryKey();
    if (key->open(FRootKey, FKeyPath, RegistryKey::Access::Write) != RegistryStatus::Ok) {
        return false;
    }
    QByteArray data;
    const RegistryStatus status = key->readBinary(FFileName, data);
    if (status == RegistryStatus::NotFound) {
        return false;
    }
    if (status != RegistryStatus::Ok) {
        std::string message = "registry value " + FKeyPath.toStdString() + "\\" +
                              FFileName.toStdString() + ": " + platform::registryStatusText(status);
        if (!key->lastError().isEmpty()) {
            message += " (" + key->lastError().toStdString() + ")";
        }
        key->close();
        throw platform::RegistryError(status, message);
    }
    key->close();
    if (data.size() < FMinimumBlockSize) {
        return false;
    }
    FMemoryStream = std::move(data);
    if (OnAfterLoadFromRegistry) {
        OnAfterLoadFromRegistry(FMemoryStream);
    }
    return true;
}

bool TnxProfile::SaveStreamToRegistry() {
    if (vetoed(OnBeforeSaveToRegistry) || !registryTargetValid()) {
        return false;
    }
    const auto key = platform::createRegistryKey();
    if (key->open(FRootKey, FKeyPath, RegistryKey::Access::Write) != RegistryStatus::Ok ||
        key->writeBinary(FFileName, FMemoryStream) != RegistryStatus::Ok) {
        return false;
    }
    key->close();
    if (OnAfterSaveToRegistry) {
        OnAfterSaveToRegistry(FMemoryStream);
    }
    return true;
}

bool TnxProfile::loadFile(const QString& path) {
    QByteArray data;
    if (!readRegularFile(path, FMinimumBlockSize, kMaxFileSize, data)) {
        return false;
    }
    FMemoryStream = std::move(data);
    if (OnAfterLoadFromFile) {
        OnAfterLoadFromFile(FMemoryStream);
    }
    return true;
}

bool TnxProfile::saveFile(const QString& path) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(FMemoryStream) != FMemoryStream.size() || !file.commit()) {
        file.cancelWriting();
        return false;
    }
    if (OnAfterSaveToFile) {
        OnAfterSaveToFile(FMemoryStream);
    }
    return true;
}

bool TnxProfile::LoadStreamFromFile(const QString& strFilewithpath) {
    if (!fileExists(strFilewithpath) || vetoed(OnBeforeLoadFromFile)) {
        return false;
    }
    return loadFile(strFilewithpath);
}

bool TnxProfile::SaveStreamToFile(const QString& strFileWithPath) {
    const QString folder = folderPart(strFileWithPath);
    if (!ensureFolder(folder)) {
        return false;
    }
    if (vetoed(OnBeforeSaveToFile)) {
        return false;
    }
    return saveFile(strFileWithPath);
}

bool TnxProfile::LoadStreamFromFile() {
    if (vetoed(OnBeforeLoadFromFile) || FFilePath.isEmpty()) {
        return false;
    }
    if (!FFilePath.endsWith(u'/')) {
        FFilePath += u'/';
    }
    const QString path = FFilePath + FFileName;
    return fileExists(path) && loadFile(path);
}

bool TnxProfile::SaveStreamToFile() {
    if (vetoed(OnBeforeSaveToFile) || FFilePath.isEmpty()) {
        return false;
    }
    if (!FFilePath.endsWith(u'/')) {
        FFilePath += u'/';
    }
    return saveFile(FFilePath + FFileName);
}

bool TnxProfile::PreSaveStreamToFile(const QString& strFileWithPath) {
    const QString folder = folderPart(strFileWithPath);
    if (!ensureFolder(folder)) {
        return false;
    }
    FFilePath = folder;
    FFileName = strFileWithPath.mid(folder.size());
    return true;
}

void TnxProfile::RestoreToDefault() {
    if (OnRestoreToDefault) {
        OnRestoreToDefault(FMemoryStream);
    }
}

} // namespace tzgm
