#pragma once
// The glyph buttons of a borderless window's top band: minimise and close, drawn for their
// size in the suite's colours (hot, pressed, disabled).
#include <QAbstractButton>

namespace tzgm::config {

class FrameButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Minimise, Close };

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
