#pragma once
// TnxHook, the component through which the programs see keyboard and mouse events: it binds
// the hook library, enables one of its own callbacks with itself as the context, and turns
// what the callback receives into typed events. It records single keys, key combinations,
// keyboard macros (plain and with running totals) and mouse macros, and offers two watch
// hooks with registered keys and buttons. Everything runs on the main thread; the worker
// thread only hands queued items back to it.
#include "core/input/nx_hook_items.h"
#include "core/input/nx_hook_worker.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace tzgm {

using TDateTime = double; // here: the event's tick count in ms, not a calendar date

using TOnRecordKeyboardSingleKey =
    std::function<void(int Key, Cardinal ScanKey, int AState, int AKeyExtended,
                       const QString& SingleKeyString, bool& ABlocked)>;
using TOnRecordKeyboardComboKey =
    std::function<void(int Key1, int Key1Extended, int Key2, int Key2Extended, int Modifier,
                       const QString& ComboKeyString)>;
using TOnRecordKeyboardMacroKey =
    std::function<void(int MacroType, int Key1, int AState, int Extended, TDateTime Time,
                       const QString& MacroKeyString, const QString& MacroKeyStateString,
                       const TMacroKeyList& KeyList)>;
using TOnRecordKeyboardMacroKeyEx =
    std::function<void(int MacroType, int Key1, int AState, int Extended, TDateTime Time,
                       Cardinal TotalTime, const QString& MacroKeyString,
                       const QString& MacroKeyStateString, const TMacroKeyList& KeyList)>;
using TOnRecordMouseMacroKey = std::function<void(
    int MacroType, TMouseButtons AButton, int AState, Word X, Word Y, TDateTime Time,
    const QString& MacroKeyString, const QString& MacroKeyStateString,
    const TMouseMacroKeyList& MouseRecordList)>;
using TOnStopRecordKeyboardMacroKey = std::function<void(const TMacroKeyList& KeyoboardRecordList)>;
using TOnStopRecordMouseMacroKey = std::function<void(const TMouseMacroKeyList& MouseRecordList)>;
using TOnHookKeyboardKey =
    std::function<void(int Key, int AState, int AKeyExtended, bool& ABlocked, Cardinal AScanKey)>;
using TOnHookMouseButton = std::function<void(TMouseButtons AnxButton, int AState, bool& ABlocked)>;
using TOnHookAllMouseButton =
    std::function<void(TMouseButtons AnxButton, int AState, std::int16_t AExValue, bool& ABlocked)>;
using TOnHookMouseMove = std::function<void(int X, int Y, TDateTime Time)>;

// The keyboard macro lists stop growing here; the macro screens keep far fewer events.
inline constexpr int kMaxRecordedItems = 10000;
// The macro with totals ignores keys once its list holds more items than this.
inline constexpr int kMaxTotalsItems = 500;

class TnxHook : public QObject {
    Q_OBJECT
public:
    explicit TnxHook(QObject* owner = nullptr);
    ~TnxHook() override;
    TnxHook(const TnxHook&) = delete;
    TnxHook& operator=(const TnxHook&) = delete;

    bool DLLLoaded() const { return FDLLLoaded; }

    TOnRecordKeyboardSingleKey OnRecordKeyboardSingleKey;
    TOnRecordKeyboardComboKey OnRecordKeyboardComboKey;
    TOnRecordKeyboardMacroKey OnRecordKeyboardMacroKey;
    TOnRecordKeyboardMacroKeyEx OnRecordKeyboardMacroKeyEx;
    TOnRecordMouseMacroKey OnRecordMouseMacroKey;
    TOnStopRecordKeyboardMacroKey OnStopRecordKeyboardMacroKey;
    TOnStopRecordMouseMacroKey OnStopRecordMouseMacroKey;
    TOnHookKeyboardKey OnHookKeyboardKey;
    TOnHookKeyboardKey OnHookKeyboardAllKey;
    TOnHookMouseButton OnHookMouseButton;
    TOnHookAllMouseButton OnHookMouseAllButton;
    TOnHookMouseMove OnHookMouseMove;

