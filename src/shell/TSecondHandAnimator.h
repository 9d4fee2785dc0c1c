#pragma once

// Turns the tab bar's seconds hand: a timer ticking FPS times a second walks the angle from
// StartValue towards StopValue over Duration seconds and starts over. With the tab bar's values
// (FPS 1, 1 to 355 degrees over 59 s) the hand moves once a second through 1, 7, 13, ..., 355
// degrees: 60 positions.
//
// Main thread only. The animator is owned by its QObject parent; the value goes to the callback
// given at construction.

#include <QObject>

#include <functional>

class QTimer;

namespace quillon {

class TSecondHandAnimator final : public QObject {
    Q_OBJECT

public:
    // SetValue receives every new angle (the "parent is set to the value" of the design).
    TSecondHandAnimator(QObject* Owner, std::function<void(double)> SetValue);

    double StartValue = 0;
    double StopValue = 0;
    double Duration = 0;  // seconds
    double FPS = 0;       // ticks per second; Start clamps it to 1..60

    // Clamps FPS, sets the value to StartValue, resets the count and starts the timer with an
    // interval of 1000 / FPS ms, rounded.
    void Start();
    // Stops the timer and sets the value back to StartValue.
    void Stop();
    // One step (the timer's event; tests call it directly).
    void Tick();

    double Progress() const { return progress_; }
    int TickCount() const { return tickCount_; }
    bool IsRunning() const;
    int IntervalMs() const;

private:
    void SetParentValue(double Value);

    QTimer* timer_;
    std::function<void(double)> setValue_;
    double progress_ = 0;
    int tickCount_ = 0;
};

}  // namespace quillon
