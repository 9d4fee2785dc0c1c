// The board's colour legend over the sample portfolio, with real widgets: the fixed legends' entries
// and widths, the person legend's people, order and refresh, the click and double-click rules, the
// slide animations and the look in both themes.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/plan/INorvaneActItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "scheduling/NorvaneAnalysisColors.h"
#include "views/board/page/TQuillon_ZephraColorLegend.h"
#include "views/board/page/TQuillon_ZephraLegendEntry.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon::test {
namespace {

// Shared setup for the legend tests: a real scene and legend on a 1000 by 300 canvas over the
// sample registry. The click and slide tests rely on real widget events, so the canvas is shown,
// while the legend itself starts slid out.
class ColorLegendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the scene and the legend are built, so that they are created with the default
    // settings in place.
    InitSystemConfigDefaults();
    canvas_.resize(1000, 300);
    host_ = new TNVisualPlanHost(&canvas_);
    host_->setGeometry(0, 0, 1000, 300);
    scene_ = new TNVisualPlanModel(host_, station_.Station->Registry);
    legend_ = new TQuillon_ZephraColorLegend(&canvas_);
    canvas_.show();
  }

  // Reads the scene's theme on each call, so after SetStyle it gives the new surface colour and
  // has to be passed to the legend again.
  QColor Background() const { return QColor::fromRgba(scene_->Theme.SurfaceColour); }
  TNorvaneDataRegistry& Registry() { return station_.Registry(); }

  // The people who own activities of the project and are known to the registry.
  std::set<int32_t> DevelopersOf(int32_t prjId) {
    // A set, as one person can own several activities but gets a single legend entry.
    std::set<int32_t> ids;
    for (const auto& act : Registry().GetActList())
      if (act->GetPrjId() == prjId && Registry().GetPersonsItem(act->GetDeveloperId())) ids.insert(act->GetDeveloperId());
    return ids;
  }
  // The project with the most such people.
  int32_t BusiestProject() {
    // Grouped by project id in an ordered map. Because the search below replaces the best one just
    // for a larger count, a tie goes to the lower id: projects 3 and 7 with four people each give
    // 3. Without a known developer the result is 0.
    std::map<int32_t, std::set<int32_t>> people;
    for (const auto& act : Registry().GetActList())
      if (Registry().GetPersonsItem(act->GetDeveloperId())) people[act->GetPrjId()].insert(act->GetDeveloperId());
    int32_t best = 0;
    size_t most = 0;
    for (const auto& [prj, ids] : people)
      if (ids.size() > most) {
        most = ids.size();
        best = prj;
      }
    return best;
  }
  void ShowPeopleOf(int32_t prjId) { legend_->AddPersonLegendsFor(prjId, Registry(), *scene_, Background()); }
  // Returns null when the entry is of another kind, such as one of a time legend. An index past
  // the end throws from at(), so check the size first when it may vary.
  TPersonLegendEntry* Person(size_t index) const {
    return dynamic_cast<TPersonLegendEntry*>(legend_->LegendEntries().at(index));
  }
  static QPoint Middle(QWidget* w) { return w->rect().center(); }
  // As a desktop delivers a double click: press, release, double-click press, release.
  static void DoubleClick(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, Middle(w));
    QTest::mouseDClick(w, Qt::LeftButton, {}, Middle(w));
    QTest::mouseRelease(w, Qt::LeftButton, {}, Middle(w));
  }

  DispatcherScope dispatcher_;
  SampleDataWorkstation station_;
  // Declared after station_, so it is destroyed first. The scene refers to the station's registry,
  // which therefore outlives the widgets on the canvas.
  QWidget canvas_;
  // The three pointers are set in SetUp and not deleted by the fixture. Host and legend are
  // created with the canvas as parent, the scene with the host.
  TNVisualPlanHost* host_ = nullptr;
  TNVisualPlanModel* scene_ = nullptr;
  TQuillon_ZephraColorLegend* legend_ = nullptr;
};

// --- The fixed legends ---

