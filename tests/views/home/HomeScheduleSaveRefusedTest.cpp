// A refused save of the home page's work-schedule edits on the sample portfolio (a real SQLite file
// whose schedule table refuses changes, as a server that went away does): the person is told, the
// edit leaves no trace in the registry, and the next unrelated save stores nothing of it. Covers
// the limited work-schedule dialog (a new and an existing entry, then Cancel) and the renaming of
// the working-from-home note in the calendar overlay.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "dialogs/support/SampleDialogFixture.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "views/home/THomeCalendarOverlay.h"
#include "views/home/TWorkScheduleLimitedDialog.h"

namespace quillon {
namespace {

const TDateTime kDay = EncodeDate(2026, 3, 4);  // a Wednesday

class HomeScheduleSaveRefused : public test::SampleDialogFixture {
 protected:
  void SetUp() override
  {
    test::SampleDialogFixture::SetUp();
    me_ = Person("DU");
    SetCurrentUser(me_);
  }
  void Refuse(bool On)
  {
    if (On)
      station_.Station->Exec(
          "CREATE TRIGGER refuse_rule BEFORE UPDATE ON quillon.ScheduleRule BEGIN SELECT RAISE(ABORT, 'refused'); END;",
          "CREATE TRIGGER refuse_rule BEFORE UPDATE ON ScheduleRule BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    else
      station_.Station->Exec("DROP TRIGGER refuse_rule ON quillon.ScheduleRule;", "DROP TRIGGER refuse_rule;");
  }
  std::shared_ptr<INorvaneScheduleRuleItem> StoredRule(TNorvaneDataRegistry& Registry, const std::string& Name)
  {
    for (const auto& rule : Registry.GetScheduleRulesList())
      if (!rule->GetIsDeleted() && rule->GetName() == Name) return rule;
    return nullptr;
  }
  std::shared_ptr<INorvaneScheduleRuleItem> AddRule(int32_t Type, const std::string& Name)
  {
    auto rule = Registry().NewScheduleRuleItem(me_, Type);
    rule->SetConditionDateA(kDay);
    rule->SetConditionDateB(kDay);
    rule->SetName(Name);
    EXPECT_TRUE(Registry().SaveToStorageBlocking());
    return rule;
  }
  size_t Errors() const
  {
    size_t n = 0;
    for (const auto& shown : messages_->Shown()) n += shown.Kind == TQuillonMessageKind::Error ? 1 : 0;
    return n;
  }
  std::shared_ptr<INorvanePersonsItem> me_;
};

struct TDialogCase {
  const char* Name;
  bool Existing;  // an entry stored before, or a new one made by the dialog
};

class LimitedDialogSaveRefused : public HomeScheduleSaveRefused, public ::testing::WithParamInterface<TDialogCase> {};

TEST_P(LimitedDialogSaveRefused, TheDialogSaysSoAndAfterCancelNothingOfItIsStoredLater)
{
  std::shared_ptr<INorvaneScheduleRuleItem> rule;
  if (GetParam().Existing) rule = AddRule(12, "Spring");
  const size_t rulesBefore = Registry().GetScheduleRulesList().size();
  Refuse(true);
  TWorkScheduleLimitedDialog dialog;
  dialog.Today = [] { return kDay; };
  dialog.Populate(Store(), 12, kDay, me_->GetPersonID(), rule);
  dialog.show();
  dialog.eName->setText(QStringLiteral("Summer"));
  QTest::mouseClick(dialog.bOK, Qt::LeftButton);
  EXPECT_EQ(dialog.ModalResult(), 0) << "the dialog stays open";
  EXPECT_FALSE(dialog.LastError().isEmpty());
  EXPECT_EQ(StoredRule(Registry(), "Summer"), nullptr) << "the registry keeps no refused entry";
  if (GetParam().Existing) {
    EXPECT_EQ(rule->GetName(), "Spring");
  }
  QTest::mouseClick(dialog.bCancel, Qt::LeftButton);
  EXPECT_EQ(dialog.ModalResult(), kLimitedDialogCancel);

  Refuse(false);
  ASSERT_TRUE(Registry().SaveToStorageBlocking());  // the next, unrelated save
  TNorvaneDataRegistry& reader = Reader();
  EXPECT_EQ(StoredRule(reader, "Summer"), nullptr);
  if (GetParam().Existing) {
    EXPECT_NE(StoredRule(reader, "Spring"), nullptr);
  }
  size_t live = 0;
  for (const auto& r : Registry().GetScheduleRulesList()) live += r->GetIsDeleted() ? 0 : 1;
  EXPECT_LE(live, rulesBefore);
}

const TDialogCase kDialogCases[] = {{"NewEntry", false}, {"ExistingEntry", true}};
INSTANTIATE_TEST_SUITE_P(Entries, LimitedDialogSaveRefused, ::testing::ValuesIn(kDialogCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(HomeScheduleSaveRefused, ARefusedRenameOfTheWorkFromHomeNoteIsToldAndKeepsTheStoredName)
{
  AddRule(20, "At home");
  QWidget host;
  host.resize(1600, 1000);
  host.show();
  THomeCalendarOverlay overlay(&host, Store());
  overlay.Show(me_->GetPersonID(), 0xFFB8D3B3, true, {}, kDay, QPointF(400, 300));
  overlay.FinishAnimation();
  ASSERT_TRUE(overlay.UserHasAccess());
  ASSERT_EQ(overlay.WorkFromHomeNote(), QStringLiteral("At home"));
  QTest::mouseClick(overlay.NoteLabel(0), Qt::LeftButton);
  ASSERT_TRUE(overlay.NoteEdit()->isVisible());

  Refuse(true);
  overlay.NoteEdit()->selectAll();
  QTest::keyClicks(overlay.NoteEdit(), QStringLiteral("In the garden"));
  QTest::keyClick(overlay.NoteEdit(), Qt::Key_Return);
  EXPECT_EQ(Errors(), 1U) << "the refusal is told";
  EXPECT_EQ(overlay.NoteLabel(0)->text(), QStringLiteral("At home"));
  EXPECT_NE(StoredRule(Registry(), "At home"), nullptr);

  Refuse(false);
  ASSERT_TRUE(Registry().SaveToStorageBlocking());
  EXPECT_NE(StoredRule(Reader(), "At home"), nullptr);
  EXPECT_EQ(StoredRule(Reader(), "In the garden"), nullptr);
}

}  // namespace
}  // namespace quillon
