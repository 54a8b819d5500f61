// ctest-labels: threads
#include "core/input/nx_hook.h"
#include "support/nx_hook_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tzgm {
namespace {

using test::FakeInputHookLoader;
using test::NxHookFixture;
using test::ScopedInputHookLoader;
using namespace platform;

// ---- binding the library

TEST(NxHookBinding, AMissingLibraryShowsTheErrorAndNothingReachesIt) {
    // The loader has to be in place before the component is created, since the constructor is what
    // looks for the library.
    auto loader = std::make_shared<FakeInputHookLoader>(FakeInputHookLoader::Mode::Missing);
    ScopedInputHookLoader scope(loader);
    TnxHook hook;
    EXPECT_FALSE(hook.DLLLoaded());
    EXPECT_EQ(loader->loadedNames(), QStringList{"nxHook.dll"});
    EXPECT_EQ(loader->errors(), QStringList{"Error: nxHook.dll can not be found!"});

    int stops = 0;
    hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) {
        EXPECT_TRUE(list.empty());
        ++stops;
    };
    hook.OnStopRecordMouseMacroKey = [&](const TMouseMacroKeyList& list) {
        EXPECT_TRUE(list.empty());
        ++stops;
    };
    // Without a library these calls must do nothing and return normally; the test has no library
    // object that could receive them.
    hook.StartHookKeyboard();
    hook.StartHookMouse();
    hook.RecordKeyboardMacroKey();
    // The stop event does not depend on a bound library, so a caller waiting for it to finish a
    // recording still gets it.
    hook.StopRecordKeyboardMacroKey();
    hook.RecordMouseMacro();
    hook.StopRecordMouseMacro();
    hook.StopHookKeyboard();
    EXPECT_EQ(stops, 2) << "the stop events still come, with empty lists";

    // A failed attempt is not remembered: constructing a second component reports the error a
    // second time.
    TnxHook second;
    EXPECT_EQ(loader->errors().size(), 2) << "each component tries to bind again";
}

class NxHookLackingEntryPoint : public ::testing::TestWithParam<std::string> {};

// Takes away one of the four entry points per run. A library that lacks any of them is not used at
// all, so there is no state in which, say, the keyboard works and the mouse does not.
TEST_P(NxHookLackingEntryPoint, BindsNothingAndSaysNothing) {
    auto loader = std::make_shared<FakeInputHookLoader>(FakeInputHookLoader::Mode::LacksEntryPoint,
                                                        GetParam());
    ScopedInputHookLoader scope(loader);
    TnxHook hook;
    EXPECT_FALSE(hook.DLLLoaded());
    // Unlike a missing library, an incomplete one shows no error; DLLLoaded() is the way to find
    // out.
    EXPECT_TRUE(loader->errors().isEmpty());
    EXPECT_EQ(loader->library(), nullptr) << "the library is released again";
}

INSTANTIATE_TEST_SUITE_P(EachEntryPoint, NxHookLackingEntryPoint,
                         ::testing::Values("EnableKeyboardHook", "DisableKeyboardHook",
                                           "EnableMouseHook", "DisableMouseHook"));

TEST(NxHookBinding, ComponentsShareOneCountedBinding) {
    auto loader = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader scope(loader);
    auto first = std::make_unique<TnxHook>();
    auto second = std::make_unique<TnxHook>();
    EXPECT_TRUE(first->DLLLoaded());
    EXPECT_TRUE(second->DLLLoaded());
    // The second component joins the binding of the first, so the library is loaded once and held
    // until both are gone.
    EXPECT_EQ(loader->loads(), 1);
    EXPECT_TRUE(loader->errors().isEmpty());

    int keys = 0;
    second->OnHookKeyboardAllKey = [&](int, int, int, bool&, Cardinal) { ++keys; };
    second->StartHookKeyboard();
    // Destroying the first must lower the count only. The key below still reaches the second one's
    // handler.
    first.reset();
    ASSERT_NE(loader->library(), nullptr) << "the first one's going unbound the second";
    EXPECT_EQ(loader->library()->key(65, true, 10), false);
    EXPECT_EQ(keys, 1);

    second.reset();
    EXPECT_EQ(loader->library(), nullptr) << "the last one releases the library";
}

