#pragma once
// The window of one menu level. Levels are popup windows, and while popups are open only the
// topmost one receives the pointer: each level therefore routes what it gets to the level
// under the pointer (or to the level a button went down on, which keeps the pointer until
// the release), and a press outside every level closes them all. Keys act on the innermost
// open level.
#include <QPointer>
#include <QWidget>

namespace tzgm::uikit {

class TnxMenuBox;
class TnxMenuEx;
class TnxMenuItemsEx;

class TnxMenuPopup : public QWidget {
    Q_OBJECT
public:
    TnxMenuPopup(TnxMenuItemsEx* Level, QWidget* Parent);
    ~TnxMenuPopup() override;

    TnxMenuBox* MenuBox() const { return FBox; }
    TnxMenuItemsEx* Level() const { return FLevel; }
    // Unbinds the level (it is going away); the window is deleted later.
    void Detach();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    TnxMenuEx* Menu() const;
    // The open level whose window holds the global point, the most recently opened first.
    TnxMenuPopup* PopupAt(QPoint GlobalPos) const;
    void Hover(TnxMenuPopup* Target, QPoint GlobalPos);

    TnxMenuItemsEx* FLevel;
    TnxMenuBox* FBox;
};

} // namespace tzgm::uikit
