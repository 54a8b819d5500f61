/*
 * Sends key, mouse and wheel events to a real focused window and checks what a hook in the manner
 * of Windows' low-level hooks makes of them. The fixture enables both hooks with static callbacks,
 * which copy each reported structure into a vector and answer through a byte whether to swallow
 * the event. The tests compare these vectors and the library's record of held keys with the
 * widget's counters, so both the report and what still got through are seen. The window must be
 * active and the hooks enabled before events are sent. The last test puts TnxHook on top to record
 * a key combination.
 */
#include "core/input/nx_hook.h"
#include "core/keys/key_code.h"
#include "platform/input/gui/qt_input_hook.h"
#include "support/fake_input_hook.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tzgm::platform {
namespace {

// Stands at the far end of the path: its counters rise only for events the hook let through.
// Repeated presses and releases are counted like any others.
class CountingWidget : public QWidget {
public:
    int keyPresses = 0;
    int keyReleases = 0;
    int mousePresses = 0; // a double click counts as a press too, as QWidget passes it on

protected:
    void keyPressEvent(QKeyEvent*) override { ++keyPresses; }
    void keyReleaseEvent(QKeyEvent*) override { ++keyReleases; }
    void mousePressEvent(QMouseEvent*) override { ++mousePresses; }
};

// A shown, active top-level widget with the focus: where the user types.
struct FocusedWindow {
    CountingWidget widget;
    FocusedWindow() {
        widget.setFocusPolicy(Qt::StrongFocus);
        widget.resize(200, 100);
        widget.show();
        widget.activateWindow();
        widget.setFocus();
        // Showing and activating only ask the window system; this runs the event loop until the
        // window is really active, without which key events could go astray.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
    // Null until the widget has a native window, which show() creates. Tests send their events to
    // this window rather than to the widget, so that they take the way real input takes.
    QWindow* window() const { return widget.windowHandle(); }
};

class QtInputHook : public ::testing::Test {
protected:
    // Declared before the library, so it is destroyed after it: the window outlives the hook.
    FocusedWindow focused;
    QtInputHookLibrary library;
    std::vector<TKBDLLHOOKSTRUCT> keys;
    std::vector<std::pair<int, MSLLHOOKSTRUCT>> mice;
    bool swallow = false;

    void SetUp() override {
        // Both hooks are on when a test body starts; a test that wants none must disable them
        // itself. The fixture is handed over as the context pointer.
        auto e = library.exports();
        e.EnableKeyboardHook(&QtInputHook::recordKey, this, 0);
        e.EnableMouseHook(&QtInputHook::recordMouse, this, 0);
    }

    // Static because the hook takes a plain function; the context pointer leads back to the
    // fixture. The structure is copied so that tests can look at it after the callback has
    // returned.
    static void recordKey(void* context, int code, int, const void* data, std::uint8_t* blocked) {
        auto* self = static_cast<QtInputHook*>(context);
        EXPECT_EQ(code, HC_ACTION);
        self->keys.push_back(*static_cast<const TKBDLLHOOKSTRUCT*>(data));
        *blocked = self->swallow ? 1 : 0;
    }
    static void recordMouse(void* context, int, int message, const void* data,
                            std::uint8_t* blocked) {
        auto* self = static_cast<QtInputHook*>(context);
        self->mice.emplace_back(message, *static_cast<const MSLLHOOKSTRUCT*>(data));
        *blocked = self->swallow ? 1 : 0;
    }

