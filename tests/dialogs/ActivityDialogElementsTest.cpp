// The activity dialog's elements with real widgets over the sample portfolio: memo commands, what
// waits for Apply (status, work type, developer), the recalculation flag, and the read-only
// displays of remaining work and the last status report.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvanePersonsItem.h"
#include "dialogs/activity/NorvaneActivityStatusTexts.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/activity/TNorvaneActivityDialogNumberCircle.h"
#include "dialogs/activity/TNorvaneActivityDialogReportElements.h"
#include "dialogs/activity/TNorvaneActivityDialogStatusElements.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/support/ActivityTestNodes.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/TNorvaneActItem.h"
#include "model/reference/NorvaneWorkType.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/activityreport/StatusChoiceCircle.h"

namespace quillon {
namespace {

// An activity that needs no registry or database, enough for elements that work on the row alone.
// Its name is "Activity" until a test changes it.
std::shared_ptr<INorvaneActItem> Dummy(TNorvaneActStatus status = ACTSTATUS_NORMAL) {
  std::shared_ptr<INorvaneActItem> act = TNorvaneActItem::CreateDummy();
  act->SetStatus(status);
  return act;
}

// The first activity node below Node, depth first.
std::shared_ptr<INorvanePTActNode> FirstActivity(const std::shared_ptr<INorvanePTNode>& Node) {
  // A null node gives null, so the result of a failed project lookup can be passed straight in.
  // Children() may be null as well, and a branch without activities returns null so that the
  // search goes on with the next sibling.
  if (!Node) return nullptr;
  if (Node->GetNodeType() == NPTNODE_ACT) return std::dynamic_pointer_cast<INorvanePTActNode>(Node);
  if (TNorvanePTNodeList* children = Node->Children()) {
    for (const auto& child : *children) {
      if (auto found = FirstActivity(child)) return found;
    }
  }
  return nullptr;
}

// Status is the expected choice after a consumed command. For a refused one the test expects the
// starting status, ACTSTATUS_ONGOING, and does not read this field.
struct TStatusCommandCase {
  const char* Name;
  const char* Command;
  bool Consumed;
  TNorvaneActStatus Status;
};

class StatusCommandTest : public ::testing::TestWithParam<TStatusCommandCase> {};

// A command moves the choice in the element but neither writes the row nor calls OnChange, unlike
// a click on a circle. The counter is attached before Restore, so a count of 0 shows that Restore
// does not call it either.
TEST_P(StatusCommandTest, ChoosesByCodeWithoutTouchingTheRow) {
  const TStatusCommandCase& c = GetParam();
  auto act = Dummy(ACTSTATUS_ONGOING);
  TNorvaneActivityDialogActStatusSelectElement element(nullptr, act, nullptr, true);
  int changes = 0;
  element.OnChange = [&changes] { ++changes; };
  element.Restore();
  EXPECT_EQ(element.HandleCommand(QString::fromLatin1(c.Command)), c.Consumed);
  EXPECT_EQ(element.ActiveStatus, c.Consumed ? c.Status : ACTSTATUS_ONGOING);
  EXPECT_EQ(act->GetStatus(), ACTSTATUS_ONGOING);
  EXPECT_EQ(changes, 0);
  // The value of the status serves as the index into both StatusCircles and StatusLabels, so these
  // lists have to keep the order of the enum.
  const auto chosen = static_cast<size_t>(element.ActiveStatus);
  EXPECT_TRUE(element.StatusCircles[chosen]->isChecked());
  EXPECT_TRUE(element.StatusLabels[chosen]->font().bold());
}

// Three codes, "cwr", "r" and "cr", lead to the same status in either case, while "cx" means
// plainly completed. "Ongoing" chooses the status the element already has, so there the return
// value alone tells that it was understood. The names become parts of the test names and must be
// unique, with no blanks or signs.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusCommandTest,
    ::testing::Values(TStatusCommandCase{"Cwr", "S cwr", true, ACTSTATUS_COMPLEBUTRISK},
                      TStatusCommandCase{"R", "s r", true, ACTSTATUS_COMPLEBUTRISK},
                      TStatusCommandCase{"Cr", "S CR", true, ACTSTATUS_COMPLEBUTRISK},
                      TStatusCommandCase{"CxIsCompleted", "S cx", true, ACTSTATUS_COMPLETED},
                      TStatusCommandCase{"Active", "S a", true, ACTSTATUS_NORMAL},
                      TStatusCommandCase{"Ongoing", "S ongoing", true, ACTSTATUS_ONGOING},
                      TStatusCommandCase{"UnknownCode", "S x", false, ACTSTATUS_ONGOING},
                      TStatusCommandCase{"OtherLetter", "N S", false, ACTSTATUS_ONGOING}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ActivityStatusChooserTest, ACircleClickWaitsForApplyAndTellsTheEstimate) {
  auto act = Dummy(ACTSTATUS_NORMAL);
  TNorvaneActivityDialogActStatusSelectElement element(nullptr, act, nullptr, true);
  element.Restore();
  // Attached after Restore, so the count of 1 below comes from the click alone.
  int changes = 0;
  element.OnChange = [&changes] { ++changes; };
  // The element is never shown, so it gets its preferred size by hand before the click is aimed at
  // the centre of a circle.
  element.resize(element.sizeHint());
  auto* completed = element.StatusCircles[static_cast<size_t>(ACTSTATUS_COMPLETED)];
  QTest::mouseClick(completed, Qt::LeftButton, Qt::NoModifier, completed->rect().center());
  EXPECT_EQ(element.ActiveStatus, ACTSTATUS_COMPLETED);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(act->GetStatus(), ACTSTATUS_NORMAL);  // Cancel would leave it so
  EXPECT_FALSE(element.StatusCircles[0]->isChecked());
  element.Apply();
  EXPECT_EQ(act->GetStatus(), ACTSTATUS_COMPLETED);
}

TEST(ActivityStatusTextsTest, CaptionsLabelsAndColoursFollowTheStatus) {
  EXPECT_EQ(NorvaneActivityDialog_ActStatusText(ACTSTATUS_NORMAL), QStringLiteral("Scheduled work"));
  EXPECT_EQ(NorvaneActivityDialog_ActStatusText(ACTSTATUS_COMPLEBUTRISK),
            QStringLiteral("Completed, risk for additional work"));
  EXPECT_EQ(NorvaneActivityDialog_ActStatusLabel(ACTSTATUS_NORMAL), QStringLiteral("Active"));
  EXPECT_EQ(NorvaneActivityDialog_ActStatusText(ACTSTATUS_ONGOING), QStringLiteral("Unscheduled ongoing work"));
  EXPECT_EQ(NorvaneActivityDialog_ActStatusColor(ACTSTATUS_HIDDEN), 0x4F000000u);
  EXPECT_EQ(NorvaneActivityDialog_ActStatusColor(ACTSTATUS_COMPLETED), 0xFFB8D3B3u);
  // 9 lies outside the known statuses; the text falls back to "Hidden" instead of being empty.
  EXPECT_EQ(NorvaneActivityDialog_ActStatusText(static_cast<TNorvaneActStatus>(9)), QStringLiteral("Hidden"));
}

TEST(ActivityFieldElementsTest, NameAndBillingCommands) {
  auto act = Dummy();
  TNorvaneActivityDialogNameElement name(nullptr, act, false, true);
  // Blanks around the name are dropped and those inside it stay. The command fills the edit field
  // alone; the row is still called "Activity" until Apply.
  EXPECT_TRUE(name.HandleCommand(QStringLiteral("n  Wire the harness ")));
  EXPECT_EQ(name.Edit->text(), QStringLiteral("Wire the harness"));
  EXPECT_EQ(act->GetActName(), "Activity");
  name.Apply();
  EXPECT_EQ(act->GetActName(), "Wire the harness");

  TNorvaneActivityDialogBillableElement billing(nullptr, act, false);
  // "yes" ticks the box and "false" clears it. The bare letter, given here on a cleared box, ticks
  // it.
  EXPECT_TRUE(billing.HandleCommand(QStringLiteral("B yes")));
  EXPECT_TRUE(billing.CheckBox->isChecked());
  EXPECT_TRUE(billing.HandleCommand(QStringLiteral("B false")));
  EXPECT_FALSE(billing.CheckBox->isChecked());
  EXPECT_TRUE(billing.HandleCommand(QStringLiteral("b")));
  EXPECT_TRUE(billing.CheckBox->isChecked());
  // A read-only element returns false, which reports the command as not consumed.
  TNorvaneActivityDialogBillableElement readOnly(nullptr, act, true);
  EXPECT_FALSE(readOnly.HandleCommand(QStringLiteral("B yes")));
}

class ActivityRegistryElementsTest : public ::testing::Test {
 protected:
  // Null if nobody has these initials. The tests use the result without a check, so the initials
  // they pass must exist in the sample data.
  std::shared_ptr<INorvanePersonsItem> Person(const std::string& initials) const {
    for (const auto& p : station_.Registry().GetPersonsList()) {
      if (p->GetInitials() == initials) return p;
    }
    return nullptr;
  }
  // Gives the first work type of that name, or null. Types are looked up by name so that the tests
  // do not depend on ids in the sample data.
  std::shared_ptr<INorvaneWorkTypeItem> WorkType(const std::string& name) const {
    for (const auto& w : station_.Registry().GetWorkTypeList()) {
      if (w->GetWorkTypeName() == name) return w;
    }
    return nullptr;
  }
  // The shared pointer, for elements that take the registry as one; Registry() gives a reference.
  std::shared_ptr<TNorvaneDataRegistry> Store() const { return station_.Station->Registry; }

