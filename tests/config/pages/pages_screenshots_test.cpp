// Renders every page, the bottom area and the drawn menus offscreen; with TZGM_SCREENSHOT_DIR
// set, writes them there as PNG files for the screenshot script.
#include "config/pages/config_pages_view.h"
#include "config/pages/pages_fixture.h"
#include "support/wait_until.h"
#include "uikit/language/translate.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"
#include "uikit/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

namespace tzgm::test {
namespace {

class PagesScreenshots : public PagesTest {
protected:
    PagesScreenshots() {
        uikit::theme::ApplyTo(*qApp);
        window.resize(819, 595);
        uikit::BeginTextCollection();
        view.Initialize();
        window.show();
    }
    void save(QWidget* widget, const QString& name) {
        const QPixmap picture = widget->grab();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        const QString dir = qEnvironmentVariable("TZGM_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            EXPECT_TRUE(picture.save(dir + u'/' + name + QStringLiteral(".png")));
        }
    }

    // The window's background behind the areas, as the frame draws it.
    class Backdrop : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            uikit::theme::PaintWindowBackground(painter, rect());
        }
    };
    Backdrop window;
    ConfigPagesView view{pages, &window};
};

TEST_F(PagesScreenshots, EveryPageAndMenu) {
    useMacros({QStringLiteral("Zoom"), QStringLiteral("Reload")});
    choose(3, 1103);
    choose(4, 802);
    save(&window, QStringLiteral("pages-main-setting")); // the test box centres on its first paint
    const char* tabs[] = {"main-setting", "sensitivity", "color-control", "help-support"};
    for (int tab = 0; tab < 4; ++tab) {
        pages.SelectMainTab(tab);
        save(&window, QStringLiteral("pages-%1").arg(QString::fromUtf8(tabs[tab])));
    }
    pages.SelectMainTab(0);
    const std::array<std::pair<uikit::TnxMenuEx*, const char*>, 3> menus{
        {{view.FunctionMenu(), "menu-button-function"},
         {view.MemorySlotMenu(), "menu-memory-slot"},
         {view.OptionsMenu(), "menu-options"}}};
    for (const auto& [menu, name] : menus) {
        view.FillMenus();
        menu->ShowMainMenu(0, view.TabControlMain(), uikit::TvgPlacement::Bottom);
        ASSERT_TRUE(waitUntil([&] { return !menu->OpenLevels().isEmpty(); }));
        QCoreApplication::processEvents();
        save(menu->OpenLevels().first()->PopupWindow(), QString::fromUtf8(name));
        menu->Items()->CloseAll();
    }
    // Every text the pages passed through the translation, for the language tables.
    const QStringList texts = uikit::EndTextCollection();
    EXPECT_TRUE(texts.contains(QStringLiteral("Restore Defaults")));
    const QString dir = qEnvironmentVariable("TZGM_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QFile file(dir + QStringLiteral("/pages-texts.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(texts.join(u'\n').toUtf8() + '\n');
    }
}

} // namespace
} // namespace tzgm::test
