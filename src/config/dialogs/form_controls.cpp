#include "config/dialogs/form_controls.h"

#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>

namespace tzgm::config {

namespace theme = uikit::theme;

FormDialog::FormDialog(QWidget* owner, QSize clientSize, bool framed)
    : uikit::TnxBorderlessDialog(owner) {
    if (framed) {
        setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
        Drag().SetEnabled(false);
    }
    setFixedSize(clientSize);
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 12));
}

void FormDialog::reject() {
    done(kModalResultCancel);
}

void FormDialog::showEvent(QShowEvent* event) {
    uikit::TnxBorderlessDialog::showEvent(event);
    uikit::CentreOn(this, parentWidget());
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
        uikit::TnxBorderlessDialog::keyPressEvent(event);
    }
}

StateButton::StateButton(const QString& objectName, const QString& caption, QWidget* parent,
                         int modalResult)
    : uikit::TvgBitmapStateButton(objectName, uikit::Translate(caption), parent),
      caption_(caption) {
    SetModalResult(modalResult);
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 12, true));
    setCursor(Qt::PointingHandCursor);
    // Buttons take no focus: a key typed into a form never presses one.
    setFocusPolicy(Qt::NoFocus);
}

void StateButton::paintEvent(QPaintEvent* event) {
    uikit::TvgBitmapStateButton::paintEvent(event);
    if (glyph_ == Glyph::None) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(isEnabled() ? theme::Text() : theme::TextDisabled(), 1.5));
    const QPointF centre = QRectF(rect()).center();
    const QRectF box(centre - QPointF(4.5, 4.5), QSizeF(9, 9));
    if (glyph_ == Glyph::Check) {
        if (isChecked()) {
            painter.setPen(QPen(isEnabled() ? theme::Accent() : theme::TextDisabled(), 2));
            painter.drawPolyline(QPolygonF{box.topLeft() + QPointF(0, 5),
                                           box.topLeft() + QPointF(3.5, 8.5), box.topRight()});
        }
    } else if (glyph_ == Glyph::Close) {
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
    } else {
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
}

uikit::TvgLabel* FormLabel(const QString& objectName, const QString& text, QWidget* parent,
                           int pixelSize, bool bold) {
    auto* label = new uikit::TvgLabel(objectName, uikit::Translate(text), parent);
    label->setFont(theme::FormFont(QStringLiteral("Tahoma"), pixelSize, bold));
    label->SetWordWrap(true);
    label->SetMinimumPixelSize(std::max(8, pixelSize - 4));
    return label;
}

} // namespace tzgm::config