  test::SampleDataWorkstation station_;
};

TEST_F(ActivityRegistryElementsTest, DeveloperCommandTakesInitialsThenTheNameStart) {
  // This person would match "@ZZ" by initials and is kept out solely by not being a developer,
  // which is what the refusal below is about.
  auto outsider = station_.Registry().NewPersonsItem("ZZ");
  outsider->SetFirstName("Zed");
  outsider->SetLastName("Zulu");
  outsider->SetDeveloper(false);
  auto act = Dummy();
  act->SetDeveloperId(Person("SB")->GetPersonID());
  TNorvaneActivityDialogDeveloperElement element(nullptr, act, station_.Registry(), true);
  EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*element.ComboBox), Person("SB")->GetPersonID());
  // Initials are compared first and with their case, then the start of the name without regard to
  // case. "JH" hits the initials, "mar" falls through to the name, and "jh" fails at both. The row
  // keeps SB throughout, as Apply is not called.
  EXPECT_TRUE(element.HandleCommand(QStringLiteral("@JH")));
  EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*element.ComboBox), Person("JH")->GetPersonID());
  EXPECT_TRUE(element.HandleCommand(QStringLiteral("@ mar")));  // start of "Maria Karlsson"
  EXPECT_EQ(NorvanePersonDialog_GetSelectedPersonId(*element.ComboBox), Person("MK")->GetPersonID());
  EXPECT_FALSE(element.HandleCommand(QStringLiteral("@ZZ")));  // not a developer
  EXPECT_FALSE(element.HandleCommand(QStringLiteral("@jh")));  // initials are exact
  EXPECT_EQ(act->GetDeveloperId(), Person("SB")->GetPersonID());

  // The last argument, false, locks the element: it refuses commands, but still passes its check
  // so that it cannot hold up a save.
  TNorvaneActivityDialogDeveloperElement locked(nullptr, act, station_.Registry(), false);
  EXPECT_FALSE(locked.HandleCommand(QStringLiteral("@JH")));
  EXPECT_TRUE(locked.Verify(true));
}

