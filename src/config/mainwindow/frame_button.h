#pragma once
// The buttons of the main window's frame: a bitmap state button of the dark look, drawn for
// its size (normal, hot, pressed, checked, disabled), or a glyph (minimise, close).
#include <QAbstractButton>

namespace tzgm::config {

class FrameButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind {
        Text,     // "OK", "APPLY", "CANCEL"
        Tab,      // a page tab that stays pressed
        Minimise, // glyph
        Close,    // glyph
    };

    FrameButton(Kind kind, const QString& objectName, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind kind_;
    bool hot_ = false;
};

} // namespace tzgm::config
