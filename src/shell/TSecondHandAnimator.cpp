/*
 * Drives a repeating angle from a QTimer: Start sends out the first value and arms the timer, each
 * timeout runs Tick, and the values leave through one callback, which may be empty. Tick
 * recomputes the position from the tick count, so rounding errors do not add up.
 */
#include "shell/TSecondHandAnimator.h"

#include <QTimer>

#include <cmath>

namespace quillon {

TSecondHandAnimator::TSecondHandAnimator(QObject* Owner, std::function<void(double)> SetValue)
    : QObject(Owner), timer_(new QTimer(this)), setValue_(std::move(SetValue))
{
    connect(timer_, &QTimer::timeout, this, &TSecondHandAnimator::Tick);
}

void TSecondHandAnimator::Start()
{
    if (FPS <= 0)
        FPS = 1;
    else if (FPS > 60)
        FPS = 60;
    SetParentValue(StartValue);
    progress_ = StartValue;
    tickCount_ = 0;
    timer_->setInterval(int(std::lround(1000.0 / FPS)));
    timer_->start();
}

void TSecondHandAnimator::Stop()
{
    timer_->stop();
    SetParentValue(StartValue);
}

void TSecondHandAnimator::Tick()
{
    ++tickCount_;
    const double ticksPerRound = FPS * Duration;
    // Wraps only past the end, so the stop value is shown too: with 59 ticks per round the count
    // runs from 0 to 59.
    if (tickCount_ > ticksPerRound)
        tickCount_ = 0;
    // A zero Duration would divide by zero; the hand then rests at StartValue.
    progress_ = ticksPerRound > 0 ? StartValue + tickCount_ / ticksPerRound * (StopValue - StartValue) : StartValue;
    SetParentValue(progress_);
}

bool TSecondHandAnimator::IsRunning() const
{
    return timer_->isActive();
}

int TSecondHandAnimator::IntervalMs() const
{
    return timer_->interval();
}

void TSecondHandAnimator::SetParentValue(double Value)
{
    if (setValue_)
        setValue_(Value);
}

}  // namespace quillon
