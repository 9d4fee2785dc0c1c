#include "shell/support/PageChange.h"

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/GlobalStates.h"
#include "shell/TMainTabButton.h"
#include "shell/TMainTabSelect.h"
#include "shell/TQuillonMainForm.h"
#include "views/home/TQuillonHomeFrame.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon::test {
namespace {

// Notes a paint of the widget Root names at the time of the paint, or of any of its children.
// Watches every widget of the application for as long as it lives.
class TPaintWatch final : public QObject {
 public:
  explicit TPaintWatch(std::function<QWidget*()> Root) : root_(std::move(Root)) { qApp->installEventFilter(this); }
  ~TPaintWatch() override { qApp->removeEventFilter(this); }
  bool Painted() const { return painted_; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
      if (!painted_ && Event->type() == QEvent::Paint && Watched->isWidgetType()) {
          auto* widget = static_cast<QWidget*>(Watched);
          QWidget* root = root_();
          painted_ = root != nullptr && (widget == root || root->isAncestorOf(widget));
      }
      return false;
  }

 private:
  std::function<QWidget*()> root_;
  bool painted_ = false;
};

// Runs the event loop until Done holds at a moment when the loop has nothing left to do: no posted
// event and no timer that is due. What a change queued (a page's refresh started by a zero timer
// once the page is shown) has then begun, and holds the loading mark if it runs on.
bool WaitUntilIdleAnd(const std::function<bool()>& Done, int DeadlineMs)
{
    QDeadlineTimer deadline(DeadlineMs);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (!deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool busy = dispatcher->processEvents(QEventLoop::AllEvents);
        if (!busy && Done())
            return true;
        if (!busy)
            QTest::qSleep(5);
    }
    return Done();
}

// No load holds the loading mark and none is on its way to take it: the home page's refresh reads
// in the background first and raises the mark only when its steps begin, long after the page that
// started it may have been left on a slow machine.
bool Quiet(const TQuillonMainForm& Window)
{
    const TQuillonHomeFrame* home = Window.HomeFrame();
    return !GetGlobalState(NorvaneGlobalState_LOADING) && (home == nullptr || !home->IsRefreshing());
}

}  // namespace

bool WaitForLoadEnd(int DeadlineMs)
{
    const bool ended = QTest::qWaitFor([] { return !GetGlobalState(NorvaneGlobalState_LOADING); }, DeadlineMs);
    EXPECT_TRUE(ended) << "the load did not end within " << DeadlineMs << " ms";
    return ended;
}

bool WaitForAnimationsToEnd(const QObject& Root, int DeadlineMs)
{
    QPointer<const QObject> root(&Root);
    const auto running = [root] {
        if (root == nullptr)
            return false;
        if (const auto* own = qobject_cast<const QAbstractAnimation*>(root.data());
            own != nullptr && own->state() == QAbstractAnimation::Running)
            return true;
        const QList<QAbstractAnimation*> animations = root->findChildren<QAbstractAnimation*>();
        return std::any_of(animations.begin(), animations.end(),
                           [](const QAbstractAnimation* Animation) { return Animation->state() == QAbstractAnimation::Running; });
    };
    const bool ended = QTest::qWaitFor([&] { return !running(); }, DeadlineMs);
    EXPECT_TRUE(ended) << "an animation still runs after " << DeadlineMs << " ms";
    return ended;
}

bool ShowPage(TQuillonMainForm& Window, TMainTabEnum Tab, PageChangeBy By)
{
    const bool change = Window.SelectedTab() != Tab;
    const bool paint = change && Window.isVisible();
    if (By == PageChangeBy::Key) {
        Window.activateWindow();
        if (!QTest::qWaitForWindowActive(&Window, kSettleDeadlineMs)) {
            ADD_FAILURE() << "the main window did not become active";
            return false;
        }
    }
    // Last before the key or the click, with no turn of the event loop between them: a load that
    // began meanwhile would have the tab bar ignore the change.
    if (!QTest::qWaitFor([&Window] { return Quiet(Window); }, kSettleDeadlineMs)) {
        ADD_FAILURE() << "a load still runs after " << kSettleDeadlineMs << " ms";
        return false;
    }
    // Only a paint of the new page after the change counts: the page shown before may paint while
    // the window becomes active, and a page's first work is queued behind its showing.
    TPaintWatch watch([&Window, Tab] {
        return Window.SelectedTab() == Tab ? static_cast<QWidget*>(Window.CurrentPage()) : nullptr;
    });
    if (By == PageChangeBy::Key) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &Window, Qt::Key(Qt::Key_1 + TabIndex(Tab)), Qt::ControlModifier);
    } else {
        QWidget* button = Window.MainTabSelect()->TabButton(Tab);
        if (button == nullptr) {
            ADD_FAILURE() << "no tab button for page " << TabIndex(Tab);
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
    const auto settled = [&] {
        const TQuillonPageFrame* page = Window.CurrentPage();
        // A page of a window never shown is only not hidden.
        const bool shown = page != nullptr && (Window.isVisible() ? page->isVisible() : !page->isHidden());
        return Window.SelectedTab() == Tab && shown && Quiet(Window) && (!paint || watch.Painted());
    };
    if (WaitUntilIdleAnd(settled, kSettleDeadlineMs))
        return true;
    ADD_FAILURE() << "page " << TabIndex(Tab) << " did not settle within " << kSettleDeadlineMs << " ms: selected "
                  << TabIndex(Window.SelectedTab()) << (Window.CurrentPage() != nullptr ? ", made" : ", not made")
                  << (!Quiet(Window) ? ", still loading" : "")
                  << (paint && !watch.Painted() ? ", not painted" : "");
    return false;
}

void PressPageKey(TQuillonMainForm& Window, Qt::Key Key)
{
    ShowPage(Window, TabFromIndex(Key - Qt::Key_1), PageChangeBy::Key);
}

}  // namespace quillon::test