struct TFixedLegendCase {
  const char* Name;
  // A pointer to the legend's filling method, so that one test body can run all three fixed
  // legends.
  void (TQuillon_ZephraColorLegend::*Fill)(const TNVisualPlanModel&, QColor);
  // The whole panel's width in pixels, margins included.
  int Width;
  std::vector<const char*> Captions;
  // The expected fill of each entry; an invalid colour for none.
  std::function<std::vector<QColor>(const TNVisualPlanModelStyle&)> Fills;
  // Tool tips by entry, in the same order and number as Captions.
  std::vector<const char*> Hints;
};

std::vector<QColor> TimeFills(const TNVisualPlanModelStyle& style) {
  std::vector<QColor> fills;
  // The days are shifted by one week and divided by a year. 28 days give 21 / 365, about 0.06, and
  // 365 days give 358 / 365, about 0.98. The first value is 0 days, though its caption says one
  // week, and gives a slightly negative ramp value of about -0.02.
  for (const int days : {0, 28, 91, 182, 365}) fills.push_back(QColor::fromRgba(ColorFromRampValue((days - 7) / 365.0f, 0.5f)));
  fills.push_back(QColor::fromRgba(style.GreyColor));
  // An invalid colour stands for the risk entry, which has an outline but no fill.
  fills.push_back(QColor());
  return fills;
}

