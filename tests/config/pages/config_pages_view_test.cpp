// The pages' widgets offscreen, driven by objectName: the function menu writes the button,
// the macro limit shows its message, the DPI, light, rate and pointer controls reach the
// profile, tabs switch, and every visible text came through the translation.
#include "config/pages/config_pages_view.h"
#include "config/pages/mouse_top_view.h"
#include "config/pages/page_controls.h"
#include "config/pages/pages_fixture.h"
#include "support/menu_choice.h"
#include "support/named_control.h"
#include "support/wait_until.h"
#include "uikit/language/translate.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

namespace tzgm::test {
namespace {

// Drives the widgets of the configuration pages by object name and checks what arrives in the page
// state, the profiles and the fake device and desktop. The fixture puts a ConfigPagesView over the
// shared pages object into a plain window, so a change made in a widget can be read from pages,
// and one made through pages can be read from the widgets. Clicks and slider moves take effect at
// once and are checked directly. Menu choices are queued, so the tests wait for their result
// before they check anything that depends on it.
class PagesViewTest : public PagesTest {
protected:
    // The members are complete when this body runs, so the view can already fill the window. The
    // window has to be shown as well, because the tests ask for isVisible() and send mouse clicks
    // to its controls.
    PagesViewTest() {
        window.resize(819, 595);
        view.Initialize();
        window.show();
    }
    template <typename T = QWidget> T* find(const char* name) {
        return namedControl<T>(window, name);
    }
    // Sends a mouse click to a point of the widget instead of calling its click(), so the widget's
    // own hit test takes part. The ASSERT leaves this helper only; a calling test goes on after a
    // missing control.
    void click(const char* name) {
        auto* widget = find<QWidget>(name);
        ASSERT_NE(widget, nullptr);
        // A radio takes clicks on its mark and text only.
        const QPoint at = qobject_cast<QRadioButton*>(widget) != nullptr
                              ? QPoint(8, widget->height() / 2)
                              : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }
    // Chooses an entry of the open function menu as the user would, by its position path.
    void chooseInMenu(std::initializer_list<int> path) {
        // The qualification is needed, because the member of the same name hides the free
        // function.
        test::chooseInMenu(*view.FunctionMenu(), path);
    }

