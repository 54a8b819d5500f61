#pragma once
// What the pages ask of the world around them, each behind one small interface, so that the
// window hands in the real dialogs, mouse and desktop, and tests hand in their own answers.
#include "core/records/profile_records.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>

namespace tzgm::config {

// Modal results of the dialogs.
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

// The modal dialogs the pages open. Each launcher copies its record in, shows the dialog and,
// as the dialog's own rules say, copies the record back; it returns the modal result.
class PageDialogs {
public:
    virtual ~PageDialogs() = default;

    virtual int ShowSingleKeyForm(TSINGLEKEYINFO& Info) = 0;
    virtual int ShowComboKeyForm(TCOMBOKEYINFO& Info) = 0;
    virtual int ShowFireKeyForm(TFIREKEYINFO& Info) = 0;
    // On OK the manager has written back the button set, the macro list (re-packed in list
    // order) and the position of the chosen macro (-1 for none).
    virtual int ShowMacroForm(const TMouseProfileInfoLayerkeyEx& Profile,
                              TMouseButtonConfigInfoLayerkeyEx& ButtonSet,
                              TMACROKEYINFOLIST& MacroList, Integer& CurrentMacro) = 0;
    virtual int ShowOptionsForm(TLayerkeyOptions& Options) = 0;
    // Title and text arrive translated.
    virtual int ShowMessageDialog(const QString& Title, const QString& Text) = 0;
    // The Yes/No warning question; true for Yes.
    virtual bool AskYesNo(const QString& Title, const QString& Text) = 0;
    // The file dialogs; an empty name when cancelled.
    virtual QString GetOpenProfileFileName(const QString& Filter) = 0;
    virtual QString GetSaveProfileFileName(const QString& Filter, const QString& DefaultSuffix) = 0;
};

// The mouse, as far as the pages talk to it directly. Results are not looked at.
class PageDevice {
public:
    virtual ~PageDevice() = default;
    virtual bool IsDeviceExist() = 0;
    // Bytes 1 to 5 of the light command: the colour already inverted, brightness, breath speed.
    virtual void SendLEDConfig(const TLEDCONFIG& LED) = 0;
    virtual void SendModeSlot(Byte Slot) = 0;
    // One pass of the message queue and 20 ms.
    virtual void DelayShort() = 0;
};

// The desktop: the double-click time that takes effect at once, web links, the other program.
class PageDesktop {
public:
    virtual ~PageDesktop() = default;
    virtual void SetDoubleClickTime(int Milliseconds) = 0;
    // Only ever called with an http or https address.
    virtual void OpenWebAddress(const QString& Address) = 0;
    virtual void PostToMonitor(unsigned Message, qint64 WParam, qint64 LParam) = 0;
    virtual void SendToMonitor(unsigned Message, qint64 WParam, qint64 LParam) = 0;
    virtual void PostToSelf(unsigned Message, qint64 WParam, qint64 LParam) = 0;
    virtual void Log(const QString& Line) = 0;
};

// The run-time translation component as the pages use it: its list of language tables in the
// order of the language file.
class PageLanguage {
public:
    virtual ~PageLanguage() = default;
    // The table names ("0409", "US", ...) in file order.
    virtual QStringList LanguageNames() const = 0;
    virtual int CurrentIndex() const = 0;
    // Makes the table at that position current and translates every registered window again.
    virtual void SetLang(int Index) = 0;
    // The native name filed under a language id such as "0409"; empty when none is filed.
    virtual QString NativeName(const QString& LanguageId) const = 0;
};

// Work the pages hand to another thread while the window starts, so that its result is ready
// when first wanted: the program's start-up plan runs it (config/app/startup_plan.h). Without
// one (tests, tools) the pages do that work themselves when they want its result.
class PageStartupWork {
public:
    virtual ~PageStartupWork() = default;
    // Runs Draw on another thread; the future holds the picture it drew.
    virtual std::future<QImage> DrawAhead(std::function<QImage()> Draw) = 0;
};

} // namespace tzgm::config
