// The dependency dialogs over the sample portfolio on a real SQLite file: the explanation sentences
// and pictures, the edit dialog's offsets, the refusals, and creation with its question.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/framework/TNorvaneObjectDialogLabelElement.h"
#include "dialogs/framework/TNorvaneObjectImageElement.h"
#include "dialogs/plan/NorvaneDependencyDialog.h"
#include "dialogs/plan/TNorvaneDependencyDialogCreateActDependencyElement.h"
#include "dialogs/plan/TNorvaneDependencyDialogElements.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDependenciesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/TNorvaneDependenciesData.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

using test::FindNamed;

using test::SampleDataWorkstation;
using TBuilder = TNorvaneDependencyDialogCreateActDependencyElement;
using TOption = TBuilder::TOption;
using B = TNorvaneObjectDialogStdButtons;

// A QString and not a character array, so that a literal + Q is a QString concatenation; two plain
// literals could not be added.
const QString Q = QStringLiteral("\"");

// ---------------------------------------------------------------------------------------------
// Sentences and pictures

struct TExplainCase {
  const char* Name;
  // The target end stands before the source end in the struct, as in the function under test. In
  // the sentences "B" is the target and "A" the source.
  TNorvaneDependencyType TargetType;
  TNorvaneDependencyType SourceType;
  double TargetOffset;
  double SourceOffset;
  QString Expected;
};

// The types of both ends choose the sentence, and an offset above 0 switches an activity end to a
// wording with hours. These calls use the current process-wide format settings, so the comma in
// "1,500" depends on other tests putting the defaults back.
TEST(DependencyExplanation, PutsEveryTypeCombinationIntoOneSentence) {
  // Hours appear as whole numbers: with a target start, an offset of 2.6 gives "After 3 hours of
  // work", while 0 gives "To start work". For a target completion the same number counts the hours
  // left instead of the hours done. Without any end types the result is an empty string.
  const std::vector<TExplainCase> cases = {
      {"finish to start", DEPENDENCY_ACT_START, DEPENDENCY_ACT_COMPLETE, 0, 0,
       "To start work with " + Q + "B" + Q + ", " + Q + "A" + Q + " needs to be completed."},
      {"start with independent hours, rounded", DEPENDENCY_ACT_START, DEPENDENCY_ACT_COMPLETE, 2.6, 0,
       "After 3 hours of work with " + Q + "B" + Q + ", " + Q + "A" + Q + " needs to be completed, before work can continue."},
      {"completion with grouped hours", DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_COMPLETE, 1500, 0,
       "When there is less than 1,500 hours of work left with " + Q + "B" + Q + ", " + Q + "A" + Q +
           " needs to be completed, before work can continue."},
      {"source with hours left", DEPENDENCY_ACT_START, DEPENDENCY_ACT_COMPLETE, 0, 4,
       "To start work with " + Q + "B" + Q + ", there can be no more than 4 hours of work left on " + Q + "A" + Q + "."},
      {"source started", DEPENDENCY_ACT_START, DEPENDENCY_ACT_START, 0, 0,
       "To start work with " + Q + "B" + Q + ", work on " + Q + "A" + Q + ", must have started."},
      {"source hours done", DEPENDENCY_ACT_START, DEPENDENCY_ACT_START, 0, 12,
       "To start work with " + Q + "B" + Q + ", at least 12 hours of work on " + Q + "A" + Q + " must be done."},
      {"external activity into milestone", DEPENDENCY_MILESTONE, DEPENDENCY_EXTACT, 0, 0,
       "Before " + Q + "B" + Q + " can be reached, " + Q + "A" + Q + " needs to be completed."},
      {"milestone into external activity", DEPENDENCY_EXTACT, DEPENDENCY_MILESTONE, 0, 0,
       "To start " + Q + "B" + Q + ", " + Q + "A" + Q + " needs to be reached."},
      {"resolved risk into risk", DEPENDENCY_RISK, DEPENDENCY_RISKRESOLVED, 0, 0,
       "Before " + Q + "B" + Q + " can be resolved, risk " + Q + "A" + Q + " needs to be resolved to ok."},
      {"failed risk into resolution", DEPENDENCY_RISKRESOLVED, DEPENDENCY_RISKFAILED, 0, 0,
       "To resolve Risk " + Q + "B" + Q + ", risk " + Q + "A" + Q + " needs to be have failed."},
      {"combinations the plan never makes", DEPENDENCY_RISKFAILED, DEPENDENCY_RISK, 0, 0,
       "Risk " + Q + "B" + Q + " failed as taret ERROR, risk " + Q + "A" + Q + " ??error??."},
      {"no ends", DEPENDENCY_NONE, DEPENDENCY_NONE, 0, 0, QString()},
  };
  for (const TExplainCase& c : cases) {
    // The call takes name and type of the target, then name and type of the source, and only then
    // the two offsets, again target first. Swapped offsets would still compile.
    EXPECT_EQ(NorvaneDependencyDialog_ExplainDependency("B", c.TargetType, "A", c.SourceType, c.TargetOffset,
                                                        c.SourceOffset),
              c.Expected)
        << c.Name;
  }
}

TEST(DependencyExplanation, GroupsHoursWithTheUsersSeparator) {
  // Both separators are set, so the point that groups thousands is not also the decimal separator.
  FormatSettings german;
  german.decimalSeparator = ",";
  german.thousandSeparator = ".";
  SetFormatSettings(german);
  const QString text =
      NorvaneDependencyDialog_ExplainDependency("B", DEPENDENCY_ACT_COMPLETE, "A", DEPENDENCY_ACT_COMPLETE, 1500, 0);
  // The settings are shared by the whole process. The text is already built, so they go back
  // before the check, and later tests see "1,500" again.
  ResetFormatSettings();
  EXPECT_TRUE(text.startsWith("When there is less than 1.500 hours")) << text.toStdString();
}

