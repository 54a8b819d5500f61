// Shots of the kit's states in the configuration window, in English and Chinese: the
// button-function menu opened from a button, its function checked on the level below and the
// way to it marked; the dialogs in their one template; and the focus ring where the keyboard
// has moved, in the window and in a dialog.
#include "shots.h"
#include "shots_config_window.h"

#include "config/dialogs/combo_key_form.h"
#include "config/dialogs/fire_key_form.h"
#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages.h"
#include "config/pages/config_pages_view.h"
#include "core/store/dm.h"
#include "uikit/dialogs/message_dialog.h"
#include "uikit/language/nx_language.h"
#include "uikit/language/translate.h"
#include "uikit/menus/menu_box.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

namespace tzgm::shots {
namespace {

using namespace tzgm::config;

struct Language {
    QString suffix;
    Byte stored;  // the settings block's language: 0 English, 1 Simplified Chinese
    QString file; // the language file's name of it
};

const Language kLanguages[] = {{QStringLiteral("en"), 0, QStringLiteral("en")},
                               {QStringLiteral("zh"), 1, QStringLiteral("0804")}};

// The keyboard shots start from the control a window focuses when it becomes active; keys
// typed before the display has activated it would start elsewhere.
void WaitUntilActive(QWidget& window) {
    WaitUntil([&] { return window.isActiveWindow(); });
}

// The configuration window as the program shows it, in one language.
struct ShotWindow {
    explicit ShotWindow(const Language& language) {
        UseShotHome(home);
        dm.FAllProfileSettingInfo.CurrentLanguage = language.stored;
        window = std::make_unique<TqdGMConfigMain>(dm, ShotComponents(home));
        window->move(40, 40);
        window->show();
        window->activateWindow();
        WaitUntilActive(*window);
        Settle();
    }
    QWidget* Named(const char* name) const {
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    }

