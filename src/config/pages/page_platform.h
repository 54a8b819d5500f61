#pragma once
// The pages' services on this platform: the mouse through TnxSTDCommand, the pointer settings
// through the platform's back end, web links through the desktop's browser and the window
// messages through the platform's message sockets.
#include "config/pages/page_services.h"

#include <functional>
#include <optional>

namespace tzgm {
class TnxSTDCommand;
}
namespace tzgm::platform {
class PointerSettings;
}
namespace tzgm::uikit {
class TnxLanguage;
}

namespace tzgm::config {

class CommandPageDevice : public PageDevice {
public:
    explicit CommandPageDevice(TnxSTDCommand& Command) : FCommand(Command) {}
    bool IsDeviceExist() override;
    void SendLEDConfig(const TLEDCONFIG& LED) override;
    void SendModeSlot(Byte Slot) override;
    void DelayShort() override;

private:
    TnxSTDCommand& FCommand;
};

class PlatformPageDesktop : public PageDesktop {
public:
    // SelfMessage handles a message posted to the window itself; it runs later, from the event
    // queue, as a posted message does.
    using SelfMessageHandler = std::function<void(unsigned, qint64, qint64)>;
    // PointerNotice gets, once, why the desktop did not take a pointer value.
    using PointerNoticeHandler = std::function<void(const QString&)>;
    // Gives the pointer settings back end, made on first use.
    using PointerProvider = std::function<platform::PointerSettings&()>;
    PlatformPageDesktop(PointerProvider Pointer, SelfMessageHandler SelfMessage,
                        PointerNoticeHandler PointerNotice = {});
    PlatformPageDesktop(platform::PointerSettings& Pointer, SelfMessageHandler SelfMessage,
                        PointerNoticeHandler PointerNotice = {});

    // While held, the double-click time is kept and not yet handed to the desktop: the window
    // holds it until it is first drawn, since reaching the desktop's settings may load its
    // settings library and wake its settings service. Releasing hands over the last time set.
    void HoldDesktopWrites();
    void ReleaseDesktopWrites();

    void SetDoubleClickTime(int Milliseconds) override;
    void OpenWebAddress(const QString& Address) override;
    void PostToMonitor(unsigned Message, qint64 WParam, qint64 LParam) override;
    void SendToMonitor(unsigned Message, qint64 WParam, qint64 LParam) override;
    void PostToSelf(unsigned Message, qint64 WParam, qint64 LParam) override;
    void Log(const QString& Line) override;

private:
    void WriteDoubleClickTime(int Milliseconds);

    PointerProvider FPointer;
    SelfMessageHandler FSelfMessage;
    PointerNoticeHandler FPointerNotice;
    bool FPointerNoticeGiven = false;
    bool FHeld = false;
    std::optional<int> FHeldDoubleClickTime;
};

// The window's translation component as the pages see it.
class NxPageLanguage : public PageLanguage {
public:
    explicit NxPageLanguage(uikit::TnxLanguage& Language) : FLanguage(Language) {}
    QStringList LanguageNames() const override;
    int CurrentIndex() const override;
    void SetLang(int Index) override;
    QString NativeName(const QString& LanguageId) const override;

private:
    uikit::TnxLanguage& FLanguage;
};

} // namespace tzgm::config
