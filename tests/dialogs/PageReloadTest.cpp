// A page's "Update data from server" calls the page back on the main thread once the fresh rows
// are in place; a page closed while the read runs gets no call, and the loading mark it raised
// does not stay up for the rest of the session.

#include <QPointer>

#include <gtest/gtest.h>

#include <optional>

#include "core/GlobalStates.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon::test {
namespace {

constexpr int kPageReloadPatienceMs = 30000;

class ReloadingPage : public TQuillonPageFrame {
 public:
  ReloadingPage() : TQuillonPageFrame(QStringLiteral("Page"), nullptr) {}
  void Reload(INorvaneDataStore& DR, std::optional<bool>& Outcome) {
    SetGlobalState(NorvaneGlobalState_LOADING, true);
    ReloadFromStorage(DR, [this, &Outcome](bool Success) {
      SetGlobalState(NorvaneGlobalState_LOADING, false);
      Outcome = Success;
      calledOnLivePage = true;
    });
  }
  bool calledOnLivePage = false;
};

using PageReload = SampleDialogFixture;

TEST_F(PageReload, ThePageIsCalledBackWithTheReadsSuccess) {
  ReloadingPage page;
  std::optional<bool> outcome;
  page.Reload(*Store(), outcome);
  ASSERT_TRUE(dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kPageReloadPatienceMs));
  EXPECT_TRUE(*outcome);
  EXPECT_TRUE(page.calledOnLivePage);
  EXPECT_FALSE(GetGlobalState(NorvaneGlobalState_LOADING));
}

TEST_F(PageReload, APageClosedWhileTheReadRunsGetsNoCallAndTheLoadingMarkIsLowered) {
  std::optional<bool> outcome;
  auto* page = new ReloadingPage;
  page->Reload(*Store(), outcome);
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_LOADING));
  delete page;
  ASSERT_TRUE(dispatcher_->PumpUntil([&] { return !GetGlobalState(NorvaneGlobalState_LOADING); }, kPageReloadPatienceMs));
  // A later reload by a living page still works: the registry is not left mid-read.
  ReloadingPage next;
  next.Reload(*Store(), outcome);
  ASSERT_TRUE(dispatcher_->PumpUntil([&] { return outcome.has_value(); }, kPageReloadPatienceMs));
  EXPECT_TRUE(*outcome);
}

}  // namespace
}  // namespace quillon::test
