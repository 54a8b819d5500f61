#pragma once
// An ordered list of named commands whose handlers either fill a buffer from the screen (get)
// or fill the screen from a buffer (set); one call runs them all in order, so a window can
// refresh or collect all its pages in one step.
#include "core/records/profile_records.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tzgm {

enum TnxGetSet { nxGet = 0, nxSet = 1 };

using TOnGetAndSetSetting = std::function<void(TnxGetSet AType, void* Buffer, Cardinal BufferSize)>;

struct TnxCommand {
    QString Name;
    QString Description;
    TOnGetAndSetSetting OnExecute;
};

class TnxCommandSetting;

class TnxCommands {
public:
    explicit TnxCommands(TnxCommandSetting* AOwner) : FOwner(AOwner) {}
    TnxCommands(const TnxCommands&) = delete;
    TnxCommands& operator=(const TnxCommands&) = delete;

    TnxCommandSetting* GetOwner() const { return FOwner; }

    // Appends a copy of the command; one without a name gets the first free "Command<n>".
    TnxCommand& Add(TnxCommand command = {});
    int Count() const { return static_cast<int>(FItems.size()); }
    TnxCommand& Items(int index);
    const TnxCommand& Items(int index) const;
    // Replaces the items with copies of the other collection's items.
    void Assign(const TnxCommands& source);

private:
    void SetItemName(TnxCommand& item) const;

    TnxCommandSetting* FOwner;
    // Items keep their address while others are added, so a caller may hold one.
    std::vector<std::unique_ptr<TnxCommand>> FItems;
};

class TnxCommandSetting : public QObject {
public:
    explicit TnxCommandSetting(QObject* AOwner = nullptr);

    TnxCommands& Commands() { return FCommands; }
    const TnxCommands& Commands() const { return FCommands; }
    void setCommands(const TnxCommands& commands) { FCommands.Assign(commands); }

    // Run every assigned handler in list order with the buffer; commands without a handler
    // are skipped. A negative size raises RangeError before any handler runs; an error of a
    // handler passes to the caller and stops the run. The result is always true.
    bool SetData(void* buffer, int size);
    bool GetData(void* buffer, int size);

private:
    bool runAll(TnxGetSet type, void* buffer, int size);

    TnxCommands FCommands{this};
};

// The commands that refresh the configuration window's pages, in the order they must run.
inline constexpr std::array<const char*, 7> kPageRefreshCommandNames{
    "SetButton", "SetCPI", "SetMouseParam",    "SetProfileBtn",
    "SetReport", "SetLED", "SetButtonLayerkey"};

} // namespace tzgm
