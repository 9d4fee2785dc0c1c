#pragma once

// Drives edit dialogs that their show functions run with exec(): the steps run in order, each on
// the open object dialog once its values are loaded, one step per turn of the event loop. A dialog
// still open after the last step is cancelled and counted in Leftover, so a test never hangs. The
// steps are dropped with this object, so they never reach a later test's dialog. While several
// scripts live, only the newest acts.

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "dialogs/framework/TNorvaneObjectDialog.h"

namespace quillon::test {

class ModalDialogScript final : public QObject {
 public:
  using TStep = std::function<void(TNorvaneObjectDialog&)>;

  ModalDialogScript() {
    Live().push_back(this);
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }
  // A script of one step.
  explicit ModalDialogScript(TStep Step) : ModalDialogScript() { Then(std::move(Step)); }
  ~ModalDialogScript() override { std::erase(Live(), this); }
  ModalDialogScript(const ModalDialogScript&) = delete;
  ModalDialogScript& operator=(const ModalDialogScript&) = delete;

  ModalDialogScript& Then(TStep Step) {
    steps_.push_back(std::move(Step));
    return *this;
  }

  int StepsRun() const { return stepsRun_; }
  int StepsLeft() const { return static_cast<int>(steps_.size()); }
  int Leftover() const { return leftover_; }
  // Whether a step ran, and the window title of the dialog the first one ran on.
  bool Ran() const { return stepsRun_ > 0; }
  const QString& Title() const { return title_; }

 private:
  static TNorvaneObjectDialog* OpenDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<TNorvaneObjectDialog*>(w);
      if (dialog != nullptr && dialog->isVisible() && !dialog->Timer()->isActive()) return dialog;
    }
    return nullptr;
  }

  static std::vector<ModalDialogScript*>& Live() {
    static std::vector<ModalDialogScript*> live;
    return live;
  }

  void Poll() {
    if (Live().back() != this) return;
    TNorvaneObjectDialog* dialog = OpenDialog();
    if (dialog == nullptr) return;
    if (steps_.empty()) {
      ++leftover_;
      dialog->CloseAbort();
      return;
    }
    TStep step = std::move(steps_.front());
    steps_.pop_front();
    if (stepsRun_++ == 0) title_ = dialog->windowTitle();
    step(*dialog);
  }

  QTimer timer_;
  std::deque<TStep> steps_;
  int stepsRun_ = 0;
  int leftover_ = 0;
  QString title_;
};

}  // namespace quillon::test
