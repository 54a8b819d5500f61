#pragma once
// The small drawn controls of the pages: state buttons, colour squares, the light preview and
// the turning test picture, and the rule that every shown text passes through the translation
// and follows a language switch.
#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

class QPropertyAnimation;

namespace tzgm::config {

// Shows Translate(source) on a label, button or check box and remembers the source, so that
// RetranslateTree can show it again in another language.
void SetTranslatedText(QWidget* Widget, const QString& Source);
void SetTranslatedHint(QWidget* Widget, const QString& Source);
// Every remembered text below Root, translated again.
void RetranslateTree(QWidget* Root);
// The remembered source of a widget's text, empty when it shows none.
QString SourceText(const QWidget* Widget);

// A drawn button that may stay pressed (checkable), with a style name ("MyStateBtn",
// "BUTTONDPI", "BUTTONDPI2", ...) that picks its look, and a text colour that callers change
// on hover.
class PageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PageButton(const QString& Name, QWidget* Parent = nullptr);

    void SetStyleName(const QString& Style);
    const QString& StyleName() const { return FStyle; }
    void SetTextColour(const QColor& Colour);
    QColor TextColour() const { return FTextColour; }
    bool IsHot() const { return FHot; }

Q_SIGNALS:
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString FStyle;
    QColor FTextColour;
    bool FHot = false;
};

// A square filled with one colour; a click hands the colour on.
class ColourSquare : public QAbstractButton {
    Q_OBJECT
public:
    ColourSquare(const QString& Name, quint32 ARGB, QWidget* Parent = nullptr);
    quint32 Colour() const { return FColour; }

Q_SIGNALS:
    void colourClicked(quint32 ARGB);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    quint32 FColour;
};

// The light preview on the mouse picture: a rounded outline in the light's colour with its
// glow.
class LightPreview : public QWidget {
    Q_OBJECT
public:
    explicit LightPreview(QWidget* Parent = nullptr);
    void SetStrokeColour(quint32 ARGB);
    quint32 StrokeColour() const { return FColour; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    quint32 FColour = 0xFF000000;
};

// The double-click test picture: a double click turns it once.
class TurningPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal RotateAngle READ RotateAngle WRITE SetRotateAngle)
public:
    explicit TurningPicture(QWidget* Parent = nullptr);
    qreal RotateAngle() const { return FAngle; }
    void SetRotateAngle(qreal Angle);
    QPropertyAnimation* Animation() const { return FAnimation; }

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    qreal FAngle = 0;
    QPropertyAnimation* FAnimation;
};

} // namespace tzgm::config