std::vector<QColor> CriticalityFills(const TNVisualPlanModelStyle&) {
  std::vector<QColor> fills;
  // -1 is the input behind "not calculated". The others are fractions that match the captions, so
  // 0.25 belongs to "25 %".
  for (const float v : {-1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) fills.push_back(QColor::fromRgba(NorvaneAnalysis_CriticalityColor(v)));
  return fills;
}

std::vector<QColor> BottleneckFills(const TNVisualPlanModelStyle&) {
  std::vector<QColor> fills;
  // Here "not calculated" is -99, unlike the -1 used for criticality. The scores are factors, so 8
  // belongs to "800 %".
  for (const float v : {-99.0f, 0.0f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f}) fills.push_back(QColor::fromRgba(NorvaneAnalysis_BottleneckColor(v)));
  return fills;
}

constexpr const char* kTimeHint = "How long until an activity is expected to be completed.";
constexpr const char* kCritHint = "How likely a small delay in an activity will delay the milestone.";
constexpr const char* kScoreHint = "Bottleneck analysis score.";

// The widths add a 40-pixel margin on both sides, a 90-pixel step between entries and the last
// 32-pixel symbol. Seven entries give 40 + 540 + 32 + 40 = 652, and the six of criticality give
// 562. The slide and placement tests below use both numbers.
const TFixedLegendCase kFixedLegendCases[] = {
    {"Time", &TQuillon_ZephraColorLegend::AddTimeLegends, 40 + 6 * 90 + 32 + 40,
     {"1 week", "4 weeks", "13 weeks", "1/2 year", "1 year or more", "Not scheduled", "Risk related"}, TimeFills,
     {kTimeHint, kTimeHint, kTimeHint, kTimeHint, kTimeHint, kTimeHint, kTimeHint}},
    {"Criticality", &TQuillon_ZephraColorLegend::AddCriticalityLegends, 40 + 5 * 90 + 32 + 40,
     {"not calculated", "0 %", "25 %", "50 %", "75 %", "100 %"}, CriticalityFills,
     {kCritHint, kCritHint, kCritHint, kCritHint, kCritHint, kCritHint}},
    {"Bottleneck", &TQuillon_ZephraColorLegend::AddBottleneckLegends, 40 + 6 * 90 + 32 + 40,
     {"not calculated", "0 %", "50 %", "100 %", "200 %", "400 %", "800 %"}, BottleneckFills,
     {"No score calculated for this activity.", kScoreHint, kScoreHint, kScoreHint, kScoreHint, kScoreHint, kScoreHint}},
};

class FixedLegendTest : public ColorLegendTest, public ::testing::WithParamInterface<TFixedLegendCase> {};

TEST_P(FixedLegendTest, EntriesCaptionsColoursHintsAndWidth) {
  const TFixedLegendCase& c = GetParam();
  // Set up before the legend is filled, so it catches the signal. Exactly one is expected for the
  // whole fill, not one per added entry.
  QSignalSpy widths(legend_, &TQuillon_ZephraColorLegend::WantedWidthChanged);
  (legend_->*c.Fill)(*scene_, Background());
  const auto& entries = legend_->LegendEntries();
  ASSERT_EQ(entries.size(), c.Captions.size());
  EXPECT_EQ(legend_->width(), c.Width);
  ASSERT_EQ(widths.count(), 1);
  EXPECT_EQ(widths.front().front().toInt(), c.Width);
  EXPECT_EQ(legend_->FillColor(), Background());
  const TNVisualPlanModelStyle& style = scene_->GetStyleSettings();
  const std::vector<QColor> fills = c.Fills(style);
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(c.Captions[i]);
    // Entries start at the 40-pixel margin and step by 90, so the third one stands at x = 220.
    EXPECT_EQ(entries[i]->pos(), QPoint(40 + 90 * static_cast<int>(i), 0));
    EXPECT_EQ(entries[i]->size(), QSize(32, 40));
    EXPECT_EQ(entries[i]->Text->text(), QString::fromUtf8(c.Captions[i]));
    // A caption 120 wide centred under its 32-pixel symbol.
    EXPECT_EQ(entries[i]->Text->geometry(), QRect(entries[i]->x() - 44, 16, 120, 16));
    EXPECT_EQ(entries[i]->CaptionColour(), QColor::fromRgba(style.FontColor));
    EXPECT_EQ(entries[i]->toolTip(), QString::fromUtf8(c.Hints[i]));
    // For the risk entry both sides are default invalid colours, which compare equal.
    EXPECT_EQ(entries[i]->Symbol->Fill(), fills[i]);
  }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Legends, FixedLegendTest, ::testing::ValuesIn(kFixedLegendCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ColorLegendTest, RiskRelatedIsADashedGreyOutlineWithoutFill) {
  legend_->AddTimeLegends(*scene_, Background());
  const auto* risk = legend_->LegendEntries().at(6)->Symbol;
  EXPECT_FALSE(risk->Fill().isValid());
  EXPECT_EQ(risk->StrokeColour(), QColor::fromRgba(scene_->GetStyleSettings().GreyColor));
  EXPECT_EQ(risk->StrokeThickness(), 4);
  EXPECT_EQ(risk->StrokeDash(), Qt::DashLine);
  // Entry 5, "Not scheduled", is the counterpart: it has the same grey as a fill and no outline.
  EXPECT_EQ(legend_->LegendEntries().at(5)->Symbol->StrokeThickness(), 0);
}

// --- The person legend ---

TEST_F(ColorLegendTest, PersonLegendListsTheProjectsPeopleSortedByName) {
  const int32_t prj = BusiestProject();
  const std::set<int32_t> expected = DevelopersOf(prj);
  ASSERT_GE(expected.size(), 2u) << "the sample portfolio has a project with several people";
  ShowPeopleOf(prj);
  const auto& entries = legend_->LegendEntries();
  ASSERT_EQ(entries.size(), expected.size());
  // Each person takes 52 pixels, so three people make a panel 156 wide with entries at x = 10, 62
  // and 114.
  EXPECT_EQ(legend_->width(), static_cast<int>(expected.size()) * 52);
  std::set<int32_t> shown;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* entry = Person(i);
    ASSERT_NE(entry, nullptr);
    shown.insert(entry->Id);
    EXPECT_EQ(entry->pos(), QPoint(10 + 52 * static_cast<int>(i), 0));
    EXPECT_EQ(entry->Text->text(), QString::fromStdString(entry->Person->GetInitials()));
    EXPECT_EQ(entry->toolTip(), QString::fromStdString(entry->Person->GetFirstName() + " " + entry->Person->GetLastName()));
    // Sorted by last name first, although the tool tip puts the first name first. A change to the
    // displayed name must leave this key alone.
    EXPECT_EQ(entry->SortByString, QString::fromStdString(entry->Person->GetLastName() + " " + entry->Person->GetFirstName()));
    if (i > 0) {
      // Zero is allowed, since two people may share the same full name.
      EXPECT_LE(QString::localeAwareCompare(Person(i - 1)->SortByString, entry->SortByString), 0);
    }
    EXPECT_FALSE(entry->Selected);
    EXPECT_FALSE(entry->BorderVisible());
  }
  // Together with the equal counts above, equal sets mean that each person has exactly one entry.
  EXPECT_EQ(shown, expected);
}

