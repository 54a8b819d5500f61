#pragma once
// TvgBitmapStateButton: a button drawn from pictures of its states (normal, hot, pressed and
// disabled). Without pictures it draws the suite's button style, named as the forms name it
// ("MyStateBtn").
#include "uikit/theme/theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QString>

namespace tzgm::uikit {

class TvgBitmapStateButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class State { Normal, Hot, Down, Disabled };
    // A mark drawn over the face: the close and minimise glyphs of the title rows, and a tick
    // while the button stays pressed (the forms' switches).
    enum class Glyph { None, Close, Minimise, Check };

    explicit TvgBitmapStateButton(QWidget* Parent = nullptr);
    TvgBitmapStateButton(const QString& ObjectName, const QString& Text, QWidget* Parent);

    // Pictures of the states, drawn over the whole button. An empty picture falls back to the
    // style's drawing of that state.
    QImage Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Picture);
    QImage BitmapHot() const { return FBitmapHot; }
    void SetBitmapHot(const QImage& Picture);
    QImage BitmapDown() const { return FBitmapDown; }
    void SetBitmapDown(const QImage& Picture);
    QImage BitmapDisabled() const { return FBitmapDisabled; }
    void SetBitmapDisabled(const QImage& Picture);

    // The style element of the forms ("MyStateBtn", "MyStateBtnOptions"); all share our look.
    QString StyleLookup() const { return FStyleLookup; }
    void SetStyleLookup(const QString& Name) { FStyleLookup = Name; }

    // The caption's colour (a form may set its own, as the assignment buttons do).
    void SetTextColor(const QColor& Colour);
    QColor TextColor() const { return FTextColor; }

    // The button Enter presses in its dialog: its edge shows it.
    bool IsDefault() const { return FDefault; }
    void SetDefault(bool Value);

    Glyph GetGlyph() const { return FGlyph; }
    void SetGlyph(Glyph Value);

    // In a dialog, a click closes it with this result when it is not 0.
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Result) { FModalResult = Result; }
    // A button that stays pressed after a click until clicked again.
    void SetStaysPressed(bool Value) { setCheckable(Value); }

    // The state drawn now.
    State CurrentState() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void Clicked();
    void PaintGlyph(class QPainter& Painter) const;

    QImage FBitmap, FBitmapHot, FBitmapDown, FBitmapDisabled;
    QString FStyleLookup = QStringLiteral("MyStateBtn");
    QColor FTextColor;
    int FModalResult = 0;
    bool FHot = false;
    Glyph FGlyph = Glyph::None;
    bool FDefault = false;
};

// The style's drawing of a button state, for the button and for pictures of button groups.
void PaintStateButtonStyle(class QPainter& Painter, const QRectF& Rect,
                           TvgBitmapStateButton::State State, bool Default = false);
// The theme's name of a button state.
theme::ControlState ControlStateOf(TvgBitmapStateButton::State State);

} // namespace tzgm::uikit
