#pragma once

// Drives a dialog that its show function runs with exec(): once the next modal object dialog is
// shown and has loaded its values, Script runs on it (it presses buttons, types, reads captions).
// When the script leaves the dialog open, the dialog is cancelled, so a test never hangs. The
// script is dropped with this object, so it never reaches a later test's dialog.

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

#include "dialogs/TNorvaneObjectDialog.h"

namespace quillon::test {

class ModalDialogScript {
 public:
  explicit ModalDialogScript(std::function<void(TNorvaneObjectDialog&)> Script)
      : context_(std::make_unique<QObject>()), script_(std::move(Script)) {
    Poll();
  }

  // Whether a dialog was seen and the script ran on it.
  bool Ran() const { return ran_; }
  // The window title of the dialog the script ran on.
  const QString& Title() const { return title_; }

 private:
  static constexpr int kPollMs = 5;
  static constexpr int kMaxPolls = 2000;

  void Poll() {
    QTimer::singleShot(kPollMs, context_.get(), [this] {
      auto* dialog = qobject_cast<TNorvaneObjectDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible() || dialog->Timer()->isActive()) {
        if (++polls_ < kMaxPolls) Poll();
        return;
      }
      ran_ = true;
      title_ = dialog->windowTitle();
      QPointer<TNorvaneObjectDialog> guard(dialog);
      script_(*dialog);
      if (guard && guard->isVisible()) guard->reject();
    });
  }

  std::unique_ptr<QObject> context_;
  std::function<void(TNorvaneObjectDialog&)> script_;
  int polls_ = 0;
  bool ran_ = false;
  QString title_;
};

}  // namespace quillon::test
