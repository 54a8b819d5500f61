// The yardstick of bench/startup.sh: a bare Qt window of the configuration window's size,
// frameless, holding one label.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(819, 595);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("tzGM"), &window), 0, Qt::AlignCenter);
    window.show();
    return app.exec();
}
