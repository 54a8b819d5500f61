#include "uikit/menus/menu_popup.h"

#include "uikit/menus/menu_box.h"
#include "uikit/menus/nx_menu_ex.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tzgm::uikit {

TnxMenuPopup::TnxMenuPopup(TnxMenuItemsEx* Level, QWidget* Parent)
    : QWidget(Parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      FLevel(Level), FBox(new TnxMenuBox(this)) {
    setObjectName(QStringLiteral("nxMenuLevel"));
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    // The press that closes the menu is spent on closing it; it does not reach the window
    // below (a second press on the button that opened the menu would open it again).
    setAttribute(Qt::WA_NoMouseReplay);
    // The popup takes every pointer event and routes it; the list only paints and decides.
    FBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    FBox->setFocusPolicy(Qt::NoFocus);
}

TnxMenuPopup::~TnxMenuPopup() = default;

void TnxMenuPopup::Detach() {
    FLevel = nullptr;
    FBox->SetMenuItems(nullptr);
}

TnxMenuEx* TnxMenuPopup::Menu() const {
    return FLevel ? FLevel->RootMenu() : nullptr;
}

TnxMenuPopup* TnxMenuPopup::PopupAt(QPoint GlobalPos) const {
    TnxMenuEx* menu = Menu();
    if (!menu) {
        return nullptr;
    }
    const QList<TnxMenuItemsEx*> levels = menu->OpenLevels();
    for (auto it = levels.crbegin(); it != levels.crend(); ++it) {
        TnxMenuPopup* popup = (*it)->PopupWindow();
        if (popup && popup->isVisible() && popup->geometry().contains(GlobalPos)) {
            return popup;
        }
    }
    return nullptr;
}

void TnxMenuPopup::Hover(TnxMenuPopup* Target, QPoint GlobalPos) {
    TnxMenuEx* menu = Menu();
    if (!menu) {
        return;
    }
    if (menu->FHoverPopup != Target) {
        if (menu->FHoverPopup) {
            menu->FHoverPopup->FBox->MouseLeave();
        }
        menu->FHoverPopup = Target;
    }
    if (Target) {
        Target->FBox->MouseMove(Target->FBox->mapFromGlobal(GlobalPos));
    }
}

void TnxMenuPopup::mousePressEvent(QMouseEvent* Event) {
    Event->accept();
    TnxMenuEx* menu = Menu();
    if (!menu) {
        close();
        return;
    }
    const QPoint global = Event->globalPosition().toPoint();
    TnxMenuPopup* target = PopupAt(global);
    if (!target) {
        // A press outside every level closes them all; nothing is dispatched.
        menu->FPressedPopup.clear();
        menu->Items()->CloseAll();
        return;
    }
    menu->FPressedPopup = target;
    target->FBox->MouseDown(Event->button(), target->FBox->mapFromGlobal(global));
}

void TnxMenuPopup::mouseDoubleClickEvent(QMouseEvent* Event) {
    mousePressEvent(Event);
}

void TnxMenuPopup::mouseMoveEvent(QMouseEvent* Event) {
    Event->accept();
    TnxMenuEx* menu = Menu();
    if (!menu) {
        return;
    }
    const QPoint global = Event->globalPosition().toPoint();
    // The level a button went down on keeps the pointer until the release.
    if (menu->FPressedPopup && Event->buttons() != Qt::NoButton) {
        TnxMenuPopup* pressed = menu->FPressedPopup;
        pressed->FBox->MouseMove(pressed->FBox->mapFromGlobal(global));
        return;
    }
    Hover(PopupAt(global), global);
}

void TnxMenuPopup::mouseReleaseEvent(QMouseEvent* Event) {
    Event->accept();
    TnxMenuEx* menu = Menu();
    if (!menu) {
        return;
    }
    const QPoint global = Event->globalPosition().toPoint();
    QPointer<TnxMenuPopup> receiver =
        menu->FPressedPopup ? menu->FPressedPopup.data() : PopupAt(global);
    menu->FPressedPopup.clear();
    if (receiver) {
        receiver->FBox->MouseUp(Event->button(), receiver->FBox->mapFromGlobal(global));
    }
}

void TnxMenuPopup::wheelEvent(QWheelEvent* Event) {
    Event->accept();
    if (TnxMenuPopup* target = PopupAt(Event->globalPosition().toPoint())) {
        target->FBox->Wheel(Event->angleDelta().y());
    }
}

void TnxMenuPopup::keyPressEvent(QKeyEvent* Event) {
    // The keys act on the innermost open level, whichever level's window the desktop handed
    // them to: Up and Down walk its rows, Right (or Enter) opens a row's level and Left closes
    // the level again, Enter chooses a row, and Escape leaves the menu as a press outside does.
    Event->accept();
    TnxMenuEx* menu = Menu();
    if (!menu) {
        close();
        return;
    }
    const QList<TnxMenuItemsEx*> levels = menu->OpenLevels();
    TnxMenuItemsEx* level = levels.isEmpty() ? FLevel : levels.last();
    TnxMenuBox* box = level->MenuBox();
    if (!box) {
        return;
    }
    const int count = box->Count();
    const int hover = box->HoverIndex();
    TnxMenuBoxItem* row = box->ItemByIndex(hover);
    switch (Event->key()) {
    case Qt::Key_Escape:
        menu->Items()->CloseAll();
        return;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const bool down = Event->key() == Qt::Key_Down;
        if (count > 0) {
            box->SetHoverIndex(hover < 0 ? box->KeyStartIndex(!down)
                                         : (hover + (down ? 1 : count - 1)) % count);
        }
        return;
    }
    case Qt::Key_Home:
        box->SetHoverIndex(0);
        return;
    case Qt::Key_End:
        box->SetHoverIndex(count - 1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!row) {
            box->SetHoverIndex(box->KeyStartIndex(false));
        } else if (row->IsExtender()) {
            if (TnxMenuItemsEx* sub = box->OpenRow(row); sub && sub->MenuBox()) {
                sub->MenuBox()->SetHoverIndex(sub->MenuBox()->KeyStartIndex(false));
            }
        } else if (Event->key() != Qt::Key_Right) {
            box->ChooseRow(row);
        }
        return;
    case Qt::Key_Left:
        if (TnxMenuItemEx* owner = level->OwnerItem()) {
            TnxMenuItemsEx* parent = owner->GetOwner();
            level->CloseAll();
            // The keys go on from the row whose level just closed.
            for (int i = 0; parent && parent->MenuBox() && i < parent->Count(); ++i) {
                if (parent->Items(i) == owner) {
                    parent->MenuBox()->SetHoverIndex(i);
                }
            }
        }
        return;
    default:
        return;
    }
}

void TnxMenuPopup::leaveEvent(QEvent* Event) {
    QWidget::leaveEvent(Event);
    if (TnxMenuEx* menu = Menu(); menu && menu->FHoverPopup == this) {
        FBox->MouseLeave();
        menu->FHoverPopup.clear();
    }
}

void TnxMenuPopup::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    FBox->setGeometry(rect());
}

void TnxMenuPopup::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    FBox->ResetPointerState();
    if (TnxMenuEx* menu = Menu()) {
        if (menu->FHoverPopup == this) {
            menu->FHoverPopup.clear();
        }
        if (menu->FPressedPopup == this) {
            menu->FPressedPopup.clear();
        }
        menu->LevelClosed(FLevel);
    }
}

} // namespace tzgm::uikit
