#pragma once
// TnxProfile keeps one binary block in memory and moves it, whole and unchanged, between
// memory and a registry value or a file. It knows nothing of what the block holds: a stored
// block is exactly its bytes, with no header, length or check value.
//
// A failed or vetoed load never touches the block: the stored bytes are read aside first and
// taken only when the load succeeds.
#include "platform/storage/registry.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tzgm {

using platform::HKEY;

class TnxProfile {
public:
    using TnxProfileOnRestoreToDefault = std::function<void(QByteArray& AStream)>;
    // A "before" event: bContinue is true on entry; a handler that clears it vetoes.
    using TnxProfileEvent = std::function<void(QByteArray& AStream, bool& bContinue)>;
    // An "after" event.
    using TnxProfileEvent2 = std::function<void(QByteArray& AStream)>;

    // Files larger than this are refused: a block file that size is not one of ours, and a
    // device such as /dev/zero must not be read without end.
    static constexpr qint64 kMaxFileSize = 1 << 20;

    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY value);
    const QString& KeyPath() const { return FKeyPath; }
    void SetKeyPath(const QString& value);
    // The registry value's name under KeyPath, and the file name of the argument-less file
    // operations.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value);
    // Taken only when it names an existing folder; kept with a trailing "/".
    const QString& FilePath() const { return FFilePath; }
    void SetFilePath(const QString& value);
    // The size last set through Write or SetSize (a load does not change it).
    qint64 Size() const { return FSize; }
    void SetSize(qint64 value);

    // A stored block shorter than this (registry value or file) counts as missing: the load
    // gives false and the block is untouched. 0 by default; the data module sets its records'
    // sizes.
    qint64 MinimumBlockSize() const { return FMinimumBlockSize; }
    void SetMinimumBlockSize(qint64 value);

    const QByteArray& Stream() const { return FMemoryStream; }

    // Writes Count bytes at the start of the block, growing it when needed, never shrinking.
    int Write(const void* Buffer, int Count);
    // Copies min(Count, block size) bytes; the rest of Buffer keeps its content.
    int Read(void* Buffer, int Count) const;

    // False, with LastError, when nothing was loaded; the block is untouched then.
    bool LoadStreamFromRegistry();
    bool SaveStreamToRegistry();

    // Only a regular file of MinimumBlockSize to kMaxFileSize bytes is loaded; a FIFO or a
    // device is refused without waiting on it.
    bool LoadStreamFromFile(const QString& strFileWithPath);
    // Creates a missing folder (one level); writes beside the target and renames over it, so
    // the old file stays whole when the save fails.
    bool SaveStreamToFile(const QString& strFileWithPath);
    bool LoadStreamFromFile();
    bool SaveStreamToFile();
    bool PreSaveStreamToFile(const QString& strFileWithPath);

    void RestoreToDefault();

    // Why the last load or save gave false, in a sentence naming the file or registry value;
    // empty after a success or a veto. A failed file save carries the system's own reason.
    const QString& LastError() const { return FLastError; }
    // The system's own reason a file save failed ("Permission denied", "No space left on
    // device"), for a message in the program's words; empty when no file save failed.
    const QString& LastFileFailure() const { return FLastFileFailure; }
    // Whether the last registry load found no value at all: a first start, not a fault.
    bool LastLoadFoundNoValue() const { return FLastLoadFoundNoValue; }
    // Whether the last registry load found a value that is not binary data or cannot be read:
    // the user's stored block is there but unusable, which callers must neither overwrite
    // unasked nor pass over in silence.
    bool LastLoadUnusable() const { return FLastLoadUnusable; }

    TnxProfileOnRestoreToDefault OnRestoreToDefault;
    TnxProfileEvent OnBeforeSaveToRegistry;
    TnxProfileEvent OnBeforeSaveToFile;
    TnxProfileEvent OnBeforeLoadFromRegistry;
    TnxProfileEvent OnBeforeLoadFromFile;
    TnxProfileEvent2 OnAfterSaveToRegistry;
    TnxProfileEvent2 OnAfterSaveToFile;
    TnxProfileEvent2 OnAfterLoadFromRegistry;
    TnxProfileEvent2 OnAfterLoadFromFile;

private:
    bool vetoed(const TnxProfileEvent& before);
    bool registryTargetValid() const;
    bool loadFile(const QString& path);
    bool saveFile(const QString& path);

    QByteArray FMemoryStream;
    HKEY FRootKey = 0;
    QString FKeyPath;
    QString FFileName;
    QString FFilePath;
    qint64 FSize = 0;
    qint64 FMinimumBlockSize = 0;
    QString FLastError;
    QString FLastFileFailure;
    bool FLastLoadFoundNoValue = false;
    bool FLastLoadUnusable = false;
};

} // namespace tzgm
