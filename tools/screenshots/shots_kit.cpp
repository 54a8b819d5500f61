// Shots of the interface kit: drawn menus with a sub-level open, the message dialog in
// English and Chinese, a skinned button group in its three states and the button style.
#include "shots.h"

#include "config/pages/drawn_menus.h"
#include "uikit/controls/borderless_window.h"
#include "uikit/controls/image_view.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/dialogs/message_dialog.h"
#include "uikit/language/nx_language.h"
#include "uikit/language/translate.h"
#include "uikit/menus/menu_box.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"
#include "uikit/skin/nx_stream.h"
#include "uikit/theme/theme.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>

namespace tzgm::shots {
namespace {

using namespace tzgm::uikit;

// Shows the screens in one language of nx.local (beside the tool) while it lives.
class LanguageScope {
public:
    // The language is chosen once the member is built from the file, so captions translated after
    // this point come out in it.
    explicit LanguageScope(const QString& id)
        : FLanguage(nullptr, TnxLanguage::LanguageFilePath()) {
        FLanguage.SetLang(id);
    }
    // The body runs while FLanguage is still alive, so the switch can go through it. It goes to
    // English and not to whatever was set before, so a nested scope would leave the outer one in
    // English.
    ~LanguageScope() { FLanguage.SetLang(QStringLiteral("en")); }

private:
    TnxLanguage FLanguage;
};

// The order of top matters: FillMenu finds the rows that get a sub-level by position, so 7 to 10
// must stay the basic, advanced, media and macro rows in every set of texts.
struct MenuTexts {
    QStringList top;
    QStringList basic;
};

MenuTexts EnglishMenu() {
    return {{"Click", "Right Click", "Middle Button", "Backward", "Forward", "Single Key...",
             "Combo Key...", "Basic", "Advanced", "Media", "Macro Keys...", "Fire Key(Multi-Click)",
             "DPI Switch", "DPI+", "DPI-", "Mode Switch", "Disable"},
            {"Cut", "Copy", "Paste", "Select All", "Find", "New", "Print", "Save"}};
}

// These captions are already Chinese, so their shot runs without a LanguageScope. The rows keep
// the same positions as in EnglishMenu.
MenuTexts ChineseMenu() {
    return {{"左键单击", "右键单击", "中键", "后退", "前进", "单键...", "组合键...", "基本功能",
             "高级功能", "多媒体", "宏按键...", "连发键(多次单击)", "DPI 切换", "DPI+", "DPI-",
             "模式切换", "禁用"},
            {"剪切", "复制", "粘贴", "全选", "查找", "新建", "打印", "保存"}};
}

// Adds the top level first, since the sub-levels hang on rows that must already exist. Only the
// sub-level of row 7 comes from texts; those of rows 8 to 10 have fixed English captions in either
// set.
void FillMenu(TnxMenuEx& menu, const MenuTexts& texts) {
    for (const QString& caption : texts.top) {
        menu.Items()->Add(caption);
    }
    for (const QString& caption : texts.basic) {
        menu.Items()->Items(7)->SubItems()->Add(caption);
    }
    for (const char* caption : {"Switch Window", "Close Window", "Run"}) {
        menu.Items()->Items(8)->SubItems()->Add(QString::fromUtf8(caption));
    }
    menu.Items()->Items(9)->SubItems()->Add(QStringLiteral("Play/Pause"));
    menu.Items()->Items(10)->SubItems()->Add(QStringLiteral("Macro Manager..."));
}

// Opens the menu from a button on a bare host window and walks it with simulated hovering. The
// menu is declared after the host, so it is destroyed before the host and the button it was opened
// from.
void MenuShot(const QDir& out, const QString& file, const MenuTexts& texts, bool custom) {
    TnxBorderlessWindow host;
    host.resize(560, 560);
    host.move(40, 40);
    // The button carries the second basic caption, "Copy" in the English set; value() gives an
    // empty string instead of failing if the list is too short.
    auto* button = new TvgBitmapStateButton(QStringLiteral("BtnSet1"), texts.basic.value(1), &host);
    button->setGeometry(30, 40, 180, 36);
    host.show();
    TnxMenuEx menu;
    FillMenu(menu, texts);
    // The look is applied after the rows exist and before the menu opens, so the first display
    // already has it.
    if (custom) {
        config::UseAssignmentMenuLook(menu);
    }
    menu.ShowMainMenu(802, button, TvgPlacement::Bottom);
    Settle();
    TnxMenuBox* root = menu.Items()->MenuBox();
    // Hover "Basic": its level opens beside it; then hover a row of that level.
    const QRectF basic = root->ItemByIndex(7)->Bounds;
    // The move goes straight to the menu box in the box's own coordinates, so the shot does not
    // depend on where the real pointer is. The Settle that follows gives the sub-level time to
    // open before its box is asked for.
    root->MouseMove(basic.center());
    Settle();
    TnxMenuBox* sub = menu.Items()->Items(7)->SubItems()->MenuBox();
    // If the sub-level has no box, the hover is skipped and the shot shows the levels that are
    // open. Row 3 counts from zero: "Select All" in the English set.
    if (sub) {
        sub->MouseMove(sub->ItemByIndex(3)->Bounds.center());
    }
    QList<QWidget*> over;
    for (TnxMenuItemsEx* level : menu.OpenLevels()) {
        over << level->PopupWindow();
    }
    Save(Compose(&host, over), out, file);
    menu.Items()->CloseAll();
}

// An empty ok leaves both buttons with the captions the dialog gave them, and cancel is then
// ignored; a caller that wants its own captions must pass both.
void DialogShot(const QDir& out, const QString& file, const QString& title, const QString& text,
                const QString& ok, const QString& cancel) {
    TFrmDialog dialog;
    dialog.LabelTitle->SetText(title);
    dialog.LabelText->SetText(text);
    if (!ok.isEmpty()) {
        dialog.BtnOK->setText(ok);
        dialog.BSBTNCANCEL->setText(cancel);
    }
    dialog.move(60, 60);
    dialog.show();
    Save(Compose(&dialog, {}), out, file);
}

// Takes three pictures of one window, adding a state each time: normal, then hot, then down.
// Nothing is reset between them, so the order of the shots cannot be changed freely.
void ButtonGroupShots(const QDir& out) {
    TnxBorderlessWindow window;
    window.resize(472, 232);
    window.move(20, 20);
    // The window owns the image and the image owns the labels and buttons, so Qt deletes them all
    // with the window. The controls' positions are relative to the image, which fills the window
    // from its top left corner.
    auto* image = new TvgImage(QStringLiteral("ImageCombo"), &window);
    image->setGeometry(0, 0, 472, 232);
    auto* label = new TvgLabel(QStringLiteral("Label1"),
                               QStringLiteral("Please enter the key combination, it can be a Win, "
                                              "Ctrl, Shift, Alt + any of the keyboard keys."),
                               image);
    label->setGeometry(45, 31, 394, 65);
    label->setFont(theme::UiFont(13, true));
    label->SetWordWrap(true);
    label->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* keys =
        new TvgLabel(QStringLiteral("TextCombo"), QStringLiteral("Ctrl + Shift + S"), image);
    keys->setGeometry(45, 101, 378, 27);
    keys->setFont(theme::UiFont(14, true));
    keys->SetAlignment(Qt::AlignCenter);
    keys->SetTextColor(theme::Accent());
    auto* close = new TvgBitmapStateButton(QStringLiteral("BtnClose"), QString(), image);
    close->setGeometry(441, 8, 21, 21);
    auto* ok = new TvgBitmapStateButton(QStringLiteral("BTNOK"), QStringLiteral("OK"), image);
    ok->setGeometry(130, 180, 99, 30);
    auto* cancel =
        new TvgBitmapStateButton(QStringLiteral("BTNCANCEL"), QStringLiteral("Cancel"), image);
    cancel->setGeometry(227, 180, 90, 30);
    window.show();
    Settle();

    // The skin pictures are rendered for the screen's pixel ratio as well as the image's size, to
    // stay sharp on a scaled display.
    const qreal dpr = window.devicePixelRatioF();
    TNXStream stream;
    // The stream is tied to the image before it receives the three pictures, and the normal one is
    // then also set on the image itself. The stream is declared after the window, so it goes away
    // first.
    stream.SetBoundComponent(image);
    stream.SetBitmap(
        theme::SvgImage(QStringLiteral(":/skin/keygroup_normal.svg"), image->size(), dpr));
    stream.SetBitmapDown(
        theme::SvgImage(QStringLiteral(":/skin/keygroup_down.svg"), image->size(), dpr));
    stream.SetBitmapHot(
        theme::SvgImage(QStringLiteral(":/skin/keygroup_hot.svg"), image->size(), dpr));
    image->SetImage(stream.Bitmap());
    stream.SetActiveNX(false);

    const QList<TvgBitmapStateButton*> buttons{close, ok, cancel};
    Save(Compose(&window, {}), out, QStringLiteral("kit-button-group-normal"));
    // Enter events are sent directly to each button because one real pointer could not hover over
    // all three at once. sendEvent handles them before it returns, so the shot can follow
    // immediately.
    for (auto* b : buttons) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), b->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(b, &enter);
    }
    Save(Compose(&window, {}), out, QStringLiteral("kit-button-group-hot"));
    // No leave event is sent first, so the buttons are pressed while still hovered, as they would
    // be under a real pointer.
    for (auto* b : buttons) {
        b->setDown(true);
    }
    Save(Compose(&window, {}), out, QStringLiteral("kit-button-group-down"));
}

