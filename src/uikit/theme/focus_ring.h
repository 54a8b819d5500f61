#pragma once
// The accent ring around the control that has the keyboard focus. It shows while the user
// works with the keyboard (from the first key on) and hides at the next mouse press, so a
// click never leaves a ring behind; every control of both programs gets the same ring,
// drawn just outside its edge over the window's other controls.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tzgm::uikit::theme {

class FocusRing : public QObject {
    Q_OBJECT
public:
    // Starts the ring for the whole application; later calls do nothing.
    static void Install();
    // The ring of the application, once installed.
    static FocusRing* Current();

    // The control the ring is drawn around now, or none while it is hidden.
    QWidget* Target() const;
    // The drawn ring (a child of the target's window), or none.
    QWidget* View() const { return FView.data(); }

    // How far outside its control the ring lies.
    static constexpr int kGap = 3;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit FocusRing(QObject* Parent);
    void Follow(QWidget* Focus);
    void Place();

    QPointer<QWidget> FTarget;
    // Lives in the target's window and goes with it; made again for the next one.
    QPointer<QWidget> FView;
    bool FKeyboard = false;
};

} // namespace tzgm::uikit::theme
