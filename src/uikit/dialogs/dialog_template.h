#pragma once
// The one template every dialog of the suite is laid out in, so that they read as one
// product: the same margins, a title row with the close glyph at its right, the answers at the
// right of a footer band in one size with one gap, and labels on the left of their fields.
// A dialog places its own controls with it; the numbers live only here.
#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace tzgm::uikit {

class TnxBorderlessDialog;

struct DialogTemplate {
    // Left, right and top of the content, and the right of the button row.
    static constexpr int Margin = 24;
    // The title row: a heading or tab at the left, the title glyphs at the right.
    static constexpr int TitleHeight = 40;
    static constexpr int GlyphSize = 24;
    static constexpr int GlyphInset = 8;
    static constexpr int GlyphGap = 4;
    // Every answer button, and the space between two of them.
    static constexpr QSize ButtonSize{96, 32};
    static constexpr int ButtonGap = 12;
    // The band at the bottom that holds the buttons, centred in it.
    static constexpr int FooterHeight = 64;
    // Between a label and the field it names.
    static constexpr int FieldGap = 8;

    // The title glyphs from the top right corner to the left: the close glyph first, then
    // (for the macro manager) the minimise glyph.
    static void PlaceTitleGlyphs(QWidget& Dialog, const QList<QWidget*>& RightToLeft);
    // The answers, left to right, at the right of the footer; Others (such as "Defaults") at
    // its left. Gives the dialog its footer band.
    static void PlaceButtons(TnxBorderlessDialog& Dialog, const QList<QWidget*>& Answers,
                             const QList<QWidget*>& Others = {});
    // What the content may fill: below the title row, above the footer, inside the margins.
    static QRect ContentArea(QSize Dialog);
    // A field and the label that names it, in one row at Row: the label at the left, right-
    // aligned text of LabelWidth, then the field of FieldSize, centred on the row's height.
    static void PlaceField(QWidget& Label, int LabelWidth, QWidget& Field, QSize FieldSize,
                           QPoint Row);
};

} // namespace tzgm::uikit