    QTemporaryDir home;
    TDM dm;
    std::unique_ptr<TqdGMConfigMain> window;
};

// A key as the window system delivers it to the active window.
void Type(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (window.windowHandle() == nullptr) {
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window.windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(window.windowHandle(), &release);
    Settle();
}

// A click as the user makes it, pressed and released over the button: the focus ring sees the
// press and stops showing the keyboard's focus, as it does for the user (a shot after the
// keyboard's would otherwise show a ring or not as the window's activation timing goes).
void Click(QAbstractButton& button) {
    const QPointF at(button.width() - 20, button.height() / 2.0);
    const QPointF global = button.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &release);
}

void FunctionMenuShot(const QDir& out, const Language& language) {
    ShotWindow shot(language);
    // The second button holds "Copy" of the "Basic" level; the user opens its menu.
    ConfigPages& pages = *shot.window->Pages();
    pages.FunctionButtonClicked(1);
    pages.MenuItemClicked(802);
    Settle();
    auto* button = static_cast<QAbstractButton*>(shot.Named("BtnSet2"));
    QCursor::setPos(button->mapToGlobal(QPoint(button->width() - 20, button->height() / 2)));
    Click(*button);
    Settle();
    uikit::TnxMenuEx& menu = *shot.window->PagesView()->FunctionMenu();
    uikit::TnxMenuBox* root = menu.Items()->MenuBox();
    if (root == nullptr) {
        return;
    }
    // The way to the checked entry, then the level below open with its check, and the
    // pointer over another row of it (hot).
    root->MouseMove(root->ItemByIndex(7)->Bounds.center());
    Settle();
    if (uikit::TnxMenuBox* level = menu.Items()->Items(7)->SubItems()->MenuBox()) {
        level->MouseMove(level->ItemByIndex(3)->Bounds.center());
    }
    QList<QWidget*> levels;
    for (uikit::TnxMenuItemsEx* open : menu.OpenLevels()) {
        levels << open->PopupWindow();
    }
    Save(Compose(shot.window.get(), levels), out,
         QStringLiteral("kit-states-function-menu-") + language.suffix);
    // Closed again, the root level alone shows the way to the function.
    menu.Items()->CloseAll();
    Click(*button);
    Settle();
    levels.clear();
    for (uikit::TnxMenuItemsEx* open : menu.OpenLevels()) {
        levels << open->PopupWindow();
    }
    Save(Compose(shot.window.get(), levels), out,
         QStringLiteral("kit-states-function-menu-way-") + language.suffix);
    menu.Items()->CloseAll();
}

// Dialogs side by side in one picture, on the window's dark ground.
QImage SideBySide(const QList<QWidget*>& dialogs) {
    const qreal dpr = dialogs.isEmpty() ? 1.0 : dialogs.first()->devicePixelRatioF();
    constexpr int kGap = 24;
    int width = kGap;
    int height = 0;
    for (QWidget* d : dialogs) {
        width += d->width() + kGap;
        height = std::max(height, d->height());
    }
    QImage image(QSize(width, height + 2 * kGap) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0x0B, 0x0C, 0x0F));
    QPainter painter(&image);
    int x = kGap;
    for (QWidget* d : dialogs) {
        painter.drawPixmap(x, kGap, d->grab());
        x += d->width() + kGap;
    }
    return image;
}

void DialogTemplateShot(const QDir& out, const Language& language) {
    uikit::TnxLanguage texts(nullptr, uikit::TnxLanguage::LanguageFilePath());
    texts.SetLang(language.file);
    TFrmCombo combo;
    combo.FComboKey = {65, 0, 0, 0, MOD_CTRL | MOD_SHIFT};
    combo.ShowCombo();
    TFrmFireKey fire;
    fire.FFireKey = {3, 60};
    fire.ShowFireKey();
    uikit::TFrmDialog message;
    message.LabelTitle->SetText(uikit::Translate(QStringLiteral("Warning!")));
    message.LabelText->SetText(uikit::Translate(
        QStringLiteral("The mouse setting has been changed, save the current setting anyway?")));
    QList<QWidget*> dialogs{&combo, &fire, &message};
    int y = 40;
    for (QWidget* d : dialogs) {
        d->move(40, y);
        d->show();
        y += d->height() + 20;
    }
    Settle();
    Save(SideBySide(dialogs), out, QStringLiteral("kit-states-dialog-template-") + language.suffix);
    texts.SetLang(QStringLiteral("en"));
}

void FocusRingShot(const QDir& out, const Language& language) {
    // The pointer away from the controls: the shot shows the focus, not a hot control.
    QCursor::setPos(0, 0);
    ShotWindow shot(language);
    // The keyboard from the first tab: two tabs on, then to the second assignment button.
    for (int i = 0; i < 4; ++i) {
        Type(*shot.window, Qt::Key_Tab);
    }
    Save(Compose(shot.window.get(), {}), out,
         QStringLiteral("kit-states-focus-ring-window-") + language.suffix);

    // In a dialog the ring goes with the focus to the answers; OK is the default.
    uikit::TnxLanguage texts(nullptr, uikit::TnxLanguage::LanguageFilePath());
    texts.SetLang(language.file);
    TFrmFireKey fire(shot.window.get());
    fire.FFireKey = {3, 60};
    fire.ShowFireKey();
    fire.show();
    fire.activateWindow();
    WaitUntilActive(fire);
    Settle();
    for (int i = 0; i < 3; ++i) {
        Type(fire, Qt::Key_Tab);
    }
    Save(Compose(&fire, {}), out,
         QStringLiteral("kit-states-focus-ring-dialog-") + language.suffix);
    fire.hide();
    texts.SetLang(QStringLiteral("en"));
}

TZGM_SHOT("kit-states", [](const QDir& out) {
    for (const Language& language : kLanguages) {
        FunctionMenuShot(out, language);
        DialogTemplateShot(out, language);
        FocusRingShot(out, language);
    }
});

} // namespace
} // namespace tzgm::shots