// A name is put together from a code for the source end followed by one for the target end. A
// completed source is E, or EO with hours; a started source is SO. The target is S or SO for a
// start and EO for a completion with hours. Source completion without hours and target start with
// 5 hours thus give E + SO, "Dependency_ESO_png".
TEST(DependencyPicture, NamesTheStoredDependencyAndEveryNameHasAPicture) {
  struct TCase {
    TNorvaneDependencyType Target;
    TNorvaneDependencyType Source;
    double TargetOffset;
    double SourceOffset;
    const char* Expected;
  };
  // A started source is written SO even when its offset is 0, as the row expecting
  // "Dependency_SOSO_png" shows; a completed source gets its O only from an offset above 0.
  const std::vector<TCase> cases = {
      {DEPENDENCY_ACT_START, DEPENDENCY_ACT_COMPLETE, 0, 0, "Dependency_ES_png"},
      {DEPENDENCY_ACT_START, DEPENDENCY_ACT_COMPLETE, 5, 0, "Dependency_ESO_png"},
      {DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_COMPLETE, 8, 0, "Dependency_EEO_png"},
      {DEPENDENCY_ACT_START, DEPENDENCY_ACT_COMPLETE, 0, 3, "Dependency_EOS_png"},
      {DEPENDENCY_ACT_START, DEPENDENCY_ACT_COMPLETE, 2, 3, "Dependency_EOSO_png"},
      {DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_COMPLETE, 2, 3, "Dependency_EOEO_png"},
      {DEPENDENCY_ACT_START, DEPENDENCY_ACT_START, 0, 4, "Dependency_SOS_png"},
      {DEPENDENCY_ACT_START, DEPENDENCY_ACT_START, 1, 0, "Dependency_SOSO_png"},
      {DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START, 1, 1, "Dependency_SOEO_png"},
      // A milestone source counts as an end without offset.
      {DEPENDENCY_ACT_START, DEPENDENCY_MILESTONE, 0, 0, "Dependency_ES_png"},
  };
  for (const TCase& c : cases) {
    const QString name = NorvaneDependencyDialog_PictureName(c.Target, c.Source, c.TargetOffset, c.SourceOffset);
    EXPECT_EQ(name, QString::fromLatin1(c.Expected));
    const QString resource = NorvaneDependencyDialog_PictureResource(name);
    // A path alone proves little: loading the pixmap fails when the picture is not built into the
    // program's resources or cannot be decoded.
    EXPECT_FALSE(QPixmap(resource).isNull()) << c.Expected;
    EXPECT_EQ(NorvaneDependencyDialog_PictureResource(name.toLower()), resource) << "lookup must ignore case";
  }
  // These two names do not follow the scheme of source and target codes, yet the same lookup has
  // to find them.
  for (const char* name : {"DependencyLoop_png", "PrioFailure_png"}) {
    EXPECT_FALSE(QPixmap(NorvaneDependencyDialog_PictureResource(QString::fromLatin1(name))).isNull()) << name;
  }
  // An unknown name gives an empty path. So does a known one without its "_png" ending, which is
  // therefore part of the key.
  EXPECT_TRUE(NorvaneDependencyDialog_PictureResource(QStringLiteral("Dependency_XX_png")).isEmpty());
  EXPECT_TRUE(NorvaneDependencyDialog_PictureResource(QStringLiteral("Dependency_ES")).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Dialogs over the sample portfolio

// Runs Drive on the object dialog that the next modal call opens, after its values were loaded;
// cancels the dialog when Drive leaves it open, so a failing test never hangs.
void WhenDependencyDialogOpens(std::function<void(TNorvaneObjectDialog&)> Drive) {
  // The timer fires only when an event loop runs, which here is the loop of the modal dialog. The
  // helper must therefore be called before the dialog is shown. Drive is moved into the timer's
  // lambda because this function returns long before it runs; what Drive itself captures by
  // reference stays alive, as the test is still inside the show call.
  QTimer::singleShot(0, qApp, [Drive = std::move(Drive)] {
    // Null when no modal widget is active or when it is not an object dialog, for instance a plain
    // message box; both are reported as a failure.
    auto* dialog = qobject_cast<TNorvaneObjectDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ADD_FAILURE() << "no dialog opened";
      return;
    }
    dialog->UndoEdit();
    Drive(*dialog);
    // A fatal assertion inside Drive leaves only Drive, so control still gets here and the blocked
    // show call can return. A dialog that Drive has already closed is left alone.
    if (dialog->isVisible()) dialog->CloseAbort();
  });
}

// QLineEdit::setText does not emit editingFinished, which otherwise comes with Return or the loss
// of focus. It is emitted by hand here so that the element takes the value over as it would after
// real input.
void FocusAndType(QLineEdit* Edit, const QString& Text) {
  Edit->setFocus();
  Edit->setText(Text);
  emit Edit->editingFinished();
}

// Tests make their items directly in the store and fetch the matching tree nodes, which the
// dialogs take as input. Results are checked in two places: on the live items, which may change
// while a dialog is open, and through StoredBetween, which sees only what has reached the database
// file.
class DependencyDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts, such as "1,000" as valid input, assume the default separators, whatever
    // an earlier test has left behind.
    SetFormatSettings(FormatSettings{});
    station_ = std::make_unique<SampleDataWorkstation>();
    store_ = station_->Station->Registry;
    // The first project of the sample portfolio hosts the items each test makes.
    TNorvanePTNodeList* categories = station_->Tree()->Children();
    // Takes the first project of the first category that has one. A category's child list can be
    // null or empty, so both are skipped.
    for (const auto& category : *categories) {
      TNorvanePTNodeList* projects = category->Children();
      if (projects && !projects->empty()) {
        projectNode_ = projects->front();
        break;
      }
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests can use projectNode_
    // and project_ without checking them again.
    ASSERT_TRUE(projectNode_);
    project_ = std::dynamic_pointer_cast<INorvaneProjectsItem>(projectNode_->GetNodeItem());
    ASSERT_TRUE(project_);
    // The first person not marked as deleted; activities and risks made by the helpers are given
    // this person.
    for (const auto& person : store_->GetPersonsList()) {
      if (!person->GetIsDeleted()) {
        person_ = person;
        break;
      }
    }
    // This flag is global to the process and may still be set from an earlier test.
    SetGlobalState(NorvaneGlobalState_RECALC, false);
  }
  void TearDown() override { ResetFormatSettings(); }

  // The tree does not learn of new rows by itself, so it is refreshed before the search. The id is
  // looked up together with the node kind. That kind is the second parameter, which hides the free
  // function of the same name inside this method. The node starts as null, the result when the
  // search sets nothing.
  std::shared_ptr<INorvanePTNode> NodeOf(int32_t Id, TNorvanePTNodeType FocusAndType) {
    projectNode_->UpdateFrom(*store_, {});
    std::shared_ptr<INorvanePTNode> node;
    projectNode_->FindChild(Id, FocusAndType, node);
    return node;
  }
  // Uses the first work type of the store, so the list must not be empty. The status is set after
  // creation and before the node is fetched; only the tests on ongoing work pass something other
  // than the default.
  std::shared_ptr<INorvanePTNode> AddActivity(const std::string& Name,
                                              TNorvaneActStatus Status = ACTSTATUS_NORMAL) {
    auto act = store_->NewActItem(project_, Name, person_, store_->GetWorkTypeList().front(), nullptr);
    act->SetStatus(Status);
    return NodeOf(act->GetActId(), NPTNODE_ACT);
  }
  std::shared_ptr<INorvanePTNode> AddMilestone(const std::string& Name) {
    auto ms = store_->NewMilestonesItem(project_, Name, nullptr);
    return NodeOf(ms->GetMilestoneId(), NPTNODE_MILESTONE);
  }
  std::shared_ptr<INorvanePTNode> AddRisk(const std::string& Name) {
    auto risk = store_->NewDiscRiskItem(project_, person_, Name, nullptr);
    return NodeOf(risk->GetDiscRiskId(), NPTNODE_DISCRISK);
  }
  // The dependency nodes of the project.
  TNorvanePTDependencyList Dependencies() {
    // Refreshes the tree first, so a dependency row added just before has its node. The list is
    // returned as a copy, and Depend can loop over it without holding on to the tree's own list.
    projectNode_->UpdateFrom(*store_, {});
    TNorvanePTDependencyList* list = nullptr;
    std::dynamic_pointer_cast<INorvanePTProjectNode>(projectNode_)->GetDependencies(list);
    return *list;
  }
  // Writes the row directly, past the dialogs and their checks, so a test can start from any pair
  // of types and offsets. The types and offsets go source first, unlike in the sentence and
  // picture functions. It then finds the node by the id of the new row and returns null if the
  // project has none.
  std::shared_ptr<INorvanePTDependencyNode> Depend(const TNorvaneDependencyElement& Source,
                                                   const TNorvaneDependencyElement& Target,
                                                   TNorvaneDependencyType SourceType, TNorvaneDependencyType TargetType,
                                                   double SourceOffset = 0, double TargetOffset = 0) {
    auto row = store_->NewDependenciesItem(Source, Target);
    row->SetSourceType(SourceType);
    row->SetTargetType(TargetType);
    row->SetSourceOffset(SourceOffset);
    row->SetTargetOffset(TargetOffset);
    for (const auto& dep : Dependencies()) {
      if (dep->GetNodeId() == row->GetDependencyId()) return dep;
    }
    return nullptr;
  }
  // Gives null for a node that is not an activity, so it suits only nodes from AddActivity.
  std::shared_ptr<INorvaneActItem> Act(const std::shared_ptr<INorvanePTNode>& Node) {
    return std::dynamic_pointer_cast<INorvaneActItem>(Node->GetNodeItem());
  }
  // The dependencies between the two nodes' rows, read back from the database.
  std::vector<std::shared_ptr<INorvaneDependenciesItem>> StoredBetween(const std::shared_ptr<INorvanePTNode>& Source,
                                                                       const std::shared_ptr<INorvanePTNode>& Target) {
    // Opens the same database file with a registry of its own. Changes that live only in the
    // memory of store_ do not show up here, which makes this the proof that something was saved.
    test::RegistryTestWorkstation reader(station_->File->Params(), test::RegistryTestWorkstation::TSchema::Existing);
    EXPECT_TRUE(reader.Registry->UpdateFromStorage(false));
    std::vector<std::shared_ptr<INorvaneDependenciesItem>> found;
    for (const auto& dep : reader.Registry->GetDependenciesList()) {
      // Direction counts: a dependency from target to source does not match. Rows marked as
      // deleted are left out, so an empty result also covers a deleted dependency. Only the ids
      // are compared, not the kinds of the two ends.
      if (!dep->GetIsDeleted() && dep->GetSourceId() == Source->GetNodeId() && dep->GetTargetId() == Target->GetNodeId())
        found.push_back(dep);
    }
    return found;
  }

  // Members are destroyed in reverse order, so the declaration order matters. guard_ takes
  // messages_ and must follow it, and the station with its store goes away while the scripted
  // messages and the dispatcher are still there.
  test::DispatcherScope dispatcher_;
  // Stands in for the user at message boxes: Answer lines up the reply before the question comes,
  // and Shown lists the messages that were raised.
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  std::unique_ptr<SampleDataWorkstation> station_;
  std::shared_ptr<INorvaneModelStore> store_;
  std::shared_ptr<INorvanePTNode> projectNode_;
  std::shared_ptr<INorvaneProjectsItem> project_;
  std::shared_ptr<INorvanePersonsItem> person_;
};