// Draws a grid with a column for each state and a row for each language, English above Chinese.
// The states are set only after the window is shown.
void ButtonStyleShot(const QDir& out) {
    TnxBorderlessWindow window;
    window.resize(430, 120);
    window.move(20, 20);
    const char* names[] = {"Normal", "Hot", "Pressed", "Disabled"};
    QList<TvgBitmapStateButton*> buttons;
    // Each pass appends the English button and then the Chinese one, so column i holds entries 2i
    // and 2i + 1 of the list. The last column starts at 14 + 3 * 102 = 320 and ends at 410, inside
    // the width of 430.
    for (int i = 0; i < 4; ++i) {
        auto* b = new TvgBitmapStateButton(QStringLiteral("Btn%1").arg(i),
                                           QString::fromLatin1(names[i]), &window);
        b->setGeometry(14 + i * 102, 24, 90, 30);
        buttons << b;
        auto* zh =
            new TvgBitmapStateButton(QStringLiteral("BtnZh%1").arg(i),
                                     QStringList{"确定", "取消", "应用", "恢复默认"}[i], &window);
        zh->setGeometry(14 + i * 102, 70, 90, 30);
        buttons << zh;
    }
    window.show();
    Settle();
    // Entries 2 and 3 are the "Hot" column. In the same way 4 and 5 are pressed and 6 and 7
    // disabled below, while 0 and 1 stay as they are.
    for (int i : {2, 3}) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(0, 0));
        QCoreApplication::sendEvent(buttons[i], &enter);
    }
    buttons[4]->setDown(true);
    buttons[5]->setDown(true);
    buttons[6]->setEnabled(false);
    buttons[7]->setEnabled(false);
    Save(Compose(&window, {}), out, QStringLiteral("kit-state-buttons"));
}

