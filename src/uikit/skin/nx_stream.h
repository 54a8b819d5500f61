#pragma once
// TNXStream: skins a group of bitmap state buttons from three pictures of the whole group
// (normal, pressed, hot). Each button placed directly on BoundComponent receives the part of
// each picture that lies under it. Forms run it when they are built, on pictures rendered
// from the skin at the group's size, so a group reads as one drawn piece.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tzgm::uikit {

class TNXStream : public QObject {
    Q_OBJECT
public:
    explicit TNXStream(QObject* Owner = nullptr);

    // Setting False skins the buttons; it reads True again afterwards. True does nothing.
    bool ActiveNX() const { return FActiveNX; }
    void SetActiveNX(bool Value);

    QWidget* BoundComponent() const { return FBoundComponent; }
    void SetBoundComponent(QWidget* Component) { FBoundComponent = Component; }

    QImage Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Picture) { FBitmap = Picture; }
    QImage BitmapDown() const { return FBitmapDown; }
    void SetBitmapDown(const QImage& Picture) { FBitmapDown = Picture; }
    QImage BitmapHot() const { return FBitmapHot; }
    void SetBitmapHot(const QImage& Picture) { FBitmapHot = Picture; }

    // Taken by the last skinning.
    double BoundComponentWidth() const { return FBoundComponentWidth; }
    double NXBackgroundBitmapWidth() const { return FNXBackgroundBitmapWidth; }
    double NXRate() const { return FNXRate; }

    // Skins every bitmap state button that is a direct child of BoundComponent.
    void ApplySkin();
    // The part of Picture under Button, scaled by NXRate, in a bitmap of the button's size
    // (with the picture's pixel ratio); empty for an empty picture or another kind of widget.
    QImage CutButtonBitmap(QWidget* Button, const QImage& Picture) const;

private:
    QPointer<QWidget> FBoundComponent;
    double FBoundComponentWidth = 0;
    double FNXBackgroundBitmapWidth = 0;
    double FNXRate = 0;
    bool FActiveNX = true;
    QImage FBitmap;
    QImage FBitmapDown;
    QImage FBitmapHot;
};

} // namespace tzgm::uikit
