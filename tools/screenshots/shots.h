#pragma once
// The pictures tzgm-screenshots takes. A part of the suite registers its shots with
// TZGM_SHOT; each shot builds what it shows offscreen and saves one or more PNG files.
#include <QDir>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace tzgm::shots {

struct Shot {
    QString name;
    std::function<void(const QDir& out)> take;
};

QList<Shot>& Registry();

struct Registrar {
    Registrar(const QString& name, std::function<void(const QDir&)> take) {
        Registry().append({name, std::move(take)});
    }
};

// One picture of a window and the other top-level windows that belong to it (popups open
// over it), composed as they lie on the screen.
QImage Compose(QWidget* base, const QList<QWidget*>& over);
// Saves image as out/<file>.png and prints the path; false when it could not be written.
bool Save(const QImage& image, const QDir& out, const QString& file);
// Lets pending layout and paint events run.
void Settle();
// Runs the event loop until `done` holds, for two seconds at most: the display's answers come
// when they come.
void WaitUntil(const std::function<bool()>& done);

} // namespace tzgm::shots

#define TZGM_SHOT_CONCAT2(a, b) a##b
#define TZGM_SHOT_CONCAT(a, b) TZGM_SHOT_CONCAT2(a, b)
#define TZGM_SHOT(name, body)                                                                      \
    static const ::tzgm::shots::Registrar TZGM_SHOT_CONCAT(shotRegistrar_, __LINE__)(name, body)
