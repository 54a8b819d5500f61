#include "config/dialogs/form_controls.h"

#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tzgm::config {

namespace theme = uikit::theme;

FormDialog::FormDialog(QWidget* owner, QSize clientSize, bool framed)
    : QDialog(owner), framed_(framed) {
    if (!framed) {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
    }
    setFixedSize(clientSize);
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, theme::Text());
    palette.setColor(QPalette::Text, theme::Text());
    palette.setColor(QPalette::ButtonText, theme::Text());
    palette.setColor(QPalette::Base, theme::PressedSurface());
    palette.setColor(QPalette::Window, theme::Panel());
    palette.setColor(QPalette::Button, theme::Panel());
    palette.setColor(QPalette::Highlight, theme::Accent());
    palette.setColor(QPalette::HighlightedText, theme::PressedSurface());
    setPalette(palette);
}

void FormDialog::reject() {
    done(kModalResultCancel);
}

void FormDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (auto* owner = parentWidget()) {
        const QPoint centre = owner->window()->geometry().center();
        move(centre - QPoint(width() / 2, height() / 2));
    }
}

void FormDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    theme::PaintWindowBackground(painter, area);
    if (!framed_) {
        painter.setPen(QPen(theme::Border(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The forms have no default button: Enter is never an answer of its own.
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        if (!recording_) {
            reject();
        }
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void FormDialog::mousePressEvent(QMouseEvent* event) {
    if (!framed_ && event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void FormDialog::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
    QDialog::mouseMoveEvent(event);
}

void FormDialog::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

StateButton::StateButton(const QString& objectName, const QString& caption, QWidget* parent,
                         int modalResult)
    : QAbstractButton(parent), caption_(caption), modalResult_(modalResult) {
    setObjectName(objectName);
    setText(uikit::Translate(caption));
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 12, true));
    setCursor(Qt::PointingHandCursor);
    // Buttons take no focus: a key typed into a form never presses one.
    setFocusPolicy(Qt::NoFocus);
    if (modalResult != 0) {
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (auto* form = qobject_cast<QDialog*>(window())) {
                form->done(modalResult_);
            }
        });
    }
}

QSize StateButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 24, 30};
}

void StateButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StateButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void StateButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool pressed = isDown() || isChecked();
    QColor fill = theme::Panel();
    QColor edge = theme::Border();
    QColor ink = theme::Text();
    if (!isEnabled()) {
        ink = theme::TextDisabled();
    } else if (pressed) {
        fill = theme::PressedSurface();
        edge = theme::Accent();
        ink = theme::Accent();
    } else if (hot_) {
        fill = theme::HotSurface();
    }
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(area, theme::kCornerRadius, theme::kCornerRadius);
    painter.setPen(QPen(ink, 1.5));
    const QPointF centre = area.center();
    const QRectF box(centre - QPointF(5, 5), QSizeF(10, 10));
    switch (glyph_) {
    case Glyph::Close:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        return;
    case Glyph::Minimise:
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        return;
    case Glyph::None:
        break;
    }
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
}

QLabel* FormLabel(const QString& objectName, const QString& text, QWidget* parent, int pixelSize,
                  bool bold) {
    auto* label = new QLabel(uikit::Translate(text), parent);
    label->setObjectName(objectName);
    label->setFont(theme::FormFont(QStringLiteral("Tahoma"), pixelSize, bold));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme::Text());
    label->setPalette(palette);
    return label;
}

} // namespace tzgm::config
