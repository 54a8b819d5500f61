#pragma once
// Answers the next modal form once it is shown: tests run a launcher, which shows its form
// modally, and act on the form from inside its modal loop.
#include "support/named_control.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace tzgm::test {

inline void answerNextModal(std::function<void(QDialog&)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (form == nullptr || !form->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        answer(*form);
    });
    timer->start();
}

} // namespace tzgm::test