    // Declared before view, which takes its address. Members are built in this order and destroyed
    // in reverse, so the view goes before its window.
    QWidget window;
    // Addresses as an installation would set them; the build's own settings may set none.
    ConfigPagesView view{pages, &window,
                         HelpPageSettings{QStringLiteral("https://www.example.com/download"),
                                          QStringLiteral("https://www.example.com"),
                                          QStringLiteral("+1 000 000 0000")}};
};

TEST_F(PagesViewTest, EveryNamedControlIsThere) {
    for (const char* name : {"BtnSet1",
                             "BtnSet8",
                             "Btnset9",
                             "TrackAccele",
                             "TrackPointSpeed",
                             "TrackScrollSpeed",
                             "TrackMouseDBClick",
                             "ListBoxMouseTest",
                             "ImageTest",
                             "BtnCPI1",
                             "BtnCPI2",
                             "BTNCPI3",
                             "BTNCPI4",
                             "CheckCPI1",
                             "TrackCPI4X",
                             "TrackCPI4Y",
                             "TxtCPI1XNum",
                             "TxtCPI4YNum",
                             "RoundRect1",
                             "RTC1",
                             "RTC7",
                             "ComboColorSelect",
                             "Rectangle10",
                             "Rectangle42",
                             "RadioLevelClose",
                             "RadioLevelHigh",
                             "RadioSPClose",
                             "RadioSPHigh",
                             "LabelWebsite",
                             "BSBTNGOUPDATE",
                             "LabelCompanyWebsite",
                             "BSBTNGOCOMPANYWEBSITE",
                             "BSBTNPROFILE1",
                             "BSBTNPROFILE5",
                             "BTNMODE1",
                             "BTNMODE2",
                             "BSBTNMODE1",
                             "LabelMode1Profile",
                             "LabelMode2Profile",
                             "BSBTNCONFIGNORMAL",
                             "BSBTNCONFIGSHIFTPLUS",
                             "BSBTNLOADPROFILE",
                             "BSBTNSAVEPROFILE",
                             "BSBTNRESTORE",
                             "REPORTRATE125",
                             "REPORTRATE333",
                             "REPORTRATE1000",
                             "LabelVersion",
                             "PopupBoxLanguage",
                             "BSBTNOPTIONS",
                             "TabControlMain",
                             "BtnMainConfig",
                             "BtnCPI",
                             "BtnColor",
                             "BtnUpdate"}) {
        find(name);
    }
    // These controls are built and can be found by name, but are not shown. The check means
    // something because the fixture has shown the window; before that, isVisible() would be false
    // for the others too.
    EXPECT_FALSE(find("REPORTRATE333")->isVisible());
    EXPECT_FALSE(find("Btnset9")->isVisible());
    EXPECT_FALSE(find("BtnUpdate")->isVisible());
    EXPECT_FALSE(find("PopupBoxLanguage")->isVisible());
    EXPECT_EQ(find<QAbstractButton>("BtnSet1")->text(), QStringLiteral("Click"));
}

TEST_F(PagesViewTest, TheFunctionMenuWritesTheClickedButton) {
    click("BtnSet3");
    ASSERT_FALSE(view.FunctionMenu()->OpenLevels().isEmpty());
    // The click has noted which button the menu is for, counted from 0, and the choice made next
    // goes to that button.
    EXPECT_EQ(pages.PlaceButtonTag(), 2);
    chooseInMenu({7, 1}); // Basic / Copy
    // The choice arrives through the event loop, so the record is not yet changed when
    // chooseInMenu() returns. Path 7, 1 counts from 0 and leads to id 801 + 1.
    ASSERT_TRUE(waitUntil([&] { return button(2).MenuID == 802; }));
    EXPECT_EQ(button(2).FunctionIndex, 8);
    EXPECT_EQ(button(2).FunctionGroup, 3);
    EXPECT_EQ(button(2).FunctionCode, 15);
    EXPECT_EQ(find<QAbstractButton>("BtnSet3")->text(), QStringLiteral("Copy"));
    EXPECT_TRUE(view.FunctionMenu()->OpenLevels().isEmpty());
}

TEST_F(PagesViewTest, TheSixthMacroShowsTheLimitAndKeepsTheOldEntry) {
    useMacros({"M0", "M1", "M2", "M3", "M4", "M5"});
    for (int i = 0; i < 6; ++i) {
        // M0 to M4 go to the first five buttons and M5 to BtnSet7, whose default caption makes a
        // refusal easy to see. The temporary byte array lives until the end of the whole
        // statement, so the pointer stays valid during the click.
        click(i == 5 ? "BtnSet7" : QStringLiteral("BtnSet%1").arg(i + 1).toUtf8().constData());
        // Entry 0 of the macro submenu is the manager, so macro i sits at i + 1.
        chooseInMenu({10, i + 1});
        // Lets the queued choice be carried out before the next turn clicks another button and
        // opens the menu for that one.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return dialogs.messages.size() == 1; }));
    EXPECT_EQ(
        dialogs.messages[0],
        QStringLiteral("Warning!|You can assign macro function to buttons shall not exceed 5!"));
    EXPECT_EQ(find<QAbstractButton>("BtnSet7")->text(), QStringLiteral("Fire Key(Multi-Click)"));
    EXPECT_EQ(find<QAbstractButton>("BtnSet5")->text(), QStringLiteral("5.Macro<M4>"));
}

TEST_F(PagesViewTest, HoverShowsTheKeyAndTheHoverColours) {
    dialogs.combo = {0x43, 0, 0x56, 0, MOD_CTRL};
    choose(1, 7);
    auto* b = find<PageButton>("BtnSet2");
    EXPECT_EQ(b->Detail(), QStringLiteral("Ctrl+C+V")); // shown without hovering too
    // The enter and leave events are sent straight to the widget, so the result does not depend on
    // where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(b, &enter);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Ctrl+C+V"));
    EXPECT_EQ(b->TextColour(), QColor::fromRgba(0xFF000000));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b, &leave);
    EXPECT_EQ(b->TextColour(), QColor::fromRgba(0xFFB6B5B5));
}

TEST_F(PagesViewTest, LinkedDpiTracksAndTheLastStageOn) {
    // Moving X alone must take Y along. The labels show 2500 for position 5, while the profile
    // keeps the position itself; index 2 is the third stage.
    find<QSlider>("TrackCPI3X")->setValue(5);
    EXPECT_EQ(find<QSlider>("TrackCPI3Y")->value(), 5);
    EXPECT_EQ(find<QLabel>("TxtCPI3XNum")->text(), QStringLiteral("2500"));
    EXPECT_EQ(find<QLabel>("TxtCPI3YNum")->text(), QStringLiteral("2500"));
    EXPECT_EQ(mouse().CPIState[2].Y, 5);
    // Switches the first three stages off, so that the fourth is the last one on.
    for (const char* stage : {"BtnCPI1", "BtnCPI2", "BTNCPI3"}) {
        click(stage);
    }
    EXPECT_FALSE(find<QSlider>("TrackCPI1X")->isEnabled());
    EXPECT_EQ(find<PageButton>("BtnCPI1")->StyleName(), QStringLiteral("BUTTONDPI2"));
    click("BTNCPI4"); // the last stage on springs back
    // A checked level button stands for a stage that is off. Unchecked after the click therefore
    // means that the button went back and the stage stayed on.
    EXPECT_FALSE(find<QAbstractButton>("BTNCPI4")->isChecked());
    EXPECT_EQ(mouse().CPIState[3].Enabled, 1);
    // With stages 0 to 2 off, the current stage can only be the last one.
    EXPECT_EQ(mouse().CurrentCPIIndex, 3);
}

// The release of any mouse button over a level button runs its handler: a right or middle
// click leaves the stage as it is and still sets the level count and the current stage.
TEST_F(PagesViewTest, AnyMouseButtonsReleaseOnADpiLevelButtonRunsItsHandler) {
    click("BtnCPI1"); // stage 0 off: stage 1 becomes the current one
    // The field off is the state expected before and after the click: stage 0 was switched off
    // above, the other two are on.
    const struct {
        const char* level;
        int stage;
        Qt::MouseButton button;
        bool off;
    } cases[] = {{"BtnCPI1", 0, Qt::RightButton, true},
                 {"BtnCPI2", 1, Qt::RightButton, false},
                 {"BTNCPI3", 2, Qt::MiddleButton, false}};
    for (const auto& c : cases) {
        // Both values are wrong on purpose and set again for each case. If the handler did not
        // run, 2 and 3 would still be there instead of the 4 and 1 expected below.
        mouse().CPILevel = 2;
        mouse().CurrentCPIIndex = 3;
        state.SettingsModified = false;
        QTest::mouseClick(find(c.level), c.button);
        EXPECT_EQ(find<QAbstractButton>(c.level)->isChecked(), c.off) << c.level;
        EXPECT_EQ(mouse().CPIState[c.stage].Enabled, c.off ? 0 : 1) << c.level;
        // Whichever button is clicked, stage 1 is the first one still on, because stage 0 is off.
        EXPECT_EQ(mouse().CurrentCPIIndex, 1) << c.level;
        // The count comes out as 4 although one stage is off, so it is not the number of stages
        // that are on.
        EXPECT_EQ(dm->FCurrentProfileInfo.MouseSettingInfo.CPILevel, 4) << c.level;
        EXPECT_TRUE(state.SettingsModified) << c.level;
    }
}

TEST_F(PagesViewTest, ColourRatesAndPointerReachTheProfile) {
    // The colour squares are on another page, which has to be shown before they can be clicked.
    click("BtnColor");
    click("RTC2");
    EXPECT_EQ(device.lights.size(), 2u);
    // The value is written as alpha, red, green, blue: opaque, with red FF, green 47 and blue 00.
    EXPECT_EQ(find<LightPreview>("RoundRect1")->StrokeColour(), 0xFFFF4700u);
    click("RadioLevelHigh");
    EXPECT_EQ(mouse().LEDConfig.BRIGHT_LEVEL, 3);
    // Still 2: the brightness click changes the profile but sends nothing more to the lights.
    EXPECT_EQ(device.lights.size(), 2u);
    click("REPORTRATE250");
    // Read from the stored profile and not from the current record, which shows that the rate is
    // saved without a further step.
    EXPECT_EQ(stored(3)->MouseSettingInfo.ReportRate, 250);
    click("BtnMainConfig");
    find<QSlider>("TrackMouseDBClick")->setValue(300);
    // The track runs against the time: position 300 gives 800 ms here and 500 gives 600 ms in the
    // next test, in both cases 1100 less the position.
    EXPECT_EQ(desktop.doubleClickTimes.back(), 800);
}

// The pointer column shows its values; the acceleration scale stays within its track and marks
// the chosen level.
TEST_F(PagesViewTest, ThePointerColumnShowsItsValues) {
    // The values go in through pages, not through the sliders, so this checks the way from the
    // state back to the labels.
    pages.PointerTrackChanged(PointerTrack::PointerSpeed, 14);
    pages.PointerTrackChanged(PointerTrack::ScrollSpeed, 5);
    pages.PointerTrackChanged(PointerTrack::DoubleClick, 500);
    pages.PointerTrackChanged(PointerTrack::Acceleration, 2);
    EXPECT_EQ(find<QLabel>("LabelPointSpeedValue")->text(), QStringLiteral("14"));
    EXPECT_EQ(find<QLabel>("LabelScrollSpeedValue")->text(), QStringLiteral("5"));
    EXPECT_EQ(find<QLabel>("LabelDBClickValue")->text(), QStringLiteral("600 ms"));
    EXPECT_EQ(mouse().DoubleClickSpeed, 600);

    const QRect track = find("TrackAccele")->geometry();
    QStringList levels;
    for (const char* name :
         {"LabelAcceleNone", "LabelAcceleLow", "LabelAcceleMiddle", "LabelAcceleHigh"}) {
        auto* label = find<QLabel>(name);
        EXPECT_GE(label->x(), track.left()) << name;
        EXPECT_LE(label->geometry().right(), track.right()) << name;
        // A text wider than its label would be cut off, so the measured width has to fit.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
        // Bold marks the chosen level. Collecting the bold labels, instead of looking at one, also
        // finds a second mark left behind. Level 2 counts from 0: None, Low, Middle.
        if (label->font().bold()) {
            levels << label->text();
        }
    }
    EXPECT_EQ(levels, QStringList{QStringLiteral("Middle")});
}

// A stage that is off shows it on its tracks too; the light's colour is marked among the
// squares and follows the profile shown.
TEST_F(PagesViewTest, OffStagesAndTheChosenColourShow) {
    click("BtnCPI2");
    auto* off = find<QSlider>("TrackCPI2X");
    EXPECT_FALSE(off->isEnabled());
    // The two colours must differ, or the filled part of a disabled track would look the same as
    // that of an active one.
    EXPECT_NE(off->palette().color(QPalette::Disabled, QPalette::Highlight),
              off->palette().color(QPalette::Active, QPalette::Highlight));

    // Goes through the seven squares and lists those that are marked, so an old mark that was not
    // cleared shows up as a second name.
    const auto chosen = [&] {
        QStringList names;
        for (int k = 1; k <= 7; ++k) {
            const QString name = QStringLiteral("RTC%1").arg(k);
            if (find<ColourSquare>(name.toUtf8().constData())->IsChosen()) {
                names << name;
            }
        }
        return names;
    };
    click("BtnColor");
    EXPECT_EQ(chosen(), QStringList()); // the default's pure red is none of the squares
    click("RTC5");
    EXPECT_EQ(chosen(), QStringList{QStringLiteral("RTC5")});
    auto other = stored(2);
    // The colour is written into another stored profile without touching a widget. The mark can
    // then move to RTC6 only by showing that profile, which has to happen after the save.
    other->MouseSettingInfo.LEDConfig.R = 0x0F;
    other->MouseSettingInfo.LEDConfig.G = 0x0F;
    other->MouseSettingInfo.LEDConfig.B = 0xBD;
    dm->SaveBackToProfileInfo(*other, 2);
    pages.ProfileButtonClicked(2);
    EXPECT_EQ(chosen(), QStringList{QStringLiteral("RTC6")});
}

// Each assignment button's line ends on the button of the mouse it stands for; no two lines
// cross or run close together, and none passes over another small button of the drawing.
TEST_F(PagesViewTest, EachLeaderLineEndsOnItsMouseButton) {
    const std::array<std::pair<const char*, const char*>, 8> places{{
        {"BtnSet1", "button-left"},
        {"BtnSet2", "button-right"},
        {"BtnSet3", "button-wheel"},
        {"BtnSet4", "button-side-front"},
        {"BtnSet5", "button-side-back"},
        {"BtnSet6", "button-dpi"},
        {"BtnSet7", "button-thumb-front"},
        {"BtnSet8", "button-thumb-back"},
    }};
    // The left and right buttons are not in this list, so a line may run across them on its way to
    // a smaller one.
    const QStringList small{"button-wheel",     "button-dpi",         "button-side-front",
                            "button-side-back", "button-thumb-front", "button-thumb-back"};
    auto* picture = find<MouseTopView>("ImageMouse");
    auto* leaders = find<LeaderLines>("LeaderLines");
    // Points every pixel along a path.
    const auto along = [](const QList<QPointF>& path) {
        QList<QPointF> points;
        for (qsizetype k = 0; k + 1 < path.size(); ++k) {
            const QLineF run(path[k], path[k + 1]);
            // Steps by one pixel, so the last point can fall short of the end by less than a
            // pixel.
            for (qreal d = 0; d <= run.length(); d += 1) {
                // The lower bound of 1 guards very short runs. A run of length 0 has the single
                // step d = 0 and yields its start point instead of dividing 0 by 0.
                points << run.pointAt(d / std::max<qreal>(run.length(), 1));
            }
        }
        return points;
    };
    std::vector<QList<QPointF>> paths;
    for (const auto& [name, element] : places) {
        const QList<QPointF> path = leaders->PathOf(find(name));
        ASSERT_GE(path.size(), 2) << name;
        const QRect button = find(name)->geometry();
        // QRect::right() is the last column inside the button, so a start 4 further on leaves
        // three free pixels, give or take the tolerance of one.
        EXPECT_NEAR(path.front().x(), button.right() + 4, 1) << name;
        EXPECT_NEAR(path.front().y(), button.center().y(), 1) << name;
        // The bounds are compared directly with points of the path, so the picture and the leader
        // lines have to give their positions in the same coordinates.
        const QRectF target = picture->ButtonBounds(QString::fromLatin1(element));
        ASSERT_FALSE(target.isEmpty()) << element;
        EXPECT_TRUE(target.contains(path.back())) << name << " ends outside " << element;
        for (const QString& other : small) {
            if (other == QLatin1String(element)) {
                continue;
            }
            // Shrunk by a pixel on each side, so that a line which merely touches the edge does
            // not count as passing over.
            const QRectF bounds = picture->ButtonBounds(other).adjusted(1, 1, -1, -1);
            for (const QPointF& point : along(path)) {
                if (bounds.contains(point)) {
                    ADD_FAILURE() << name << " passes over " << other.toStdString();
                    // One failure for a line and a button is enough; without this, each further
                    // point inside would report again.
                    break;
                }
            }
        }
        paths.push_back(path);
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Starting at i + 1 compares each pair once, which makes 28 pairs for 8 lines.
        for (std::size_t j = i + 1; j < paths.size(); ++j) {
            qreal closest = 1e9;
            // Measures the distance between sampled points. Where two lines cross, some of these
            // points lie about a pixel apart or less, so the limit of 6 catches crossings as well
            // as lines that run too close.
            for (const QPointF& p : along(paths[i])) {
                for (const QPointF& q : along(paths[j])) {
                    closest = std::min(closest, QLineF(p, q).length());
                }
            }
            EXPECT_GE(closest, 6) << places[i].first << " and " << places[j].first;
        }
    }
}

TEST_F(PagesViewTest, TabButtonsShowTheirPageAndOnlyThemselvesPressed) {
    click("BtnColor");
    EXPECT_EQ(find<QStackedWidget>("TabControlMainPages")->currentIndex(), 2);
    for (const char* tab : {"BtnMainConfig", "BtnCPI", "BtnUpdate"}) {
        EXPECT_FALSE(find<QAbstractButton>(tab)->isChecked()) << tab;
    }
    EXPECT_TRUE(find<QAbstractButton>("BtnColor")->isChecked());
}

TEST_F(PagesViewTest, ModeAndProfileButtons) {
    click("BTNMODE2");
    EXPECT_TRUE(find<QAbstractButton>("BTNMODE2")->isChecked());
    EXPECT_FALSE(find<QAbstractButton>("BTNMODE1")->isChecked());
    // Slots count from 0, so the second mode is sent to the device as 1.
    EXPECT_EQ(device.modeSlots, std::vector<int>{1});
    const auto badges = [&] {
        QStringList shown;
        for (const char* name : {"BTNMODE1", "BTNMODE2", "BSBTNPROFILE1", "BSBTNPROFILE2",
                                 "BSBTNPROFILE3", "BSBTNPROFILE4", "BSBTNPROFILE5"}) {
            shown << find<PageButton>(name)->Badge();
        }
        return shown;
    };
    // The two mode buttons show the number of their profile; the five profile buttons show the
    // modes that use them, and stay empty if there is none.
    EXPECT_EQ(badges(), (QStringList{"#1", "#2", "M1", "M2", "", "", ""}));
    click("BSBTNPROFILE4");
    EXPECT_TRUE(find<QAbstractButton>("BSBTNPROFILE4")->isChecked());
    EXPECT_FALSE(find<QAbstractButton>("BSBTNPROFILE2")->isChecked());
    // Entry 2 holds the second mode's profile, counted from 0: profile 4 is stored as 3.
    EXPECT_EQ(dm->FAllProfileSettingInfo.ReservedData.IntegerData[2], 3);
    // Mode2 now goes to profile 4: its button and the profile buttons say so at once.
    EXPECT_EQ(badges(), (QStringList{"#1", "#4", "M1", "", "", "M2", ""}));
    // A profile button assigns its profile to the mode that is selected, so the mode has to be
    // changed first. With both modes on profile 4 the two marks merge into "M1+2", and profile 1
    // loses its own.
    click("BTNMODE1");
    click("BSBTNPROFILE4");
    EXPECT_EQ(badges(), (QStringList{"#4", "#4", "", "", "", "M1+2", ""}));
}

// Every text a user can see is shown through the translation, so a language switch reaches
// it; what is left are the texts the pages build (captions from the menu, numbers, settings).
TEST_F(PagesViewTest, EveryVisibleTextCameThroughTheTranslation) {
    QStringList untranslated;
    // Each page has to be brought up in turn, because controls on the hidden pages are skipped
    // below.
    for (int tab = 0; tab < 4; ++tab) {
        pages.SelectMainTab(tab);
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisible()) {
                continue;
            }
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w)) {
                text = l->text();
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                text = b->text();
            }
            if (text.isEmpty() || !SourceText(w).isEmpty()) {
                if (!text.isEmpty()) {
                    // A widget that has a source text must show exactly what the translation makes
                    // of it. Text set past the translation fails here instead of landing in the
                    // list.
                    EXPECT_EQ(text, uikit::Translate(SourceText(w)))
                        << w->objectName().toStdString();
                }
                continue;
            }
            untranslated << w->objectName();
        }
    }
    // Controls outside the pages are met once per tab, so names can repeat. Sorting makes the
    // result independent of the order of the widget tree; the expected list has to be kept in that
    // same order.
    untranslated.removeDuplicates();
    untranslated.sort();
    // Menu captions (already translated), the pointer values, DPI numbers and the help page's
    // settings.
    EXPECT_EQ(untranslated, (QStringList{"BtnSet1",
                                         "BtnSet2",
                                         "BtnSet3",
                                         "BtnSet4",
                                         "BtnSet5",
                                         "BtnSet6",
                                         "BtnSet7",
                                         "BtnSet8",
                                         "LabelCompanyWebsite",
                                         "LabelDBClickValue",
                                         "LabelPointSpeedValue",
                                         "LabelScrollSpeedValue",
                                         "LabelServiceCall",
                                         "LabelWebsite",
                                         "TxtCPI1XNum",
                                         "TxtCPI1YNum",
                                         "TxtCPI2XNum",
                                         "TxtCPI2YNum",
                                         "TxtCPI3XNum",
                                         "TxtCPI3YNum",
                                         "TxtCPI4XNum",
                                         "TxtCPI4YNum"}));
}

} // namespace
} // namespace tzgm::test

