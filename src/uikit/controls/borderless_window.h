#pragma once
// Borderless windows: the main windows and the dialogs draw their own frame, and are moved by
// dragging their title area (or any part of them that does not take the press itself).
#include <QAbstractButton>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace tzgm::uikit {

// Moves a window while the left button drags inside its title area. The desktop's own move
// is asked for first (it also works under Wayland); without one the window follows the
// pointer itself.
class TitleDrag {
public:
    explicit TitleDrag(QWidget* Window) : FWindow(Window) {}

    // The area, in window coordinates, that starts a move; empty: the whole window.
    void SetTitleArea(const QRect& Area) { FArea = Area; }
    QRect TitleArea() const { return FArea; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Enabled() const { return FEnabled; }

    bool Press(class QMouseEvent* Event);
    bool Move(QMouseEvent* Event);
    bool Release(QMouseEvent* Event);
    bool Dragging() const { return FDragging; }

private:
    QWidget* FWindow;
    QRect FArea;
    bool FEnabled = true;
    bool FDragging = false;
    QPoint FOffset;
};

// Puts Widgets, in this order, at the end of Window's tab chain, after everything else the
// window holds (the answers of a window after its content).
void PlaceLastInTabChain(QWidget& Window, const QList<QWidget*>& Widgets);
// The controls inside Container that Tab stops at, in the order of the tab chain.
QList<QWidget*> TabChainOf(QWidget& Container);

// Centres Window on Anchor's window when that is visible, else on the available area of the
// screen Anchor (or, without one, the pointer) is on.
void CentreOn(QWidget* Window, QWidget* Anchor);
// Centres Window on the available area of its screen (the desktop's centre).
void CentreOnScreen(QWidget* Window);

// A window of the suite: borderless, with Enter pressing the button that has the focus.
class TnxBorderlessWindow : public QWidget {
    Q_OBJECT
public:
    explicit TnxBorderlessWindow(QWidget* Parent = nullptr, Qt::WindowFlags Flags = {});
    TitleDrag& Drag() { return FDrag; }

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(class QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TitleDrag FDrag{this};
};

// A dialog of the suite: borderless, fixed in size, drawn in the dialogs' one frame (the
// footer band behind its button row, see DialogTemplate). Esc cancels it and Enter presses the
// focused button, else the default one, unless the dialog records those keys.
class TnxBorderlessDialog : public QDialog {
    Q_OBJECT
public:
    explicit TnxBorderlessDialog(QWidget* Parent = nullptr);
    TitleDrag& Drag() { return FDrag; }

    // Set by the launcher that creates the dialog (the convention of every launcher).
    bool FCreateByOther = false;

    // The button Enter presses when no button has the focus.
    void SetDefaultButton(class QAbstractButton* Button);
    QAbstractButton* DefaultButton() const;
    // While a dialog records keys, Enter and Esc are keys like any other.
    void SetKeysRecorded(bool Value) { FKeysRecorded = Value; }
    bool KeysRecorded() const { return FKeysRecorded; }
    // Height of the band at the bottom that holds the button row; 0: none.
    void SetFooterHeight(int Height);
    int FooterHeight() const { return FFooterHeight; }

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(class QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TitleDrag FDrag{this};
    QPointer<QAbstractButton> FDefaultButton;
    bool FKeysRecorded = false;
    int FFooterHeight = 0;
};

} // namespace tzgm::uikit