TEST_F(DependencyDialogTest, FinishToStartShowsThePictureAndBothOffsetFields) {
  auto a = AddActivity("Lay the floor");
  auto b = AddActivity("Paint the walls");
  auto dep = Depend(Act(a), Act(b), DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
  ASSERT_TRUE(dep);
  bool seen = false;
  // Runs inside ShowEditDialog below, so capturing the locals by reference is fine. The seen flag
  // proves that it ran at all.
  WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
    seen = true;
    // The title names the target, the item that has to wait; of the two captions below, the first
    // is the source and the second the target.
    EXPECT_EQ(dialog.windowTitle(), "EDIT DEPENDENCY for Paint the walls");
    auto* illustration = FindNamed<TNorvaneDependencyDialog_IllustrationElement>(dialog, "DependencyIllustration");
    ASSERT_NE(illustration, nullptr);
    EXPECT_EQ(illustration->ImageName(), "Dependency_ES_png");
    EXPECT_EQ(illustration->FirstCaption->text(), "Lay the floor");
    EXPECT_EQ(illustration->SecondCaption->text(), "Paint the walls");
    auto* target = FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "TargetOffset");
    auto* source = FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "SourceOffset");
    ASSERT_TRUE(target && source);
    EXPECT_EQ(target->TextLabel->text(), "Hours of independent work after start:");
    EXPECT_EQ(source->TextLabel->text(), "Independendent hours of work:");
    EXPECT_EQ(
        FindNamed<QPlainTextEdit>(dialog, "Memo")->toPlainText(),
        "To start work with " + Q + "Paint the walls" + Q + ", " + Q + "Lay the floor" + Q + " needs to be completed.");
    EXPECT_NE(dialog.StdButton(B::NODStdButton_DELETE), nullptr);
    // Layout changes are posted as events. Delivering them now gives the memo its final size
    // before the scroll bar is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The sentence wraps: the memo has no horizontal scroll bar, not even an empty one.
    auto* memo = FindNamed<QPlainTextEdit>(dialog, "Memo");
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
    test::SaveShotIfAsked(dialog, "dependency-edit");
  });
  // True as the last argument goes with the Delete button checked above. It does not override
  // missing rights: the read-only test passes it too and gets no such button.
  NorvaneDependencyDialog_ShowEditDialog(dep, store_, nullptr, true);
  EXPECT_TRUE(seen);
}

