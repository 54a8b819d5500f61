#pragma once
// How the page files build their controls: each carries the name the form gives it, shows its
// text through the translation and takes the page's fonts.
#include "config/pages/page_controls.h"

#include <QRect>
#include <QString>

class QLabel;
class QRadioButton;
class QSlider;
class QWidget;

namespace tzgm::config {

QLabel* MakeLabel(QWidget* Parent, const QString& Name, const QString& Source, QRect Place,
                  int PixelSize = 13, bool Bold = false);
// A drawn button; StaysPressed makes it checkable; Tag is its "Tag" property.
PageButton* MakeButton(QWidget* Parent, const QString& Name, const QString& Caption, QRect Place,
                       const QString& Style, bool StaysPressed, int Tag = 0);
// A track with the arrow cursor over it, stepping by Step for a key and for a page alike.
QSlider* MakeTrack(QWidget* Parent, const QString& Name, Qt::Orientation Orientation, int Lo,
                   int Hi, int Step, int Value, QRect Place);
QRadioButton* MakeRadio(QWidget* Parent, const QString& Name, const QString& Caption, QRect Place,
                        int Tag);

} // namespace tzgm::config
