/*
 * Keeps separately allocated commands and runs their handlers in list order. Add settles a
 * command's name before storing it, and SetData and GetData both end in runAll, differing just in
 * the direction handed to each handler.
 */
#include "core/keys/nx_command_setting.h"

#include "core/records/range_error.h"

#include <algorithm>

namespace tzgm {

TnxCommand& TnxCommands::Add(TnxCommand command) {
    SetItemName(command);
    FItems.push_back(std::make_unique<TnxCommand>(std::move(command)));
    return *FItems.back();
}

TnxCommand& TnxCommands::Items(int index) {
    return *FItems[static_cast<std::size_t>(checkedRange(index, 0, Count() - 1, "command index"))];
}

const TnxCommand& TnxCommands::Items(int index) const {
    return *FItems[static_cast<std::size_t>(checkedRange(index, 0, Count() - 1, "command index"))];
}

void TnxCommands::Assign(const TnxCommands& source) {
    if (&source == this) {
        // Clearing the list first would destroy the very items about to be copied.
        return;
    }
    FItems.clear();
    for (const auto& item : source.FItems) {
        FItems.push_back(std::make_unique<TnxCommand>(*item));
    }
}

void TnxCommands::SetItemName(TnxCommand& item) const {
    if (!item.Name.isEmpty()) {
        return;
    }
    const auto taken = [this](const QString& name) {
        return std::any_of(FItems.begin(), FItems.end(), [&](const auto& other) {
            return other->Name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // Takes the lowest free number: with "command1" and "Command3" present, n stops at 2, because
    // the comparison ignores case.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Command%1").arg(n);
        if (!taken(name)) {
            item.Name = name;
            return;
        }
    }
}

TnxCommandSetting::TnxCommandSetting(QObject* AOwner) : QObject(AOwner) {}

bool TnxCommandSetting::SetData(void* buffer, int size) {
    return runAll(nxSet, buffer, size);
}

bool TnxCommandSetting::GetData(void* buffer, int size) {
    return runAll(nxGet, buffer, size);
}

bool TnxCommandSetting::runAll(TnxGetSet type, void* buffer, int size) {
    // Converted ahead of the loop, so a size that does not fit stops the run before a handler has
    // changed anything.
    const auto bufferSize = narrowTo<Cardinal>(size, "buffer size");
    // By index: a handler may add commands while the run goes on.
    for (int i = 0; i < FCommands.Count(); ++i) {
        // A copy, so the running function stays alive even if the handler replaces or removes its
        // own command.
        const auto handler = FCommands.Items(i).OnExecute;
        if (handler) {
            handler(type, buffer, bufferSize);
        }
    }
    return true;
}

} // namespace tzgm