// The two offsets exclude each other when edited. The row starts with 3 source hours; entering 5
// target hours makes it 0 and 5, and the picture changes from source code EO to E, with SO for the
// target.
TEST_F(DependencyDialogTest, AnOffsetEnteredZeroesTheOtherAndOkSavesIt) {
  auto a = AddActivity("Pour the slab");
  auto b = AddActivity("Frame the walls");
  auto dep = Depend(Act(a), Act(b), DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START, 3, 0);
  ASSERT_TRUE(dep);
  // The live row, which the dialog changes as soon as a field is finished and not only on OK; the
  // checks inside the handler rely on that.
  const auto row = dep->GetDependecyItem();
  WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
    auto* target = FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "TargetOffset");
    auto* source = FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "SourceOffset");
    FocusAndType(target->Edit, QStringLiteral("5"));
    EXPECT_EQ(row->GetTargetOffset(), 5);
    EXPECT_EQ(row->GetSourceOffset(), 0);
    EXPECT_EQ(source->Edit->text(), "0") << "the zeroed field shows 0";
    auto* illustration = FindNamed<TNorvaneDependencyDialog_IllustrationElement>(dialog, "DependencyIllustration");
    EXPECT_EQ(illustration->ImageName().toLower(), "dependency_eso_png");
    EXPECT_TRUE(FindNamed<QPlainTextEdit>(dialog, "Memo")->toPlainText().startsWith("After 5 hours of work with"));
    // 7.6 hours are shown and stored as 8.
    FocusAndType(target->Edit, QStringLiteral("7.6"));
    target->Restore();
    EXPECT_EQ(target->Edit->text(), "8");
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_SAVE), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
  });
  NorvaneDependencyDialog_ShowEditDialog(dep, store_, nullptr, false);
  // The dialog has already changed the live row, so only reading the file again shows that OK
  // saved the values.
  const auto stored = StoredBetween(a, b);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->GetTargetOffset(), 8);
  EXPECT_EQ(stored[0]->GetSourceOffset(), 0);
}

// Because editing writes to the live row at once, Cancel has to undo it. Source 3 and target 0
// become 0 and 6 on input, and the abort button must bring back both values, including the one the
// user never touched.
TEST_F(DependencyDialogTest, CancelPutsTheOpeningOffsetsBack) {
  auto a = AddActivity("Order tiles");
  auto b = AddActivity("Lay tiles");
  auto dep = Depend(Act(a), Act(b), DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START, 3, 0);
  const auto row = dep->GetDependecyItem();
  WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
    FocusAndType(FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "TargetOffset")->Edit, QStringLiteral("6"));
    EXPECT_EQ(row->GetSourceOffset(), 0);
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_ABORT), Qt::LeftButton);
  });
  NorvaneDependencyDialog_ShowEditDialog(dep, store_, nullptr, false);
  EXPECT_EQ(row->GetTargetOffset(), 0);
  EXPECT_EQ(row->GetSourceOffset(), 3);

  // Typing and leaving with Escape: the field that loses the focus as the dialog closes writes nothing.
  WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
    // Real keys are used here instead of FocusAndType, as that would emit editingFinished and
    // write the value before Escape. The window is activated so the field can hold the focus and
    // then lose it when the dialog closes.
    QLineEdit* edit = FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "TargetOffset")->Edit;
    dialog.activateWindow();
    edit->setFocus();
    // With the old text selected, the 9 replaces it instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("9"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  });
  NorvaneDependencyDialog_ShowEditDialog(dep, store_, nullptr, false);
  EXPECT_EQ(row->GetTargetOffset(), 0);
  EXPECT_EQ(row->GetSourceOffset(), 3);
}

