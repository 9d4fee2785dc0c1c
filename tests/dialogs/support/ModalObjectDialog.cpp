/*
 * Retries every 5 ms until the active modal window is an object dialog whose timer has stopped,
 * then hands it to the test's function once.
 */
#include "dialogs/support/ModalObjectDialog.h"

#include <QApplication>
#include <QTimer>

#include <memory>

#include "dialogs/TNorvaneObjectDialog.h"
#include "dialogs/TNorvaneObjectDialogElement.h"

namespace quillon::test {

void DriveNextDialog(std::function<void(TNorvaneObjectDialog&)> Drive) {
  // Shared so that the function can reschedule itself; singleShot receives a copy each time.
  auto attempt = std::make_shared<std::function<void()>>();
  *attempt = [attempt, Drive = std::move(Drive)] {
    auto* dialog = qobject_cast<TNorvaneObjectDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->Timer()->isActive()) {
      QTimer::singleShot(5, *attempt);
      return;
    }
    *attempt = nullptr;  // ends the cycle; the running copy keeps what it needs
    Drive(*dialog);
  };
  QTimer::singleShot(0, *attempt);
}

}  // namespace quillon::test
