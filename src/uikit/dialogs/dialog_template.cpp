/*
 * Works out pixel positions from a dialog's current size and applies them to widgets the caller
 * has already made. No layout is kept, so the dialog needs its final size before these calls, and
 * a later resize needs them again.
 */
#include "uikit/dialogs/dialog_template.h"

#include "uikit/controls/borderless_window.h"

#include <QWidget>

#include <algorithm>

namespace tzgm::uikit {

void DialogTemplate::PlaceTitleGlyphs(QWidget& Dialog, const QList<QWidget*>& RightToLeft) {
    int right = Dialog.width() - GlyphInset;
    for (QWidget* glyph : RightToLeft) {
        glyph->setGeometry(right - GlyphSize, GlyphInset, GlyphSize, GlyphSize);
        right -= GlyphSize + GlyphGap;
    }
}

void DialogTemplate::PlaceButtons(TnxBorderlessDialog& Dialog, const QList<QWidget*>& Answers,
                                  const QList<QWidget*>& Others) {
    const int top = Dialog.height() - FooterHeight + (FooterHeight - ButtonSize.height()) / 2;
    // Starts far enough left that the last answer ends at the margin. In a dialog of 430 by 232
    // with two answers, top is 184 and x is 202, then 310, and the second button ends at 406,
    // which is 430 - 24.
    int x = Dialog.width() - Margin - static_cast<int>(Answers.size()) * ButtonSize.width() -
            static_cast<int>(std::max<qsizetype>(0, Answers.size() - 1)) * ButtonGap;
    for (QWidget* button : Answers) {
        button->setGeometry(QRect(QPoint(x, top), ButtonSize));
        x += ButtonSize.width() + ButtonGap;
    }
    x = Margin;
    for (QWidget* button : Others) {
        button->setGeometry(QRect(QPoint(x, top), ButtonSize));
        x += ButtonSize.width() + ButtonGap;
    }
    Dialog.SetFooterHeight(FooterHeight);
}

QRect DialogTemplate::ContentArea(QSize Dialog) {
    // A dialog of 430 by 232 gives x 24, y 40, width 382 and height 116; half a margin, 12 pixels,
    // stays free above the footer.
    return QRect(Margin, TitleHeight, Dialog.width() - 2 * Margin,
                 Dialog.height() - TitleHeight - FooterHeight - Margin / 2);
}

void DialogTemplate::PlaceField(QWidget& Label, int LabelWidth, QWidget& Field, QSize FieldSize,
                                QPoint Row) {
    Label.setGeometry(Row.x(), Row.y(), LabelWidth, FieldSize.height());
    Field.setGeometry(QRect(QPoint(Row.x() + LabelWidth + FieldGap, Row.y()), FieldSize));
}

} // namespace tzgm::uikit