// An offset for a start target or a completed source may be 0; for a completion target or a
// started source it must be at least 1. The upper limit is 1000 hours: "1,000" is the limit itself
// and passes, "1000.5" lies just above it and does not.
TEST_F(DependencyDialogTest, OffsetBoundsFollowTheEndTypes) {
  struct TCase {
    const char* Name;
    TNorvaneDependencyType SourceType;
    TNorvaneDependencyType TargetType;
    const char* Field;
    const char* Text;
    bool Valid;
  };
  const std::vector<TCase> cases = {
      {"target start may be 0", DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START, "TargetOffset", "0", true},
      {"target completion needs 1", DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_COMPLETE, "TargetOffset", "0", false},
      {"target completion 1", DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_COMPLETE, "TargetOffset", "1", true},
      {"source start needs 1", DEPENDENCY_ACT_START, DEPENDENCY_ACT_START, "SourceOffset", "0", false},
      {"upper bound with grouping", DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START, "TargetOffset", "1,000", true},
      {"above the upper bound", DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START, "SourceOffset", "1000.5", false},
      {"not a number", DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START, "SourceOffset", "two", false},
  };
  auto a = AddActivity("Survey");
  auto b = AddActivity("Design");
  for (const TCase& c : cases) {
    // Both offsets start at 1, which is valid for every type used here, so a refusal can come only
    // from the field that the case fills. Each round adds another dependency between the same two
    // activities.
    auto dep = Depend(Act(a), Act(b), c.SourceType, c.TargetType, 1, 1);
    WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
      auto* field = FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, c.Field);
      ASSERT_NE(field, nullptr) << c.Name;
      // No editingFinished follows, so it is ApplyAndClose that has to check the text.
      field->Edit->setText(QString::fromLatin1(c.Text));
      // Returns false and leaves the dialog open when a field is invalid;
      // WhenDependencyDialogOpens then cancels it. The error mark must agree with that result.
      EXPECT_EQ(dialog.ApplyAndClose(), c.Valid) << c.Name;
      EXPECT_EQ(field->ErrorFrame->IsErrorShown(), !c.Valid) << c.Name;
    });
    NorvaneDependencyDialog_ShowEditDialog(dep, store_, nullptr, false);
  }
}

// With a risk as the source only the description is left. A milestone source still has a picture
// and the target's hours but no source hours, since only an activity has work to count.
TEST_F(DependencyDialogTest, TheEndKindsDecideWhichOptionsAreShown) {
  auto act = AddActivity("Build the stage");
  auto ms = AddMilestone("Opening night");
  auto risk = AddRisk("Permit refused");
  auto fromRisk = Depend(std::dynamic_pointer_cast<INorvaneDiscRiskItem>(risk->GetNodeItem()), Act(act),
                         DEPENDENCY_RISKRESOLVED, DEPENDENCY_ACT_START);
  auto fromMilestone = Depend(std::dynamic_pointer_cast<INorvaneMilestonesItem>(ms->GetNodeItem()), Act(act),
                              DEPENDENCY_MILESTONE, DEPENDENCY_ACT_START);
  struct TCase {
    const char* Name;
    std::shared_ptr<INorvanePTDependencyNode> Dep;
    bool Illustration;
    bool TargetOffset;
    bool SourceOffset;
  };
  for (const TCase& c : std::vector<TCase>{{"risk source: explanation only", fromRisk, false, false, false},
                                           {"milestone source: no source offset", fromMilestone, true, true, false}}) {
    WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
      EXPECT_NE(FindNamed<QWidget>(dialog, "DependencyDescription"), nullptr) << c.Name;
      // An option that does not apply is expected to be absent from the dialog, not just disabled,
      // so the lookup has to return null.
      EXPECT_EQ(FindNamed<QWidget>(dialog, "DependencyIllustration") != nullptr, c.Illustration) << c.Name;
      EXPECT_EQ(FindNamed<QWidget>(dialog, "TargetOffset") != nullptr, c.TargetOffset) << c.Name;
      EXPECT_EQ(FindNamed<QWidget>(dialog, "SourceOffset") != nullptr, c.SourceOffset) << c.Name;
    });
    NorvaneDependencyDialog_ShowEditDialog(c.Dep, store_, nullptr, false);
  }
}

TEST_F(DependencyDialogTest, APersonWhoMayNotEditGetsAReadOnlyDialog) {
  auto a = AddActivity("Write the script");
  auto b = AddActivity("Rehearse");
  auto dep = Depend(Act(a), Act(b), DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
  // A person with none of the three roles. The other edit tests pass null for the person, which
  // opens a dialog that can be changed.
  auto reader = store_->NewPersonsItem("RO");
  reader->SetAdmin(false);
  reader->SetManager(false);
  reader->SetDeveloper(false);
  WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "DEPENDENCY for Rehearse");
    EXPECT_NE(dialog.StdButton(B::NODStdButton_ABORT), nullptr);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE), nullptr);
    EXPECT_EQ(dialog.StdButton(B::NODStdButton_DELETE), nullptr);
    EXPECT_FALSE(FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "TargetOffset")->Edit->isEnabled());
    EXPECT_FALSE(FindNamed<TNorvaneDependencyDialogOffsetElement>(dialog, "SourceOffset")->Edit->isEnabled());
    // Covers every other editor as well, so a new field that stays changeable for such a person
    // makes this fail.
    EXPECT_EQ(test::ChangeableEditorNames(dialog), std::vector<std::string>{});
  });
  NorvaneDependencyDialog_ShowEditDialog(dep, store_, reader.get(), true);
  // Only the admin role changes, while the person and the dependency stay the same, so the
  // different title can come only from that role.
  reader->SetAdmin(true);
  WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "EDIT DEPENDENCY for Rehearse") << "administrators may edit";
  });
  NorvaneDependencyDialog_ShowEditDialog(dep, store_, reader.get(), true);
}

