#pragma once
// The group indicator: a small translucent window that shows for two seconds which Layerkey
// group was just selected, near the bottom of the primary screen, above other windows and
// without taking the focus.
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tzgm::monitor {

inline constexpr int kIndicatorWidth = 211;
inline constexpr int kIndicatorHeight = 133;
inline constexpr int kIndicatorShowMs = 2000;

// Bottom centre of the work area, 50 pixels above its bottom edge. The work area's origin
// counts: a panel on the left or top, or a primary screen that is not at 0,0, moves it.
QPoint IndicatorPosition(const QRect& workArea, const QSize& size);

class TGameProfilePlusStateForm : public QWidget {
    Q_OBJECT
public:
    explicit TGameProfilePlusStateForm(QWidget* parent = nullptr);

    QString StateText() const { return text_; }
    void SetStateText(const QString& text);
    QTimer& TimerToClose() { return TimerToClose_; }

    bool FCreateByOther = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void TimerToCloseTimer();

    QString text_ = QStringLiteral("General");
    QTimer TimerToClose_;
};

// The single instance; null until the first ShowProfilePlusState.
TGameProfilePlusStateForm* GameProfilePlusStateForm();

// Shows the indicator for group AGroup (0 to 3 show "Group(No.1)" to "Group(No.4)", passed
// through translate; any other value keeps the text) until 2000 ms after the latest call.
void ShowProfilePlusState(int AGroup, const std::function<QString(const QString&)>& translate);

// Ends the instance (tests; the program keeps it until it ends).
void DestroyProfilePlusState();

} // namespace tzgm::monitor