namespace tzgm::test {
namespace {

TEST_F(PagesViewTest, TheDoubleClickTestBoxCentresOnceAndTurnsOnADoubleClick) {
    auto* box = find<QScrollArea>("ListBoxMouseTest");
    // The box centres itself while it is painted, and the scroll ranges may not be ready at the
    // first paint. The repaint is therefore repeated until the position has moved.
    ASSERT_TRUE(waitUntil([&] {
        box->viewport()->repaint();
        return box->horizontalScrollBar()->value() > 0;
    }));
    // Half of an odd maximum is rounded down, as integer division does.
    EXPECT_EQ(box->horizontalScrollBar()->value(), box->horizontalScrollBar()->maximum() / 2);
    EXPECT_EQ(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum() / 2);
    // The counter stands at 0 once the box is centred, and from then on a repaint leaves the
    // scroll position alone.
    EXPECT_EQ(state.MouseTestCentreCount, 0);
    // Moved away from the centre so that another centring would be visible.
    box->horizontalScrollBar()->setValue(0);
    box->viewport()->repaint();
    EXPECT_EQ(box->horizontalScrollBar()->value(), 0); // later paints do nothing

    auto* picture = find<TurningPicture>("ImageTest");
    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_TRUE(pages.View().DoubleClickTestTurning);
    // The turning ends by itself after a while, and the picture must then be back at angle 0.
    ASSERT_TRUE(waitUntil([&] { return !pages.View().DoubleClickTestTurning; }));
    EXPECT_EQ(picture->RotateAngle(), 0);
}

} // namespace
} // namespace tzgm::test