TEST_F(DependencyDialogTest, DeleteAsksAndDeletesTheDependency) {
  auto a = AddActivity("Print tickets");
  auto b = AddActivity("Sell tickets");
  auto dep = Depend(Act(a), Act(b), DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
  // The answer must be waiting before the dialog opens, because the click on Delete raises the
  // question while the handler is still running.
  messages_->Answer(TQuillonMessageButton::Yes);
  WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_DELETE), Qt::LeftButton);
  });
  NorvaneDependencyDialog_ShowEditDialog(dep, store_, nullptr, true);
  // Deleting marks the row and the object stays usable, so dep can still be asked for its state
  // afterwards.
  EXPECT_TRUE(dep->GetDependecyItem()->GetIsDeleted());
  EXPECT_TRUE(StoredBetween(a, b).empty());
}

// The deleted dependency does not touch the priority point itself: it runs from a to b, and only b
// leads on to the milestone. The flag must still be set for an active or ongoing project, so the
// search has to follow the chain beyond the direct target.
TEST_F(DependencyDialogTest, DeletingTowardsAPriorityPointAsksForARecalculationOnlyInFollowedProjects) {
  struct TCase {
    TNorvaneProjectStatus Status;
    bool Recalc;
  };
  for (const TCase& c : std::vector<TCase>{{PRJSTATUS_ACTIVE, true}, {PRJSTATUS_ONGOING, true},
                                           {PRJSTATUS_PAUSED, false}, {PRJSTATUS_IDEA, false}}) {
    project_->SetPrjStatus(c.Status);
    // New items in every round, because the dependency of the round before has been deleted.
    auto a = AddActivity("Rig the lights");
    auto b = AddActivity("Focus the lights");
    auto prio = AddMilestone("Premiere");
    auto prioRow = std::dynamic_pointer_cast<INorvaneMilestonesItem>(prio->GetNodeItem());
    prioRow->SetPriopoint(true);
    auto dep = Depend(Act(a), Act(b), DEPENDENCY_ACT_COMPLETE, DEPENDENCY_ACT_START);
    Depend(Act(b), prioRow, DEPENDENCY_ACT_COMPLETE, DEPENDENCY_MILESTONE);
    // Cleared after the items and dependencies are made, so that only the deletion can set it and
    // no value is carried over from the round before.
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    messages_->Answer(TQuillonMessageButton::Yes);
    WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
      QTest::mouseClick(dialog.StdButton(B::NODStdButton_DELETE), Qt::LeftButton);
    });
    NorvaneDependencyDialog_ShowEditDialog(dep, store_, nullptr, true);
    EXPECT_TRUE(dep->GetDependecyItem()->GetIsDeleted());
    EXPECT_EQ(GetGlobalState(NorvaneGlobalState_RECALC), c.Recalc) << static_cast<int>(c.Status);
  }
}

TEST_F(DependencyDialogTest, RuleMessagesShowTheirPictureAndText) {
  struct TCase {
    // Both functions take no arguments and can be stored as they are. They block like the other
    // dialogs, so the handler is set up before Show is called.
    std::function<void()> Show;
    const char* Title;
    const char* Text;
  };
  const std::vector<TCase> cases = {
      {NorvaneDependencyDialog_ShowLoopError, "DEPENDENCY LOOP ERROR ",
       "You are not allowed to create dependencies that would form a dependency loop!"},
      {NorvaneDependencyDialog_ShowRiskFailPrioPointError, "RISK FAIL PRIOPOINT ERROR ",
       "You are not allowed to have PrioPoints in the failure side of a discrete risk!"},
  };
  for (const TCase& c : cases) {
    WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.Title));
      auto* image = dialog.findChild<TNorvaneObjectImageElement*>();
      ASSERT_NE(image, nullptr);
      EXPECT_FALSE(image->Image->pixmap().isNull());
      auto* info = dialog.findChild<TNorvaneObjectDialogInfoTextElement*>();
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->TextLabel->text(), QString::fromLatin1(c.Text));
      EXPECT_NE(dialog.StdButton(B::NODStdButton_ABORT), nullptr);
      EXPECT_EQ(dialog.StdButton(B::NODStdButton_SAVE), nullptr);
      // The first letter of the title picks the picture name: "DEPENDENCY LOOP ERROR " gives
      // "dependency-rule-loop", the risk title "dependency-rule-prio".
      test::SaveShotIfAsked(dialog, std::string("dependency-rule-") + (c.Title[0] == 'D' ? "loop" : "prio"));
    });
    c.Show();
  }
}

// --- Creation ---

TEST_F(DependencyDialogTest, SilentCreationBetweenActivitiesUsesFinishToStart) {
  auto a = AddActivity("Dig");
  auto b = AddActivity("Plant");
  std::vector<std::shared_ptr<INorvanePTNode>> added;
  // The last three flags say, in order, that the source risk has failed, that the target risk's
  // failure is handled, and that the dependency is made without a dialog. No handler is set up
  // here, so a dialog that did open would block the test.
  NorvaneDependencyDialog_ShowCreateDialog(a, b, store_, nullptr,
                                           [&](const std::shared_ptr<INorvanePTNode>& n) { added.push_back(n); },
                                           false, false, true);
  const auto stored = StoredBetween(a, b);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->GetSourceType(), DEPENDENCY_ACT_COMPLETE);
  EXPECT_EQ(stored[0]->GetTargetType(), DEPENDENCY_ACT_START);
  EXPECT_EQ(stored[0]->GetSourceOffset(), 0);
  EXPECT_EQ(stored[0]->GetTargetOffset(), 0);
  // The callback gets the new tree node exactly once, and it must be the dependency's node, not
  // one of the two ends.
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->GetNodeType(), NPTNODE_DEPENDENCY);
  EXPECT_TRUE(messages_->Shown().empty());
}

