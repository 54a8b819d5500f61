/*
 * One in-memory block is moved to and from a registry value or a file, with optional handlers
 * called before and after. A load goes through a veto, a read into a separate buffer and the size
 * check, and only then replaces the block; a save passes the veto and writes the block as it is.
 * The public operations clear the error texts at their start, and the steps below them fill in the
 * reason for a failure. The root key, key path, file name and folder must be set before the
 * operations that use them.
 */
#include "core/store/nx_profile.h"

#include "core/records/range_error.h"

#include "platform/storage/file_reader.h"
#include "platform/storage/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace tzgm {

namespace {

using platform::RegistryKey;
using platform::RegistryStatus;

// The limit is that of int because Write and Read count their bytes in int.
constexpr qint64 kMaxBlockSize = std::numeric_limits<int>::max();

// The folder part of a path, up to and including its last "/"; empty for a bare name.
QString folderPart(const QString& path) {
    // Without a "/" lastIndexOf gives -1, so left(0) returns an empty string; "/a/b.GPX" gives
    // "/a/".
    return path.left(path.lastIndexOf(u'/') + 1);
}

// A folder is no file: asking to load one fails before any event fires.
bool fileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString quoted(const QString& path) {
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// A missing folder is created one level deep; a bare name has no folder to create.
bool ensureFolder(const QString& folder, QString& error, QString& reason) {
    if (folder.isEmpty()) {
        error = QStringLiteral("No folder is given for the file; give its full path.");
        reason = qt_error_string(ENOENT);
        return false;
    }
    // Cleared first so that an older error is not taken for the cause of this one. The value is
    // copied right after the failure, because later calls may overwrite errno; if it is still 0, a
    // general sentence serves as the reason.
    errno = 0;
    if (QFileInfo(folder).isDir() || QDir().mkdir(folder)) {
        return true;
    }
    const int failure = errno;
    reason = failure != 0 ? qt_error_string(failure)
                          : QStringLiteral("The folder %1 cannot be created.").arg(quoted(folder));
    error = QStringLiteral("The folder %1 cannot be created (%2); check that its parent exists "
                           "and that you may write there.")
                .arg(quoted(folder), reason);
    return false;
}

// The word given as what completes "cannot be", as in "read" or "written"; detail is added in
// brackets only when there is one.
QString registryFailure(const char* what, const QString& keyPath, const QString& name,
                        platform::RegistryStatus status, const QString& detail) {
    QString text = QStringLiteral("The registry value %1\\%2 cannot be %3: %4")
                       .arg(keyPath, name, QString::fromLatin1(what),
                            QString::fromLatin1(platform::registryStatusText(status)));
    if (!detail.isEmpty()) {
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    }
    return text + QLatin1Char('.');
}

void resizeBlock(QByteArray& block, qint64 size) {
    if (size > block.size()) {
        // Growth appends explicit zeros because QByteArray::resize leaves new bytes undefined:
        // from 100 to 160 bytes, 60 zeros are added.
        block.append(QByteArray(static_cast<qsizetype>(size - block.size()), '\0'));
    } else {
        block.truncate(static_cast<qsizetype>(size));
    }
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

// A path that is not an existing folder is ignored without an error; the caller can tell only by
// looking at FilePath afterwards.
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
    // Checked before FSize changes, so a RangeError leaves both the size and the block as they
    // were.
    checkedRange(value, 0, kMaxBlockSize, "block size");
    FSize = value;
    resizeBlock(FMemoryStream, value);
}

// Applies to later loads; the block already held is not measured against it.
void TnxProfile::SetMinimumBlockSize(qint64 value) {
    FMinimumBlockSize = checkedRange(value, 0, kMaxBlockSize, "minimum block size");
}

int TnxProfile::Write(const void* Buffer, int Count) {
    checkedRange(Count, 0, kMaxBlockSize, "write count");
    // A block of 50 bytes grows to 80 for a Count of 80, while a Count of 10 replaces the first 10
    // and leaves the other 40.
    if (Count > FMemoryStream.size()) {
        resizeBlock(FMemoryStream, Count);
    }
    // Bytes that are there already are not written again: a block shared with other stores
    // (the defaults) stays shared.
    if (Count > 0 &&
        std::memcmp(FMemoryStream.constData(), Buffer, static_cast<std::size_t>(Count)) != 0) {
        std::memcpy(FMemoryStream.data(), Buffer, static_cast<std::size_t>(Count));
    }
    FSize = FMemoryStream.size();
    return Count;
}

int TnxProfile::Read(void* Buffer, int Count) const {
    // The inner max keeps the upper bound from falling below 0, as clamp requires. A block of 50
    // read with Count 80 gives 50, and a negative Count gives 0.
    const int n = static_cast<int>(std::clamp<qint64>(FMemoryStream.size(), 0, std::max(Count, 0)));
    if (n > 0) {
        std::memcpy(Buffer, FMemoryStream.constData(), static_cast<std::size_t>(n));
    }
    return n;
}

// Without a handler the operation goes on. The handler receives the block itself, not a copy, so
// what it changes before a save is what gets stored.
bool TnxProfile::vetoed(const TnxProfileEvent& before) {
    bool bContinue = true;
    if (before) {
        before(FMemoryStream, bContinue);
    }
    return !bContinue;
}

// An incomplete target makes a load or save give false with LastError left empty, just as after a
// veto.
bool TnxProfile::registryTargetValid() const {
    return (FRootKey == platform::HKEY_CURRENT_USER || FRootKey == platform::HKEY_LOCAL_MACHINE) &&
           !FKeyPath.isEmpty() && !FFileName.isEmpty();
}

// The failures are told apart by the two flags: no value sets LastLoadFoundNoValue, an unreadable
// or wrongly typed one sets LastLoadUnusable. A key that cannot be opened and a value that is too
// short set neither and leave only LastError.
bool TnxProfile::LoadStreamFromRegistry() {
    FLastError.clear();
    FLastLoadFoundNoValue = false;
    FLastLoadUnusable = false;
    if (vetoed(OnBeforeLoadFromRegistry) || !registryTargetValid()) {
        return false;
    }
    const auto key = platform::createRegistryKey();
    const RegistryStatus opened = key->open(FRootKey, FKeyPath, RegistryKey::Access::Write);
    if (opened != RegistryStatus::Ok) {
        FLastError = registryFailure("read", FKeyPath, FFileName, opened, key->lastError());
        return false;
    }
    QByteArray data;
    const RegistryStatus status = key->readBinary(FFileName, data);
    if (status == RegistryStatus::NotFound) {
        FLastError = registryFailure("read", FKeyPath, FFileName, status, QString());
        FLastLoadFoundNoValue = true;
        return false;
    }
    if (status != RegistryStatus::Ok) {
        FLastError = QStringLiteral("The registry value %1\\%2 cannot be used: %3")
                         .arg(FKeyPath, FFileName,
                              QString::fromLatin1(platform::registryStatusText(status)));
        if (!key->lastError().isEmpty()) {
            FLastError += QStringLiteral(" (%1)").arg(key->lastError());
        }
        FLastLoadUnusable = true;
        return false;
    }
    key->close();
    // A block of exactly the minimum size is accepted, and a longer one is taken whole: with a
    // minimum of 100, 99 bytes are refused, 100 and 150 loaded.
    if (data.size() < FMinimumBlockSize) {
        FLastError = QStringLiteral("The registry value %1\\%2 is too short (%3 bytes, at least "
                                    "%4 expected).")
                         .arg(FKeyPath, FFileName)
                         .arg(data.size())
                         .arg(FMinimumBlockSize);
        return false;
    }
    // Replaces the whole block, so its length may change, while Size() keeps the value last set
    // through Write or SetSize.
    FMemoryStream = std::move(data);
    if (OnAfterLoadFromRegistry) {
        OnAfterLoadFromRegistry(FMemoryStream);
    }
    return true;
}

bool TnxProfile::SaveStreamToRegistry() {
    FLastError.clear();
    if (vetoed(OnBeforeSaveToRegistry) || !registryTargetValid()) {
        return false;
    }
    const auto key = platform::createRegistryKey();
    // One status carries whichever step failed, opening or writing, so both end in the same
    // message below.
    RegistryStatus status = key->open(FRootKey, FKeyPath, RegistryKey::Access::Write);
    if (status == RegistryStatus::Ok) {
        status = key->writeBinary(FFileName, FMemoryStream);
    }
    if (status != RegistryStatus::Ok) {
        FLastError = registryFailure("written", FKeyPath, FFileName, status, key->lastError());
        return false;
    }
    key->close();
    if (OnAfterSaveToRegistry) {
        OnAfterSaveToRegistry(FMemoryStream);
    }
    return true;
}

// Shared end of both file loads; the callers have already cleared the error and asked the veto
// handler. The reader is given both size limits, so a file outside them fails before the block is
// replaced.
bool TnxProfile::loadFile(const QString& path) {
    platform::FileReadResult read = platform::readFile(path, FMinimumBlockSize, kMaxFileSize);
    if (!read.ok()) {
        FLastError = read.message;
        return false;
    }
    FMemoryStream = std::move(read.data);
    if (OnAfterLoadFromFile) {
        OnAfterLoadFromFile(FMemoryStream);
    }
    return true;
}

bool TnxProfile::saveFile(const QString& path) {
    const platform::FileWriteResult written = platform::writeFileWhole(path, FMemoryStream);
    if (!written.ok()) {
        // The bare reason is kept apart from the full sentence so that a caller can put it into
        // its own message.
        FLastFileFailure = written.reason;
        FLastError =
            QStringLiteral("The file %1 cannot be saved: %2.").arg(quoted(path), written.reason);
        return false;
    }
    if (OnAfterSaveToFile) {
        OnAfterSaveToFile(FMemoryStream);
    }
    return true;
}

bool TnxProfile::LoadStreamFromFile(const QString& strFileWithPath) {
    FLastError.clear();
    if (!fileExists(strFileWithPath)) {
        // Nothing is read here: the reader only names what is missing or is a folder.
        FLastError = platform::readFile(strFileWithPath, FMinimumBlockSize, kMaxFileSize).message;
        return false;
    }
    // The handler is asked only once the file is known to exist, so it does not fire for a missing
    // file or a folder.
    if (vetoed(OnBeforeLoadFromFile)) {
        return false;
    }
    return loadFile(strFileWithPath);
}

bool TnxProfile::SaveStreamToFile(const QString& strFileWithPath) {
    FLastError.clear();
    FLastFileFailure.clear();
    const QString folder = folderPart(strFileWithPath);
    // The folder is made before the veto is asked, so a vetoed save can leave a new, empty folder
    // behind. A bare name such as "a.GPX" is refused here.
    if (!ensureFolder(folder, FLastError, FLastFileFailure)) {
        return false;
    }
    if (vetoed(OnBeforeSaveToFile)) {
        return false;
    }
    return saveFile(strFileWithPath);
}

bool TnxProfile::LoadStreamFromFile() {
    FLastError.clear();
    // The handler runs before the folder is tested, so it may still set FilePath. With no folder
    // the load gives false and LastError stays empty.
    if (vetoed(OnBeforeLoadFromFile) || FFilePath.isEmpty()) {
        return false;
    }
    if (!FFilePath.endsWith(u'/')) {
        FFilePath += u'/';
    }
    return loadFile(FFilePath + FFileName);
}

// Unlike the overload with a path, this one creates no folder; PreSaveStreamToFile can prepare it.
bool TnxProfile::SaveStreamToFile() {
    FLastError.clear();
    FLastFileFailure.clear();
    if (vetoed(OnBeforeSaveToFile) || FFilePath.isEmpty()) {
        return false;
    }
    if (!FFilePath.endsWith(u'/')) {
        FFilePath += u'/';
    }
    return saveFile(FFilePath + FFileName);
}

// Saves nothing itself: it makes sure the folder exists and splits the path for a later
// SaveStreamToFile() without arguments. "/a/b/c.GPX" becomes the folder "/a/b/" and the name
// "c.GPX".
bool TnxProfile::PreSaveStreamToFile(const QString& strFileWithPath) {
    FLastError.clear();
    FLastFileFailure.clear();
    const QString folder = folderPart(strFileWithPath);
    if (!ensureFolder(folder, FLastError, FLastFileFailure)) {
        return false;
    }
    FFilePath = folder;
    // FFileName is also the registry value's name, so registry operations after this call use the
    // new name until SetFileName puts the old one back.
    FFileName = strFileWithPath.mid(folder.size());
    return true;
}

// The handler rewrites the block directly; without one the block stays as it is. Nothing is saved,
// and Size() does not follow the change.
void TnxProfile::RestoreToDefault() {
    if (OnRestoreToDefault) {
        OnRestoreToDefault(FMemoryStream);
    }
}

} // namespace tzgm
