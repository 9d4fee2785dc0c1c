/*
 * Polls on a 1 ms timer until a visible object dialog is the active modal window, then runs the
 * test's action from inside that dialog's own event loop and rejects the dialog if it is still
 * open.
 */
#include "dialogs/support/ModalDialogDriver.h"

#include <QApplication>
#include <QTimer>

#include "dialogs/TNorvaneObjectDialog.h"
#include "dialogs/TNorvaneObjectDialogElement.h"

namespace quillon::test {
namespace {
int opened = 0;
}  // namespace

void WhenDialogOpens(std::function<void(TNorvaneObjectDialog& Dialog)> Action) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(1);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Action = std::move(Action)] {
    auto* dialog = qobject_cast<TNorvaneObjectDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    // Stopped before the action runs, since an event loop inside it would otherwise let the timer
    // fire again.
    timer->stop();
    timer->deleteLater();
    ++opened;
    dialog->UndoEdit();
    Action(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  timer->start();
}

int DialogsOpened() { return opened; }

}  // namespace quillon::test