// The project's activity-effect reports of today (those of no single risk), read from the database.
size_t TodaysEffectReports(INorvaneModelStore& Store, int32_t PrjId) {
  // The cast to a reference throws if the store is not a data store, so a wrong store ends the
  // test instead of giving a count of 0.
  auto reports = dynamic_cast<INorvaneDataStore&>(Store).GetRiskReports();
  auto entries = reports->GetNewEntryList();
  reports->ReadEntryData(PrjId, 0, 0, entries.get());
  size_t count = 0;
  for (const auto& entry : *entries) count += entry->GetDiscRiskId() == 0 && entry->GetDate() == Today();
  // The condition counts as 1 or 0. Reports with a risk id belong to a single risk and are left
  // out, as are those of other days.
  return count;
}

TEST_F(DependencyDialogTest, TyingAnActivityToARiskFailureRecordsTheDaysRiskEffects) {
  auto risk = AddRisk("Supplier goes bankrupt");
  auto rescue = AddActivity("Find another supplier");
  auto prepare = AddActivity("Prepare the tender");
  auto other = AddActivity("Unrelated work");
  const int32_t prjId = project_->GetPrjID();
  // The sample data may already hold reports for today, so the checks compare with this count and
  // not with fixed numbers.
  const size_t before = TodaysEffectReports(*store_, prjId);
  // The reports are made in the name of the logged-in person.
  SetCurrentUser(person_);
  struct TLogout {
    // The current user is global. The destructor logs out on every way out of the test, even if
    // something throws, so no later test runs as this person.
    ~TLogout() { SetCurrentUser(nullptr); }
  } logout;

  NorvaneDependencyDialog_ShowCreateDialog(prepare, other, store_, nullptr, {}, false, false, true);
  EXPECT_EQ(TodaysEffectReports(*store_, prjId), before) << "no activity waits for a failure yet";

  // The first true flag ties the rescue activity to the failure of the risk. That makes one new
  // report, while the tie between two ordinary activities above made none.
  NorvaneDependencyDialog_ShowCreateDialog(risk, rescue, store_, nullptr, {}, true, false, true);
  EXPECT_EQ(TodaysEffectReports(*store_, prjId), before + 1);
  // A second tie the same day updates that report.
  NorvaneDependencyDialog_ShowCreateDialog(prepare, rescue, store_, nullptr, {}, false, false, true);
  EXPECT_EQ(TodaysEffectReports(*store_, prjId), before + 1);
}

// Each builder offers options for one end, and the picture follows every choice at once. Option A
// is chosen at first for both, which gives E for the completed source and S for the started
// target, "Dependency_ES_png".
TEST_F(DependencyDialogTest, TheSentenceBuildersDecideTypesOffsetsAndPicture) {
  auto a = AddActivity("Draft the report");
  auto b = AddActivity("Review the report");
  WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "CREATE DEPENDENCY ");
    auto* target = FindNamed<TBuilder>(dialog, "T");
    auto* source = FindNamed<TBuilder>(dialog, "S");
    auto* illustration = FindNamed<TNorvaneDependencyDialog_IllustrationElement>(dialog, "DependencyIllustration");
    ASSERT_TRUE(target && source && illustration);
    EXPECT_EQ(illustration->ImageName(), "Dependency_ES_png");
    // Only the hour field of the chosen option can be edited.
    EXPECT_TRUE(target->HourField(TOption::A)->isEnabled());
    EXPECT_FALSE(target->HourField(TOption::B)->isEnabled());

    // Source option B with 4 hours: the picture's source code is SO; 0 hours there fails.
    source->OptionB->click();
    source->HourField(TOption::B)->setText(QStringLiteral("4"));
    EXPECT_EQ(illustration->ImageName(), "Dependency_SOS_png");
    source->HourField(TOption::B)->setText(QStringLiteral("0"));
    // Zero hours are not valid for this option, so creation is refused, the mark appears on the
    // source builder and the dialog stays open for the steps that follow.
    EXPECT_FALSE(dialog.CreateAndClose());
    EXPECT_TRUE(source->ErrorFrame->IsErrorShown());
    source->OptionA->click();
    EXPECT_FALSE(source->ErrorFrame->IsErrorShown()) << "a valid choice clears the mark";

    // Option B of the target means its completion. With 12 hours its code is EO, and as the source
    // is back on option A the name is E + EO.
    target->OptionB->click();
    target->HourField(TOption::B)->setText(QStringLiteral("12"));
    EXPECT_EQ(illustration->ImageName().toLower(), "dependency_eeo_png");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    test::SaveShotIfAsked(dialog, "dependency-create");
    QTest::mouseClick(dialog.StdButton(B::NODStdButton_CREATE), Qt::LeftButton);
  });
  NorvaneDependencyDialog_ShowCreateDialog(a, b, store_, nullptr, {}, false, false, false);
  const auto stored = StoredBetween(a, b);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->GetTargetType(), DEPENDENCY_ACT_COMPLETE);
  EXPECT_EQ(stored[0]->GetTargetOffset(), 12);
  // The source went back to option A, so what was typed into the hour field of its option B must
  // not reach the row.
  EXPECT_EQ(stored[0]->GetSourceType(), DEPENDENCY_ACT_COMPLETE);
  EXPECT_EQ(stored[0]->GetSourceOffset(), 0);
}

