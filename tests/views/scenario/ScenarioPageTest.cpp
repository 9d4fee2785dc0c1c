// The scenario page over the sample portfolio in its scenario: what Populate shows, the grid's
// buttons, the name field's refusal of a taken name, and the grid's rebuild freeing what it replaced.

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "views/scenario/NorvaneScenarioDialog.h"
#include "views/scenario/ScenarioModeChangeList.h"
#include "views/scenario/TScenarioModeOpenFrame_ScenarioGridHandler.h"
#include "views/scenario/TScenarioModeScenarioFrame.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

// Drives the real scenario page inside the sample's scenario, mostly by calling its handlers
// directly and reading its widgets. SetUp enters the scenario, reloads, logs in DU and only then
// populates the page, because Populate shows what the registry and the level hold at that moment.
// Questions and refusals go through the scripted messages_, which supplies queued answers and
// records the texts shown. ScenarioPageUse adds the one flow that finishes later and has to be
// pumped to its end.
class ScenarioPage : public test::SampleDialogFixture {
 protected:
  void SetUp() override
  {
    test::SampleDialogFixture::SetUp();
    sample_ = Registry().GetTempScenarioList().front();
    SetScenarioLevel(sample_->GetTempScenarioId());
    ASSERT_TRUE(Registry().UpdateFromStorage(false));
    SetCurrentUser(Person("DU"));
    page_.resize(1248, 700);
    page_.Populate(Store(), station_.Tree(), nullptr);
    page_.show();
  }
  void TearDown() override
  {
    // The level outlasts the fixture, so it is put back for the next test.
    SetScenarioLevel(0);
    test::SampleDialogFixture::TearDown();
  }
  std::shared_ptr<INorvaneTempScenarioItem> sample_;
  // As a member the page is built before SetUp and destroyed after TearDown. Being a widget, it
  // needs a QApplication to exist before the fixture is constructed.
  TScenarioModeScenarioFrame page_;
};

TEST_F(ScenarioPage, PopulateShowsTheActiveScenarioItsChangesAndAllScenarios)
{
  EXPECT_EQ(page_.eScenarioName->text(), QStringLiteral("Second firmware engineer"));
  EXPECT_EQ(page_.mDescription->toPlainText().toStdString(), sample_->GetDescription());
  EXPECT_EQ(page_.lbChangedElements->topLevelItemCount(), 2);
  EXPECT_EQ(page_.GridHandler()->columnCount(), 4);
  // Populate leaves nothing selected, so the buttons that act on a selection start disabled.
  // Selecting a change enables only its own button; the grid's buttons wait for a row.
  EXPECT_FALSE(page_.bDeleteChange->isEnabled());
  EXPECT_FALSE(page_.bLoadSelectedScenario->isEnabled());
  page_.lbChangedElements->topLevelItem(0)->setSelected(true);
  EXPECT_TRUE(page_.bDeleteChange->isEnabled());
  // Calls the click handler with row 0 instead of sending a mouse event.
  page_.gScenarioGridCellClick(0);
  EXPECT_TRUE(page_.bLoadSelectedScenario->isEnabled());
  EXPECT_TRUE(page_.bDeleteSelectedScenario->isEnabled());
  test::SaveShotIfAsked(page_, "scenario_page");
}