TZGM_SHOT("kit-menu", [](const QDir& out) {
    MenuShot(out, QStringLiteral("kit-menu-en"), EnglishMenu(), false);
    {
        // The captions pass the translation when a level is built.
        LanguageScope chinese(QStringLiteral("0804"));
        // The same English captions as in the first shot go in, so any Chinese in this picture
        // comes from the translation. The block ends here so that the later shots run in English
        // again.
        MenuShot(out, QStringLiteral("kit-menu-zh"), EnglishMenu(), false);
    }
    MenuShot(out, QStringLiteral("kit-menu-zh-long"), ChineseMenu(), false);
    MenuShot(out, QStringLiteral("kit-menu-assignment-look"), EnglishMenu(), true);
});

TZGM_SHOT("kit-dialog", [](const QDir& out) {
    const QString changed =
        QStringLiteral("The mouse setting has been changed, save the current setting anyway?");
    const QString device =
        QStringLiteral("Please connect your mouse device before apply new settings!");
    DialogShot(out, QStringLiteral("kit-dialog-en"), QStringLiteral("Warning!"), changed, {}, {});
    DialogShot(out, QStringLiteral("kit-dialog-en-device"), QStringLiteral("Warning!"), device, {},
               {});
    // The scope is made before the Translate calls, which would otherwise work in English. It ends
    // with each pass, so the second language starts from English and so does the code after the
    // loop.
    for (const char* id : {"0804", "0404"}) {
        LanguageScope language{QString::fromLatin1(id)};
        const QString suffix = QString::fromLatin1(id) == QStringLiteral("0804")
                                   ? QStringLiteral("zh")
                                   : QStringLiteral("zh-tw");
        DialogShot(out, QStringLiteral("kit-dialog-") + suffix,
                   Translate(QStringLiteral("Warning!")), Translate(changed), {}, {});
        DialogShot(out, QStringLiteral("kit-dialog-") + suffix + QStringLiteral("-device"),
                   Translate(QStringLiteral("Warning!")), Translate(device), {}, {});
    }
    // A text longer than any the programs show shrinks to fit its box.
    DialogShot(out, QStringLiteral("kit-dialog-zh-longest"), QStringLiteral("警告！"),
               QStringLiteral("請先連接您的滑鼠裝置，再套用新的設定！您可以指派巨集功能的按鍵不得"
                              "超過 5 個！您可以建立的巨集不得超過 20 個！"),
               QStringLiteral("確定"), QStringLiteral("取消"));
});