TEST_F(ColorLegendTest, AProjectWithoutActivitiesHasAnEmptyLegend) {
  int32_t unused = 1;
  // One above the highest project id in use, so no activity can belong to it.
  for (const auto& act : Registry().GetActList()) unused = std::max(unused, act->GetPrjId() + 1);
  ShowPeopleOf(unused);
  EXPECT_TRUE(legend_->LegendEntries().empty());
  EXPECT_EQ(legend_->width(), 0);
}

TEST_F(ColorLegendTest, SecondCallWithoutNewPeopleRefreshesAndKeepsTheSelection) {
  const int32_t prj = BusiestProject();
  ShowPeopleOf(prj);
  const std::vector<TQuillon_ZephraLegendEntry*> before = legend_->LegendEntries();
  ASSERT_GE(before.size(), 2u);
  QTest::mouseClick(Person(1), Qt::LeftButton, {}, Middle(Person(1)));
  // Without a listener the click clears the selection; with one it selects.
  EXPECT_EQ(legend_->SelectedPersonID(), -1);
  // Even a listener that does nothing is enough: its presence decides whether a click selects.
  legend_->OnPersonSelect = [](int32_t) {};
  QTest::mouseClick(Person(1), Qt::LeftButton, {}, Middle(Person(1)));
  const int32_t chosen = Person(1)->Id;
  ASSERT_EQ(legend_->SelectedPersonID(), chosen);

  ShowPeopleOf(prj);
  // Compares the pointers, not just the number: a refresh has to keep the same entry objects, and
  // with them the selection.
  EXPECT_EQ(legend_->LegendEntries(), before);
  EXPECT_EQ(legend_->SelectedPersonID(), chosen);
  EXPECT_TRUE(Person(1)->Selected);
  EXPECT_EQ(Person(1)->Symbol->Fill().alpha(), 255);
  EXPECT_TRUE(Person(1)->BorderVisible());
}

TEST_F(ColorLegendTest, ANewDeveloperRebuildsTheEntries) {
  const int32_t prj = BusiestProject();
  ShowPeopleOf(prj);
  const std::vector<TQuillon_ZephraLegendEntry*> before = legend_->LegendEntries();
  std::shared_ptr<INorvanePersonsItem> outsider;
  // The last person without an activity in this project is kept. Giving one of its activities to
  // someone already listed would not force new entries.
  for (const auto& p : Registry().GetPersonsList())
    if (!DevelopersOf(prj).contains(p->GetPersonID())) outsider = p;
  ASSERT_NE(outsider, nullptr);
  for (const auto& act : Registry().GetActList())
    if (act->GetPrjId() == prj) {
      act->SetDeveloperId(outsider->GetPersonID());
      break;
    }
  ShowPeopleOf(prj);
  // A developer who no longer owns an activity keeps an entry while the project stays shown.
  EXPECT_EQ(legend_->LegendEntries().size(), before.size() + 1);
  // A different first object shows that the list was rebuilt and not extended. Removed entries are
  // freed later, so a new one can't have taken the old address.
  EXPECT_NE(legend_->LegendEntries().front(), before.front());
}

TEST_F(ColorLegendTest, BackToPersonModeForTheSameProjectShowsThePeopleAgain) {
  const int32_t prj = BusiestProject();
  ShowPeopleOf(prj);
  const size_t people = legend_->LegendEntries().size();
  legend_->AddTimeLegends(*scene_, Background());
  // Filling a fixed legend empties the list of developers. The next call for the same project must
  // therefore create the entries again, although the project hasn't changed.
  EXPECT_TRUE(legend_->ActiveDevelopers().empty());
  ShowPeopleOf(prj);
  ASSERT_EQ(legend_->LegendEntries().size(), people);
  EXPECT_NE(Person(0), nullptr);
  EXPECT_EQ(legend_->width(), static_cast<int>(people) * 52);
}

TEST_F(ColorLegendTest, BackToPersonModeForAProjectWithoutActivitiesLeavesNoTimeEntries) {
  legend_->AddTimeLegends(*scene_, Background());
  ShowPeopleOf(0);
  // The repeated call covers the case where the project is the same as last time and has nobody to
  // show. The time entries must be gone after that too.
  ShowPeopleOf(0);
  EXPECT_TRUE(legend_->LegendEntries().empty());
  EXPECT_EQ(legend_->width(), 0);
}

