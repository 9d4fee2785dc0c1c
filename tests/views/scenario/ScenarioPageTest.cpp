// The scenario page over the sample portfolio in its scenario: what Populate shows, the grid's
// buttons, and the name field's refusal of a taken name.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "views/scenario/NorvaneScenarioDialog.h"
#include "views/scenario/ScenarioModeChangeList.h"
#include "views/scenario/TScenarioModeOpenFrame_ScenarioGridHandler.h"
#include "views/scenario/TScenarioModeScenarioFrame.h"

namespace quillon {
namespace {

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
    SetScenarioLevel(0);
    test::SampleDialogFixture::TearDown();
  }
  std::shared_ptr<INorvaneTempScenarioItem> sample_;
  TScenarioModeScenarioFrame page_;
};

TEST_F(ScenarioPage, PopulateShowsTheActiveScenarioItsChangesAndAllScenarios)
{
  EXPECT_EQ(page_.eScenarioName->text(), QStringLiteral("Second firmware engineer"));
  EXPECT_EQ(page_.mDescription->toPlainText().toStdString(), sample_->GetDescription());
  EXPECT_EQ(page_.lbChangedElements->topLevelItemCount(), 2);
  EXPECT_EQ(page_.GridHandler()->columnCount(), 4);
  EXPECT_FALSE(page_.bDeleteChange->isEnabled());
  EXPECT_FALSE(page_.bLoadSelectedScenario->isEnabled());
  page_.lbChangedElements->topLevelItem(0)->setSelected(true);
  EXPECT_TRUE(page_.bDeleteChange->isEnabled());
  page_.gScenarioGridCellClick(0);
  EXPECT_TRUE(page_.bLoadSelectedScenario->isEnabled());
  EXPECT_TRUE(page_.bDeleteSelectedScenario->isEnabled());
  test::SaveShotIfAsked(page_, "scenario_page");
}

TEST_F(ScenarioPage, ATakenNameIsRefusedWithAMessageAndTheFieldShowsTheStoredName)
{
  auto other = Registry().NewTempScenarioItem(Person("DU"));
  other->SetName("Other");
  page_.eScenarioName->setText(QStringLiteral("Other"));
  page_.eScenarioNameExit();
  ASSERT_FALSE(messages_->Shown().empty());
  EXPECT_EQ(messages_->Shown().back().Text, QStringLiteral("A scenario with this name already exists."));
  EXPECT_EQ(page_.eScenarioName->text(), QStringLiteral("Second firmware engineer"));
  EXPECT_EQ(sample_->GetName(), "Second firmware engineer");
}

TEST_F(ScenarioPage, TypingPast3000CharactersCutsTheDescription)
{
  page_.mDescription->setPlainText(QString(3001, QLatin1Char('x')));
  EXPECT_EQ(page_.mDescription->toPlainText().size(), kScenarioDescriptionMaxLength);
}

}  // namespace
}  // namespace quillon
