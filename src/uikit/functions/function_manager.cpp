/*
 * Keeps an ordered list of function items, each with a name, a number, a handler and a copied
 * block of bytes. TnxFunctions owns the items and hands out plain pointers, which are valid until
 * the item is deleted or the list is cleared or assigned. RunIt passes an item's number and block
 * to its handler, and TnxFunctionManager puts one such list inside a QObject.
 */
#include "uikit/functions/function_manager.h"

#include "core/records/range_error.h"
#include "uikit/functions/item_names.h"

#include <QStringList>

#include <cstring>
#include <limits>
#include <string>

namespace tzgm::uikit {

TnxFunctionItem::TnxFunctionItem(TnxFunctions* Owner) : FOwner(Owner) {}

void TnxFunctionItem::SetBuffer(const void* ABuffer, std::uint32_t ABufferSize) {
    if (ABufferSize == 0 || ABuffer == nullptr) {
        return;
    }
    // With a 64-bit qsizetype the cast yields 4294967295, so no size is refused; with a 32-bit one
    // the limit is 1073741823 bytes.
    if (ABufferSize > static_cast<std::uint32_t>(std::numeric_limits<qsizetype>::max() / 2)) {
        throw RangeError("function item block of " + std::to_string(ABufferSize) +
                         " bytes is too large");
    }
    FBuffer = QByteArray(static_cast<const char*>(ABuffer), static_cast<qsizetype>(ABufferSize));
}

bool TnxFunctionItem::GetBuffer(void* ABuffer) const {
    if (FBuffer.isEmpty() || ABuffer == nullptr) {
        return false;
    }
    // No size is passed in, so ABuffer must have room for GetBufferSize() bytes.
    std::memcpy(ABuffer, FBuffer.constData(), static_cast<std::size_t>(FBuffer.size()));
    return true;
}

void TnxFunctionItem::RunIt() const {
    if (!OnExecute) {
        return;
    }
    // Copies: the handler may free this item.
    const TnxFunctionItemEvent handler = OnExecute;
    // QByteArray shares its data by reference count, so this keeps the bytes alive during the call
    // without duplicating them.
    const QByteArray block = FBuffer;
    handler(static_cast<std::int32_t>(FItemID), block.isEmpty() ? nullptr : block.constData(),
            static_cast<std::uint32_t>(block.size()));
}

QString TnxFunctionItem::GetDisplayName() const {
    return Name.isEmpty() ? QStringLiteral("TnxFunctionItem") : Name;
}

TnxFunctionItem* TnxFunctions::Add() {
    QStringList names;
    for (const auto& item : FItems) {
        names << item->Name;
    }
    // The number comes from the names the items have now: with Item1 and Item3 present, the new
    // one is Item2.
    const std::int32_t n = LowestFreeItemNumber(names);
    auto item = std::make_unique<TnxFunctionItem>(this);
    item->Name = QStringLiteral("Item%1").arg(n);
    item->FItemID = static_cast<std::uint32_t>(n);
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

TnxFunctionItem* TnxFunctions::Items(int Index) const {
    if (Index < 0 || Index >= Count()) {
        throw RangeError("function item index " + std::to_string(Index) + " is outside 0.." +
                         std::to_string(Count() - 1));
    }
    return FItems[static_cast<std::size_t>(Index)].get();
}

TnxFunctionItem* TnxFunctions::ItemOrNull(int Index) const {
    return Index >= 0 && Index < Count() ? FItems[static_cast<std::size_t>(Index)].get() : nullptr;
}

void TnxFunctions::Delete(int Index) {
    // Called for its range check alone, which throws before erase() can get an iterator outside
    // the vector.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
}

void TnxFunctions::Assign(const TnxFunctions& Source) {
    if (&Source == this) {
        return;
    }
    std::vector<std::unique_ptr<TnxFunctionItem>> copies;
    for (const auto& from : Source.FItems) {
        auto item = std::make_unique<TnxFunctionItem>(this);
        *item = *from;
        // The assignment above also copied the source item's owner.
        item->FOwner = this;
        copies.push_back(std::move(item));
    }
    // The copies are complete before the old items go, so an exception while copying leaves this
    // list as it was.
    FItems = std::move(copies);
}

TnxFunctionManager::TnxFunctionManager(QObject* Owner) : QObject(Owner), FFunctionItems(this) {}

} // namespace tzgm::uikit
