#pragma once
// TvgLabel: a text on a form. It can shrink its font, step by step, until the text fits its
// box, so a longer translation is never clipped where a form fixes the size.
#include <QColor>
#include <QFont>
#include <QSize>
#include <QWidget>

#include <optional>

namespace tzgm::uikit {

class TvgLabel : public QWidget {
    Q_OBJECT
    // The visible text, under the name QLabel and the buttons use, and as the caption the
    // translation walk reads and writes.
    Q_PROPERTY(QString text READ Text WRITE SetText)
    Q_PROPERTY(QString caption READ Text WRITE SetText)
public:
    explicit TvgLabel(QWidget* Parent = nullptr);
    TvgLabel(const QString& ObjectName, const QString& Text, QWidget* Parent);

    QString Text() const { return FText; }
    void SetText(const QString& Text);
    void SetAlignment(Qt::Alignment Alignment);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetWordWrap(bool Value);
    void SetTextColor(const QColor& Colour);
    QColor TextColor() const { return FColor; }
    // The smallest pixel size the font may shrink to; 0 keeps the font as it is.
    void SetMinimumPixelSize(int PixelSize);
    // The font the text is drawn with at the label's size. Found once for each text, size and
    // font: every size tried loads a font engine, which painting must not pay for again.
    QFont FittedFont() const;
    // Letter spacing in pixels, for headings.
    void SetLetterSpacing(qreal Pixels);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    bool Fits(const QFont& Font) const;
    QFont FitFont() const;

    QString FText;
    Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool FWordWrap = false;
    QColor FColor;
    int FMinimumPixelSize = 0;
    qreal FLetterSpacing = 0;
    // What the last fit was found for, and the font it gave.
    struct FitKey {
        QString Text;
        QSize Size;
        QFont Font;
        Qt::Alignment Alignment;
        bool WordWrap = false;
        int MinimumPixelSize = 0;
        qreal LetterSpacing = 0;
        bool operator==(const FitKey&) const = default;
    };
    mutable std::optional<FitKey> FFitKey;
    mutable QFont FFitted;
};

} // namespace tzgm::uikit
