// A scheduler run that fails or does not get going, met from the main window on every page that
// runs the scheduler: the run cannot start its background job (the executor throws), or a second
// run is asked for while the first one's job has not begun. The page's indicator stops, the
// schedule stopwatch stops, the pages' warning symbols show a failed run, and the next run goes
// through to its end.

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/usage/QuillonUIEventLog.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "shell/TMainTabSelect.h"
#include "shell/support/SampleMainWindow.h"
#include "widgets/TQZK_ProgressIndicator.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon::test {
namespace {

constexpr int kRunTimeoutMs = 120000;
constexpr const char* kNoThread = "no thread is left for the run";

// Refuses every job, as a system out of threads does.
class TRefusingExecutor final : public INorvaneSchedulerExecutor {
 public:
  void Run(std::function<void()>) override { throw std::runtime_error(kNoThread); }
};

// Runs every job on a thread of its own, as the program does, and knows when all have returned
// (the run's last report is queued to the main thread by then).
class TCountingExecutor final : public INorvaneSchedulerExecutor {
 public:
  void Run(std::function<void()> Job) override
  {
    started_.fetch_add(1);
    pending_->fetch_add(1);
    inner_->Run([Job = std::move(Job), pending = pending_] {
      Job();
      pending->fetch_sub(1);
    });
  }
  bool AllReturned() const { return started_.load() > 0 && pending_->load() == 0; }

 private:
  std::shared_ptr<INorvaneSchedulerExecutor> inner_ = NorvaneSchedulerDefaultExecutor();
  std::atomic<int> started_{0};
  std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};

// Keeps the first job (a run that does not get going) until released, which runs it on the
// calling thread; later jobs run on their own threads.
class THoldingExecutor final : public INorvaneSchedulerExecutor {
 public:
  void Run(std::function<void()> Job) override
  {
    if (!held_ && !released_) {
      held_ = std::move(Job);
      return;
    }
    inner_->Run(std::move(Job));
  }
  void Release()
  {
    released_ = true;
    if (auto job = std::exchange(held_, nullptr)) job();
  }

 private:
  std::shared_ptr<INorvaneSchedulerExecutor> inner_ = NorvaneSchedulerDefaultExecutor();
  std::function<void()> held_;
  std::atomic<bool> released_{false};
};

enum class TPageWay { CtrlDigit, ScenarioMode };

struct TPageCase {
  const char* Name;
  TMainTabEnum Tab;
  TPageWay Way;
  // The page lays the scheduler's warning symbol over its run button.
  bool HasWarningSymbol;
};

class FailedSchedulerRun : public SampleMainWindowFixture, public ::testing::WithParamInterface<TPageCase> {
 protected:
  void TearDown() override
  {
    SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
    SampleMainWindowFixture::TearDown();
  }

  // Opens the window on the case's page and lets its first loads settle.
  QWidget* OpenPage(const TPageCase& Case)
  {
    OpenWindow();
    if (Case.Way == TPageWay::ScenarioMode) {
      SetScenarioLevel(window->Registry()->GetTempScenarioList().front()->GetTempScenarioId());
      EXPECT_TRUE(window->Registry()->UpdateFromStorage(false));
      ShowPage(*window, QZK_TAB_KALENDAR, PageChangeBy::Click);
      ShowPage(*window, QZK_TAB_HOME, PageChangeBy::Click);
    } else {
      ShowPage(*window, Case.Tab);
    }
    Settle();
    QWidget* page = window->CurrentPage();
    return page != nullptr && page->isVisible() ? page : nullptr;
  }