TZGM_SHOT("kit-buttons", [](const QDir& out) {
    ButtonGroupShots(out);
    ButtonStyleShot(out);
});

} // namespace
} // namespace tzgm::shots

namespace tzgm::shots {
namespace {

// The skin's pictures at the sizes the screens show them: the main window's background with
// the mouse drawing, the program icon and the two cursors.
void ArtworkShot(const QDir& out) {
    using namespace tzgm::uikit;
    TnxBorderlessWindow window;
    window.resize(819, 595);
    window.move(0, 0);
    // Siblings created later are stacked on top in Qt, so the background has to come first or it
    // would cover the other pictures.
    auto* background = new TvgImage(QStringLiteral("ImageBackground"), &window);
    background->setGeometry(window.rect());
    background->SetSvg(QStringLiteral(":/skin/window_background.svg"));
    auto* mouse = new TvgImage(QStringLiteral("ImageMouse"), &window);
    mouse->setGeometry(290, 95, 240, 380);
    mouse->SetSvg(QStringLiteral(":/skin/mouse_top.svg"));
    mouse->SetWrapMode(TvgImage::WrapMode::Fit);
    auto* icon = new TvgImage(QStringLiteral("ImageIcon"), &window);
    icon->setGeometry(14, 12, 36, 36);
    icon->SetSvg(QStringLiteral(":/skin/app_icon.svg"));
    auto* title =
        new TvgLabel(QStringLiteral("LabelTitle"), QStringLiteral("MAIN SETTING"), &window);
    title->setGeometry(60, 12, 300, 36);
    title->setFont(theme::UiFont(16, true));
    title->SetLetterSpacing(1.5);
    // The cursors stand side by side at x = 700 and 748; the second ends at 780, within the
    // window's width of 819.
    int x = 700;
    for (const char* cursor : {":/skin/cursor_hand.svg", ":/skin/cursor_attack.svg"}) {
        auto* c = new TvgImage(QString(), &window);
        c->setGeometry(x, 540, 32, 32);
        c->SetSvg(QString::fromLatin1(cursor));
        x += 48;
    }
    window.show();
    Save(Compose(&window, {}), out, QStringLiteral("kit-artwork"));
}

TZGM_SHOT("kit-artwork", ArtworkShot);

} // namespace
} // namespace tzgm::shots
