#pragma once
// TnxFunctionManager: a list of named function items, each with an optional block of bytes
// that a drawn menu can hand to its click events.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tzgm::uikit {

class TnxFunctions;

// (AFunctionID, BufferPointer, Size)
using TnxFunctionItemEvent = std::function<void(std::int32_t, const void*, std::uint32_t)>;

class TnxFunctionItem {
public:
    explicit TnxFunctionItem(TnxFunctions* Owner);

    QString Name;
    QString ShortDescription;
    QString Description;
    QString Caption; // kept, not used
    QString Hint;    // kept, not used
    QString Data;    // kept, not used
    TnxFunctionItemEvent OnExecute;

    std::uint32_t ItemID() const { return FItemID; }
    TnxFunctions* GetOwner() const { return FOwner; }

    // Takes a copy of ABufferSize bytes; a size of 0 keeps the block the item has.
    void SetBuffer(const void* ABuffer, std::uint32_t ABufferSize);
    // Copies GetBufferSize() bytes into ABuffer; true when a block was copied.
    bool GetBuffer(void* ABuffer) const;
    std::uint32_t GetBufferSize() const { return static_cast<std::uint32_t>(FBuffer.size()); }
    // The block itself (empty without one), for the menus' click events.
    const QByteArray& Buffer() const { return FBuffer; }
    // Fires OnExecute with (ItemID, block, size) when it is assigned.
    void RunIt() const;
    QString GetDisplayName() const;

private:
    friend class TnxFunctions;
    TnxFunctions* FOwner;
    QByteArray FBuffer;
    std::uint32_t FItemID = 0;
};

class TnxFunctions {
public:
    explicit TnxFunctions(QObject* Owner = nullptr) : FOwner(Owner) {}
    TnxFunctions(const TnxFunctions&) = delete;
    TnxFunctions& operator=(const TnxFunctions&) = delete;

    // Adds an item named "ItemN" with the lowest free N, ItemID N.
    TnxFunctionItem* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    // The item at Index; RangeError outside 0..Count-1.
    TnxFunctionItem* Items(int Index) const;
    // Null outside 0..Count-1, for callers that treat a bad index as "no item".
    TnxFunctionItem* ItemOrNull(int Index) const;
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    // Replaces the items by copies of Source's (names, descriptions, events, blocks, ids).
    void Assign(const TnxFunctions& Source);
    QObject* GetOwner() const { return FOwner; }

private:
    QObject* FOwner;
    std::vector<std::unique_ptr<TnxFunctionItem>> FItems;
};

class TnxFunctionManager : public QObject {
    Q_OBJECT
public:
    explicit TnxFunctionManager(QObject* Owner = nullptr);

    TnxFunctions& Items() { return FFunctionItems; }
    const TnxFunctions& Items() const { return FFunctionItems; }
    void SetItems(const TnxFunctions& Source) { FFunctionItems.Assign(Source); }

private:
    TnxFunctions FFunctionItems;
};

} // namespace tzgm::uikit
