#include "platform/input/gui/qt_input_hook.h"

#include "platform/input/gui/scan_code_map.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>

namespace tzgm::platform {

namespace {

// Time stamps are milliseconds of a tick count that wraps after 2^32. An event that carries
// none (one the application made itself) takes the monotonic clock.
std::uint32_t tickOf(std::uint64_t timestamp) {
    if (timestamp == 0) {
        timestamp =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now().time_since_epoch())
                                           .count());
    }
    return static_cast<std::uint32_t>(timestamp);
}

std::uint8_t callEnabled(HookCallback callback, void* context, int message, const void* data) {
    std::uint8_t blocked = 0;
    callback(context, HC_ACTION, message, data, &blocked);
    return blocked;
}

} // namespace

QtInputHookLibrary::QtInputHookLibrary() {
    QCoreApplication::instance()->installEventFilter(this);
}

QtInputHookLibrary::~QtInputHookLibrary() {
    if (auto* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

InputHookExports QtInputHookLibrary::exports() {
    InputHookExports e;
    e.EnableKeyboardHook = [this](HookCallback callback, void* context, int) {
        keyboard_ = Enabled{callback, context};
    };
    e.DisableKeyboardHook = [this] { keyboard_ = Enabled{}; };
    e.EnableMouseHook = [this](HookCallback callback, void* context, int) {
        mouse_ = Enabled{callback, context};
    };
    e.DisableMouseHook = [this] { mouse_ = Enabled{}; };
    return e;
}

bool QtInputHookLibrary::keyDown(int vk) const {
    return vk >= 0 && vk < 256 && held_.test(vk);
}

bool QtInputHookLibrary::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationStateChange &&
        QGuiApplication::applicationState() != Qt::ApplicationActive) {
        // Keys released while another program has the focus never reach us.
        held_.reset();
        swallowedHeld_.reset();
        return false;
    }
    // A key or mouse event passes the window first and then each widget on its way up; the
    // window alone sees every one exactly once.
    if (!watched->isWindowType()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyEvent(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return mouseEvent(static_cast<const QMouseEvent&>(*event));
    case QEvent::Wheel:
        return wheelEvent(static_cast<const QWheelEvent&>(*event));
    default:
        return false;
    }
}

bool QtInputHookLibrary::keyEvent(const QKeyEvent& event) {
    const bool release = event.type() == QEvent::KeyRelease;
    const auto key = physicalKeyOf(event);
    if (!key) {
        return false;
    }
    const bool tracked = key->vk < held_.size();
    // A held key repeats as presses alone; the releases some window systems put between the
    // repeats are not real. Such a release goes where the key's presses go, so a held key
    // whose presses are swallowed never reaches the window at all.
    if (release && event.isAutoRepeat()) {
        return tracked && swallowedHeld_.test(key->vk);
    }
    if (tracked) {
        held_.set(key->vk, !release);
    }
    const Enabled enabled = keyboard_;
    bool blocked = false;
    if (enabled.callback != nullptr) {
        const TKBDLLHOOKSTRUCT record{key->vk, key->scanCode,
                                      (key->extended ? LLKHF_EXTENDED : 0u) |
                                          (event.spontaneous() ? 0u : LLKHF_INJECTED) |
                                          (release ? LLKHF_UP : 0u),
                                      tickOf(event.timestamp()), 0};
        blocked = callEnabled(enabled.callback, enabled.context, 0, &record) != 0;
    }
    if (tracked) {
        swallowedHeld_.set(key->vk, !release && blocked);
    }
    return blocked;
}

bool QtInputHookLibrary::mouseEvent(const QMouseEvent& event) {
    // A double click follows the press of its second click, which the callback has seen
    // already; the window gets it only when it got that press.
    if (event.type() == QEvent::MouseButtonDblClick) {
        return event.button() != Qt::NoButton && event.button() == swallowedPress_;
    }
    const bool press = event.type() == QEvent::MouseButtonPress;
    if (press) {
        swallowedPress_ = Qt::NoButton;
    }
    int message = 0;
    std::int16_t high = 0;
    if (event.type() == QEvent::MouseMove) {
        message = WM_MOUSEMOVE;
    } else {
        switch (event.button()) {
        case Qt::LeftButton:
            message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case Qt::RightButton:
            message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        case Qt::MiddleButton:
            message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        case Qt::BackButton:
        case Qt::ForwardButton:
            message = press ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            high = event.button() == Qt::BackButton ? 1 : 2;
            break;
        default:
            return false;
        }
    }
    const bool blocked = deliverMouse(message, event.globalPosition(), high, !event.spontaneous(),
                                      event.timestamp());
    if (press && blocked) {
        swallowedPress_ = event.button();
    }
    return blocked;
}

bool QtInputHookLibrary::wheelEvent(const QWheelEvent& event) {
    // The messages count the wheel as it turns, whatever way the desktop scrolls: a turn away
    // from the user is positive, and so is a tilt to the right, which Qt counts the other way.
    // Limited to a 16-bit delta that can change its sign.
    const auto limited = [](int amount) { return std::clamp(amount, -32767, 32767); };
    int vertical = limited(event.angleDelta().y());
    int horizontal = -limited(event.angleDelta().x());
    if (event.inverted()) {
        vertical = -vertical;
        horizontal = -horizontal;
    }
    // One Qt event may carry both wheels; each is a message of its own, and swallowing either
    // keeps the whole event from the window.
    bool blocked = false;
    if (vertical != 0) {
        blocked =
            deliverMouse(WM_MOUSEWHEEL, event.globalPosition(), static_cast<std::int16_t>(vertical),
                         !event.spontaneous(), event.timestamp());
    }
    if (horizontal != 0) {
        blocked = deliverMouse(WM_MOUSEHWHEEL, event.globalPosition(),
                               static_cast<std::int16_t>(horizontal), !event.spontaneous(),
                               event.timestamp()) ||
                  blocked;
    }
    return blocked;
}

bool QtInputHookLibrary::deliverMouse(int message, const QPointF& globalPosition, std::int16_t high,
                                      bool injected, std::uint64_t timestamp) {
    const Enabled enabled = mouse_;
    if (enabled.callback == nullptr) {
        return false;
    }
    const QPoint at = globalPosition.toPoint();
    const MSLLHOOKSTRUCT record{at.x(),
                                at.y(),
                                static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16,
                                injected ? LLMHF_INJECTED : 0u,
                                tickOf(timestamp),
                                0};
    return callEnabled(enabled.callback, enabled.context, message, &record) != 0;
}

std::unique_ptr<InputHookLibrary> QtInputHookLoader::load(const QString&) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    return std::make_unique<QtInputHookLibrary>();
}

void QtInputHookLoader::showLoadError(const QString& text, const QString& caption) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QMessageBox::critical(nullptr, caption, text);
    } else {
        qCritical("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
    }
}

void useQtInputHook() {
    setInputHookLoader(std::make_shared<QtInputHookLoader>());
}

} // namespace tzgm::platform
