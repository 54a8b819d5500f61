// tzgm-cursor SVG OUT HOTX HOTY: renders a cursor drawing into a 32 x 32 PNG file with its hot
// spot in the text entries "HotSpotX" and "HotSpotY" (the build makes image/*.cur with it).
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: tzgm-cursor SVG OUT HOTX HOTY\n");
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "tzgm-cursor: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, 32, 32));
    }
    image.setText(QStringLiteral("HotSpotX"), args[3]);
    image.setText(QStringLiteral("HotSpotY"), args[4]);
    QImageWriter writer(args[2], "png");
    if (!writer.write(image)) {
        std::fprintf(stderr, "tzgm-cursor: cannot write %s: %s\n", qPrintable(args[2]),
                     qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