TEST_F(ColorLegendTest, AnImaginaryPersonIsGreyWhateverItsColourIndex) {
  const int32_t prj = BusiestProject();
  const int32_t id = *DevelopersOf(prj).begin();
  auto person = Registry().GetPersonsItem(id);
  person->SetImaginary(true);
  // An ordinary colour index is set on purpose, to show that the imaginary flag takes precedence
  // over it.
  person->SetColor(3);
  ShowPeopleOf(prj);
  // Needed for the click below, because without a listener an entry isn't selected.
  legend_->OnPersonSelect = [](int32_t) {};
  TPersonLegendEntry* entry = nullptr;
  for (size_t i = 0; i < legend_->LegendEntries().size(); ++i)
    if (Person(i)->Id == id) entry = Person(i);
  ASSERT_NE(entry, nullptr);
  // Compared through rgb(), which ignores transparency: the fill's alpha goes up to 255 on
  // selection while the grey has to stay the same.
  const QRgb grey = QColor::fromRgba(scene_->GetStyleSettings().GreyColor).rgb();
  EXPECT_EQ(entry->Symbol->Fill().rgb(), grey);
  QTest::mouseClick(entry, Qt::LeftButton, {}, Middle(entry));
  EXPECT_EQ(entry->Symbol->Fill().rgb(), grey) << "selected, the entry stays grey";
  EXPECT_EQ(entry->Symbol->Fill().alpha(), 255);
}

// --- Clicks ---

struct TLegendClickStep {
  int Entry;  // person entry index; -1: the first entry of a time legend shown meanwhile
  bool Double;
  int32_t SelectedAfter;  // -2: the clicked entry's id
  std::vector<int32_t> SelectEvents;  // -2: the clicked entry's id
  // An empty list means that the handler must not be called at all in this step.
  std::vector<int32_t> DblClickEvents;
};

// The steps of a case run one after another on the same legend, so each starts from the selection
// the previous one left.
struct TLegendClickCase {
  const char* Name;
  std::vector<TLegendClickStep> Steps;
};

// The real ids are known just at run time, hence the placeholder -2, while -1 means nobody. A
// second click reports -1 to the listener. The double click must select once and not let its
// second press undo the selection.
const TLegendClickCase kLegendClickCases[] = {
    {"ClickSelects", {{0, false, -2, {-2}, {}}}},
    {"ClickingAgainDeselects", {{0, false, -2, {-2}, {}}, {0, false, -1, {-1}, {}}}},
    {"ClickingAnotherMovesTheSelection", {{0, false, -2, {-2}, {}}, {1, false, -2, {-2}, {}}}},
    {"DoubleClickSelectsOnceAndHandsThePersonOver", {{1, true, -2, {-2}, {-2}}}},
};

class LegendClickTest : public ColorLegendTest, public ::testing::WithParamInterface<TLegendClickCase> {};