// Both conditions must hold for the flag: the developer differs from the one in the row, and the
// status is scheduled work. From SB to JH on a completed activity the new developer is stored
// without the flag, and SB again on scheduled work changes nothing.
TEST_F(ActivityRegistryElementsTest, ANewDeveloperOfScheduledWorkMarksTheDialogForRecalculation) {
  struct TCase {
    TNorvaneActStatus Status;
    const char* NewDeveloper;
    bool Recalc;
  };
  for (const TCase c : {TCase{ACTSTATUS_NORMAL, "JH", true}, TCase{ACTSTATUS_COMPLETED, "JH", false},
                        TCase{ACTSTATUS_NORMAL, "SB", false}}) {
    SCOPED_TRACE(std::string(c.NewDeveloper) + " status " + std::to_string(static_cast<int>(c.Status)));
    auto act = Dummy(c.Status);
    act->SetDeveloperId(Person("SB")->GetPersonID());
    // The flag belongs to the dialog, so each case needs a new one; a flag set by the first case
    // would otherwise still stand in the next.
    TNorvaneObjectDialog dialog;
    auto* element = new TNorvaneActivityDialogDeveloperElement(&dialog, act, station_.Registry(), true);
    dialog.AddElement(element);
    NorvanePersonDialog_SelectPerson(*element->ComboBox, Person(c.NewDeveloper)->GetPersonID());
    // Called directly, without a save of the whole dialog, so the flag read below comes from this
    // element.
    element->Apply();
    EXPECT_EQ(dialog.MayRequireRecalc, c.Recalc);
    EXPECT_EQ(act->GetDeveloperId(), Person(c.NewDeveloper)->GetPersonID());
  }
}