  // Lets queued loads and any first run of the page end, so the run under test is the only one: the
  // run's last report (which follows its end) has reached the page once its indicator and the
  // schedule stopwatch have stopped.
  void Settle()
  {
    TNorvaneScheduler_SchedulerInstance* scheduler = window->SchedulerInstance();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return !GetGlobalState(NorvaneGlobalState_LOADING) && !scheduler->GetBGJobActive() && RunReportsShown();
        },
        kRunTimeoutMs));
  }

  bool RunReportsShown()
  {
    QWidget* page = window->CurrentPage();
    auto* indicator =
        page != nullptr ? page->findChild<TQZK_ProgressIndicator*>(QStringLiteral("MonteCarloProgressIndicator")) : nullptr;
    return (indicator == nullptr || !indicator->Active()) && !UIEventLog().IsScheduleStopwatchRunning();
  }

  void PressRun() { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); }

  // What every page shows once a run has failed.
  void ExpectFailureShown(QWidget* Page, const TPageCase& Case)
  {
    auto* indicator = Page->findChild<TQZK_ProgressIndicator*>(QStringLiteral("MonteCarloProgressIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->Active()) << "the indicator spins on after the failure";
    EXPECT_TRUE(indicator->toolTip().isEmpty()) << indicator->toolTip().toStdString();
    EXPECT_FALSE(UIEventLog().IsScheduleStopwatchRunning());
    EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_SCHEDULEERROR));
    if (Case.HasWarningSymbol) {
      auto* symbol = Page->findChild<QWidget*>(QStringLiteral("SchedulerErrorGlobalSymbol"));
      ASSERT_NE(symbol, nullptr);
      EXPECT_TRUE(symbol->isVisible());
    }
  }

  // The next run, on threads of its own, reaches its end on the page.
  void ExpectNextRunCompletes(QWidget* Page)
  {
    TNorvaneScheduler_SchedulerInstance* scheduler = window->SchedulerInstance();
    auto executor = std::make_shared<TCountingExecutor>();
    scheduler->SetExecutor(executor);
    PressRun();
    ASSERT_TRUE(QTest::qWaitFor([&] { return executor->AllReturned() && RunReportsShown(); }, kRunTimeoutMs));
    EXPECT_EQ(scheduler->GetLastRunError(), "");
    EXPECT_GT(scheduler->GetMergedPassCount(), 0);
    auto* indicator = Page->findChild<TQZK_ProgressIndicator*>(QStringLiteral("MonteCarloProgressIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->Active());
    EXPECT_FALSE(UIEventLog().IsScheduleStopwatchRunning());
  }
};

TEST_P(FailedSchedulerRun, ARunWhoseJobCannotStartEndsOnThePageAndTheNextRunCompletes)
{
  const TPageCase& c = GetParam();
  QWidget* page = OpenPage(c);
  ASSERT_NE(page, nullptr);
  TNorvaneScheduler_SchedulerInstance* scheduler = window->SchedulerInstance();
  scheduler->SetExecutor(std::make_shared<TRefusingExecutor>());
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);

  PressRun();
  ASSERT_TRUE(QTest::qWaitFor([] { return GetGlobalState(NorvaneGlobalState_SCHEDULEERROR); }, kRunTimeoutMs))
      << "the failure never reached the page";
  EXPECT_NE(scheduler->GetLastRunError().find(kNoThread), std::string::npos) << scheduler->GetLastRunError();
  ExpectFailureShown(page, c);

  ExpectNextRunCompletes(page);
}

// The second run used to wait for the first to let go (the abort wait, some 30 s, the window
// frozen) and then give up as "still active": it ends the first at once and goes through, and the
// first, let go at last, changes nothing.
TEST_P(FailedSchedulerRun, ASecondRunWhileTheFirstHasNotBegunEndsTheFirstAtOnceAndCompletes)
{
  const TPageCase& c = GetParam();
  QWidget* page = OpenPage(c);
  ASSERT_NE(page, nullptr);
  TNorvaneScheduler_SchedulerInstance* scheduler = window->SchedulerInstance();
  auto holding = std::make_shared<THoldingExecutor>();
  scheduler->SetExecutor(holding);

  PressRun();
  ASSERT_TRUE(scheduler->GetBGJobActive());
  ExpectNextRunCompletes(page);
  const int32_t merged = scheduler->GetMergedPassCount();

  holding->Release();
  EXPECT_FALSE(scheduler->GetBGJobActive());
  EXPECT_EQ(scheduler->GetMergedPassCount(), merged);
  EXPECT_EQ(scheduler->GetLastRunError(), "");
  auto* indicator = page->findChild<TQZK_ProgressIndicator*>(QStringLiteral("MonteCarloProgressIndicator"));
  ASSERT_NE(indicator, nullptr);
  EXPECT_FALSE(indicator->Active());
  EXPECT_FALSE(UIEventLog().IsScheduleStopwatchRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FailedSchedulerRun,
    ::testing::Values(TPageCase{"Home", QZK_TAB_HOME, TPageWay::CtrlDigit, true},
                      TPageCase{"Time", QZK_TAB_TIME, TPageWay::CtrlDigit, true},
                      TPageCase{"WorkSchedules", QZK_TAB_KALENDAR, TPageWay::CtrlDigit, true},
                      TPageCase{"Board", QZK_TAB_ZEPHRA, TPageWay::CtrlDigit, true},
                      TPageCase{"Resources", QZK_TAB_LUMIO, TPageWay::CtrlDigit, true},
                      TPageCase{"Priority", QZK_TAB_PRIO, TPageWay::CtrlDigit, true},
                      TPageCase{"Data", QZK_TAB_DATA, TPageWay::CtrlDigit, false},
                      TPageCase{"Scenario", QZK_TAB_HOME, TPageWay::ScenarioMode, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon::test
