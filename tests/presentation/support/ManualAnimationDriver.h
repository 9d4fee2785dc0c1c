#pragma once

// Drives the animations of the main thread by hand while it lives: they stand still between steps,
// so a test sees an animation running for as long as it likes and ends it by stepping the clock.

#include <QAbstractAnimation>

namespace quillon::test {

class ManualAnimationDriver final : public QAnimationDriver {
 public:
  ManualAnimationDriver() { install(); }
  ~ManualAnimationDriver() override { uninstall(); }
  ManualAnimationDriver(const ManualAnimationDriver&) = delete;
  ManualAnimationDriver& operator=(const ManualAnimationDriver&) = delete;

  qint64 elapsed() const override { return now_; }
  // Moves the clock on by Ms and lets every running animation take its frame.
  void Step(int Ms) {
    now_ += Ms;
    advance();
  }

 private:
  qint64 now_ = 0;
};

}  // namespace quillon::test