namespace tzgm::test {
namespace {

TEST_F(PagesViewTest, TheHiddenModeButtonOpensTheMemorySlotMenuOnItsProfile) {
    find<QAbstractButton>("BSBTNMODE2")->click(); // hidden in the form: clicked from code
    uikit::TnxMenuEx* menu = view.MemorySlotMenu();
    ASSERT_FALSE(menu->OpenLevels().isEmpty());
    // Menu ids count from 1 here, and the second mode starts on profile 2.
    EXPECT_EQ(menu->SelectedMenuID(), 2);
    // Items count from 0, so item 4 is "Profile #5", and 4 is also the value stored for the mode.
    // The click is queued, which is why the label is waited for.
    menu->QueueClick(menu->Items()->Items(4));
    ASSERT_TRUE(waitUntil([&] { return pages.View().Mode2Label == QStringLiteral("Profile #5"); }));
    EXPECT_EQ(find<QLabel>("LabelMode2Profile")->text(), QStringLiteral("Profile #5"));
    EXPECT_EQ(dm->FAllProfileSettingInfo.ReservedData.IntegerData[2], 4);
}

TEST_F(PagesViewTest, FileButtonsGoThroughTheDialogs) {
    dialogs.saveName = registry.filePath(QStringLiteral("p.GPX"));
    click("BSBTNSAVEPROFILE");
    ASSERT_TRUE(QFile::exists(dialogs.saveName));
    // The answer has to be in place before the click, because the question is asked during it. The
    // user declines here.
    dialogs.restoreAnswer = false;
    click("BSBTNRESTORE");
    EXPECT_EQ(dialogs.questions.size(), 1);
    // Loads the file that was saved above, so the order of these steps matters. The flag is
    // cleared first to show that loading counts as an edit.
    dialogs.openName = dialogs.saveName;
    state.SettingsModified = false;
    click("BSBTNLOADPROFILE");
    EXPECT_TRUE(state.SettingsModified);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PagesViewTest, TheOptionsMenuShowsItsChecks) {
    // Brings the check marks into line with the current settings. It is called again after the
    // rate has changed, before the marks are read a second time.
    view.FillMenus();
    uikit::TnxMenuItemsEx* rates = view.OptionsMenu()->Items()->Items(0)->SubItems();
    EXPECT_TRUE(rates->Items(3)->Checked); // 500 Hz, the default
    // Opens the menu first, so that the queued click meets an open menu, as it would for a user.
    view.OptionsMenu()->ShowMainMenu(0, find("BtnSet1"), uikit::TvgPlacement::Mouse);
    view.OptionsMenu()->QueueClick(rates->Items(0));
    ASSERT_TRUE(waitUntil([&] { return mouse().ReportRate == 125; }));
    view.FillMenus();
    // Looked up from the top again instead of through rates, as filling the menus may have
    // replaced the items.
    EXPECT_TRUE(view.OptionsMenu()->Items()->Items(0)->SubItems()->Items(0)->Checked);
    EXPECT_TRUE(find<QRadioButton>("REPORTRATE125")->isChecked());
}

} // namespace
} // namespace tzgm::test