// Sub types are searched before top-level types: "de" finds Debugging under Testing although
// Design and Development start the same way. "DOC" matches no sub type and goes on to
// Documentation at the top level. A sub type is shown with its parent's name in front.
TEST_F(ActivityRegistryElementsTest, WorkTypeCommandPrefersSubTypesAndWaitsForApply) {
  auto testing = WorkType("Testing");
  ASSERT_NE(testing, nullptr);
  auto debugging = Store()->NewWorkTypeItem("Debugging", testing);
  auto act = Dummy();
  act->SetWorkTypeId(WorkType("Hardware")->GetWorkTypeId());
  TNorvaneActivityDialogWorkTypeTreeElement element(nullptr, act, Store(), false);
  EXPECT_EQ(element.TypeLabel->text(), QStringLiteral("Hardware"));
  // "Design" and "Development" are top-level types that also start with "de".
  EXPECT_TRUE(element.HandleCommand(QStringLiteral("W de")));
  EXPECT_EQ(element.TypeLabel->text(), QStringLiteral("Testing Debugging"));
  EXPECT_TRUE(element.HandleCommand(QStringLiteral("w DOC")));
  EXPECT_EQ(element.TypeLabel->text(), QStringLiteral("Documentation"));
  // A text that matches nothing is refused. Up to here the row has kept Hardware, because the
  // commands change just the choice in the element.
  EXPECT_FALSE(element.HandleCommand(QStringLiteral("W nothing like it")));
  EXPECT_EQ(act->GetWorkTypeId(), WorkType("Hardware")->GetWorkTypeId());
  element.HandleCommand(QStringLiteral("W debug"));
  element.Apply();
  EXPECT_EQ(act->GetWorkTypeId(), debugging->GetWorkTypeId());
  // Restore goes back to what the row holds, which after Apply is the new type and no longer
  // Hardware.
  element.Restore();
  EXPECT_EQ(element.SelectedWorkTypeId, debugging->GetWorkTypeId());
}

