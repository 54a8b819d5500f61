#pragma once
// The small drawn controls of the pages: the page panel, the mouse drawing, state buttons,
// colour squares, the light preview and the turning test picture, and the rule that every
// shown text passes through the translation and follows a language switch.
#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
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
// Shows a value (a number, an address) that no language table translates: the window's
// translation walk leaves it as it is and does not list it as a text to translate.
void ShowValueText(QLabel* Label, const QString& Value);
void SetValueHint(QWidget* Widget, const QString& Value);
// Shows a text the pages built (already translated, or not a text of the tables at all).
void ShowBuiltText(QAbstractButton* Widget, const QString& Text);
void ShowBuiltText(QLabel* Widget, const QString& Text);
// Draws a label's text in a colour of its own, through its palette: a style sheet would put the
// label through the style-sheet machinery for its whole life.
void SetTextColour(QLabel* Label, const QColor& Colour);

// A panel with the suite's background, for the areas and pages.
class PagePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The mouse seen from above, with the light's place on it.
class MousePicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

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
    // A second, smaller line under the caption: the value the button stands for (a key, a
    // macro's name). Shown when the button is tall enough for two lines.
    void SetDetail(const QString& Detail);
    const QString& Detail() const { return FDetail; }
    // A short mark in a pill after the caption (a memory slot's profile, the slots a profile
    // goes to).
    void SetBadge(const QString& Badge);
    const QString& Badge() const { return FBadge; }

Q_SIGNALS:
    void mouseEntered();
    void mouseLeft();
    // A mouse button other than the left one went down and up over the button. The left one
    // clicks; the others change nothing of the button, but a form may act on their release.
    void otherButtonReleased(Qt::MouseButton Button);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString FStyle;
    QColor FTextColour;
    QString FDetail;
    QString FBadge;
    bool FHot = false;
    Qt::MouseButtons FOtherButtonsDown;
};

// A square filled with one colour; a click hands the colour on.
class ColourSquare : public QAbstractButton {
    Q_OBJECT
public:
    ColourSquare(const QString& Name, quint32 ARGB, QWidget* Parent = nullptr);
    quint32 Colour() const { return FColour; }
    // The square of the light's colour carries a ring and a check.
    void SetChosen(bool Chosen);
    bool IsChosen() const { return FChosen; }

Q_SIGNALS:
    void colourClicked(quint32 ARGB);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    quint32 FColour;
    bool FChosen = false;
};

// Thin leader lines from the assignment buttons to their places on the mouse drawing, drawn
// level and upright with rounded bends and a dot where they end; the line of the button under
// the mouse pointer takes the accent colour. Draws over its parent and lets every mouse event
// through.
class LeaderLines : public QWidget {
    Q_OBJECT
public:
    explicit LeaderLines(QWidget* Parent);
    // A button's line, from the button to its place, in the parent's coordinates.
    void AddLine(QWidget* Button, const QList<QPointF>& Path);
    QList<QPointF> PathOf(const QWidget* Button) const;
    void SetHot(QWidget* Button);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Line {
        QWidget* Button;
        QList<QPointF> Path;
    };
    QList<Line> FLines;
    QWidget* FHot = nullptr;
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
