/*
 * Starts or creates background threads by three different library routes.
 */
#include <QThread>
#include <QtConcurrent>
#include <thread>

void Show() {
    std::thread pages([] {});
    QThread* worker = QThread::create([] {});
    QtConcurrent::run([] {});
}