// Both figures are the estimates less the work reported since: with 10 and 20 hours estimated and
// 12 reported, the minimum is 10 - 12 = -2 and the upper figure 20 - 12 = 8. The minimum may go
// below zero, while the upper one stops at 0, as with 25 reported, where 20 - 25 = -5 shows as
// "0".
TEST_F(ActivityRegistryElementsTest, RemainingWorkShowsOverdueMinimumAndHint) {
  auto node = FirstActivity(test::FindProjectNode(station_.Tree(), "Sensor Platform 3.0"));
  ASSERT_NE(node, nullptr);
  const auto& act = node->GetActItem();
  struct TCase {
    double P1, P2;
    float Reported;
    const char* Min;
    const char* P70;
    uint32_t MinFill, P70Fill;
    const char* HintStart;
  };
  // Small figures get one decimal and larger ones none: 9.25 reported leaves 0.75, shown as "0.8",
  // and 10.75, shown as "11". In these cases the circles are coloured when the minimum is negative
  // and white otherwise.
  const TCase cases[] = {
      {10, 20, 12, "-2", "8", 0x3CC33A5Bu, 0x3CF7CA88u, "This activity has with reasonable certainty less than 8"},
      {10, 20, 4, "6", "16", 0xFFFFFFFFu, 0xFFFFFFFFu, "At least 6 hours remains"},
      {10, 20, 9.25f, "0.8", "11", 0xFFFFFFFFu, 0xFFFFFFFFu, "At least 0.8 hours remains"},
      {10, 20, 25, "-15", "0", 0x3CC33A5Bu, 0x3CF7CA88u, "This activity activity is estimated to be completed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.HintStart);
    act->SetTimeEst_P1(c.P1);
    act->SetTimeEst_P2(c.P2);
    act->SetPostReportWork(c.Reported);
    // Made anew after the row was changed, so that the texts are worked out from the values of
    // this case.
    TNorvaneActivityDialogActTimeEstimateShowElement element(nullptr, node, nullptr, true);
    EXPECT_EQ(element.cMin->text(), QString::fromLatin1(c.Min));
    EXPECT_EQ(element.cP70->text(), QString::fromLatin1(c.P70));
    EXPECT_EQ(element.cMin->FillColor(), c.MinFill);
    EXPECT_EQ(element.cP70->FillColor(), c.P70Fill);
    EXPECT_TRUE(element.cMin->toolTip().startsWith(QString::fromLatin1(c.HintStart))) << element.cMin->toolTip().toStdString();
    // The two circles share one hint, so its start is compared on one of them.
    EXPECT_EQ(element.cP70->toolTip(), element.cMin->toolTip());
  }
}

TEST_F(ActivityRegistryElementsTest, LastReportShowsTheLatestReportOrNotFound) {
  // An activity of the sensor project with status reports.
  std::vector<std::shared_ptr<INorvanePTActNode>> all;
  test::CollectActivities(test::FindProjectNode(station_.Tree(), "Sensor Platform 3.0"), all);
  std::shared_ptr<INorvanePTActNode> node;
  // Takes the first activity that has reports. A failed read and an empty list both count as
  // having none, and the list is new in each round, so no entries carry over.
  for (const auto& candidate : all) {
    TNorvaneActReportEntryList entries;
    const auto& act = candidate->GetActItem();
    if (Store()->GetActReports()->ReadEntryData(act->GetPrjId(), act->GetActId(), 0, &entries) && !entries.empty()) {
      node = candidate;
      break;
    }
  }
  ASSERT_NE(node, nullptr);
  TNorvaneActivityDialogActShowLastEstimateElement element(nullptr, node, Store());
  // The labels are filled by this call, so it has to come before they are read.
  element.LookUpLastReport();
  EXPECT_TRUE(element.lTitle->text().contains(QStringLiteral(" by "))) << element.lTitle->text().toStdString();
  EXPECT_TRUE(element.lComment->text().startsWith(QStringLiteral("Comment: ")));
  EXPECT_NE(element.lMin->text(), QStringLiteral("-"));

  const auto& sample = node->GetActItem();
  // A new activity has no reports yet. It borrows project, developer and work type from the one
  // found above, so that it is a complete row.
  auto fresh = Store()->NewActItem(Store()->GetProjectsItem(sample->GetPrjId()), "Fresh",
                                   Store()->GetPersonsItem(sample->GetDeveloperId()),
                                   Store()->GetWorkTypeItem(sample->GetWorkTypeId()), nullptr);
  ASSERT_NE(fresh, nullptr);
  // The tree was built before this activity existed; without the update FindChild would not find a
  // node for it.
  station_.Tree()->UpdateFrom(station_.Registry(), {});
  std::shared_ptr<INorvanePTNode> freshNode;
  ASSERT_TRUE(station_.Tree()->FindChild(fresh->GetActId(), NPTNODE_ACT, freshNode));
  TNorvaneActivityDialogActShowLastEstimateElement none(nullptr, std::dynamic_pointer_cast<INorvanePTActNode>(freshNode),
                                                        Store());
  // With no report the title says so and the minimum stays empty, while the line on reported work
  // still gets its text for zero hours.
  none.LookUpLastReport();
  EXPECT_EQ(none.lTitle->text(), QStringLiteral("Last Time Estimate - not found."));
  EXPECT_TRUE(none.lMin->text().isEmpty());
  EXPECT_EQ(none.lPostReportWork->text(), QStringLiteral("No work reported since this update."));
}

// Zero has a sentence of its own. 1.25 is exact in binary and lies midway between two decimals; it
// is expected as 1.2, the even digit. 12.6 is above the limit and is rounded to whole hours, 13.
TEST(ActivityLastReportTest, ReportedWorkTextHasOneDecimalBelowTwoHours) {
  using E = TNorvaneActivityDialogActShowLastEstimateElement;
  EXPECT_EQ(E::PostReportWorkText(0), QStringLiteral("No work reported since this update."));
  EXPECT_EQ(E::PostReportWorkText(1.25f), QStringLiteral("1.2 hours of work reported after this update."));
  EXPECT_EQ(E::PostReportWorkText(12.6f), QStringLiteral("13 hours of work reported after this update."));
}

}  // namespace
}  // namespace quillon
