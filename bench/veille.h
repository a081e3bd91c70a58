#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Longest interval between two turns of the event loop while it runs.
class Veille : public QObject {
public:
    Veille() {
        minuterie_.setInterval(1);
        connect(&minuterie_, &QTimer::timeout, this,
                [this] { pire_ = qMax(pire_, depuis_.restart()); });
    }
    void demarrer() {
        pire_ = 0;
        depuis_.start();
        minuterie_.start();
    }
    qint64 arreter() {
        minuterie_.stop();
        return qMax(pire_, depuis_.elapsed());
    }

private:
    QTimer minuterie_;
    QElapsedTimer depuis_;
    qint64 pire_ = 0;
};
