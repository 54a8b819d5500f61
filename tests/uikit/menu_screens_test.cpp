// Menu levels on a desktop of two screens, the left one at a negative origin: every level
// stays inside the available area of its target's screen. The checks run in a child process
// whose offscreen platform is given the two screens.
#include "menu_fixture.h"
#include "support/child_process.h"
#include "support/scoped_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace tzgm::test {
namespace {

constexpr char kScreens[] = R"({ "screens": [
  { "name": "left", "x": -1280, "y": 200, "width": 1280, "height": 720,
    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
  { "name": "main", "x": 0, "y": 0, "width": 1024, "height": 768,
    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";

TEST(MenuScreens, LevelsStayOnTheScreenOfTheirTarget) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kScreens);
    file.close();
    ScopedEnvironmentVariable platform("QT_QPA_PLATFORM",
                                       ("offscreen:configfile=" + config).toLocal8Bit());
    QString output;
    const int code = runProgram(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--gtest_also_run_disabled_tests"),
                                 QStringLiteral("--gtest_filter=MenuScreensChild.*")},
                                120000, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

class MenuScreensChild : public MenuFixture {};

TEST_F(MenuScreensChild, DISABLED_TwoScreens) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    const QRect left = screens[0]->availableGeometry();
    ASSERT_EQ(left.topLeft(), QPoint(-1280, 200));
    Fill(14, 13, 4);

    struct Place {
        QPoint host;
        const char* what;
    };
    for (Place p : {Place{QPoint(-330, 700), "left screen, lower right corner"},
                    Place{QPoint(-1300, 150), "left screen, beyond its upper left corner"},
                    Place{QPoint(-200, 800), "left screen, bottom, by the seam"}}) {
        menu->Items()->CloseAll();
        host->move(p.host);
        QTest::qWait(0);
        ASSERT_EQ(host->screen(), screens[0]) << p.what;
        Open();
        const QRect root = menu->Items()->PopupWindow()->geometry();
        EXPECT_TRUE(left.contains(root)) << p.what;
        MoveTo(RowCentre(menu->Items(), 13));
        TnxMenuItemsEx* sub = menu->Items()->Items(13)->SubItems();
        ASSERT_TRUE(sub->IsOpen()) << p.what;
        EXPECT_TRUE(left.contains(sub->PopupWindow()->geometry())) << p.what;
    }

    // Near the seam the sub-level would run onto the other screen: the right-edge move
    // applies at the left screen's own right edge.
    menu->Items()->CloseAll();
    host->move(left.right() - 300, left.top() + 20);
    QTest::qWait(0);
    Open();
    MoveTo(RowCentre(menu->Items(), 13));
    TnxMenuItemsEx* sub = menu->Items()->Items(13)->SubItems();
    ASSERT_TRUE(sub->IsOpen());
    EXPECT_LE(sub->PopupWindow()->geometry().right(), left.right());
}

} // namespace
} // namespace tzgm::test