TEST_F(ScenarioPage, TheHeadingIsThePageHeading)
{
  auto* header = page_.findChild<QLabel*>(QStringLiteral("lPageHeader"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text(), QStringLiteral("Scenario"));
  EXPECT_TRUE(header->font().bold());
  // Qt reports a pixel size of -1 for a font that was set in points, so this also fixes the unit.
  EXPECT_EQ(header->font().pixelSize(), 20);
}

TEST_F(ScenarioPage, CtrlClicksSelectSeveralChangesForDeleteChange)
{
  auto* list = page_.lbChangedElements;
  // Stops here if there are fewer than two changes, as topLevelItem(1) would then be null.
  ASSERT_GE(list->topLevelItemCount(), 2);
  // The plain click selects one row and the Ctrl click adds the second. Both take their positions
  // from the item rectangles, which need the page shown and laid out.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    list->visualItemRect(list->topLevelItem(1)).center());
  EXPECT_EQ(list->SelectedChanges().size(), 2U);
  EXPECT_TRUE(page_.bDeleteChange->isEnabled());
}

TEST_F(ScenarioPage, RebuildingTheScenarioGridKeepsOneSelectionModel)
{
  // Together with the call in SetUp this makes four grids.
  for (int i = 0; i < 3; ++i) page_.Populate(Store(), station_.Tree(), nullptr);
  QApplication::processEvents();
  // processEvents does not reliably carry out deleteLater outside a running event loop, so the
  // deferred deletions are sent explicitly before counting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A view creates a new selection model as its child with each setModel and does not delete the
  // old one, so leftovers would show up here.
  const auto models = page_.gScenarioGrid->findChildren<QItemSelectionModel*>(Qt::FindDirectChildrenOnly);
  EXPECT_EQ(models.size(), 1) << "the replaced grids' selection models are freed";
  // value(0) gives a null pointer for an empty list, so the comparison fails instead of crashing.
  EXPECT_EQ(models.value(0), page_.gScenarioGrid->selectionModel());
}

TEST_F(ScenarioPage, ATakenNameIsRefusedWithAMessageAndTheFieldShowsTheStoredName)
{
  auto other = Registry().NewTempScenarioItem(Person("DU"));
  other->SetName("Other");
  page_.eScenarioName->setText(QStringLiteral("Other"));
  // Calling the exit handler directly avoids depending on keyboard focus.
  page_.eScenarioNameExit();
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_EQ(messages_->Shown().back().Text, QStringLiteral("A scenario with this name already exists."));
  EXPECT_EQ(page_.eScenarioName->text(), QStringLiteral("Second firmware engineer"));
  // The refused name has not reached the scenario item either.
  EXPECT_EQ(sample_->GetName(), "Second firmware engineer");
}

TEST_F(ScenarioPage, TypingPast3000CharactersCutsTheDescription)
{
  // 3001 characters are one more than allowed, the shortest text that must be cut.
  page_.mDescription->setPlainText(QString(3001, QLatin1Char('x')));
  EXPECT_EQ(page_.mDescription->toPlainText().size(), kScenarioDescriptionMaxLength);
}

// Use Scenario: Yes to the apply, then the delete question, whose answer decides whether the used
// scenario stays; a refused apply asks no delete question and stays in the scenario.
struct TUseCase {
  const char* Name;
  bool RefuseApply;
  // Queued in each case, but a refused apply never reaches the question it answers.
  TQuillonMessageButton DeleteAnswer;
  bool ScenarioKept;
};

class ScenarioPageUse : public ScenarioPage, public ::testing::WithParamInterface<TUseCase> {};

TEST_P(ScenarioPageUse, AsksToDeleteTheScenarioOnlyAfterTheMainPlanHoldsIt)
{
  const TUseCase& c = GetParam();
  // The id is kept for the checks after the scenario may have been left or deleted.
  const int32_t level = sample_->GetTempScenarioId();
  if (c.RefuseApply)
    station_.Station->Exec("CREATE TRIGGER refuse_apply BEFORE UPDATE ON quillon.Activities BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           "CREATE TRIGGER refuse_apply BEFORE UPDATE ON Activities BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  // Answers are queued in the order of the questions, before the click that raises them: first the
  // apply, then the deletion.
  messages_->Answer(TQuillonMessageButton::Yes);
  messages_->Answer(c.DeleteAnswer);
  page_.bUseScenarioClick();
  // The click returns before the work is done. Pumping until the page stops reloading, for at most
  // 30 seconds, lets the later steps run before anything is checked.
  ASSERT_TRUE(dispatcher_->PumpUntil([this] { return !page_.IsReloading(); }, 30000));

  std::vector<QString> texts;
  for (const auto& m : messages_->Shown()) texts.push_back(m.Text);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], QStringLiteral("Do you want to apply the changes made in this scenario to the main plan?"));
  const QString question = QStringLiteral("Do you want to delete the used scenario, as it now is part of the main plan?");
  // The question is counted over all messages, so other texts shown in between do not matter.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), question), c.RefuseApply ? 0 : 1);
  EXPECT_EQ(GetScenarioLevel(), c.RefuseApply ? level : 0);
  // Reset before Reader() loads, so that each case reads the scenario list from the main plan.
  SetScenarioLevel(0);
  EXPECT_EQ(Reader().GetTempScenarioItem(level) != nullptr, c.ScenarioKept);
}

// The refused case also has Yes queued for the deletion, so its scenario survives only because the
// question is not asked.
INSTANTIATE_TEST_SUITE_P(Cases, ScenarioPageUse,
                         ::testing::Values(TUseCase{"DeleteAfterwards", false, TQuillonMessageButton::Yes, false},
                                           TUseCase{"KeepAfterwards", false, TQuillonMessageButton::No, true},
                                           TUseCase{"RefusedApply", true, TQuillonMessageButton::Yes, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon
