// The group indicator: its place on the work area (origin included), its text, and its two
// seconds from the latest call, without taking the focus.
#include "monitor/group_indicator.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

using namespace tzgm::monitor;
using tzgm::test::waitUntil;

namespace {

// Checks the placing as a plain calculation over made-up work areas, then the live window through
// ShowProfilePlusState, which makes the form or uses again the one GameProfilePlusStateForm
// returns. That form belongs to no test variable, so the fixture destroys it after each test. The
// case names end up in the test names and so keep to letters, digits and underscores.
struct PlaceCase {
    const char* name;
    QRect workArea;
    QPoint expected;
};

class IndicatorPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(IndicatorPlace, BottomCentreOfTheWorkArea) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(IndicatorPosition(c.workArea, QSize(211, 133)), c.expected);
}

// Left is the area's left plus half the spare width, and top is the area's bottom less 133 and a
// gap of 50: for 1920x1040, (1920 - 211) / 2 = 854 and 1040 - 133 - 50 = 857. The half is cut
// before the origin is added: -1280 + 534 = -746, where cutting -745.5 at the end would give -745.
INSTANTIATE_TEST_SUITE_P(
    WorkAreas, IndicatorPlace,
    ::testing::Values(
        PlaceCase{"taskbar_below", QRect(0, 0, 1920, 1040), QPoint(854, 857)},
        PlaceCase{"panel_left", QRect(64, 0, 1856, 1080), QPoint(886, 897)},
        PlaceCase{"panel_top", QRect(0, 32, 1920, 1048), QPoint(854, 897)},
        PlaceCase{"primary_right_of_another", QRect(1920, 0, 1280, 1024), QPoint(2454, 841)},
        PlaceCase{"primary_left_of_origin", QRect(-1280, -200, 1280, 1024), QPoint(-746, 641)},
        PlaceCase{"odd_width", QRect(0, 0, 1366, 728), QPoint(577, 545)}),
    [](const auto& info) { return std::string(info.param.name); });

class Indicator : public ::testing::Test {
protected:
    // A form left over would carry its last text into the next test, and the "General" expected of
    // a new form would not be there.
    void TearDown() override { DestroyProfilePlusState(); }
    // Stands in for a translation; the upper case in the shown text proves that the function was
    // applied.
    static QString Upper(const QString& text) { return text.toUpper(); }
};

TEST_F(Indicator, ShowsTheTranslatedGroupWithoutTakingTheFocus) {
    QWidget active;
    active.show();
    active.activateWindow();
    // Makes the widget active within Qt at once, so that a theft of the focus by the indicator
    // would show in activeWindow below.
    QApplication::setActiveWindow(&active);
    ShowProfilePlusState(1, &Indicator::Upper);
    TGameProfilePlusStateForm* form = GameProfilePlusStateForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->FCreateByOther);
    EXPECT_TRUE(form->isVisible());
    // Groups count from 0 in the call and from 1 in the text, so 1 shows as No.2.
    EXPECT_EQ(form->StateText(), QStringLiteral("GROUP(NO.2)"));
    EXPECT_EQ(form->size(), QSize(211, 133));
    EXPECT_TRUE(form->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QApplication::activeWindow(), &active);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form->pos(), IndicatorPosition(area, form->size()));
}

// A number outside the groups leaves the text alone: 7 on a new form keeps its first text, and -1
// after group 3 keeps "Group(No.4)".
TEST_F(Indicator, OtherGroupKeepsTheTextAndStillShows) {
    ShowProfilePlusState(7, nullptr);
    ASSERT_NE(GameProfilePlusStateForm(), nullptr);
    EXPECT_EQ(GameProfilePlusStateForm()->StateText(), QStringLiteral("General"));
    EXPECT_TRUE(GameProfilePlusStateForm()->isVisible());
    ShowProfilePlusState(3, nullptr);
    ShowProfilePlusState(-1, nullptr);
    EXPECT_EQ(GameProfilePlusStateForm()->StateText(), QStringLiteral("Group(No.4)"));
}

TEST_F(Indicator, HidesTwoSecondsAfterTheLatestCallAndComesBackAsTheSameWindow) {
    ShowProfilePlusState(0, nullptr);
    TGameProfilePlusStateForm* form = GameProfilePlusStateForm();
    EXPECT_EQ(form->TimerToClose().interval(), 2000);
    // Lets the countdown fall to about 1400 ms, so that a restart to 2000 is plain to see.
    tzgm::test::runEventLoopFor(std::chrono::milliseconds(600));
    const int before = form->TimerToClose().remainingTime();
    ShowProfilePlusState(2, nullptr);
    EXPECT_EQ(form->StateText(), QStringLiteral("Group(No.3)"));
    // The second call started the two seconds anew.
    EXPECT_GT(form->TimerToClose().remainingTime(), before);
    ASSERT_TRUE(waitUntil([&] { return !form->isVisible(); }));
    EXPECT_FALSE(form->TimerToClose().isActive());
    ShowProfilePlusState(1, nullptr);
    // Hiding does not destroy the form; pointers to it stay good until DestroyProfilePlusState.
    EXPECT_EQ(GameProfilePlusStateForm(), form);
    EXPECT_TRUE(form->isVisible());
}

} // namespace
