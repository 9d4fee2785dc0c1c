#pragma once

// Drives a modal window that a show procedure opens with exec(): the action runs once a window of
// type T is the active modal window (an edit dialog also once it has loaded its values), inside
// that window's own event loop. The action must close it (press a button, reject it); should no
// such window show, the driver gives up after half a minute, or when the test that asked ends, and
// the test sees the missing result.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogElement.h"

namespace quillon::test {

template <typename T>
struct TModalPoller : std::enable_shared_from_this<TModalPoller<T>> {
  std::function<void(T&)> Action;
  const ::testing::TestInfo* Test = ::testing::UnitTest::GetInstance()->current_test_info();
  int Tries = 0;

  static bool Ready(QWidget& window) {
    if (auto* dialog = qobject_cast<TNorvaneObjectDialog*>(&window)) return !dialog->Timer()->isActive();
    return true;
  }
  void Poll() {
    if (::testing::UnitTest::GetInstance()->current_test_info() != Test) return;
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (window != nullptr && window->isVisible() && Ready(*window)) {
      Action(*window);
      return;
    }
    if (++Tries < 3000) QTimer::singleShot(10, qApp, [self = this->shared_from_this()] { self->Poll(); });
  }
};

template <typename T>
void WhenModalShows(std::function<void(T&)> Action) {
  auto poller = std::make_shared<TModalPoller<T>>();
  poller->Action = std::move(Action);
  QTimer::singleShot(0, qApp, [poller] { poller->Poll(); });
}

inline void WhenDialogShows(std::function<void(TNorvaneObjectDialog&)> Action) {
  WhenModalShows<TNorvaneObjectDialog>(std::move(Action));
}

// How many dialogs WhenDialogOpens met since the program started (a refused Show opens none).
inline int& DialogsOpenedCount() {
  static int opened = 0;
  return opened;
}
inline int DialogsOpened() { return DialogsOpenedCount(); }

// As WhenDialogShows, counting the dialog and cancelling it when the action leaves it open.
inline void WhenDialogOpens(std::function<void(TNorvaneObjectDialog& Dialog)> Action) {
  WhenDialogShows([Action = std::move(Action)](TNorvaneObjectDialog& Dialog) {
    ++DialogsOpenedCount();
    Action(Dialog);
    if (Dialog.isVisible()) Dialog.reject();
  });
}

}  // namespace quillon::test