    // Watch hooks and their registered keys and buttons.
    void StartHookKeyboard();
    void StopHookKeyboard();
    void StartHookMouse();
    void StopHookMouse();
    void AddKeyboardHookObject(const TKeyBoardHookDetailObject& object);
    void RemoveAllKeyboardHookObject();
    void AddMouseHookObject(const TMouseHookDetailObject& object);
    void RemoveAllMouseHookObject();

    // Recording.
    void RecordKeyboardSingleKey();
    void StopRecordKeyboardSingleKey();
    void RecordKeyboardComboKey();
    void StopRecordKeyboardComboKey();
    void RecordKeyboardMacroKey();
    void StopRecordKeyboardMacroKey();
    void RecordKeyboardMacroKeyEx();
    void StopRecordKeyboardMacroKeyEx();
    void RecordMouseMacro();
    void StopRecordMouseMacro();

    // The worker queue: any thread may post a copy of an item; the main thread raises the
    // item's record event for it in ProcessDataEvent, which the worker schedules.
    void PostRecordData(const TMACROKEYHOOK& item);
    void PostRecordData(const TMOUSEMACROKEY& item);
    Q_INVOKABLE void ProcessDataEvent();

    static void SingleKeyHookCallback(void* context, int code, int message, const void* data,
                                      std::uint8_t* blocked);
    static void ComboKeyHookCallback(void* context, int code, int message, const void* data,
                                     std::uint8_t* blocked);
    static void MacroKeyHookCallback(void* context, int code, int message, const void* data,
                                     std::uint8_t* blocked);
    static void MacroKeyExHookCallback(void* context, int code, int message, const void* data,
                                       std::uint8_t* blocked);
    static void MouseMacroHookCallback(void* context, int code, int message, const void* data,
                                       std::uint8_t* blocked);
    static void KeyboardHookCallback(void* context, int code, int message, const void* data,
                                     std::uint8_t* blocked);
    static void MouseHookCallback(void* context, int code, int message, const void* data,
                                  std::uint8_t* blocked);

private:
    // index 0: a mouse item, 1: a keyboard item
    using RecordDataEntry = std::variant<TMOUSEMACROKEY, TMACROKEYHOOK>;

    void singleKey(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked);
    void comboKey(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked);
    void macroKey(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked);
    void macroKeyEx(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked);
    void mouseMacro(int message, const MSLLHOOKSTRUCT& mouse);
    void keyboardWatch(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked);
    void mouseWatch(int message, const MSLLHOOKSTRUCT& mouse, std::uint8_t* blocked);
    void postRecordData(RecordDataEntry entry);

    bool FDLLLoaded = false;
    TCOMBOKEY FComboKeyInfo{};
    QString FComboKeyString;
    TMacroKeyList FMacroKeyList;
    TMouseMacroKeyList FMouseMacroKeyList;
    TKeyboardHookObjectList FKeyboardHookObjectList;
    TMouseHookObjectList FMouseHookObjectList;
    // Empty until the recording's first event: a tick count of 0 is a time like any other.
    std::optional<std::uint32_t> FLastTimeKeyboardMacro;
    std::optional<std::uint32_t> FLastTimeKeyboardCombo;
    std::optional<std::uint32_t> FLastTimeMouseMacro;
    std::uint32_t FTotalMacroTime = 0;
    std::optional<TKBDLLHOOKSTRUCT> FLastMacroKey;
    // 1 while a key is held, by code and extended flag: Enter and keypad Enter are two keys.
    std::array<std::array<std::uint8_t, 2>, 256> FAllKeyState{};

    std::mutex FRecordDataLock;
    std::vector<RecordDataEntry> FRecordDataToProcessList;
    // Last, so that it stops before the queue it reads goes away.
    HookDataWorker FDataEventWorker;
};

} // namespace tzgm
