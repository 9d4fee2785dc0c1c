// The create and copy dialogs of the plan items open with the proposed name selected in the
// focused name field, and it stays selected once the dialog has loaded its values, so the first
// key the user types replaces the name instead of being appended to it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogElement.h"
#include "dialogs/plan/NorvaneActGroupDialog.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/tree/NorvaneProjectTree.h"

namespace quillon {
namespace {

// The case and the fixture refer to each other: Open takes the fixture, and the fixture is
// parameterised with the case. A reference parameter needs only this declaration, so the case can
// be defined first.
class CreateDialogNameSelectionTest;

struct TNameSelectionCase {
  // Becomes the last part of the generated test name, so it must be unique in the list below and
  // hold only letters, digits and underscores.
  const char* Name;
  // Opens the dialog modally.
  void (*Open)(CreateDialogNameSelectionTest& Test);
  // The name the dialog proposes.
  const char* Proposed;
};

// The using declarations make the inherited helpers public, because the openers below are free
// functions and not members of the fixture.
class CreateDialogNameSelectionTest : public test::SampleDialogFixture,
                                      public ::testing::WithParamInterface<TNameSelectionCase> {
 public:
  using test::SampleDialogFixture::Person;
  using test::SampleDialogFixture::ProjectNode;
  using test::SampleDialogFixture::Store;
  // The copy openers cast the result to the node kind they need. A null node or one of another
  // kind gives a null cast, which their ASSERT_NE reports.
  std::shared_ptr<INorvanePTNode> Node(const std::string& Name) const { return station_.FindNode(Name); }
};

const char* const kProject = "Sensor Platform 3.0";

void CreateMilestone(CreateDialogNameSelectionTest& T) {
  NorvaneMilestoneDialog_ShowCreateDialog(T.ProjectNode(kProject), nullptr, T.Store(), nullptr,
                                          TNorvaneMilestone_MILESTONE, {}, 0, 0);
}
// A failed ASSERT leaves only this function. The test then goes on without a dialog, so its final
// check of the checked flag fails too.
void CopyMilestone(CreateDialogNameSelectionTest& T) {
  const auto source = std::dynamic_pointer_cast<INorvanePTMilestoneNode>(T.Node("Design review"));
  ASSERT_NE(source, nullptr);
  // The milestone item at the end makes this a copy; CreateMilestone omits that argument and gets
  // a plain new milestone.
  NorvaneMilestoneDialog_ShowCreateDialog(T.ProjectNode(kProject), nullptr, T.Store(), nullptr,
                                          TNorvaneMilestone_MILESTONE, {}, 0, 0, source->GetMilestoneItem());
}
void CopyDiscRisk(CreateDialogNameSelectionTest& T) {
  const auto source = std::dynamic_pointer_cast<INorvanePTDiscRiskNode>(T.Node("Sensor accuracy below target"));
  ASSERT_NE(source, nullptr);
  const auto project = T.ProjectNode(kProject);
  NorvaneDiscRiskDialog_ShowCreateDialog(project, project, T.Store(), T.Person("AL"), {}, source->GetDiscRiskItem(),
                                         0, 0);
}
// Same call as CopyDiscRisk, with null in place of the source item. The external activity pair
// differs in the same way.
void CreateDiscRisk(CreateDialogNameSelectionTest& T) {
  const auto project = T.ProjectNode(kProject);
  NorvaneDiscRiskDialog_ShowCreateDialog(project, project, T.Store(), T.Person("AL"), {}, nullptr, 0, 0);
}
void CopyExtAct(CreateDialogNameSelectionTest& T) {
  const auto source = std::dynamic_pointer_cast<INorvanePTExtActivityNode>(T.Node("Enclosure tooling (supplier)"));
  ASSERT_NE(source, nullptr);
  const auto project = T.ProjectNode(kProject);
  NorvaneExtActDialog_ShowCreateDialog(project, project, T.Store(), T.Person("AL"), {}, source->GetExtActivityItem(),
                                       0, 0);
}
void CreateExtAct(CreateDialogNameSelectionTest& T) {
  const auto project = T.ProjectNode(kProject);
  NorvaneExtActDialog_ShowCreateDialog(project, project, T.Store(), T.Person("AL"), {}, nullptr, 0, 0);
}
void CreateGroup(CreateDialogNameSelectionTest& T) {
  NorvaneActGroupDialog_ShowCreateDialog(T.ProjectNode(kProject), nullptr, T.Store(), nullptr, {});
}

TEST_P(CreateDialogNameSelectionTest, TypingAfterTheLoadReplacesTheProposedName) {
  const TNameSelectionCase& c = GetParam();
  // Set near the end of the handler. An ASSERT in there leaves only the lambda, so the flag stays
  // false and the test cannot pass unnoticed.
  bool checked = false;
  // Must be set up before Open, which blocks until the dialog closes; the handler runs while Open
  // is still waiting.
  test::WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    // The values were loaded; let whatever that queued run too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Asks for the widget that really has the focus instead of looking the field up, so a focus
    // elsewhere shows up here as null or in the ancestor check below.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr) << "the name field has no focus";
    ASSERT_NE(dialog.FirstElement(), nullptr);
    EXPECT_TRUE(dialog.FirstElement()->isAncestorOf(edit));
    EXPECT_EQ(edit->text().toStdString(), c.Proposed);
    // The text alone would also match with nothing selected; comparing the selection with the
    // whole name proves that all of it is selected.
    EXPECT_EQ(edit->selectedText().toStdString(), c.Proposed);
    // Typed keys replace a selection. With "COPY_OF Design review" fully selected the field ends
    // as "Typed"; without the selection the old name would still be part of the text.
    QTest::keyClicks(edit, QStringLiteral("Typed"));
    EXPECT_EQ(edit->text().toStdString(), "Typed");
    checked = true;
    // Ends the modal call, so Open returns to the test.
    dialog.CloseAbort();
  });
  c.Open(*this);
  EXPECT_TRUE(checked) << "no dialog opened";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CreateDialogNameSelectionTest,
    ::testing::Values(TNameSelectionCase{"MilestoneCreate", CreateMilestone, "Name"},
                      TNameSelectionCase{"MilestoneCopy", CopyMilestone, "COPY_OF Design review"},
                      TNameSelectionCase{"DiscRiskCreate", CreateDiscRisk, "Discrete Risk"},
                      TNameSelectionCase{"DiscRiskCopy", CopyDiscRisk, "COPY_OF Sensor accuracy below target"},
                      TNameSelectionCase{"ExtActCreate", CreateExtAct, "External activity"},
                      TNameSelectionCase{"ExtActCopy", CopyExtAct, "COPY_OF Enclosure tooling (supplier)"},
                      TNameSelectionCase{"GroupCreate", CreateGroup, "Activity Group"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon
