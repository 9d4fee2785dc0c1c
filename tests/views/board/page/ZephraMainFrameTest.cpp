// The board canvas over the sample portfolio with real widgets: the view and colour buttons, the
// edit-mode rule when a project is shown, the critical path and its default milestone, the cost
// distribution, the dark-background toggle and its setting, the keys that rewrite positions, and
// the reassignment key. Pictures of the canvas in both themes are saved when QUILLON_DIALOG_SHOTS
// names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

#include "core/accounts/NorvaneCurrentUser.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "views/board/page/TNorvaneZephraPlusMenuFrame.h"
#include "views/board/page/TQuillon_ChangeDev.h"
#include "views/board/page/TQuillon_ZephraColorLegend.h"
#include "views/board/page/TZephraIconButton.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "widgets/TQuillon_CommonHint.h"
#include "widgets/charts/TQuillonDataChartFrame.h"

namespace quillon::test {
namespace {

// Drives the board canvas over sample projects with real clicks, keys and direct handler calls,
// then checks the scene model, the marked buttons, the labels and the saved settings. A test
// usually logs someone in, shows a project by name and then acts, because the rights follow the
// current login. A dialog that will block must be announced with WhenModalShows before the action
// that opens it. Milestones are gathered here in tree order, descending only into activity groups
// and appending to the caller's list.
void CollectMilestones(INorvanePTNode& Parent, std::vector<std::shared_ptr<INorvanePTMilestoneNode>>& Out) {
  TNorvanePTNodeList* children = nullptr;
  if (!Parent.GetChildren(children) || !children) return;
  for (const auto& child : *children) {
    if (child->GetNodeType() == NPTNODE_ACTGROUP) CollectMilestones(*child, Out);
    if (child->GetNodeType() == NPTNODE_MILESTONE) Out.push_back(std::dynamic_pointer_cast<INorvanePTMilestoneNode>(child));
  }
}

// Searches depth first and, unlike the milestone search, goes down into children of every type.
// The result is null when a branch has no child list or no activity in it.
std::shared_ptr<INorvanePTActNode> FirstAct(INorvanePTNode& Parent) {
  TNorvanePTNodeList* children = nullptr;
  if (!Parent.GetChildren(children) || !children) return nullptr;
  for (const auto& child : *children) {
    if (child->GetNodeType() == NPTNODE_ACT) return std::dynamic_pointer_cast<INorvanePTActNode>(child);
    if (auto act = FirstAct(*child)) return act;
  }
  return nullptr;
}

// The order of the members matters: frame_ uses a raw pointer to config_, whose files lie in
// home_. Being destroyed in reverse order, the canvas goes before the settings and these before
// the folder.
class ZephraMainFrameTest : public SampleDialogFixture {
 protected:
  void SetUp() override {
    SampleDialogFixture::SetUp();
    // The login is global state, so one left over from an earlier test must not decide the rights
    // in this one.
    ClearCurrentLogin();
    ASSERT_TRUE(home_.isValid());
    config_ = std::make_unique<TNorvaneLocalConfig>(home_.path().toStdString());
    // The folder is still empty here, so loading has to succeed without any saved settings.
    ASSERT_TRUE(config_->Load().Ok);
    frame_.resize(1000, 650);
    frame_.SetLocalConfig(config_.get());
    frame_.Populate(nullptr, Store(), station_.Tree());
    frame_.show();
    // An administrator: the sample's own, or the marketing person made one for the test.
    for (const auto& person : Registry().GetPersonsList()) {
      if (!admin_ && person->GetAdmin() && !person->GetIsDeleted()) admin_ = person;
    }
    if (!admin_) {
      admin_ = Person("RF");
      admin_->SetAdmin(true);
    }
  }
  void TearDown() override {
    ClearCurrentLogin();
    SampleDialogFixture::TearDown();
  }