// When an end is not an activity there is nothing to choose, so one fixed sentence replaces the
// builders and the flags decide the risk type. A failed source risk is stored as
// DEPENDENCY_RISKFAILED, a handled target risk as DEPENDENCY_RISKRESOLVED.
TEST_F(DependencyDialogTest, OtherKindsGetOneSentenceAndTheRiskTypes) {
  auto risk = AddRisk("Supplier fails");
  auto ms = AddMilestone("Launch");
  auto act = AddActivity("Find a new supplier");
  struct TCase {
    const char* Name;
    std::shared_ptr<INorvanePTNode> Source;
    std::shared_ptr<INorvanePTNode> Target;
    bool RiskFailed;
    bool RiskFailureHandled;
    QString Sentence;
    TNorvaneDependencyType SourceType;
    TNorvaneDependencyType TargetType;
  };
  const std::vector<TCase> cases = {
      {"risk failure into milestone", risk, ms, true, false,
       "Risk " + Q + "Supplier fails" + Q + " must have failed before " + Q + "Launch" + Q + " is reached.",
       DEPENDENCY_RISKFAILED, DEPENDENCY_MILESTONE},
      {"activity handles the failure", act, risk, false, true,
       "Activity " + Q + "Find a new supplier" + Q + " must finnish before risk " + Q + "Supplier fails" + Q +
           " failure is handled.",
       DEPENDENCY_ACT_COMPLETE, DEPENDENCY_RISKRESOLVED},
  };
  for (const TCase& c : cases) {
    WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
      const auto infos = dialog.findChildren<TNorvaneObjectDialogInfoTextElement*>();
      // A fatal check, because front() below needs an entry. It also proves that there is no
      // second sentence.
      ASSERT_EQ(infos.size(), 1) << c.Name;
      EXPECT_EQ(infos.front()->TextLabel->text(), c.Sentence) << c.Name;
      EXPECT_EQ(dialog.findChild<TBuilder*>(), nullptr) << c.Name;
      QTest::mouseClick(dialog.StdButton(B::NODStdButton_CREATE), Qt::LeftButton);
    });
    NorvaneDependencyDialog_ShowCreateDialog(c.Source, c.Target, store_, nullptr, {}, c.RiskFailed,
                                             c.RiskFailureHandled, false);
    const auto stored = StoredBetween(c.Source, c.Target);
    ASSERT_EQ(stored.size(), 1u) << c.Name;
    EXPECT_EQ(stored[0]->GetSourceType(), c.SourceType) << c.Name;
    EXPECT_EQ(stored[0]->GetTargetType(), c.TargetType) << c.Name;
  }
}

// Answering Yes is only consent: the status changes together with the creation. Cancelling the
// dialog after a Yes must leave the activity ongoing and store nothing, just like a No.
TEST_F(DependencyDialogTest, OngoingWorkIsScheduledOnlyWhenTheDependencyIsMade) {
  struct TCase {
    const char* Name;
    std::vector<TQuillonMessageButton> Answers;
    // Has no effect in the "no" case, where the dialog does not open.
    bool PressCreate;
    bool Created;
  };
  const std::vector<TCase> cases = {
      {"yes and create", {TQuillonMessageButton::Yes}, true, true},
      {"yes, then cancel", {TQuillonMessageButton::Yes}, false, false},
      {"no", {TQuillonMessageButton::No}, true, false},
  };
  for (const TCase& c : cases) {
    auto a = AddActivity(std::string("Plan ") + c.Name);
    auto b = AddActivity(std::string("Keep going ") + c.Name, ACTSTATUS_ONGOING);
    // Forgets the question of the round before, so that exactly one message is expected in every
    // round.
    messages_->ClearShown();
    for (auto answer : c.Answers) messages_->Answer(answer);
    bool opened = false;
    // After a No there is no dialog. A handler set up anyway would stay queued and report a
    // missing dialog or act on a later one.
    if (c.Answers.front() == TQuillonMessageButton::Yes) {
      WhenDependencyDialogOpens([&](TNorvaneObjectDialog& dialog) {
        opened = true;
        // Checked after the Yes but before the button is pressed, the moment at which a change
        // made too early would show.
        EXPECT_EQ(Act(b)->GetStatus(), ACTSTATUS_ONGOING) << c.Name << ": changed before the user confirmed";
        QTest::mouseClick(dialog.StdButton(c.PressCreate ? B::NODStdButton_CREATE : B::NODStdButton_ABORT),
                          Qt::LeftButton);
      });
    }
    NorvaneDependencyDialog_ShowCreateDialog(a, b, store_, nullptr, {}, false, false, false);
    ASSERT_EQ(messages_->Shown().size(), 1u) << c.Name;
    EXPECT_EQ(messages_->Shown()[0].Text, "You are creating dependencies for an activity marked as " + Q +
                                              "Unscheduled ongoing work" + Q + ". Do you want to change it to " + Q +
                                              "Scheduled Work" + Q + "?");
    EXPECT_EQ(opened, c.Answers.front() == TQuillonMessageButton::Yes) << c.Name;
    EXPECT_EQ(StoredBetween(a, b).size(), c.Created ? 1u : 0u) << c.Name;
    EXPECT_EQ(Act(b)->GetStatus(), c.Created ? ACTSTATUS_NORMAL : ACTSTATUS_ONGOING) << c.Name;
    EXPECT_EQ(Act(a)->GetStatus(), ACTSTATUS_NORMAL) << c.Name;
  }
  // With no store the status could not be changed, so the check returns false for the ongoing
  // activity.
  EXPECT_FALSE(NorvaneDependencyDialog_CheckUnscheduledOngoingWork(AddActivity("x", ACTSTATUS_ONGOING).get(),
                                                                   nullptr, nullptr))
      << "without a model store an ongoing end is refused without a question";
}

// The refusal comes as a message that names the project. It must appear even though the last flag
// asks for creation without a dialog, and nothing may reach the database.
TEST_F(DependencyDialogTest, APersonWhoMayNotEditTheProjectCreatesNothing) {
  auto a = AddActivity("Cater");
  auto b = AddActivity("Serve");
  auto guest = store_->NewPersonsItem("GU");
  guest->SetAdmin(false);
  guest->SetManager(false);
  guest->SetDeveloper(false);
  NorvaneDependencyDialog_ShowCreateDialog(a, b, store_, guest.get(), {}, false, false, true);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text,
            "You are not authorised to create new objects in " + QString::fromStdString(project_->GetPrjName()));
  EXPECT_TRUE(StoredBetween(a, b).empty());
}

}  // namespace
}  // namespace quillon
