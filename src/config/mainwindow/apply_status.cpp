/*
 * Shows the state of an Apply as a small mark with a line of text, and paints the progress bar.
 * Every change of state or note goes through SetStage, which stops a pending timer when needed,
 * sets the visibility and asks for a repaint. The paint event then reads the stage and Text().
 * After ShowSaved a single-shot timer leads back to idle, where a standing note shows again if one
 * is set.
 */
#include "config/mainwindow/apply_status.h"

#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tzgm::config {

namespace theme = uikit::theme;

ApplyStatus::ApplyStatus(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("ApplyStatus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FSavedTimer.setSingleShot(true);
    FSavedTimer.setInterval(kSavedShownMs);
    connect(&FSavedTimer, &QTimer::timeout, this, [this] { Clear(); });
    hide();
}

void ApplyStatus::ShowSaving() {
    SetStage(Stage::Saving);
}

void ApplyStatus::ShowSaved() {
    SetStage(Stage::Saved);
    // Starting a running timer restarts it, so a second success within the 4000 ms gets its full
    // time.
    FSavedTimer.start();
}

void ApplyStatus::Clear() {
    SetStage(Stage::Idle);
}

void ApplyStatus::SetStandingNote(const QString& SourceText) {
    FStandingNote = SourceText;
    // Setting the same stage again renews visibility and picture for the new note. A saved note on
    // show keeps its timer and gives way to the standing note when it runs out.
    SetStage(FStage);
}

void ApplyStatus::SetStage(Stage Value) {
    // A timer left over from the last success would otherwise wipe the saving text of an Apply
    // begun within its 4000 ms.
    if (Value != Stage::Saved) {
        FSavedTimer.stop();
    }
    FStage = Value;
    setVisible(FStage != Stage::Idle || !FStandingNote.isEmpty());
    update();
}

QString ApplyStatus::Text() const {
    switch (FStage) {
    case Stage::Saving:
        return uikit::Translate(QStringLiteral("Saving to mouse memory"));
    case Stage::Saved:
        return uikit::Translate(QStringLiteral("Saved to mouse memory"));
    case Stage::Idle:
        break;
    }
    return FStandingNote.isEmpty() ? QString() : uikit::Translate(FStandingNote);
}

void ApplyStatus::paintEvent(QPaintEvent*) {
    if (Text().isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = theme::UiFont(12, FStage == Stage::Saved);
    const QFontMetricsF metrics(font);
    const qreal mark = 12;
    const qreal spacing = 7;
    // Room is kept for the mark, the gap and 2 spare pixels: a width of 268 leaves 247 for the
    // text before it is shortened.
    const QString text = metrics.elidedText(Text(), Qt::ElideRight, width() - mark - spacing - 2);
    const qreal textWidth = metrics.horizontalAdvance(text);
    // Mark and text centred together under the three buttons.
    const qreal left = (width() - mark - spacing - textWidth) / 2;
    const QRectF markBox(left, (height() - mark) / 2, mark, mark);
    const QColor markColour = FStage == Stage::Idle ? theme::Warning() : theme::Accent();
    painter.setPen(QPen(markColour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (FStage == Stage::Idle) {
        // An exclamation mark in a ring: something this desktop does not do.
        painter.drawEllipse(markBox.adjusted(1, 1, -1, -1));
        const qreal cx = markBox.center().x();
        painter.drawLine(QPointF(cx, markBox.top() + 3.5), QPointF(cx, markBox.center().y() + 1));
        painter.drawPoint(QPointF(cx, markBox.bottom() - 3.2));
    } else if (FStage == Stage::Saving) {
        // A ring with a gap: work under way.
        painter.drawArc(markBox.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
    } else {
        QPainterPath check;
        check.moveTo(markBox.left() + 1, markBox.center().y());
        check.lineTo(markBox.left() + mark * 0.4, markBox.bottom() - 2);
        check.lineTo(markBox.right() - 0.5, markBox.top() + 2);
        painter.drawPath(check);
    }
    painter.setPen(FStage == Stage::Saved ? theme::Text() : theme::TextSecondary());
    painter.setFont(font);
    // The extra pixel keeps a fractional text width from cutting the last letter.
    painter.drawText(QRectF(markBox.right() + spacing, 0, textWidth + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void ApplyProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), uikit::theme::Panel());
    const int span = maximum() - minimum();
    // Multiplying before dividing keeps the integer result useful: 1000 pixels at 30 of 100 give
    // 300, while 30 / 100 first would give 0. An empty range draws no progress instead of dividing
    // by zero.
    const int done = span > 0 ? width() * (value() - minimum()) / span : 0;
    p.fillRect(QRect(0, 0, done, height()), uikit::theme::Accent());
}

} // namespace tzgm::config