  TNVisualPlanModel& Scene() { return *frame_.VisualPlanModel(); }
  // A null person stands for the service login, which has a login but no current user. To have
  // nobody logged in, a test must call ClearCurrentLogin instead.
  void Login(const std::shared_ptr<INorvanePersonsItem>& Person) {
    ClearCurrentLogin();
    SetCurrentLogin(Person ? Person->GetUserName() : "service", "db", Person == nullptr);
    SetCurrentUser(Person);
  }
  void Show(const std::string& Name) {
    bool changed = false;
    frame_.ShowProject(ProjectNode(Name), changed);
  }
  // Finds a person who is neither an administrator, nor the project's own, nor allowed to edit it
  // by the person dialog's rule. If the sample has none, the failure is recorded here with the
  // project's name.
  std::shared_ptr<INorvanePersonsItem> OutsiderOf(const std::string& Name) {
    const auto project = ProjectNode(Name)->GetProjectItem();
    for (const auto& person : Registry().GetPersonsList()) {
      if (!person->GetAdmin() && person->GetPersonID() != project->GetAdministrator() &&
          !NorvanePersonDialog_MayEditProject(*person, *project)) {
        return person;
      }
    }
    ADD_FAILURE() << "no outsider of " << Name;
    return nullptr;
  }
  std::shared_ptr<INorvanePersonsItem> ManagerOf(const std::string& Name) {
    return Registry().GetPersonsItem(ProjectNode(Name)->GetProjectItem()->GetAdministrator());
  }
  // The edit flag that comes back with the mode is dropped; tests read it through GetEditMode.
  TNVisualPlanModelMode Mode() {
    bool edit = false;
    return Scene().GetVisualMode(edit);
  }
  // Static with the canvas as a parameter, so the lambdas in the operation table below can call it
  // without capturing the fixture.
  static void Key(TZephraMainFrame& Frame, int Key, const QString& Text = QString()) {
    QKeyEvent event(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    Frame.KeyDownHandler(&event);
  }

  QTemporaryDir home_;
  std::unique_ptr<TNorvaneLocalConfig> config_;
  TZephraMainFrame frame_{nullptr};
  std::shared_ptr<INorvanePersonsItem> admin_;
};

constexpr const char* kSensor = "Sensor Platform 3.0";

TEST_F(ZephraMainFrameTest, ViewButtonsSetTheModeByTag) {
  Login(admin_);
  Show(kSensor);
  struct TCase {
    int Tag;
    TNVisualPlanModelMode Mode;
    bool Edit;
  };
  // Tags 1 and 0 both give the normal mode and differ only in the edit flag. Tag 1 comes first and
  // last, so edit mode is entered from the start as well as from the progress view.
  const TCase cases[] = {{1, NVPMMode_NORMAL, true},      {0, NVPMMode_NORMAL, false},   {2, NVPMMode_SIZE, false},
                         {3, NVPMMode_UNCERTAINTY, false}, {4, NVPMMode_WORKLEFT, false}, {5, NVPMMode_PIE, false},
                         {1, NVPMMode_NORMAL, true}};
  int stateChanges = 0;
  frame_.SetOnStateChangeCallback([&stateChanges] { ++stateChanges; });
  for (const TCase& c : cases) {
    TZephraIconButton* button = frame_.ViewButton(c.Tag);
    ASSERT_NE(button, nullptr);
    const int before = stateChanges;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Mode(), c.Mode) << "tag " << c.Tag;
    EXPECT_EQ(Scene().GetEditMode(), c.Edit) << "tag " << c.Tag;
    // One click must report exactly one change; a second call would make the page do its update
    // twice.
    EXPECT_EQ(stateChanges, before + 1) << "tag " << c.Tag;
    EXPECT_EQ(frame_.MarkedViewButton(), button) << "tag " << c.Tag;
    // Brings the sliding mark to rest, so that the next click starts from a settled position.
    frame_.MarkViewAnimation()->setCurrentTime(frame_.MarkViewAnimation()->duration());
  }
}

TEST_F(ZephraMainFrameTest, EditModeIsRefusedToWhoMayNotEditTheShownProject) {
  struct TCase {
    const char* Name;
    // A function instead of a person, so the search through the sample runs only when its case is
    // reached.
    std::function<std::shared_ptr<INorvanePersonsItem>()> User;
    bool ServiceLogin;
    int StartTag;
  };
  const TCase cases[] = {
      {"outsider in normal view", [this] { return OutsiderOf(kSensor); }, false, 0},
      {"outsider in the size view", [this] { return OutsiderOf(kSensor); }, false, 2},
      {"nobody logged in", [] { return nullptr; }, false, 0},
  };
  for (const TCase& c : cases) {
    Login(admin_);
    Show(kSensor);
    frame_.iViewButtonClick(frame_.ViewButton(c.StartTag));
    frame_.MarkViewAnimation()->setCurrentTime(frame_.MarkViewAnimation()->duration());
    // The user changes after the project is shown, and the project is not shown again. The refusal
    // must therefore come from a check at the moment of the click.
    ClearCurrentLogin();
    if (auto user = c.User()) Login(user);
    const TNVisualPlanModelMode before = Mode();
    // Takes the mark's resting position from the widget that the animation moves; after the
    // refusal the animation has to end at this same point.
    const QPoint markBefore = frame_.MarkViewAnimation()->targetObject()->property("pos").toPoint();
    QTest::mouseClick(frame_.ViewButton(1), Qt::LeftButton);
    EXPECT_EQ(Mode(), before) << c.Name;
    EXPECT_FALSE(Scene().GetEditMode()) << c.Name;
    EXPECT_EQ(frame_.MarkedViewButton(), frame_.ViewButton(c.StartTag)) << c.Name;
    EXPECT_EQ(frame_.MarkViewAnimation()->endValue().toPoint(), markBefore) << c.Name << ": the mark slides back";
    frame_.MarkViewAnimation()->setCurrentTime(frame_.MarkViewAnimation()->duration());
  }
}

TEST_F(ZephraMainFrameTest, EditModeIsEnteredWithNoProjectShown) {
  // The same person is refused while the project is shown. Without a project there is nothing to
  // check the rights against, so edit mode is entered.
  Login(OutsiderOf(kSensor));
  QTest::mouseClick(frame_.ViewButton(1), Qt::LeftButton);
  EXPECT_TRUE(Scene().GetEditMode());
}

TEST_F(ZephraMainFrameTest, ColorButtonsSetTheModeAndTheLegend) {
  Login(admin_);
  Show(kSensor);
  struct TCase {
    int Tag;
    TNVisualPlanColorMode Mode;
    bool Legend;
    bool Dialog;
  };
  // Tags 3 and 4 also open an analysis dialog. Tag 0 comes last, when the legend is visible from
  // the cases before it, so it really has to hide it.
  const TCase cases[] = {{1, NVPCMode_USER, true, false},       {2, NVPCMode_TIME, true, false},
                         {3, NVPCMode_CRITICALITY, true, true}, {4, NVPCMode_BOTTLENECK, true, true},
                         {0, NVPCMode_NORMAL, false, false}};
  for (const TCase& c : cases) {
    int dialogs = 0;
    if (c.Dialog) {
      // Registered before the click, because the click handler does not return while the dialog is
      // open. Rejecting it lets the test go on.
      WhenModalShows<QDialog>([&dialogs](QDialog& Dialog) {
        ++dialogs;
        Dialog.reject();
      });
    }
    frame_.iColorButton1Click(frame_.ColorButton(c.Tag));
    EXPECT_EQ(Scene().GetColorMode(), c.Mode) << "tag " << c.Tag;
    EXPECT_EQ(frame_.ColorLegend()->LegendVisible(), c.Legend) << "tag " << c.Tag;
    EXPECT_EQ(dialogs, c.Dialog ? 1 : 0) << "tag " << c.Tag << ": the analysis dialog";
    EXPECT_EQ(frame_.MarkedColorButton(), frame_.ColorButton(c.Tag));
  }
}

TEST_F(ZephraMainFrameTest, ShowingAProjectSetsEditModeByTheUsersRightsInTheNormalView) {
  const std::string other = "Customer Portal Relaunch";
  ASSERT_TRUE(ProjectNode(other));
  struct TCase {
    const char* Name;
    std::function<std::shared_ptr<INorvanePersonsItem>()> User;
    int ViewTag;
    bool EditBefore;
    TNVisualPlanModelMode Mode;
    bool EditAfter;
  };
  // In the normal view the rights decide: the manager gets edit mode although it was off, and the
  // outsider loses it although it was on. In the other views neither the mode nor the edit flag
  // changes, even for the manager.
  const TCase cases[] = {
      {"manager in normal view: edit", [this] { return ManagerOf(kSensor); }, 0, false, NVPMMode_NORMAL, true},
      {"administrator in normal view: edit", [this] { return admin_; }, 0, false, NVPMMode_NORMAL, true},
      {"outsider in edit mode: normal", [this] { return OutsiderOf(kSensor); }, 1, true, NVPMMode_NORMAL, false},
      {"manager in the size view: kept", [this] { return ManagerOf(kSensor); }, 2, false, NVPMMode_SIZE, false},
      {"manager in the uncertainty view: kept", [this] { return ManagerOf(kSensor); }, 3, false, NVPMMode_UNCERTAINTY, false},
      {"manager in the work-left view: kept", [this] { return ManagerOf(kSensor); }, 4, false, NVPMMode_WORKLEFT, false},
      {"manager in the progress view: kept", [this] { return ManagerOf(kSensor); }, 5, false, NVPMMode_PIE, false},
  };
  for (const TCase& c : cases) {
    Login(admin_);
    // Starting each case from another project makes the later call a real change of project;
    // showing the same one again reports no change.
    Show(other);
    frame_.iViewButtonClick(frame_.ViewButton(c.ViewTag));
    // Sets the flag on the scene directly, past the rights check of the view button.
    Scene().SetEditMode(c.EditBefore);
    Login(c.User());
    bool changed = false;
    frame_.ShowProject(ProjectNode(kSensor), changed);
    EXPECT_TRUE(changed) << c.Name;
    EXPECT_EQ(Mode(), c.Mode) << c.Name;
    EXPECT_EQ(Scene().GetEditMode(), c.EditAfter) << c.Name;
  }
  // Starts as true, so ShowProject has to write false itself for the check to hold.
  bool changed = true;
  frame_.ShowProject(ProjectNode(kSensor), changed);
  EXPECT_FALSE(changed) << "the same project again";
}

TEST_F(ZephraMainFrameTest, DefaultCriticalPathMilestoneRanking) {
  const auto project = ProjectNode(kSensor);
  std::vector<std::shared_ptr<INorvanePTMilestoneNode>> milestones;
  CollectMilestones(*project, milestones);
  ASSERT_GE(milestones.size(), 4u);
  // Entry i of each case's table is written to the i-th of these four milestones, and Winner is an
  // index into the same four.
  milestones.resize(4);
  for (const auto& m : milestones) ASSERT_FALSE(m->GetMilestoneItem()->GetStartpoint());

  struct TM {
    bool PrioPoint = false;
    int Priority = 0;
    bool Deadline = false;
    double DeadlineDate = 0;
    double X = 0;
    double Y = 0;
    bool StartPoint = false;
  };
  struct TCase {
    const char* Name;
    TM M[4];
    int Winner;
  };
  // The rules apply in this order: priority point, lower priority number, deadline, later
  // deadline, larger Y, larger X, first found. Y grows downwards, so of 10, 80, 0 and -20 the 80
  // is the lowest on the board and index 1 wins. In the last case the start point drops out
  // despite its priority 1, and Y = 5 makes index 2 win.
  const TCase cases[] = {
      {"a priority point beats deadlines", {{true, 4}, {false, 0, true, 46000}, {false, 0, true, 46100}, {}}, 0},
      {"the lower priority number wins", {{true, 5}, {true, 2}, {true, 7}, {false, 0, true, 46000}}, 1},
      {"a deadline beats none, the later deadline wins", {{}, {false, 0, true, 46000}, {false, 0, true, 46010}, {}}, 2},
      {"the lowest on the board wins", {{false, 0, false, 0, 0, 10}, {false, 0, false, 0, 0, 80}, {}, {false, 0, false, 0, 0, -20}}, 1},
      {"on the same height the rightmost wins", {{false, 0, false, 0, 10, 50}, {false, 0, false, 0, 30, 50}, {false, 0, false, 0, 20, 50}, {}}, 1},
      {"a full tie keeps the one found first", {{}, {}, {}, {}}, 0},
      {"start points never count", {{true, 1, false, 0, 0, 0, true}, {}, {false, 0, false, 0, 0, 5}, {}}, 2},
  };
  for (const TCase& c : cases) {
    // Every field is written in every case, the defaults included, so nothing carries over from
    // the case before.
    for (size_t i = 0; i < 4; ++i) {
      const auto& item = milestones[i]->GetMilestoneItem();
      item->SetPriopoint(c.M[i].PrioPoint);
      item->SetPriority(c.M[i].Priority);
      item->SetDeadline(c.M[i].Deadline);
      item->SetDeadlineDate(c.M[i].DeadlineDate);
      item->SetPositionX(c.M[i].X);
      item->SetPositionY(c.M[i].Y);
      item->SetStartpoint(c.M[i].StartPoint);
    }
    EXPECT_EQ(ZephraDefaultCriticalPathMilestone(project), milestones[static_cast<size_t>(c.Winner)]) << c.Name;
  }
  EXPECT_EQ(ZephraDefaultCriticalPathMilestone(nullptr), nullptr);
}

TEST_F(ZephraMainFrameTest, CriticalPathUsesTheSelectedThenThePreviousMilestone) {
  Login(admin_);
  Show(kSensor);
  const auto project = ProjectNode(kSensor);
  const auto fallback = ZephraDefaultCriticalPathMilestone(project);
  ASSERT_TRUE(fallback);
  std::vector<std::shared_ptr<INorvanePTMilestoneNode>> milestones;
  CollectMilestones(*project, milestones);
  std::shared_ptr<INorvanePTMilestoneNode> chosen;
  // Ends with the last milestone that is neither the default nor a start point, so its label can
  // be told from the fallback, provided that the two names differ.
  for (const auto& m : milestones) {
    if (m != fallback && !m->GetMilestoneItem()->GetStartpoint()) chosen = m;
  }
  ASSERT_TRUE(chosen);
  const QString chosenName = QString::fromStdString(chosen->GetMilestoneItem()->GetMilestoneName());

  // Nothing selected: the project's default milestone, selected on the board.
  frame_.iCriticalPathClick();
  EXPECT_TRUE(frame_.CriticalPathInfoPanel()->isVisible());
  EXPECT_EQ(frame_.CriticalPathMilestoneLabel()->text(), QString::fromStdString(fallback->GetMilestoneItem()->GetMilestoneName()));
  EXPECT_TRUE(frame_.CriticalPathValueLabel()->text().endsWith(QStringLiteral(" h (theoretical)")));
  frame_.iCriticalPathClick();
  EXPECT_FALSE(frame_.CriticalPathInfoPanel()->isVisible()) << "the button toggles";

  // A selected milestone.
  frame_.SelectNode(chosen, false);
  frame_.iCriticalPathClick();
  EXPECT_EQ(frame_.CriticalPathMilestoneLabel()->text(), chosenName);
  EXPECT_EQ(frame_.ActiveCriticalPathMilestone(), chosen);
  const float hours = chosen->CalcLongestPath();
  // The hours are shown without decimals: 123.6 would read "124 h (theoretical)".
  EXPECT_EQ(frame_.CriticalPathValueLabel()->text(), QString::number(hours, 'f', 0) + QStringLiteral(" h (theoretical)"));
  frame_.iCriticalPathClick();

  // An activity selected: the previous milestone again.
  frame_.SelectNode(FirstAct(*project), false);
  frame_.iCriticalPathClick();
  EXPECT_EQ(frame_.CriticalPathMilestoneLabel()->text(), chosenName);
  // Refreshing recalculates an open panel without closing it and without changing its milestone.
  frame_.RefreshCriticalPath();
  EXPECT_TRUE(frame_.CriticalPathInfoPanel()->isVisible());
  EXPECT_EQ(frame_.CriticalPathMilestoneLabel()->text(), chosenName);

  // Another project hides the panel; without a project nothing shows.
  Show("Customer Portal Relaunch");
  EXPECT_FALSE(frame_.CriticalPathInfoPanel()->isVisible());
  bool changed = false;
  // Showing null clears the board. The click after it finds no milestone to use and leaves the
  // panel hidden.
  frame_.ShowProject(nullptr, changed);
  frame_.iCriticalPathClick();
  EXPECT_FALSE(frame_.CriticalPathInfoPanel()->isVisible());
}

TEST_F(ZephraMainFrameTest, CostDistributionCategoriesAndPositions) {
  // Each position answers itself: the category "p %" must read position 100 p - 1.
  const TZephraCostDistribution positions = ZephraCostDistribution(1234.5, [](int Position) { return Position; });
  ASSERT_EQ(positions.Categories.size(), 49u);
  ASSERT_EQ(positions.Remaining.size(), 49u);
  ASSERT_EQ(positions.Reported.size(), 49u);
  EXPECT_EQ(positions.Categories.front(), QStringLiteral("98 %"));
  EXPECT_EQ(positions.Categories.back(), QStringLiteral("2 %"));
  for (size_t k = 0; k < 49; ++k) {
    // Cuts off the " %" to get the number back. From 98 down to 2 in steps of 2 there are 49
    // categories, so k = 0 is 98 and k = 48 is 2.
    const int percent = positions.Categories[k].chopped(2).toInt();
    EXPECT_EQ(percent, 98 - 2 * static_cast<int>(k));
    EXPECT_EQ(positions.Remaining[k], static_cast<float>(100 * percent - 1)) << positions.Categories[k].toStdString();
    EXPECT_EQ(positions.Reported[k], 1234.5f) << "the reported bar is the same in every category";
  }

  // A real run: the remaining cost never decreases from 2 % to 98 %.
  const auto project = ProjectNode(kSensor);
  TNorvaneCalcTimeDistProject distribution(project, Store());
  distribution.RunMonteCarlo(kNorvaneCalcTimeDist_Iterations);
  const TZephraCostDistribution real =
      ZephraCostDistribution(0, [&distribution](int Position) { return distribution.RetrieveValue(Position, true); });
  EXPECT_GT(real.Remaining.front(), 0.0f);
  // A higher index means a lower percentage, so each value may be at most as large as the one
  // before it.
  for (size_t k = 1; k < real.Remaining.size(); ++k) EXPECT_GE(real.Remaining[k - 1], real.Remaining[k]) << k;
}

TEST_F(ZephraMainFrameTest, CostDistributionButtonOpensAChartWindowOnlyWithAProject) {
  Login(admin_);
  frame_.iCostDistButtonClick();
  EXPECT_EQ(frame_.CostChartWindow(), nullptr) << "no project shown";
  Show(kSensor);
  frame_.iCostDistButtonClick();
  // A QPointer becomes null when its widget is destroyed, which is how the end of the test sees
  // the deletion.
  QPointer<QWidget> window = frame_.CostChartWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  // Chart windows carry one caption; the project's name is the chart's title.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("The Quillon: Diagram"));
  auto* chart = window->findChild<TQuillonDataChartFrame*>();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->lTitle->text(), QString::fromLatin1(kSensor));
  window->close();
  // Deferred deletions normally wait for the event loop. This delivers them at once, so the
  // pointer can be checked on the next line.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window) << "the window deletes itself and its chart on close";
}

TEST_F(ZephraMainFrameTest, DarkToggleTwiceRestoresColoursAndTheSetting) {
  Login(admin_);
  Show(kSensor);
  const uint32_t surface = Scene().Theme.SurfaceColour;
  const QColor label = frame_.RightHandLabels().front()->palette().color(QPalette::WindowText);
  // The starting value is read and not assumed, so the test holds whichever theme is the default.
  const bool setting = config_->ZephraDarkMode;

  frame_.ZephraToolAction(NZMI_DarkModeToggle);
  EXPECT_NE(Scene().Theme.SurfaceColour, surface);
  EXPECT_EQ(frame_.DarkMode(), !setting);
  // A second settings object reads the folder anew, which proves that the change reached the disk
  // and not just config_ in memory.
  TNorvaneLocalConfig saved(home_.path().toStdString());
  ASSERT_TRUE(saved.Load().Ok);
  EXPECT_EQ(saved.ZephraDarkMode, !setting) << "written at once";

  frame_.ZephraToolAction(NZMI_DarkModeToggle);
  EXPECT_EQ(Scene().Theme.SurfaceColour, surface);
  EXPECT_EQ(frame_.RightHandLabels().front()->palette().color(QPalette::WindowText), label);
  EXPECT_EQ(config_->ZephraDarkMode, setting);
  TNorvaneLocalConfig again(home_.path().toStdString());
  ASSERT_TRUE(again.Load().Ok);
  EXPECT_EQ(again.ZephraDarkMode, setting);

  const std::string style = frame_.StyleName();
  frame_.ZephraToolAction(NZMI_StyleToggle);
  EXPECT_NE(frame_.StyleName(), style);
  // The setting is a yes or no: true for the style "Mind" and false for any other name.
  EXPECT_EQ(config_->ZephraSymbolStyleMind, frame_.StyleName() == "Mind");
}

TEST_F(ZephraMainFrameTest, SnapCentreAndSpacingRewritePositionsOnlyWithTheRightToEdit) {
  const auto project = ProjectNode(kSensor);
  const auto act = FirstAct(*project);
  ASSERT_TRUE(act);
  // Login is a function, because each operation logs in again before it runs. Rewrites is expected
  // only with edit mode on and the right to edit, both together.
  struct TCase {
    const char* Name;
    std::function<void()> Login;
    bool EditMode;
    bool Rewrites;
  };
  const TCase cases[] = {
      {"administrator in edit mode", [this] { Login(admin_); }, true, true},
      {"service login in edit mode", [this] { Login(nullptr); }, true, true},
      {"administrator in normal mode", [this] { Login(admin_); }, false, false},
      {"outsider in edit mode", [this] { Login(OutsiderOf(kSensor)); }, true, false},
      {"nobody logged in, edit mode on", [] { ClearCurrentLogin(); }, true, false},
  };
  struct TOperation {
    const char* Name;
    std::function<void(TZephraMainFrame&)> Run;
  };
  // Four keys and two tools, each run against all five logins, which makes 30 combinations.
  const TOperation operations[] = {
      {"F2", [](TZephraMainFrame& F) { Key(F, Qt::Key_F2); }},
      {"F3", [](TZephraMainFrame& F) { Key(F, Qt::Key_F3); }},
      {"snap tool", [](TZephraMainFrame& F) { F.ZephraToolAction(NZMI_Snap); }},
      {"centre tool", [](TZephraMainFrame& F) { F.ZephraToolAction(NZMI_Center); }},
      {"o", [](TZephraMainFrame& F) { Key(F, Qt::Key_O, QStringLiteral("o")); }},
      {"i", [](TZephraMainFrame& F) { Key(F, Qt::Key_I, QStringLiteral("i")); }},
  };
  Login(admin_);
  Show(kSensor);
  for (const TCase& c : cases) {
    for (const TOperation& op : operations) {
      c.Login();
      // Forced on the scene after the login, so that even an outsider is in edit mode. The
      // operation must then check the rights itself and not rely on the mode.
      Scene().SetEditMode(c.EditMode);
      // Clears the selection, so every operation starts from the same state whatever the previous
      // one selected.
      Scene().SelectNode(nullptr, false);
      // Far off the grid and off the project's centre, so that snapping and centring both move it.
      act->GetActItem()->SetPositionX(3001.3);
      act->GetActItem()->SetPositionY(-1998.7);
      op.Run(frame_);
      // An untouched position still holds exactly the value written above, so a plain comparison
      // is enough and needs no tolerance.
      const bool moved = act->GetActItem()->GetPositionX() != 3001.3 || act->GetActItem()->GetPositionY() != -1998.7;
      EXPECT_EQ(moved, c.Rewrites) << c.Name << " / " << op.Name;
    }
  }
}

TEST_F(ZephraMainFrameTest, PersonKeyOpensTheDialogOnlyForSelectedActivitiesAfterLogin) {
  Show(kSensor);
  const auto project = ProjectNode(kSensor);
  std::vector<std::shared_ptr<INorvanePTMilestoneNode>> milestones;
  CollectMilestones(*project, milestones);
  struct TCase {
    const char* Name;
    std::function<void()> Login;
    std::shared_ptr<INorvanePTNode> Selected;
    int Dialogs;
  };
  // Only the last case has both an activity selected and a login. The third selects the same
  // activity without a login, so the login alone makes the difference.
  const TCase cases[] = {
      {"nothing selected", [this] { Login(admin_); }, nullptr, 0},
      {"a milestone selected", [this] { Login(admin_); }, milestones.front(), 0},
      {"an activity selected before login", [] { ClearCurrentLogin(); }, FirstAct(*project), 0},
      {"an activity selected", [this] { Login(admin_); }, FirstAct(*project), 1},
  };
  for (const TCase& c : cases) {
    c.Login();
    frame_.SelectNode(c.Selected, false);
    int dialogs = 0;
    // Registered for the cases that expect no dialog too, so one that appears by mistake is
    // counted and closed.
    WhenModalShows<TQuillon_ChangeDev>([&dialogs](TQuillon_ChangeDev& Dialog) {
      ++dialogs;
      Dialog.reject();
    });
    Key(frame_, Qt::Key_P, QStringLiteral("p"));
    EXPECT_EQ(dialogs, c.Dialogs) << c.Name;
  }
}

TEST_F(ZephraMainFrameTest, CopiesTheBoardWithoutTheButtonColumnToTheClipboard) {
  Login(admin_);
  Show(kSensor);
  // Emptied first, so that a picture left from earlier cannot pass for the copied one.
  QGuiApplication::clipboard()->clear();
  frame_.CopyImageToClipBoard();
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  const QSize board = frame_.ProjectModelArea()->size();
  // Widget sizes are in logical pixels and the picture's in device pixels, so the limit is scaled:
  // at a ratio of 2 a canvas 1000 wide allows less than 2000.
  EXPECT_LT(copied.width(), frame_.width() * copied.devicePixelRatio()) << "the button column is left out";
  EXPECT_LE(copied.height(), board.height() * copied.devicePixelRatio());
}

TEST_F(ZephraMainFrameTest, PictureOfTheCanvasInBothThemes) {
  Login(admin_);
  Show(kSensor);
  // Switches on the colour legend, the open plus menu and the critical-path panel one after the
  // other, so that the saved pictures show the canvas with all three.
  frame_.iColorButton1Click(frame_.ColorButton(1));
  frame_.PlusMenuFrame()->svgPlusButtonMouseUp();
  // Puts the bar at its full width at once; otherwise the picture would catch it half open.
  frame_.PlusMenuFrame()->AniWidth()->setCurrentTime(frame_.PlusMenuFrame()->AniWidth()->duration());
  frame_.iCriticalPathClick();
  const QImage bright = frame_.Screenshot();
  // The expected size follows the screen's ratio: at 2 the 1000 by 650 canvas gives a picture of
  // 2000 by 1300.
  EXPECT_EQ(bright.size(), QSize(1000, 650) * bright.devicePixelRatio());
  SaveShotIfAsked(frame_, "ZephraMainFrame_bright");
  frame_.ZephraToolAction(NZMI_DarkModeToggle);
  SaveShotIfAsked(frame_, "ZephraMainFrame_dark");
  frame_.ZephraToolAction(NZMI_DarkModeToggle);
  // The hints of the button column, all shown at once as when the mouse rests on a button.
  frame_.LeftButtonsCommonHint()->SetCommonOpacity(1);
  SaveShotIfAsked(frame_, "ZephraMainFrame_hints");
  frame_.LeftButtonsCommonHint()->SetCommonOpacity(0);
}

}  // namespace
}  // namespace quillon::test
