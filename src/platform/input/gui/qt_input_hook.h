#pragma once
// The hook library's Linux back end: an application event filter that sees our own windows'
// keyboard and mouse events, each once, at window level, while a callback is enabled. So it
// records only while one of our windows has the focus; keys the desktop grabs for itself
// never arrive.
#include "platform/input/input_hook.h"

#include <QObject>

#include <bitset>
#include <cstdint>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace tzgm::platform {

class QtInputHookLibrary final : public QObject, public InputHookLibrary {
public:
    QtInputHookLibrary();
    ~QtInputHookLibrary() override;

    InputHookExports exports() override;
    bool keyDown(int vk) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Enabled {
        HookCallback callback = nullptr;
        void* context = nullptr;
    };

    bool keyEvent(const QKeyEvent& event);
    bool mouseEvent(const QMouseEvent& event);
    bool wheelEvent(const QWheelEvent& event);
    bool deliverMouse(int message, const QPointF& globalPosition, std::int16_t high, bool injected,
                      std::uint64_t timestamp);

    Enabled keyboard_;
    Enabled mouse_;
    std::bitset<256> held_;
    // Keys held down whose last press the callback swallowed.
    std::bitset<256> swallowedHeld_;
    // The button of the last press when the callback swallowed it.
    Qt::MouseButton swallowedPress_ = Qt::NoButton;
};

class QtInputHookLoader final : public InputHookLoader {
public:
    // Null without a QGuiApplication: there are no windows to see events of.
    std::unique_ptr<InputHookLibrary> load(const QString& fileName) override;
    void showLoadError(const QString& text, const QString& caption) override;
};

// Chooses the Qt back end for the process; the programs call it once the application exists.
void useQtInputHook();

} // namespace tzgm::platform
