// The button-function menu as an assignment button opens it: it marks the function the button
// shows (the check on its entry, and the way to it through the levels), and its rows are
// drawn in the suite's palette, with captions that stay readable on every highlight.
#include "config/pages/config_pages_view.h"
#include "config/pages/pages_fixture.h"
#include "support/named_control.h"
#include "uikit/menus/menu_box.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"
#include "uikit/theme/contrast.h"
#include "uikit/theme/theme.h"

#include <QAbstractButton>
#include <QCursor>
#include <QTest>

namespace tzgm::test {
namespace {

using uikit::TnxMenuBox;
using uikit::TnxMenuItemsEx;

class FunctionMenuTest : public PagesTest {
protected:
    FunctionMenuTest() {
        window.resize(819, 595);
        view.Initialize();
        window.show();
    }
    ~FunctionMenuTest() override { menu().Items()->CloseAll(); }

    uikit::TnxMenuEx& menu() { return *view.FunctionMenu(); }
    void open(int buttonIndex) {
        menu().Items()->CloseAll();
        const QByteArray name = QStringLiteral("BtnSet%1").arg(buttonIndex + 1).toLatin1();
        auto* button = namedControl<QAbstractButton>(window, name.constData());
        ASSERT_NE(button, nullptr);
        // A click comes from the pointer on the button.
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(menu().Items()->IsOpen());
    }
    // The rows of a level that show the check, and those that mark the way to it.
    static QList<int> checkedRows(TnxMenuItemsEx* level) {
        QList<int> rows;
        TnxMenuBox* box = level->MenuBox();
        for (int i = 0; i < box->Count(); ++i) {
            if (box->ItemByIndex(i)->IsSelected() || box->ItemByIndex(i)->IsChecked()) {
                rows << i;
            }
        }
        return rows;
    }
    static QList<int> wayRows(TnxMenuItemsEx* level) {
        QList<int> rows;
        TnxMenuBox* box = level->MenuBox();
        for (int i = 0; i < box->Count(); ++i) {
            if (box->ItemByIndex(i)->HoldsSelection()) {
                rows << i;
            }
        }
        return rows;
    }

    QWidget window;
    config::ConfigPagesView view{pages, &window};
};

TEST_F(FunctionMenuTest, MarksTheFunctionTheButtonShows) {
    useMacros({QStringLiteral("Reload"), QStringLiteral("Zoom")});
    struct Case {
        const char* what;
        int button;
        int id;       // chosen first; 0: the button keeps its default
        int topRow;   // the top-level row checked, or the extender on the way
        int levelRow; // the row checked on the level below, -1 when on the top level
    };
    const Case cases[] = {
        {"a default button (MenuID 0) shows Click", 0, 0, 0, -1},
        {"a default button shows DPI Switch", 5, 0, 12, -1},
        {"a chosen top-level entry", 1, 16, 15, -1},
        {"an entry under Basic", 2, 802, 7, 1},
        {"an entry under Media", 3, 1005, 9, 4},
        {"a macro", 4, 1103, 10, 2},
    };
    for (const Case& c : cases) {
        if (c.id != 0) {
            choose(c.button, c.id);
        }
        open(c.button);
        TnxMenuItemsEx* top = menu().Items();
        if (c.levelRow < 0) {
            EXPECT_EQ(checkedRows(top), QList<int>{c.topRow}) << c.what;
            EXPECT_TRUE(wayRows(top).isEmpty()) << c.what;
            EXPECT_EQ(top->MenuBox()->HighlightOf(top->MenuBox()->ItemByIndex(c.topRow)),
                      TnxMenuBox::Highlight::Pressed)
                << c.what;
            continue;
        }
        EXPECT_TRUE(checkedRows(top).isEmpty()) << c.what;
        EXPECT_EQ(wayRows(top), QList<int>{c.topRow}) << c.what;
        TnxMenuBox* box = top->MenuBox();
        box->MouseMove(box->ItemByIndex(c.topRow)->Bounds.center());
        TnxMenuItemsEx* level = top->Items(c.topRow)->SubItems();
        ASSERT_TRUE(level->IsOpen()) << c.what;
        EXPECT_EQ(checkedRows(level), QList<int>{c.levelRow}) << c.what;
    }
}

// The colour a popup shows at a point of its list.
QColor pixelOf(TnxMenuBox* box, QPointF at) {
    const QImage image = box->grab().toImage();
    return image.pixelColor((at * image.devicePixelRatio()).toPoint());
}

bool near(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(FunctionMenuTest, HighlightsComeFromThePaletteWithTheAccentEdge) {
    namespace theme = uikit::theme;
    open(0); // Click is the chosen row
    TnxMenuBox* box = menu().Items()->MenuBox();
    const QRectF hovered = box->ItemByIndex(2)->Bounds;
    const QRectF chosen = box->ItemByIndex(0)->Bounds;
    box->MouseMove(hovered.center());
    QTest::qWait(0);

    // Inside the row, away from its text: the hot surface, not a light bar.
    const QPointF surface(hovered.right() - 12, hovered.center().y());
    EXPECT_TRUE(near(pixelOf(box, surface), theme::HotSurface()))
        << pixelOf(box, surface).name().toStdString();
    const QPointF pressedSurface(chosen.right() - 12, chosen.center().y());
    EXPECT_TRUE(near(pixelOf(box, pressedSurface), theme::PressedSurface()))
        << pixelOf(box, pressedSurface).name().toStdString();
    // The accent edge at the left of both.
    for (const QRectF& row : {hovered, chosen}) {
        const QColor edge = pixelOf(box, QPointF(row.left() + 4.5, row.center().y()));
        EXPECT_GT(edge.blue(), 150) << edge.name().toStdString();
        EXPECT_LT(edge.red(), 90) << edge.name().toStdString();
    }
    // The check of the chosen row: accent strokes in its check column.
    const QImage image = box->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    int accent = 0;
    for (int x = 0; x < 28 * dpr; ++x) {
        for (int y = int(chosen.top() * dpr); y < int(chosen.bottom() * dpr); ++y) {
            const QColor c = image.pixelColor(int(chosen.left() * dpr) + x, y);
            if (theme::ContrastRatio(c, theme::PressedSurface()) > 4.5 && c.blue() > c.red() + 80) {
                ++accent;
            }
        }
    }
    EXPECT_GT(accent, 8);
}

} // namespace
} // namespace tzgm::test