    // Builds the event by hand because QTest's key functions take no native scan code. sendEvent
    // delivers it at once, so the results are there on return, but marks it as not coming from the
    // window system; the hook therefore reports it as injected.
    void sendKey(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
                 quint32 nativeScanCode, bool autoRepeat = false) {
        QKeyEvent event(type, qtKey, modifiers, nativeScanCode, 0, 0, QString(), autoRepeat);
        QCoreApplication::sendEvent(focused.window(), &event);
    }
};

struct PhysicalKeyCase {
    const char* name;
    quint32 xkbKeycode; // 0: none, as from a synthesised event
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    std::uint32_t vk;
    std::uint32_t scan;
    // Tells apart keys that share a scan code: left and right Ctrl are both 0x1D, and only the
    // right one is extended.
    bool extended;
};

class QtInputHookPhysicalKey : public QtInputHook,
                               public ::testing::WithParamInterface<PhysicalKeyCase> {};

TEST_P(QtInputHookPhysicalKey, GivesTheVirtualKeyOfThePosition) {
    const auto& c = GetParam();
    // Two ways in: rows with a keycode go through sendKey, the others through QTest, which feeds
    // the window as the window system would. This is also why the injected flag below is expected
    // for rows with a keycode and not for the others.
    if (c.xkbKeycode != 0) {
        sendKey(QEvent::KeyPress, c.qtKey, c.modifiers, c.xkbKeycode);
    } else {
        QTest::keyPress(focused.window(), static_cast<Qt::Key>(c.qtKey), c.modifiers);
    }
    // Qt passes a key event to the window and then on to the widget, so a hook watching the whole
    // application could report it twice.
    ASSERT_EQ(keys.size(), 1u) << "the window sees each event once";
    EXPECT_EQ(keys[0].vkCode, c.vk);
    EXPECT_EQ(keys[0].scanCode, c.scan);
    EXPECT_EQ(keys[0].flags & LLKHF_EXTENDED, c.extended ? LLKHF_EXTENDED : 0u);
    EXPECT_EQ(keys[0].flags & LLKHF_UP, 0u);
    EXPECT_EQ(keys[0].flags & LLKHF_INJECTED, c.xkbKeycode != 0 ? LLKHF_INJECTED : 0u)
        << "only events the window system delivered count as typed";
    // Events built by sendKey carry no timestamp, so the hook has to supply a time itself.
    EXPECT_NE(keys[0].time, 0u);
    EXPECT_TRUE(library.keyDown(static_cast<int>(c.vk)));
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// In the row without a keycode this modifier alone tells the keypad's 5 (0x65) from the 5 of the
// digit row.
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

// For the main block the keycode is the PC scan code plus 8: A has 38 - 8 = 30 = 0x1E, F12 has 96
// - 8 = 88 = 0x58. Extended keys do not follow this; Home is 110 but has scan code 0x47. The
// position decides, so keycode 38 stays 0x41 even when the layout types Q there. Keypad 7 is the
// exception: the Qt key tells whether Num Lock is on, giving 0x67 or else 0x24 for Home.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtInputHookPhysicalKey,
    ::testing::Values(
        PhysicalKeyCase{"LetterA", 38, Qt::Key_A, kNone, 0x41, 0x1E, false},
        PhysicalKeyCase{"APositionOnAnAzertyLayout", 38, Qt::Key_Q, kNone, 0x41, 0x1E, false},
        PhysicalKeyCase{"Digit1", 10, Qt::Key_1, kNone, 0x31, 0x02, false},
        PhysicalKeyCase{"Digit0", 19, Qt::Key_0, kNone, 0x30, 0x0B, false},
        PhysicalKeyCase{"F1", 67, Qt::Key_F1, kNone, 0x70, 0x3B, false},
        PhysicalKeyCase{"F12", 96, Qt::Key_F12, kNone, 0x7B, 0x58, false},
        PhysicalKeyCase{"Keypad7WithNumLock", 79, Qt::Key_7, kKeypad, 0x67, 0x47, false},
        PhysicalKeyCase{"Keypad7WithoutNumLock", 79, Qt::Key_Home, kKeypad, 0x24, 0x47, false},
        PhysicalKeyCase{"KeypadEnter", 104, Qt::Key_Enter, kKeypad, 0x0D, 0x1C, true},
        PhysicalKeyCase{"KeypadSlash", 106, Qt::Key_Slash, kKeypad, 0x6F, 0x35, true},
        PhysicalKeyCase{"Enter", 36, Qt::Key_Return, kNone, 0x0D, 0x1C, false},
        PhysicalKeyCase{"Home", 110, Qt::Key_Home, kNone, 0x24, 0x47, true},
        PhysicalKeyCase{"Delete", 119, Qt::Key_Delete, kNone, 0x2E, 0x53, true},
        PhysicalKeyCase{"Up", 111, Qt::Key_Up, kNone, 0x26, 0x48, true},
        PhysicalKeyCase{"PageDown", 117, Qt::Key_PageDown, kNone, 0x22, 0x51, true},
        PhysicalKeyCase{"LeftShift", 50, Qt::Key_Shift, kNone, 0xA0, 0x2A, false},
        PhysicalKeyCase{"RightShift", 62, Qt::Key_Shift, kNone, 0xA1, 0x36, false},
        PhysicalKeyCase{"LeftCtrl", 37, Qt::Key_Control, kNone, 0xA2, 0x1D, false},
        PhysicalKeyCase{"RightCtrl", 105, Qt::Key_Control, kNone, 0xA3, 0x1D, true},
        PhysicalKeyCase{"LeftAlt", 64, Qt::Key_Alt, kNone, 0xA4, 0x38, false},
        PhysicalKeyCase{"RightAlt", 108, Qt::Key_AltGr, kNone, 0xA5, 0x38, true},
        PhysicalKeyCase{"LeftWin", 133, Qt::Key_Meta, kNone, 0x5B, 0x5B, true},
        PhysicalKeyCase{"RightWin", 134, Qt::Key_Meta, kNone, 0x5C, 0x5C, true},
        // Without a native scan code the Qt key stands for its usual position.
        PhysicalKeyCase{"TypedA", 0, Qt::Key_A, kNone, 0x41, 0x1E, false},
        PhysicalKeyCase{"TypedF5", 0, Qt::Key_F5, kNone, 0x74, 0x3F, false},
        PhysicalKeyCase{"TypedCtrl", 0, Qt::Key_Control, kNone, 0xA2, 0x1D, false},
        PhysicalKeyCase{"TypedHome", 0, Qt::Key_Home, kNone, 0x24, 0x47, true},
        PhysicalKeyCase{"TypedKeypad5", 0, Qt::Key_5, kKeypad, 0x65, 0x4C, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtInputHook, SwallowedEventsNeverReachTheWidget) {
    swallow = true;
    QTest::keyClick(focused.window(), Qt::Key_B);
    QTest::mouseClick(focused.window(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(focused.window(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(focused.widget.keyPresses, 0);
    // The widget counts a double click as a press, so a double click put together from swallowed
    // clicks would show up here.
    EXPECT_EQ(focused.widget.mousePresses, 0) << "nor does the double click of swallowed clicks";
    swallow = false;
    QTest::keyClick(focused.window(), Qt::Key_B);
    QTest::mouseClick(focused.window(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(focused.widget.keyPresses, 1);
    EXPECT_EQ(focused.widget.mousePresses, 1);
    // Swallowed keys are still reported: two clicks, each a press and a release, make four.
    EXPECT_EQ(keys.size(), 4u);
}

// Qt may deliver a held key as pairs of release and press, both flagged as repeats, while a
// Windows hook sees only further presses. The hook has to drop the release halves from its report.
TEST_F(QtInputHook, AutoRepeatBecomesRepeatedPressesOnly) {
    constexpr quint32 kA = 38;
    struct Case {
        bool swallow;
        int widgetPresses, widgetReleases;
    };
    // Swallowed, a held key reaches the window not at all, its repeats' releases included.
    for (const auto& c : {Case{false, 3, 3}, Case{true, 0, 0}}) {
        SCOPED_TRACE(c.swallow);
        swallow = c.swallow;
        keys.clear();
        // The counters and the key list are shared by both cases, so each case starts from zero.
        focused.widget.keyPresses = focused.widget.keyReleases = 0;
        // One real press, two repeat pairs and one real release: three presses and three releases
        // for the widget, but three downs and a single up for the hook.
        sendKey(QEvent::KeyPress, Qt::Key_A, kNone, kA);
        for (int i = 0; i < 2; ++i) {
            sendKey(QEvent::KeyRelease, Qt::Key_A, kNone, kA, true);
            EXPECT_TRUE(library.keyDown(0x41)) << "the key is still held";
            sendKey(QEvent::KeyPress, Qt::Key_A, kNone, kA, true);
        }
        // Only this release, without the repeat flag, ends the held state.
        sendKey(QEvent::KeyRelease, Qt::Key_A, kNone, kA);
        std::vector<std::uint32_t> ups;
        for (const auto& k : keys) {
            EXPECT_EQ(k.vkCode, 0x41u);
            ups.push_back(k.flags & LLKHF_UP);
        }
        EXPECT_EQ(ups, (std::vector<std::uint32_t>{0, 0, 0, LLKHF_UP}));
        EXPECT_FALSE(library.keyDown(0x41));
        EXPECT_EQ(focused.widget.keyPresses, c.widgetPresses);
        EXPECT_EQ(focused.widget.keyReleases, c.widgetReleases);
    }
}

TEST_F(QtInputHook, MouseButtonsWheelAndMovesBecomeMouseMessages) {
    QWindow* window = focused.window();
    const QPoint at(10, 20);
    QTest::mousePress(window, Qt::RightButton, {}, at);
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
    QTest::mousePress(window, Qt::BackButton, {}, at);
    QTest::mousePress(window, Qt::ForwardButton, {}, at);
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    const QPointF global = window->mapToGlobal(QPointF(at));
    // Qt event with both angles and the flag for reversed scrolling; QTest is not used for the
    // wheel, so these events count as sent by the application.
    const auto turnWheel = [&](QPoint angleDelta, bool inverted) {
        QWheelEvent wheel(QPointF(at), global, {}, angleDelta, Qt::NoButton, {}, Qt::NoScrollPhase,
                          inverted);
        QCoreApplication::sendEvent(window, &wheel);
    };
    turnWheel(QPoint(0, 120), false);    // away from the user
    // Reversed scrolling has already changed the sign, so the hook turns -120 back into 120, the
    // same as the line before.
    turnWheel(QPoint(0, -120), true);    // the same turn, with the desktop's scrolling reversed
    // Windows counts a tilt to the right as positive, so the horizontal sign is flipped: -120
    // becomes 120.
    turnWheel(QPoint(-120, 0), false);   // tilted to the right, negative for Qt
    // One Qt event becomes two messages, the vertical -240 first and then the horizontal 120 as
    // -120.
    turnWheel(QPoint(120, -240), false); // both wheels at once
    // The horizontal flip and the reversed flag cancel out, so the value stays negative. The
    // smallest int has no positive counterpart, so negating it as an int would overflow; the
    // result is limited to -32767 to fit the signed high word.
    turnWheel(QPoint(std::numeric_limits<int>::min(), 0), true); // far beyond 16 bits

    std::vector<std::pair<int, int>> messages; // message, high word of mouseData
    for (const auto& [message, data] : mice) {
        // Moves are left out because their number depends on how the clicks are simulated.
        if (message == WM_MOUSEMOVE) {
            continue;
        }
        // The high word is read as signed, since a wheel turned towards the user is negative. For
        // the extra buttons it holds the button instead: 1 for back, 2 for forward.
        messages.emplace_back(message, static_cast<std::int16_t>(data.mouseData >> 16));
    }
    // A double click arrives as the two clicks it is made of.
    EXPECT_EQ(messages, (std::vector<std::pair<int, int>>{{WM_RBUTTONDOWN, 0},
                                                          {WM_RBUTTONUP, 0},
                                                          {WM_XBUTTONDOWN, 1},
                                                          {WM_XBUTTONDOWN, 2},
                                                          {WM_LBUTTONDOWN, 0},
                                                          {WM_LBUTTONUP, 0},
                                                          {WM_LBUTTONDOWN, 0},
                                                          {WM_LBUTTONUP, 0},
                                                          {WM_MOUSEWHEEL, 120},
                                                          {WM_MOUSEWHEEL, 120},
                                                          {WM_MOUSEHWHEEL, 120},
                                                          {WM_MOUSEWHEEL, -240},
                                                          {WM_MOUSEHWHEEL, -120},
                                                          {WM_MOUSEHWHEEL, -32767}}));
    ASSERT_FALSE(mice.empty());
    const auto& first = mice.front().second;
    // Hook positions are in screen coordinates, so the point inside the window has to be mapped
    // first.
    EXPECT_EQ(QPoint(first.x, first.y), window->mapToGlobal(at));
    // The first event came through QTest's window system path and the last, a wheel turn, through
    // sendEvent; the injected flag must differ accordingly.
    EXPECT_EQ(first.flags & LLMHF_INJECTED, 0u);
    EXPECT_EQ(mice.back().second.flags & LLMHF_INJECTED, LLMHF_INJECTED)
        << "an event the application sent itself counts as injected";
}

TEST_F(QtInputHook, NothingIsDeliveredAfterDisabling) {
    auto e = library.exports();
    e.DisableKeyboardHook();
    e.DisableMouseHook();
    QTest::keyClick(focused.window(), Qt::Key_B);
    QTest::mouseClick(focused.window(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(mice.empty());
    // With the hook off, the key goes on to the widget as usual.
    EXPECT_EQ(focused.widget.keyPresses, 1);
}

TEST(QtInputHookRecording, ACombinationRecordedFromOurWindowIsSwallowedWithoutItsModifier) {
    FocusedWindow focused;
    // The loader is put in place before TnxHook is built, so that the hook finds the Qt library
    // when it loads. The fixture is not used, as TnxHook registers its own callbacks.
    test::ScopedInputHookLoader scope(std::make_shared<QtInputHookLoader>());
    TnxHook hook;
    ASSERT_TRUE(hook.DLLLoaded());
    std::vector<std::tuple<int, int, int>> seen;
    QString text;
    hook.OnRecordKeyboardComboKey = [&](int key1, int, int key2, int, int modifier,
                                        const QString& combo) {
        seen.emplace_back(key1, key2, modifier);
        text = combo;
    };
    hook.RecordKeyboardComboKey();
    // QTest wraps the click in a press and release of Ctrl, so the hook sees Ctrl down, C down, C
    // up and Ctrl up.
    QTest::keyClick(focused.window(), Qt::Key_C, Qt::ControlModifier);
    hook.StopRecordKeyboardComboKey();
    // Exactly one report is expected, at C and not already at Ctrl: 67 is the virtual key of C, 0
    // means no second key, and Ctrl appears only as the modifier.
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{{67, 0, MOD_CTRL}}));
    EXPECT_EQ(text, "Ctrl+" + GetKeyDescription(67, 0));
    EXPECT_EQ(focused.widget.keyPresses, 1) << "Ctrl reached the widget, C did not";
}

} // namespace
} // namespace tzgm::platform