namespace tzgm::test {
namespace {

// A row of the help page whose value the installation does not set is left out whole, so the
// page never shows an address or number that is not there; the rows that are set stay.
TEST_F(PagesViewTest, TheHelpPageLeavesOutEveryRowThatIsNotSet) {
    // The settings are given as update address, company address and service number. An empty one
    // must take its title and value with it, and for the two addresses also the button.
    const struct {
        HelpPageSettings settings;
        QStringList shown;
    } cases[] = {
        {{}, {}},
        {{QString(), QStringLiteral("https://maker.test"), QString()},
         {"LabelCompanyTitle", "LabelCompanyWebsite", "BSBTNGOCOMPANYWEBSITE"}},
        {{QStringLiteral("https://maker.test/update"), QString(), QStringLiteral("123")},
         {"LabelUpdateTitle", "LabelWebsite", "BSBTNGOUPDATE", "LabelServiceTitle",
          "LabelServiceCall"}},
    };
    const QStringList rows{"LabelUpdateTitle",  "LabelWebsite",        "BSBTNGOUPDATE",
                           "LabelCompanyTitle", "LabelCompanyWebsite", "BSBTNGOCOMPANYWEBSITE",
                           "LabelServiceTitle", "LabelServiceCall"};
    for (const auto& c : cases) {
        QWidget other;
        other.resize(819, 595);
        // A second view on the same pages object, next to the fixture's own. It is declared after
        // its window, so it is destroyed before it.
        ConfigPagesView otherView(pages, &other, c.settings);
        otherView.Initialize();
        other.show();
        // The help page has to be the one shown, since isVisible() is false for controls on a
        // hidden page.
        pages.SelectMainTab(3);
        QStringList shown;
        for (const QString& row : rows) {
            if (namedControl<QWidget>(other, row.toUtf8().constData())->isVisible()) {
                shown << row;
            }
        }
        EXPECT_EQ(shown, c.shown);
        // Proves that the help page is really showing. Without this, the first case, which expects
        // no rows, would also pass on the wrong page.
        EXPECT_TRUE(namedControl<QWidget>(other, "LabelHelpText")->isVisible());
    }
}

TEST_F(PagesViewTest, TheHelpPagesLinkButtonsOpenTheirAddresses) {
    pages.SelectMainTab(3);
    click("BSBTNGOUPDATE");
    click("BSBTNGOCOMPANYWEBSITE");
    // The fake desktop records the addresses in the order of the clicks, so they are compared with
    // the texts of the two labels in that order.
    EXPECT_EQ(desktop.opened, (QStringList{find<QLabel>("LabelWebsite")->text(),
                                           find<QLabel>("LabelCompanyWebsite")->text()}));
}

} // namespace
} // namespace tzgm::test
