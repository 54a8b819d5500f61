/*
 * Keeps one ring widget around the focused control while the keyboard is in use. Focus changes
 * reach Follow, which remembers the target; the application-wide event filter switches between
 * keyboard and mouse use and notices when the target moves. Both end in Place, which alone shows,
 * hides and positions the ring from that state.
 */
#include "uikit/theme/focus_ring.h"

#include "uikit/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace tzgm::uikit::theme {

namespace {

// The application owns the ring; the guarded pointer turns null when it goes, so Install can then
// make another.
QPointer<FocusRing>& Instance() {
    static QPointer<FocusRing> ring;
    return ring;
}

// Controls the ring goes around: not windows themselves, nor the lists inside popups.
bool TakesRing(const QWidget* Widget) {
    if (Widget == nullptr || Widget->isWindow() || Widget->focusPolicy() == Qt::NoFocus) {
        return false;
    }
    const Qt::WindowType type = Widget->window()->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}

class RingView : public QWidget {
public:
    explicit RingView(QWidget* Window) : QWidget(Window) {
        setObjectName(QStringLiteral("FocusRing"));
        // The view lies over the window's controls, so clicks must pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Accent(), 2));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = kCornerRadius + FocusRing::kGap;
        // The pen is 2 wide and centred on its path; the inset of 1 keeps the whole stroke inside
        // the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
};

} // namespace

void FocusRing::Install() {
    if (!Instance() && qApp != nullptr) {
        Instance() = new FocusRing(qApp);
    }
}

FocusRing* FocusRing::Current() {
    return Instance().data();
}

FocusRing::FocusRing(QObject* Parent) : QObject(Parent) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
}

QWidget* FocusRing::Target() const {
    return FView && FView->isVisible() ? FTarget.data() : nullptr;
}

void FocusRing::Follow(QWidget* Focus) {
    FTarget = TakesRing(Focus) ? Focus : nullptr;
    Place();
}

void FocusRing::Place() {
    QWidget* target = FTarget.data();
    if (!FKeyboard || target == nullptr || !target->isVisible()) {
        if (FView) {
            FView->hide();
        }
        return;
    }
    QWidget* window = target->window();
    if (!FView) {
        FView = new RingView(window);
    } else if (FView->parentWidget() != window) {
        // Reparenting hides a widget, hence the show() below.
        FView->setParent(window);
    }
    const QRect box(target->mapTo(window, QPoint(0, 0)), target->size());
    // A target of 100 x 30 at (20, 40) gives a view of 108 x 38 at (16, 36), with the stroke's
    // centre line kGap outside the target.
    FView->setGeometry(box.adjusted(-kGap - 1, -kGap - 1, kGap + 1, kGap + 1));
    FView->raise();
    FView->show();
    FView->update();
}

bool FocusRing::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::KeyPress:
        if (!FKeyboard) {
            FKeyboard = true;
            // Asks for the focus afresh, as it may have been set before the ring was installed.
            Follow(QApplication::focusWidget());
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (FKeyboard) {
            // The target is kept, so the next key can bring the ring back.
            FKeyboard = false;
            Place();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        // The view's own move and show events come through here too; only the target's may call
        // Place, or it would set itself off again.
        if (Watched == FTarget.data() && Watched != nullptr) {
            Place();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace tzgm::uikit::theme
