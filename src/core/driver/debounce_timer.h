#pragma once
// A single-shot timer that every poke starts over: a burst of pokes gives one `settled`, one
// quiet period after the last poke. Device notifications come in bursts (a replug is a
// removal and an arrival, a hub brings several devices), and work that follows them should
// run once, after the burst.
#include <QObject>
#include <QTimer>

#include <chrono>

namespace tzgm {

class DebounceTimer : public QObject {
    Q_OBJECT
public:
    explicit DebounceTimer(std::chrono::milliseconds quietPeriod, QObject* parent = nullptr);

    void poke();
    void cancel();
    bool isPending() const { return timer_.isActive(); }
    std::chrono::milliseconds quietPeriod() const { return timer_.intervalAsDuration(); }

Q_SIGNALS:
    void settled();

private:
    QTimer timer_;
};

} // namespace tzgm