TEST(NxHookBinding, ADestroyedComponentTakesOnlyItsOwnCallbacksOff) {
    auto loader = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader scope(loader);
    TnxHook keeper;
    auto gone = std::make_unique<TnxHook>();
    gone->OnRecordKeyboardSingleKey = [](int, Cardinal, int, int, const QString&, bool&) {
        ADD_FAILURE() << "called after its destruction";
    };
    gone->RecordKeyboardSingleKey();
    // Two owners now have a callback on: gone has the keyboard, keeper the mouse.
    keeper.StartHookMouse();
    // The reference outlives gone because keeper still holds the binding.
    auto& library = *loader->library();
    library.clearCalls();
    gone.reset();
    // A single call: the destructor disables the kind that gone had enabled and does not touch the
    // mouse.
    EXPECT_EQ(library.calls(), QStringList{"DisableKeyboardHook"});
    EXPECT_EQ(library.key(65, true, 10), std::nullopt);
    EXPECT_TRUE(library.mouseEnabled());

    // Someone else's callback stays on when a component that enabled nothing goes.
    keeper.StartHookKeyboard();
    library.clearCalls();
    // A temporary that is destroyed at the end of this statement without having started anything.
    // An unconditional disable in the destructor would take keeper's keyboard callback off here.
    TnxHook(nullptr).DLLLoaded();
    EXPECT_TRUE(library.calls().isEmpty());
    EXPECT_TRUE(library.keyboardEnabled());
}

TEST_F(NxHookFixture, EveryStartDisablesTheKindFirstAndStopsDisableWhateverIsOn) {
    // Drops what was logged before, so that the list below starts with the first call of this
    // test.
    library().clearCalls();
    hook.RecordKeyboardComboKey();
    hook.StartHookKeyboard();
    // Stops a mode that is not running. The keyboard has one callback at a time, so this ends the
    // watch started just before.
    hook.StopRecordKeyboardSingleKey();
    hook.RecordMouseMacro();
    hook.StopHookMouse();
    // Keyboard: two starts with a disable and an enable each, then the stop's disable. Mouse: one
    // start and one stop. Disabling first means a new mode replaces the old one even if nobody
    // stopped it.
    EXPECT_EQ(library().calls(),
              QStringList({"DisableKeyboardHook", "EnableKeyboardHook", "DisableKeyboardHook",
                           "EnableKeyboardHook", "DisableKeyboardHook", "DisableMouseHook",
                           "EnableMouseHook", "DisableMouseHook"}));
    EXPECT_FALSE(library().keyboardEnabled());
    EXPECT_FALSE(library().mouseEnabled());
}

// ---- keyboard watch

TEST_F(NxHookFixture, KeyboardWatchMatchesDetailObjectsUpToTheEndMarker) {
    struct Seen {
        const char* event;
        int key, state, extended;
        Cardinal scan;
    };
    std::vector<Seen> seen;
    // Lets the test choose later whether the handler for all keys swallows; it stays false while
    // the detail objects are checked.
    bool swallowAll = false;
    hook.OnHookKeyboardAllKey = [&](int key, int state, int ext, bool& blocked, Cardinal scan) {
        seen.push_back({"all", key, state, ext, scan});
        blocked = swallowAll;
    };
    hook.OnHookKeyboardKey = [&](int key, int state, int ext, bool& blocked, Cardinal scan) {
        // The handler for all keys has just written false, so this true comes from the match
        // itself: a matched key is swallowed unless the handler says otherwise.
        EXPECT_TRUE(blocked);
        seen.push_back({"key", key, state, ext, scan});
    };
    hook.AddKeyboardHookObject({{0, 30, 0, 1}});
    hook.AddKeyboardHookObject({{66, 0, 1, 0}});
    // A key of -1 ends the walk through the objects; what was added behind it is not compared.
    hook.AddKeyboardHookObject({{-1, 0, 0, 0}});
    hook.AddKeyboardHookObject({{67, 0, 0, 1}}); // after the end marker
    hook.StartHookKeyboard();

    EXPECT_EQ(library().key(65, true, 10, false, 30), true);  // by scan code
    EXPECT_EQ(library().key(65, false, 20, false, 30), true); // releases too
    EXPECT_EQ(library().key(65, true, 30, true, 30), false);  // extended flag differs
    EXPECT_EQ(library().key(67, true, 40, false, 46), false); // behind the end marker
    EXPECT_EQ(library().key(65, true, 50, false, 30, 1), false) << "hook code not 0";
    swallowAll = true;
    // No object matches 68, so the key is swallowed on the word of the handler for all keys alone.
    EXPECT_EQ(library().key(68, true, 60, false, 32), true);

    // The two matching strokes raise "all" and then "key", the three others that count raise "all"
    // only: 2 * 2 + 3 = 7. The stroke with hook code 1 raises nothing.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_STREQ(seen[0].event, "all");
    EXPECT_STREQ(seen[1].event, "key");
    EXPECT_EQ(seen[1].key, 65);
    EXPECT_EQ(seen[1].state, 1);
    EXPECT_EQ(seen[1].scan, 30u);
    EXPECT_STREQ(seen[3].event, "key");
    EXPECT_EQ(seen[3].state, 0);
    EXPECT_STREQ(seen[4].event, "all");
    EXPECT_STREQ(seen[5].event, "all");
    EXPECT_EQ(seen[6].key, 68);

    hook.RemoveAllKeyboardHookObject();
    swallowAll = false;
    // The same stroke was swallowed at the start; with the objects gone nothing matches it and it
    // passes.
    EXPECT_EQ(library().key(65, true, 70, false, 30), false);
}

