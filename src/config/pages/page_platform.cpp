/*
 * Connects the pages to the mouse command object, the pointer settings, the desktop and the
 * translation component. The device and language classes pass calls on without keeping state of
 * their own; PlatformPageDesktop can hold back a double-click time and remembers whether a refusal
 * has been reported. Messages to the other program go out by window class, while messages to the
 * own window go through Qt's event queue. The command and language objects are held by reference
 * and must outlive their adapters.
 */
#include "config/pages/page_platform.h"

#include "core/device/device_packet.h"
#include "core/device/device_pause.h"
#include "core/driver/nx_std_command.h"
#include "core/records/constant_tables.h"
#include "platform/pointer/pointer_settings.h"
#include "platform/programs/window_handle.h"
#include "uikit/language/locale_lists.h"
#include "uikit/language/nx_language.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QUrl>
#include <QtDebug>

#include <utility>

namespace tzgm::config {

namespace {

QString monitorClass() {
    return QString::fromUtf8(ProgramIdentityStrings[PI_MONITOR_WINDOW_CLASS]);
}

} // namespace

bool CommandPageDevice::IsDeviceExist() {
    return FCommand.IsDeviceExist();
}

void CommandPageDevice::SendLEDConfig(const TLEDCONFIG& LED) {
    tzgm::SendLEDConfig(FCommand, LED);
}

void CommandPageDevice::SendModeSlot(Byte Slot) {
    tzgm::SendModeSlot(FCommand, Slot);
}

void CommandPageDevice::DelayShort() {
    // The tzgm:: prefix is needed: without it the name would find this method again and the call
    // would never end.
    tzgm::DelayShort();
}

PlatformPageDesktop::PlatformPageDesktop(PointerProvider Pointer, SelfMessageHandler SelfMessage,
                                         PointerNoticeHandler PointerNotice)
    : FPointer(std::move(Pointer)), FSelfMessage(std::move(SelfMessage)),
      FPointerNotice(std::move(PointerNotice)) {}

// Wraps the reference in a provider, so both constructors share one path. The settings object is
// captured by reference and must live as long as this one.
PlatformPageDesktop::PlatformPageDesktop(platform::PointerSettings& Pointer,
                                         SelfMessageHandler SelfMessage,
                                         PointerNoticeHandler PointerNotice)
    : PlatformPageDesktop([&Pointer]() -> platform::PointerSettings& { return Pointer; },
                          std::move(SelfMessage), std::move(PointerNotice)) {}

void PlatformPageDesktop::HoldDesktopWrites() {
    FHeld = true;
}

void PlatformPageDesktop::ReleaseDesktopWrites() {
    FHeld = false;
    // The exchange empties the store before writing, so a second release writes nothing. With 400
    // and then 500 set while held, only 500 is written, once.
    if (const std::optional<int> held = std::exchange(FHeldDoubleClickTime, std::nullopt)) {
        WriteDoubleClickTime(*held);
    }
}

void PlatformPageDesktop::SetDoubleClickTime(int Milliseconds) {
    if (FHeld) {
        FHeldDoubleClickTime = Milliseconds;
        return;
    }
    WriteDoubleClickTime(Milliseconds);
}

void PlatformPageDesktop::WriteDoubleClickTime(int Milliseconds) {
    // The provider is first called here, so holding the time also puts off making the back end.
    const platform::PointerResult result = FPointer().setDoubleClickTime(Milliseconds);
    // The time is set at every profile shown: a desktop that does not take it is said once,
    // in the window, not at every refresh.
    if (!result.applied() && !FPointerNoticeGiven) {
        // Set before the handler runs, so a handler that causes another write gets no second
        // notice. It is never cleared again.
        FPointerNoticeGiven = true;
        if (FPointerNotice) {
            FPointerNotice(result.message);
        }
    }
}

void PlatformPageDesktop::OpenWebAddress(const QString& Address) {
    if (!QDesktopServices::openUrl(QUrl(Address))) {
        Log(QStringLiteral("no program opened %1").arg(Address));
    }
}

void PlatformPageDesktop::PostToMonitor(unsigned Message, qint64 WParam, qint64 LParam) {
    // Without a running monitor the message is lost, as it is meant to be.
    platform::postWindowMessage(monitorClass(), Message, WParam, LParam);
}

void PlatformPageDesktop::SendToMonitor(unsigned Message, qint64 WParam, qint64 LParam) {
    platform::sendWindowMessage(monitorClass(), Message, WParam, LParam);
}

void PlatformPageDesktop::PostToSelf(unsigned Message, qint64 WParam, qint64 LParam) {
    // Without a handler the message is dropped and nothing is queued.
    if (!FSelfMessage) {
        return;
    }
    // Our own window is served on this thread: the message goes through the event queue
    // instead of the socket, which this thread could not answer while it waits.
    auto handler = FSelfMessage;
    // The lambda owns copies of the handler and the numbers and does not use this object, so it
    // may run after this object is gone. What the handler itself refers to must still exist then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [handler, Message, WParam, LParam] { handler(Message, WParam, LParam); },
        Qt::QueuedConnection);
}

void PlatformPageDesktop::Log(const QString& Line) {
    qInfo().noquote() << Line;
}

QStringList NxPageLanguage::LanguageNames() const {
    QStringList names;
    for (const LanguageTable& table : FLanguage.Languages()) {
        names << table.name();
    }
    return names;
}

int NxPageLanguage::CurrentIndex() const {
    return FLanguage.GetLanguageIndexByShortID(FLanguage.Lang());
}

void NxPageLanguage::SetLang(int Index) {
    const QString name = FLanguage.GetLanguageShortIDByIndex(Index);
    // An index without a short id leaves the current language in place.
    if (!name.isEmpty()) {
        FLanguage.SetLang(name);
    }
}

QString NxPageLanguage::NativeName(const QString& LanguageId) const {
    return uikit::FindLocaleName(uikit::NativeNamesByLangID(), LanguageId);
}

} // namespace tzgm::config