TEST_P(LegendClickTest, SelectionFollowsTheRules) {
  ShowPeopleOf(BusiestProject());
  std::vector<int32_t> selects, doubles;
  legend_->OnPersonSelect = [&](int32_t id) { selects.push_back(id); };
  legend_->OnPersonDblClick = [&](int32_t id) { doubles.push_back(id); };
  for (const TLegendClickStep& step : GetParam().Steps) {
    // Both lists are emptied for each step, so the expected events are those of this step alone.
    selects.clear();
    doubles.clear();
    auto* entry = Person(static_cast<size_t>(step.Entry));
    // Turns the placeholder -2 into the clicked entry's id and leaves other values, such as -1,
    // unchanged.
    const auto id = [&](int32_t v) { return v == -2 ? entry->Id : v; };
    if (step.Double) {
      DoubleClick(entry);
    } else {
      QTest::mouseClick(entry, Qt::LeftButton, {}, Middle(entry));
    }
    EXPECT_EQ(legend_->SelectedPersonID(), id(step.SelectedAfter));
    std::vector<int32_t> expected;
    for (const int32_t v : step.SelectEvents) expected.push_back(id(v));
    EXPECT_EQ(selects, expected);
    expected.clear();
    for (const int32_t v : step.DblClickEvents) expected.push_back(id(v));
    EXPECT_EQ(doubles, expected);
    // All entries are checked, not just the clicked one, because moving the selection also has to
    // reset the previous entry to no border and alpha 128.
    for (size_t i = 0; i < legend_->LegendEntries().size(); ++i) {
      const bool selected = Person(i)->Id == legend_->SelectedPersonID();
      EXPECT_EQ(Person(i)->Selected, selected);
      EXPECT_EQ(Person(i)->BorderVisible(), selected);
      EXPECT_EQ(Person(i)->Symbol->Fill().alpha(), selected ? 255 : 128);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Clicks, LegendClickTest, ::testing::ValuesIn(kLegendClickCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ColorLegendTest, AClickOnAnotherKindOfEntryClearsTheSelectionSilently) {
  ShowPeopleOf(BusiestProject());
  std::vector<int32_t> selects, doubles;
  legend_->OnPersonSelect = [&](int32_t id) { selects.push_back(id); };
  legend_->OnPersonDblClick = [&](int32_t id) { doubles.push_back(id); };
  QTest::mouseClick(Person(0), Qt::LeftButton, {}, Middle(Person(0)));
  ASSERT_NE(legend_->SelectedPersonID(), -1);
  legend_->AddTimeLegends(*scene_, Background());
  auto* time = legend_->LegendEntries().front();
  // The time entry isn't a person, so both listeners must stay quiet even though they are still
  // set.
  DoubleClick(time);
  EXPECT_EQ(legend_->SelectedPersonID(), -1);
  // The one event comes from the earlier click on a person. Clearing the selection here adds no
  // -1, unlike clicking the same person again.
  EXPECT_EQ(selects.size(), 1u);
  EXPECT_TRUE(doubles.empty());
}

TEST_F(ColorLegendTest, AHandlerThatRebuildsTheLegendFreesNoEntryUnderItsClick) {
  const int32_t prj = BusiestProject();
  ShowPeopleOf(prj);
  // Replaces the entries while the double click on one of them is still being handled. The helper
  // then sends a release to that old entry, so it must still exist.
  legend_->OnPersonDblClick = [&](int32_t) { legend_->AddTimeLegends(*scene_, Background()); };
  // A QPointer becomes null when its object is destroyed, which makes the moment of deletion
  // visible to the test.
  QPointer<TQuillon_ZephraLegendEntry> entry = legend_->LegendEntries().front();
  DoubleClick(entry);
  EXPECT_EQ(legend_->LegendEntries().size(), 7u);
  EXPECT_FALSE(entry.isNull()) << "removed entries are freed later";
  // Carries out the pending deleteLater calls, which would otherwise wait for an event loop that
  // this test doesn't run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(entry.isNull());
}

// --- Sliding and placement ---

TEST_F(ColorLegendTest, SlidesInAndOutAlongTheBottomOfItsParent) {
  legend_->AddTimeLegends(*scene_, Background());
  EXPECT_FALSE(legend_->isVisible()) << "created slid out";
  // The top margin is how far the panel is pushed down: 50 hides it completely and 0 shows it
  // fully.
  EXPECT_EQ(legend_->MarginsTop(), 50);
  legend_->SetLegendVisible(true);
  EXPECT_TRUE(legend_->LegendVisible());
  ASSERT_EQ(legend_->ShowAnimation()->state(), QAbstractAnimation::Running);
  EXPECT_EQ(legend_->ShowAnimation()->duration(), 200);
  // Jumps to the end of the animation, so the test doesn't wait in real time and doesn't depend on
  // the machine's speed.
  legend_->ShowAnimation()->setCurrentTime(200);
  EXPECT_EQ(legend_->MarginsTop(), 0);
  EXPECT_TRUE(legend_->isVisible());
  // Centred, its top at the 40-pixel band's top: the lower 10 pixels lie below the parent.
  EXPECT_EQ(legend_->geometry(), QRect((1000 - 652) / 2, 300 - 40, 652, 50));
  // The legend has to follow its parent's new size by itself. It moves from x = 174, y = 260 to x
  // = 74, y = 360 and keeps its 652 by 50 size.
  canvas_.resize(800, 400);
  EXPECT_EQ(legend_->geometry(), QRect((800 - 652) / 2, 400 - 40, 652, 50));

  legend_->SetLegendVisible(false);
  EXPECT_EQ(legend_->ShowAnimation()->state(), QAbstractAnimation::Stopped);
  ASSERT_EQ(legend_->HideAnimation()->state(), QAbstractAnimation::Running);
  legend_->HideAnimation()->setCurrentTime(100);
  const int halfway = legend_->MarginsTop();
  // Just the range is checked, so the test doesn't depend on the exact position in the middle of
  // the slide.
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 50);
  // Shown again half-way: the show starts from where the hide stopped.
  legend_->SetLegendVisible(true);
  EXPECT_EQ(legend_->HideAnimation()->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(legend_->MarginsTop(), halfway);
  legend_->SetLegendVisible(false);
  legend_->HideAnimation()->setCurrentTime(200);
  EXPECT_EQ(legend_->MarginsTop(), 50);
  EXPECT_FALSE(legend_->isVisible());
}

TEST_F(ColorLegendTest, ANamedBandAndTheVisibleHeightPlaceThePanel) {
  legend_->AddCriticalityLegends(*scene_, Background());
  legend_->PlaceIn(QRect(100, 200, 600, 40));
  // Sets the slid-in position directly, without an animation.
  legend_->SetMarginsTop(0);
  // Centred in the given band and not in the parent: 600 - 562 leaves 38, half of it is 19, so x
  // is 119.
  EXPECT_EQ(legend_->geometry(), QRect(100 + (600 - 562) / 2, 200, 562, 50));
  legend_->SetVisibleHeigth(60);
  EXPECT_EQ(legend_->height(), 60);
  // The hide animation must end at the new height. If it still stopped at 50, 10 pixels of a
  // 60-pixel panel would not be pushed out.
  EXPECT_EQ(legend_->HideAnimation()->endValue().toInt(), 60);
}

TEST_F(ColorLegendTest, ThemeChangeRecoloursCaptionsAndPanel) {
  ShowPeopleOf(BusiestProject());
  scene_->SetStyle(true, "Mind");
  // The legend isn't filled again after the theme change, so the existing entries have to show the
  // new font colour.
  legend_->RefreshBGColor(Background());
  EXPECT_EQ(legend_->FillColor(), QColor::fromRgba(scene_->Theme.SurfaceColour));
  for (auto* entry : legend_->LegendEntries())
    EXPECT_EQ(entry->CaptionColour(), QColor::fromRgba(scene_->GetStyleSettings().FontColor));
}

// Pictures of the person and time legends in both themes, when QUILLON_DIALOG_SHOTS names a folder.
TEST_F(ColorLegendTest, LooksInBothThemes) {
  for (const bool dark : {false, true}) {
    scene_->SetStyle(dark, "Mind");
    // Created anew for each theme. Both legends are its children and are deleted with it at the
    // end of the pass.
    QWidget frame;
    frame.resize(760, 140);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, Background());
    frame.setPalette(palette);
    frame.setAutoFillBackground(true);
    auto* legend = new TQuillon_ZephraColorLegend(&frame);
    // Puts the person legend in the upper part. The time legend gets no band and keeps to the
    // bottom of the frame, so the two don't overlap in the picture.
    legend->PlaceIn(QRect(0, 40, 760, 40));
    auto* time = new TQuillon_ZephraColorLegend(&frame);
    legend->AddPersonLegendsFor(BusiestProject(), Registry(), *scene_, Background());
    legend->OnPersonSelect = [](int32_t) {};
    time->AddTimeLegends(*scene_, Background());
    // Both panels are moved to their shown position at once, as the picture is taken without
    // waiting for a slide.
    legend->SetMarginsTop(0);
    time->SetMarginsTop(0);
    frame.show();
    auto* second = dynamic_cast<TPersonLegendEntry*>(legend->LegendEntries().at(1));
    ASSERT_NE(second, nullptr);
    // Selects the second person so that the picture shows a selected entry beside unselected ones.
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    const QImage shot = frame.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // One name per theme, so the second picture doesn't replace the first.
    SaveShotIfAsked(frame, dark ? "color-legend-dark" : "color-legend-bright");
  }
}

}  // namespace
}  // namespace quillon::test
