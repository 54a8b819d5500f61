/*
 * Makes the pages' labels, buttons, sliders and radio buttons at fixed rectangles; the Qt parent
 * owns them, and the returned pointer is for further wiring. Captions go through
 * SetTranslatedText, so that RetranslateTree can show them again in another language.
 */
#include "config/pages/page_builders.h"

#include "uikit/theme/theme.h"

#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QSlider>

namespace tzgm::config {

namespace theme = uikit::theme;

QLabel* MakeLabel(QWidget* Parent, const QString& Name, const QString& Source, QRect Place,
                  int PixelSize, bool Bold) {
    auto* l = new QLabel(Parent);
    l->setObjectName(Name);
    SetTranslatedText(l, Source);
    l->setGeometry(Place);
    l->setFont(theme::UiFont(PixelSize, Bold));
    return l;
}

PageButton* MakeButton(QWidget* Parent, const QString& Name, const QString& Caption, QRect Place,
                       const QString& Style, bool StaysPressed, int Tag) {
    auto* b = new PageButton(Name, Parent);
    SetTranslatedText(b, Caption);
    b->setGeometry(Place);
    b->SetStyleName(Style);
    b->setCheckable(StaysPressed);
    // A dynamic property, since PageButton declares no Tag of its own; it is read back with
    // property("Tag").
    b->setProperty("Tag", Tag);
    return b;
}

QSlider* MakeTrack(QWidget* Parent, const QString& Name, Qt::Orientation Orientation, int Lo,
                   int Hi, int Step, int Value, QRect Place) {
    auto* s = new QSlider(Orientation, Parent);
    s->setObjectName(Name);
    // The range goes before the value: a fresh slider runs from 0 to 99 and would clamp a value of
    // 400 to 99.
    s->setRange(Lo, Hi);
    s->setSingleStep(Step);
    s->setPageStep(Step);
    s->setValue(Value);
    s->setTracking(true);
    s->setGeometry(Place);
    s->setCursor(Qt::ArrowCursor);
    // A track that is off (a DPI stage switched off) loses its accent fill with its handle.
    QPalette palette = s->palette();
    // Only the Disabled group changes, so the look follows setEnabled by itself.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, theme::TextDisabled().darker(130));
    palette.setColor(QPalette::Disabled, QPalette::Button, theme::Panel().darker(115));
    s->setPalette(palette);
    return s;
}

QRadioButton* MakeRadio(QWidget* Parent, const QString& Name, const QString& Caption, QRect Place,
                        int Tag) {
    auto* r = new QRadioButton(Parent);
    r->setObjectName(Name);
    SetTranslatedText(r, Caption);
    r->setGeometry(Place);
    r->setProperty("Tag", Tag);
    r->setFont(theme::UiFont(13));
    return r;
}

} // namespace tzgm::config
