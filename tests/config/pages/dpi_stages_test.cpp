// DPI stages: switching stages on and off, the last stage on, linked tracks, the shown DPI.
#include "config/pages/pages_fixture.h"

namespace tzgm::test {
namespace {

// Drives the DPI rows of the pages and compares three places after each step: the row view, the
// working mouse record and, in one test, the stored profile. A test that edits the working record
// by hand saves it back and then refreshes the pages, so record, profile and view agree before the
// action under test. A level button that is pressed means its stage is off, so LevelPressed and
// RowEnabled are opposites here.
class DpiTest : public PagesTest {
protected:
    void enableOnly(std::initializer_list<int> on) {
        for (int i = 0; i < 4; ++i) {
            mouse().CPIState[i].Enabled = 0;
        }
        for (int i : on) {
            mouse().CPIState[i].Enabled = 1;
        }
        // The flags were written straight into the working record, so they go to the profile
        // before the refresh.
        dm->SaveBackToCurrentProfileInfo();
        pages.RefreshPages();
        // Cleared last, so a later true can come only from the action the test performs.
        state.SettingsModified = false;
    }
};

TEST_F(DpiTest, SwitchingAStageOffDisablesItsRowAndMovesTheCurrentStage) {
    enableOnly({0, 2});
    pages.DPILevelButtonReleased(0, true);
    EXPECT_EQ(mouse().CPIState[0].Enabled, 0);
    EXPECT_FALSE(pages.View().DPIRows[0].RowEnabled);
    EXPECT_TRUE(pages.View().DPIRows[0].LevelPressed);
    EXPECT_EQ(mouse().CurrentCPIIndex, 2);
    // CPILevel is 4 with stage 2 current, and also 4 with stage 3 current in the next test, so it
    // does not follow the index.
    EXPECT_EQ(mouse().CPILevel, 4);
    EXPECT_TRUE(state.SettingsModified);
    EXPECT_EQ(stored(0)->MouseSettingInfo.CPIState[0].Enabled, 0);

    pages.DPILevelButtonReleased(0, false); // on again
    EXPECT_EQ(mouse().CPIState[0].Enabled, 1);
    EXPECT_TRUE(pages.View().DPIRows[0].RowEnabled);
    EXPECT_EQ(mouse().CurrentCPIIndex, 0);
}

TEST_F(DpiTest, TheLastStageOnSpringsBack) {
    enableOnly({3});
    // Starts at 2 so that the 4 expected below shows that the release wrote it.
    mouse().CPILevel = 2;
    dm->SaveBackToCurrentProfileInfo();
    pages.DPILevelButtonReleased(3, true);
    EXPECT_EQ(mouse().CPIState[3].Enabled, 1);
    EXPECT_FALSE(pages.View().DPIRows[3].LevelPressed);
    EXPECT_TRUE(pages.View().DPIRows[3].RowEnabled);
    EXPECT_EQ(mouse().CurrentCPIIndex, 3);
    EXPECT_EQ(mouse().CPILevel, 4);
    // The refused switch still counts as a modification, though the stage stays on.
    EXPECT_TRUE(state.SettingsModified);
}

TEST_F(DpiTest, LinkedTracksMoveTogetherAndShowTheTableValue) {
    // The arguments are stage, axis (0 for X, 1 for Y) and track position. Position 5 is what the
    // record stores; 2500 is only its text.
    pages.DPITrackChanged(2, 0, 5);
    const DPIRowView& row = pages.View().DPIRows[2];
    EXPECT_EQ(row.XTrack, 5);
    EXPECT_EQ(row.YTrack, 5);
    EXPECT_EQ(row.XText, QStringLiteral("2500"));
    EXPECT_EQ(row.YText, QStringLiteral("2500"));
    EXPECT_EQ(mouse().CPIState[2].X, 5);
    EXPECT_EQ(mouse().CPIState[2].Y, 5);
    pages.DPITrackChanged(1, 1, 8); // the Y track moves X as well
    EXPECT_EQ(pages.View().DPIRows[1].XTrack, 8);
    EXPECT_EQ(pages.View().DPIRows[1].XText, QStringLiteral("4000"));
    EXPECT_EQ(mouse().CPIState[1].X, 8);
}

TEST_F(DpiTest, EveryPositionShowsItsDpi) {
    // Indexed by track position. The steps are 400 up to 2000 (position 4) and 500 from there, so
    // no single factor gives the text.
    const char* shown[] = {"400", "800", "1200", "1600", "2000", "2500", "3000", "3500", "4000"};
    for (int v = 0; v < 9; ++v) {
        pages.DPITrackChanged(0, 0, v);
        EXPECT_EQ(pages.View().DPIRows[0].XText, QString::fromUtf8(shown[v])) << v;
    }
    pages.DPITrackChanged(0, 0, 9); // no such position: nothing
    // The loop ended on position 8, and the refused 9 leaves it there.
    EXPECT_EQ(mouse().CPIState[0].X, 8);
}

TEST_F(DpiTest, AnUnlinkedStageStoresNothingAndKeepsItsTexts) {
    // A nonzero flag unlinks the X and Y of stage 1.
    mouse().UseDiffentXY[1] = 1;
    dm->SaveBackToCurrentProfileInfo();
    pages.RefreshPages();
    EXPECT_FALSE(pages.View().DPIRows[1].Linked);
    const Word x = mouse().CPIState[1].X;
    const QString text = pages.View().DPIRows[1].XText;
    pages.DPITrackChanged(1, 0, 0);
    EXPECT_EQ(mouse().CPIState[1].X, x);
    EXPECT_EQ(pages.View().DPIRows[1].XText, text);
}

TEST_F(DpiTest, AProfileWithStage1OffShowsItPressedAndDisabled) {
    enableOnly({0, 2, 3});
    EXPECT_TRUE(pages.View().DPIRows[1].LevelPressed);
    EXPECT_FALSE(pages.View().DPIRows[1].RowEnabled);
    EXPECT_FALSE(pages.View().DPIRows[0].LevelPressed);
}

TEST_F(DpiTest, ShowingAStageCopiesItsXIntoY) {
    mouse().CPIState[0].X = 6;
    mouse().CPIState[0].Y = 2;
    dm->SaveBackToCurrentProfileInfo();
    // The refresh also writes to the record: X 6 replaces the Y of 2, in the view and in the
    // working data.
    pages.RefreshPages();
    EXPECT_EQ(pages.View().DPIRows[0].YTrack, 6);
    EXPECT_EQ(mouse().CPIState[0].Y, 6);
}

} // namespace
} // namespace tzgm::test