// ---- mouse watch

struct MouseWatchCase {
    const char* name;
    int message;
    // The high word that comes with the message: the signed wheel movement, or 1 or 2 for the X
    // button concerned.
    std::int16_t high;
    bool injected;
    TMouseButtons button; // expected, with the values below, when an event is raised
    int state;
    int exValue;
    // Stands for the button event only. A plain move has false here and still raises its own move
    // event.
    bool raised;
};

class MouseWatch : public NxHookFixture, public ::testing::WithParamInterface<MouseWatchCase> {};

TEST_P(MouseWatch, DecodesButtonStateAndExtraValue) {
    const auto& c = GetParam();
    std::vector<std::tuple<TMouseButtons, int, int>> seen;
    int moves = 0;
    hook.OnHookMouseAllButton = [&](TMouseButtons button, int state, std::int16_t ex, bool& b) {
        seen.emplace_back(button, state, ex);
        // Asks for swallowing each time, so a result of false shows that this handler was not
        // called.
        b = true;
    };
    hook.OnHookMouseMove = [&](int x, int y, TDateTime time) {
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        // The tick count 99 reaches the handler unconverted, as a floating-point number.
        EXPECT_EQ(time, 99.0);
        ++moves;
    };
    hook.StartHookMouse();
    const auto blocked = library().mouse(c.message, 99, 7, 8, c.high, c.injected);
    if (c.raised) {
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::make_tuple(c.button, c.state, c.exValue));
        EXPECT_EQ(blocked, true);
    } else {
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(blocked, false);
    }
    EXPECT_EQ(moves, c.message == WM_MOUSEMOVE && !c.injected ? 1 : 0);
}

