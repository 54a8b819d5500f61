// tzgm-screenshots DIR [NAME...]: takes every registered shot (or the named ones) into DIR.
#include "shots.h"

#include "core/language/language_stream.h"
#include "platform/input/gui/qt_input_hook.h"
#include "uikit/language/nx_language.h"
#include "uikit/theme/theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstdio>

namespace tzgm::shots {

QList<Shot>& Registry() {
    static QList<Shot> shots;
    return shots;
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

namespace {

// A window paints first when the display has exposed it, and the configuration window does
// some of its work (the pointer note, the cursors) just after that first paint: a picture taken
// before the expose arrives would miss it, or not, as the display's timing goes.
void WaitUntilExposed(QWidget* window) {
    const QWindow* handle = window->windowHandle();
    WaitUntil([&] { return !handle || !window->isVisible() || handle->isExposed(); });
}

} // namespace

QImage Compose(QWidget* base, const QList<QWidget*>& over) {
    WaitUntilExposed(base->window());
    Settle();
    QRect bounds = base->frameGeometry();
    for (QWidget* w : over) {
        if (w && w->isVisible()) {
            bounds |= w->geometry();
        }
    }
    const qreal dpr = base->devicePixelRatioF();
    QImage image((bounds.size() * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0x0B, 0x0C, 0x0F));
    QPainter painter(&image);
    painter.drawPixmap(base->geometry().topLeft() - bounds.topLeft(), base->grab());
    for (QWidget* w : over) {
        if (w && w->isVisible()) {
            painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
        }
    }
    return image;
}

bool Save(const QImage& image, const QDir& out, const QString& file) {
    const QString path = out.filePath(file + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "tzgm-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

namespace {

// The Chinese pictures take their texts from nx.local beside the tool, as the programs do;
// without its Chinese table they would show English under a Chinese name.
bool ChineseTextsPresent(QString* why) {
    const QString path = tzgm::uikit::TnxLanguage::LanguageFilePath();
    tzgm::LanguageSet set;
    QString error;
    if (!tzgm::ReadLanguageFile(path, &set, &error)) {
        *why = error;
        return false;
    }
    for (const auto& table : set.languages) {
        if (table.name() == QLatin1String("0804")) {
            return true;
        }
    }
    *why = QStringLiteral("%1 has no Chinese (0804) table").arg(path);
    return false;
}

} // namespace

} // namespace tzgm::shots

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tzgm::uikit::theme::ApplyTo(app);
    // The key dialogs and the macro manager record through our own windows' events, as in
    // the programs.
    tzgm::platform::useQtInputHook();
    QString why;
    if (!tzgm::shots::ChineseTextsPresent(&why)) {
        std::fprintf(stderr, "tzgm-screenshots: no Chinese texts to show: %s\n", qPrintable(why));
        return 1;
    }
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tzgm-screenshots DIR [SHOT...]\n");
        return 2;
    }
    QDir out(args[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "tzgm-screenshots: cannot create %s\n", qPrintable(args[1]));
        return 1;
    }
    const QStringList wanted = args.mid(2);
    int taken = 0;
    for (const auto& shot : tzgm::shots::Registry()) {
        if (!wanted.isEmpty() && !wanted.contains(shot.name)) {
            continue;
        }
        shot.take(out);
        ++taken;
    }
    if (taken == 0) {
        std::fprintf(stderr, "tzgm-screenshots: no shot taken\n");
        return 1;
    }
    return 0;
}
