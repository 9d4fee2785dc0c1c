// The status and reports frame over the sample portfolio: what its summary shows for each of the
// nine node kinds, its number format, the estimate after reported work, the milestone plot's scale,
// the view picker and the edit icon's rights.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/GlobalCallbacks.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "views/support/GlobalEventLog.h"
#include "views/overlay/progress/ProgressTestSupport.h"
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"
#include "widgets/DisplayDate.h"
#include "widgets/timeline/QuillonReportTimeInfoPlotWidget.h"

namespace quillon {
namespace {

// The tests drive one real frame over the sample tree and read the outcome back from its child
// widgets, which they look up by object name, so the name strings must match those the frame gives
// its parts. A test prepares the data or the probe's item, calls one of the frame's Show methods
// and then compares label texts, visibility and the plot's data. Changes to items and logins come
// before the Show call that is to reflect them. The table of kinds runs one common check per row;
// the other tests each take up one rule.
class StatusAndReportsSubFrameTest : public test::ProgressViewsFixture {
 protected:
  // The base set-up goes first because it fixes the clock and the default settings and finds the
  // probe. The frame itself is a member, so it has been constructed before any of this runs;
  // Populate then connects it to the store and the tree.
  void SetUp() override {
    test::ProgressViewsFixture::SetUp();
    // The width matters beyond looks: the hours plot takes its scale from the room it gets, and a
    // later test widens the frame to compare.
    frame_.resize(900, 600);
    frame_.Populate(nullptr, Store(), station_.Tree(), 0);
    frame_.show();
  }
  // The name must belong to an existing QLabel, because findChild returns null for an unknown name
  // and the result is used directly.
  QString Text(const char* name) const { return frame_.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
  // Whether the part shows when the frame shows.
  bool Shows(const char* name) const {
    // An unknown name counts as not showing, so a widget renamed in the frame needs its string
    // changed here too. isVisibleTo also answers false when a parent between the widget and the
    // frame is hidden.
    auto* widget = frame_.findChild<QWidget*>(QString::fromLatin1(name));
    return widget && widget->isVisibleTo(&frame_);
  }
  QuillonReportTimeInfoPlotWidget& Plot() const {
    return *frame_.findChild<QuillonReportTimeInfoPlotWidget*>(QStringLiteral("rActInfoPlot"));
  }

  // Being a member of the derived class, the frame is destroyed before the base fixture's sample
  // data and dispatcher, whose store and tree it was given.
  TQuillonDataStatusAndReportsSubFrame frame_;
};

// One kind of node: how it is shown and what the summary then holds.
struct TFrameKindCase {
  // Becomes the suffix of the test's name, so it must be unique and consist of letters and digits.
  const char* Name;
  const char* NodeName;  // nullptr: the tree's root
  // A plain function pointer, so that the test can compare it with FrameShowCategory to decide how
  // to look the node up.
  void (*Show)(TQuillonDataStatusAndReportsSubFrame&, const std::shared_ptr<INorvanePTNode>&);
  const char* Title;
  // Matched with startsWith; whatever the frame puts after it is not compared.
  const char* StatusHeader;  // its start
  const char* Status;
  const char* ListTitle;
  // Whether these parts show, in order: EstimateLayout, lTimeLeftHeader, rActInfoPlotHolder,
  // PlotLegendLayout, InfoBottomLayout and iJumpToZephra. The rows are filled by position, so a
  // new flag must go into each row at the same place.
  bool Estimate, TimeLeft, Plot, Legend, Update, Jump;
  const char* EditHint;
};

// These wrappers give the Show methods one signature for the table. The two zeros stand for no
// person and no start date, which is why the expected list titles carry no "after" or "by" part.
void FrameShowActivity(TQuillonDataStatusAndReportsSubFrame& F, const std::shared_ptr<INorvanePTNode>& N) { F.ShowAct(N, 0, 0); }
void FrameShowGroup(TQuillonDataStatusAndReportsSubFrame& F, const std::shared_ptr<INorvanePTNode>& N) { F.ShowGroup(N, 0, 0); }
void FrameShowProject(TQuillonDataStatusAndReportsSubFrame& F, const std::shared_ptr<INorvanePTNode>& N) { F.ShowProject(N, 0, 0); }
void FrameShowRisk(TQuillonDataStatusAndReportsSubFrame& F, const std::shared_ptr<INorvanePTNode>& N) { F.ShowDiscRisk(N, 0, 0); }
void FrameShowExternal(TQuillonDataStatusAndReportsSubFrame& F, const std::shared_ptr<INorvanePTNode>& N) { F.ShowExtAct(N, 0, 0); }
void FrameShowMilestone(TQuillonDataStatusAndReportsSubFrame& F, const std::shared_ptr<INorvanePTNode>& N) {
  F.ShowMilestone(N, 0, 0);
}
// Category and root also take a project state filter, passed between the two zeros.
void FrameShowCategory(TQuillonDataStatusAndReportsSubFrame& F, const std::shared_ptr<INorvanePTNode>& N) {
  F.ShowCategory(N, 0, TQuillon_ProjectStateFilter::All(), 0);
}
void FrameShowRoot(TQuillonDataStatusAndReportsSubFrame& F, const std::shared_ptr<INorvanePTNode>& N) {
  F.ShowRoot(N, 0, TQuillon_ProjectStateFilter::All(), 0);
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class StatusFrameKindTest : public StatusAndReportsSubFrameTest, public ::testing::WithParamInterface<TFrameKindCase> {};

TEST_P(StatusFrameKindTest, ShowsTheSummaryOfItsKind) {
  const TFrameKindCase& c = GetParam();
  std::shared_ptr<INorvanePTNode> node = station_.Tree();
  // Categories are looked up by their item's name, since the tree's names list them all as
  // "CATEGORY". A row without a name keeps the root set above.
  if (c.NodeName) node = c.Show == FrameShowCategory ? CategoryNode(c.NodeName) : station_.FindNode(c.NodeName);
  ASSERT_TRUE(node) << c.NodeName;
  c.Show(frame_, node);
  EXPECT_EQ(frame_.ShownNode(), node);
  // Expected hidden for every kind, hence no flag for it in the table.
  EXPECT_FALSE(Shows("rHideInfo"));
  EXPECT_EQ(Text("lActInfoTitle").toStdString(), c.Title);
  EXPECT_TRUE(Text("lStatusHeader").startsWith(QString::fromUtf8(c.StatusHeader))) << Text("lStatusHeader").toStdString();
  EXPECT_EQ(Text("lActivityStatusValue").toStdString(), c.Status);
  EXPECT_EQ(Text("lListTitle").toStdString(), c.ListTitle);
  EXPECT_EQ(Shows("EstimateLayout"), c.Estimate);
  EXPECT_EQ(Shows("lTimeLeftHeader"), c.TimeLeft);
  EXPECT_EQ(Shows("rActInfoPlotHolder"), c.Plot);
  EXPECT_EQ(Shows("PlotLegendLayout"), c.Legend);
  EXPECT_EQ(Shows("InfoBottomLayout"), c.Update);
  EXPECT_EQ(Shows("iJumpToZephra"), c.Jump);
  EXPECT_EQ(frame_.findChild<QToolButton*>(QStringLiteral("iEditActivity"))->toolTip().toStdString(), c.EditHint);
}

// Titles, statuses and hints are compared in full and must match the frame's strings letter for
// letter. Two kinds have a pair of rows because their state changes the layout: a started external
// activity loses the estimate, plot, legend and bottom line but keeps the time left, and a start
// point differs from a milestone in having no plot.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StatusFrameKindTest,
    ::testing::Values(
        TFrameKindCase{"Activity", "Power management", FrameShowActivity, "Power management", "Status:", "Active and Scheduled",
                  "Reported work and updates", true, true, true, true, true, true, "Edit Activity"},
        TFrameKindCase{"Group", "Firmware", FrameShowGroup, "Firmware", "Status:", "", "Reported work and updates", false,
                  false, true, true, false, true, "Edit Group"},
        TFrameKindCase{"Project", "Sensor Platform 3.0", FrameShowProject, "Sensor Platform 3.0", "Status:", "Active",
                  "Reported work and updates", false, false, true, true, false, true, "Edit Project"},
        TFrameKindCase{"DiscreteRisk", "Sensor accuracy below target", FrameShowRisk, "Sensor accuracy below target", "Status:",
                  "Unresloved 30 % risk", "Reported work and updates", false, false, true, true, false, true,
                  "Edit DiscreteRisk"},
        TFrameKindCase{"ExternalNotStarted", "Enclosure tooling (supplier)", FrameShowExternal, "Enclosure tooling (supplier)",
                  "Status:", "Not started", "External activities have no time reports or updates.", true, true, true,
                  true, true, true, "Edit External Activity"},
        TFrameKindCase{"ExternalStarted", "Booth builder", FrameShowExternal, "Booth builder", "Status:", "Active",
                  "External activities have no time reports or updates.", false, true, false, false, false, true,
                  "Edit External Activity"},
        TFrameKindCase{"Milestone", "Beta release", FrameShowMilestone, "Beta release", "Status:", "Pending",
                  "Reported work and updates related to milestone", false, true, true, false, false, true,
                  "Edit Milestone"},
        TFrameKindCase{"StartPoint", "Cut-over window opens", FrameShowMilestone, "Cut-over window opens", "Status:",
                  "Pending", "Reported work and updates related to milestone", false, true, false, false, false, true,
                  "Edit Milestone"},
        TFrameKindCase{"Category", "Product development", FrameShowCategory, "Product development", "Active Projects: ", "",
                  "Updates (To see reported work, select a project.)", false, false, false, false, false, false,
                  "Edit Category"},
        TFrameKindCase{"Root", nullptr, FrameShowRoot, "All projects", "Active Projects: ", "",
                  "Updates (To see reported work, select a project.)", false, false, false, false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StatusAndReportsSubFrameTest, HoursHaveOneDecimalOnlyBelowOne) {
  struct TCase {
    double Value;
    const char* Text;
  };
  // Values from 1 up are rounded to whole hours, so 12.6 gives "13", and 0 stays "0" without a
  // decimal. 0.95 gives "0.9" because the nearest double lies slightly below 0.95 and so rounds
  // down.
  for (const TCase& c : {TCase{0.4, "0.4"}, TCase{12.6, "13"}, TCase{0, "0"}, TCase{1, "1"}, TCase{0.95, "0.9"}}) {
    EXPECT_EQ(TQuillonDataStatusAndReportsSubFrame::FormatHours(c.Value).toStdString(), c.Text) << c.Value;
  }
}

TEST_F(StatusAndReportsSubFrameTest, TheEstimateLeftSubtractsTheWorkSinceTheLastUpdate) {
  const auto& act = Probe()->GetActItem();
  act->SetTimeEst_P1(10);
  act->SetTimeEst_P2(20);
  act->SetPostReportWork(12);
  act->SetReportDate(test::ProbeMonday());
  frame_.ShowAct(Probe(), 0, 0);
  // 10 - 12 would be -2 hours; the minimum left stops at 0. The 70 % value stays positive: 20 - 12
  // = 8.
  EXPECT_EQ(Text("lMinVal"), QStringLiteral("0"));
  EXPECT_EQ(Text("lP70Val"), QStringLiteral("8"));
  EXPECT_TRUE(Text("lPostReportText").startsWith(QStringLiteral("12 hours of work done since last update ")));
  // The probe has no reported entries here, so the 12 hours can come only from the post-report
  // work set above.
  EXPECT_FLOAT_EQ(Plot().Data().WorkDone, 12);
  EXPECT_TRUE(Plot().Data().DrawPlot);
}

// The line under the plot names the last update's date; an activity never updated has none, and its
// line says how much work was done without a dangling "since last update".
TEST_F(StatusAndReportsSubFrameTest, TheWorkSinceTheLastUpdateReadsAsASentenceWithOrWithoutAnUpdate) {
  struct TCase {
    const char* Name;
    // 0 means that there has been no update.
    TDateTime ReportDate;
    QString Text;
  };
  const TCase cases[] = {
      {"updated", test::ProbeMonday(),
       QStringLiteral("12 hours of work done since last update ") + DisplayDate(test::ProbeMonday())},
      {"never updated", 0, QStringLiteral("12 hours of work done")},
  };
  // Both cases use the same activity, so the second one also proves that no date from the first
  // remains in the line. The expected text is built with DisplayDate and therefore does not pin
  // the date format.
  for (const TCase& c : cases) {
    const auto& act = Probe()->GetActItem();
    act->SetPostReportWork(12);
    act->SetReportDate(c.ReportDate);
    frame_.ShowAct(Probe(), 0, 0);
    EXPECT_EQ(Text("lPostReportText"), c.Text) << c.Name;
  }
}

TEST_F(StatusAndReportsSubFrameTest, ALargeNodesHoursPlotIsDrawnSmallerToFitTheFrame) {
  frame_.ShowAct(Probe(), 0, 0);
  EXPECT_FLOAT_EQ(Plot().Data().Scale, 2);  // an activity's few hours fit at 2 pixels an hour
  frame_.ShowProject(station_.FindNode("Sensor Platform 3.0"), 0, 0);
  const auto& data = Plot().Data();
  // The scale is checked against hours below, which makes sense only while the plot does not show
  // dates.
  ASSERT_FALSE(data.PlotAsDates);
  EXPECT_LT(data.Scale, 2);
  // The plot's furthest point is the work done plus the larger of the expected and the 90 %
  // remainder; times the scale it must fit the widget's width in pixels.
  EXPECT_LE((data.WorkDone + std::max(data.LeftExp, data.P90)) * data.Scale, Plot().width());
  // A wider frame draws it larger, never above 2 pixels an hour.
  const float narrow = data.Scale;
  frame_.resize(1800, 600);
  // Lets pending layout and resize events reach the plot. No Show call follows, so the new scale
  // has to come from the resize alone.
  QApplication::processEvents();
  EXPECT_GT(Plot().Data().Scale, narrow);
  EXPECT_LE(Plot().Data().Scale, 2);
}

TEST_F(StatusAndReportsSubFrameTest, AMilestonePlotsItsDatesAtAScaleByHowFarAheadTheyLie) {
  const auto node = station_.FindNode("Beta release");
  ASSERT_TRUE(node);
  const auto& milestone = std::static_pointer_cast<INorvanePTMilestoneNode>(node)->GetMilestoneItem();
  // Clears the reached state, so that the 90 % date alone differs between the cases below.
  milestone->SetMilestoneReached(false);
  // Days ahead and the expected scale: the further the date, the smaller the scale. The cases fix
  // one point in each step, not the limits between the steps.
  for (const auto& [days, scale] : {std::pair{100, 5.0F}, std::pair{200, 2.0F}, std::pair{500, 1.0F}}) {
    milestone->SetDateDone_P90(Today() + days);
    frame_.ShowMilestone(node, 0, 0);
    EXPECT_TRUE(Plot().Data().PlotAsDates);
    EXPECT_FLOAT_EQ(Plot().Data().Scale, scale) << days;
    EXPECT_TRUE(Plot().Data().DrawPlot);
  }
  // An unreached milestone whose 90 % date was yesterday has nothing ahead to plot.
  milestone->SetDateDone_P90(Today() - 1);
  frame_.ShowMilestone(node, 0, 0);
  EXPECT_FALSE(Plot().Data().DrawPlot);
}

TEST_F(StatusAndReportsSubFrameTest, TheViewPickerNamesTheChosenViewAndSwitchesTheList) {
  frame_.ShowProject(station_.FindNode("Sensor Platform 3.0"), 0, 0);
  QTest::mouseClick(frame_.findChild<QToolButton*>(QStringLiteral("iSelectListView")), Qt::LeftButton);
  ASSERT_TRUE(Shows("pSelectListView"));
  // One click must do three things: name the view, close the picker and switch the list's type.
  frame_.findChild<QRadioButton*>(QStringLiteral("rbSelectListView4"))->click();
  EXPECT_EQ(Text("lViewType"), QStringLiteral("(Updates only)"));
  EXPECT_FALSE(Shows("pSelectListView"));
  EXPECT_EQ(frame_.EventPopulation()->ListType(), RASLT_Report);
  // The way back calls the handler directly instead of clicking the button. View 0 is the mixed
  // list and has no name text.
  frame_.rbSelectListView0Click(0);
  EXPECT_EQ(Text("lViewType"), QString());
  EXPECT_EQ(frame_.EventPopulation()->ListType(), RASLT_Mixed);
  // The sums of the list reach the bottom line.
  EXPECT_EQ(Text("lBottomEntryCount"), QString::number(frame_.EventPopulation()->TotalCount()));
  EXPECT_TRUE(Text("lButtomSumValue").endsWith(QStringLiteral(" h")));
}

TEST_F(StatusAndReportsSubFrameTest, TheSumsLineShowsTheSelectionOfTheTotal) {
  AddWork(test::ProbeMonday(), 1.5, "SB");
  AddWork(test::ProbeMonday(), 2, "SB");
  frame_.ShowAct(Probe(), 0, 0);
  // 1.5 + 2 from two entries of the same person and day, which stay two rows. The sums keep one
  // decimal at any size, unlike FormatHours, which would round 3.5 to a whole number.
  EXPECT_EQ(Text("lButtomSumValue"), QStringLiteral("3.5 h"));
  EXPECT_EQ(Text("lBottomSumExtraValue"), QString());
  EXPECT_EQ(Text("lBottomEntryCount"), QStringLiteral("2"));
  auto* population = frame_.EventPopulation();
  // Releasing the left button without a modifier selects the row. The first shown row is the 2 h
  // entry, so the sum drops to 2.0 and the full total moves to the extra label.
  population->RowReleased(*population->ShownRows()[0], Qt::LeftButton, Qt::NoModifier);
  EXPECT_EQ(Text("lButtomSumValue"), QStringLiteral("2.0 h"));
  EXPECT_EQ(Text("lBottomSumExtraValue"), QStringLiteral("( of 3.5 h total)"));
}

TEST_F(StatusAndReportsSubFrameTest, TheListTitleNamesTheDateAndThePerson) {
  // The second argument is the person's id and the third the date from which the list starts. The
  // title's start and end are checked separately, leaving the date's format open.
  frame_.ShowAct(Probe(), PersonId("SB"), test::ProbeMonday());
  EXPECT_TRUE(Text("lListTitle").startsWith(QStringLiteral("Reported work and updates after ")));
  EXPECT_TRUE(Text("lListTitle").endsWith(QStringLiteral(" by SB")));
}

TEST_F(StatusAndReportsSubFrameTest, OnlyThoseWhoMayEditSeeTheEditIconAtFullOpacity) {
  struct TCase {
    const char* Name;
    const char* User;  // initials, or nullptr for a service login
    bool May;
  };
  // The probe is Sofia Berg's (SB) in a project run by AL.
  for (const TCase& c : {TCase{"Developer", "SB", true}, TCase{"ProjectManager", "AL", true},
                         TCase{"Colleague", "OS", false}, TCase{"ServiceLogin", nullptr, true}}) {
    // Drops the previous case's login before the next one is set.
    ClearCurrentLogin();
    if (c.User) {
      SetCurrentLogin(c.User, "", false);
      SetCurrentUser(Store()->GetPersonsItem(PersonId(c.User)));
    } else {
      // The last argument marks a service login; it is false for the persons above.
      SetCurrentLogin("service", "", true);
    }
    // Shown anew for each login, so that the rights are worked out for the current one.
    frame_.ShowAct(Probe(), 0, 0);
    EXPECT_EQ(frame_.MayEdit(), c.May) << c.Name;
    // The cast is valid only while the icon's effect is a QGraphicsOpacityEffect. Without the
    // right to edit, the icon is dimmed to 0.3 rather than hidden.
    auto* effect = static_cast<QGraphicsOpacityEffect*>(
        frame_.findChild<QToolButton*>(QStringLiteral("iEditActivity"))->graphicsEffect());
    EXPECT_DOUBLE_EQ(effect->opacity(), c.May ? 1.0 : 0.3) << c.Name;
  }
}

TEST_F(StatusAndReportsSubFrameTest, TheJumpButtonFiresTheEventOfTheNodesKind) {
  // The views' test program registers nothing else under these names; the first registration stays.
  test::ListenToGlobalEvents({"JumpToZephraGroup", "JumpToZephraActivity"});
  const auto group = station_.FindNode("Firmware");
  frame_.ShowGroup(group, 0, 0);
  QTest::mouseClick(frame_.findChild<QToolButton*>(QStringLiteral("iJumpToZephra")), Qt::LeftButton);
  frame_.ShowAct(Probe(), 0, 0);
  QTest::mouseClick(frame_.findChild<QToolButton*>(QStringLiteral("iJumpToZephra")), Qt::LeftButton);
  // The log is compared whole, so each click must fire exactly one event, in this order, with the
  // id of the node shown at that moment.
  const std::vector<std::pair<std::string, int32_t>> expected{{"JumpToZephraGroup", group->GetNodeId()},
                                                              {"JumpToZephraActivity", Probe()->GetNodeId()}};
  EXPECT_EQ(test::GlobalEventLog(), expected);
}

}  // namespace
}  // namespace quillon