// The sign of the high word picks WHEELUP or WHEELDOWN, and the value is passed on whole, as with
// -240. A wheel turn has state 1, as there is no release. The horizontal wheel still raises an
// event, but with BUTTON_NONE and an extra value of 0 in place of 120. Injected input raises
// neither a button nor a move event.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseWatch,
    ::testing::Values(
        MouseWatchCase{"WheelAway", WM_MOUSEWHEEL, 120, false, WHEELUP, 1, 120, true},
        MouseWatchCase{"WheelToward", WM_MOUSEWHEEL, -240, false, WHEELDOWN, 1, -240, true},
        MouseWatchCase{"XButton2Press", WM_XBUTTONDOWN, 2, false, XCLICK5, 1, 2, true},
        MouseWatchCase{"XButton1Release", WM_XBUTTONUP, 1, false, XCLICK4, 0, 1, true},
        MouseWatchCase{"RightRelease", WM_RBUTTONUP, 0, false, RCLICK, 0, 0, true},
        MouseWatchCase{"HorizontalWheel", WM_MOUSEHWHEEL, 120, false, BUTTON_NONE, 1, 0, true},
        MouseWatchCase{"InjectedClick", WM_LBUTTONDOWN, 0, true, BUTTON_NONE, 0, 0, false},
        MouseWatchCase{"MoveIsNeverSwallowed", WM_MOUSEMOVE, 0, false, BUTTON_NONE, 0, 0, false},
        MouseWatchCase{"InjectedMove", WM_MOUSEMOVE, 0, true, BUTTON_NONE, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NxHookFixture, MouseWatchMatchesDetailObjectsByMessageAndButton) {
    std::vector<TMouseButtons> seen;
    hook.OnHookMouseButton = [&](TMouseButtons button, int, bool&) { seen.push_back(button); };
    // A right button that keeps its own function: the walk ends without an event.
    hook.AddMouseHookObject({{RCLICK, mouseStateBit(RBUTTONDOWN), RCLICK, HOOK_DOWN}});
    // Same button and message as the object above, but never reached: the first match decides, so
    // the order of adding matters.
    hook.AddMouseHookObject({{RCLICK, mouseStateBit(RBUTTONDOWN), LCLICK, HOOK_DOWN}});
    hook.AddMouseHookObject(
        {{XCLICK5, static_cast<Word>(mouseStateBit(XBUTTONDOWN) | mouseStateBit(XBUTTONUP)), MCLICK,
          HOOK_UP}});
    hook.StartHookMouse();
    EXPECT_EQ(library().mouse(WM_RBUTTONDOWN, 10), false);
    // High word 1 means XCLICK4. The message is in the third object's set, but its button is
    // XCLICK5, so there is no match.
    EXPECT_EQ(library().mouse(WM_XBUTTONDOWN, 20, 0, 0, 1), false); // XCLICK4
    // Button and message both match, which raises the event. The handler leaves its flag alone and
    // the release is passed on.
    EXPECT_EQ(library().mouse(WM_XBUTTONUP, 30, 0, 0, 2), false);   // XCLICK5
    EXPECT_EQ(library().mouse(0x210, 40), false);                   // beyond the set
    EXPECT_EQ(seen, std::vector<TMouseButtons>{XCLICK5});
}

TEST(MouseButtonStrings, NamesEachButtonOfTheTableAndNothingOutsideIt) {
    std::set<TMouseButtons> named;
    std::set<QString> texts;
    for (const auto& row : MouseButtonStrings) {
        const QString text = GetMouseButtonString(row.MouseButton);
        EXPECT_EQ(text, QString::fromLatin1(row.ButtonDescription)) << int(row.MouseButton);
        EXPECT_FALSE(text.isEmpty()) << int(row.MouseButton);
        named.insert(row.MouseButton);
        texts.insert(text);
    }
    // Every button that clicks or turns the wheel has a row of its own and a text of its own.
    EXPECT_EQ(named, (std::set<TMouseButtons>{LCLICK, RCLICK, MCLICK, XCLICK4, XCLICK5, WHEELUP,
                                              WHEELDOWN}));
    // The text depends on the button alone, so two rows with the same button would also share a
    // text. As many texts as rows therefore means that no button and no text occurs twice.
    EXPECT_EQ(texts.size(), MouseButtonStrings.size());
    for (TMouseButtons outside :
         {BUTTON_NONE, BUTTONX1, BUTTONX2, BUTTONX3, static_cast<TMouseButtons>(0xFF)}) {
        // A button outside the table gives an empty string, so callers need no range check, not
        // even for 0xFF.
        EXPECT_EQ(GetMouseButtonString(outside), QString()) << int(outside);
    }
}

// ---- worker

TEST_F(NxHookFixture, ItemsPostedFromAnyThreadReachTheEventsOnTheMainThread) {
    // Needs no lock: it is touched only by the handlers, which run on the main thread, and by the
    // test body, which is on that thread too.
    std::vector<QString> seen;
    hook.OnRecordKeyboardMacroKey = [&](int type, int key, int, int, TDateTime, const QString& text,
                                        const QString&, const TMacroKeyList&) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        seen.push_back(QString("%1:%2:%3").arg(type).arg(key).arg(text));
    };
    hook.OnRecordMouseMacroKey = [&](int type, TMouseButtons button, int, Word x, Word, TDateTime,
                                     const QString& text, const QString&,
                                     const TMouseMacroKeyList&) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        seen.push_back(QString("%1:%2:%3:%4").arg(type).arg(int(button)).arg(x).arg(text));
    };
    std::thread poster([this] {
        TMACROKEYHOOK key{1, 1, 65, 0, 5.0, "A", "Down"};
        hook.PostRecordData(key);
        // The expected text is still "A", so posting has to take a copy; the poster may reuse or
        // destroy its item right after the call.
        key.MacroKeyString = "changed after posting";
        hook.PostRecordData(TMOUSEMACROKEY{1, 1, LCLICK, 3, 4, 0, 6.0, "Mouse Click", "Down"});
    });
    // Joins before the main thread handles events. Posting must therefore not wait for delivery,
    // or this would hang.
    poster.join();
    QElapsedTimer waited;
    waited.start();
    // Delivery needs a running event loop, which this stands in for. It ends when both events are
    // in and gives up after 10 seconds.
    while (seen.size() < 2 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The order of posting is kept, across keyboard and mouse items as well.
    EXPECT_EQ(seen, (std::vector<QString>{"1:65:A", "1:1:3:Mouse Click"}));
}

TEST(NxHookWorker, DestroyingWithQueuedWorkNeverCallsIntoTheGoneComponent) {
    auto loader = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader scope(loader);
    // How far the worker gets before the component goes varies from run to run, so the sequence is
    // repeated to meet different timings.
    for (int round = 0; round < 20; ++round) {
        auto hook = std::make_unique<TnxHook>();
        hook->OnRecordKeyboardMacroKey = [](int, int, int, int, TDateTime, const QString&,
                                            const QString&, const TMacroKeyList&) {
            ADD_FAILURE() << "event of a destroyed component";
        };
        hook->PostRecordData(TMACROKEYHOOK{1, 1, 65, 0, 0.0, {}, {}});
        // Destroyed with the item possibly still queued, in work, or on its way to the main
        // thread.
        hook.reset();
        // Delivers whatever is pending for the main thread now, while the component no longer
        // exists; a late event would show up here as a failure.
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace tzgm
