// The data page's Follow Up tab in the main window over the sample portfolio: the diagrams add up
// to a hand sum of the registry's entries for a chosen person, and the timeline's hint, keys, pan
// and zoom as a user reaches them with the mouse and the keyboard.

#include <QApplication>
#include <QImage>
#include <QItemSelection>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolButton>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>
#include <QVariantAnimation>
#include <QSplitter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <algorithm>

#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneReportedData.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "shell/support/SampleMainWindow.h"
#include "views/data/TQuillonDataDiagramSubFrame.h"
#include "views/data/TQuillonDataFollowUpFrame.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/data/TQuillonDataTimelineSubFrame.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/DisplayDate.h"
#include "widgets/charts/TQuillonDataChartFrame.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"
#include "widgets/timeline/TWorkScheduleHintBubble.h"

namespace quillon::test {
namespace {

// A point on the timeline's date header, where no hint shows.
constexpr int kTimelineHeaderBottom = 20;

// The first project row of the follow-up tree (under its first category that holds one), or null.
TQuillon_ProjectTreeViewItem* FirstProjectRow(TQuillonDataFollowUpFrame& FollowUp)
{
  TQuillon_ProjectTreeViewItem* projectRow = nullptr;
  for (const auto& row : FollowUp.TreeCtrl()->Model()->TopLevel()) {
    for (const auto& child : row->Children())
      if (!projectRow && child->NodeType() == NPTNODE_PROJECT) projectRow = child.get();
    if (!projectRow && row->NodeType() == NPTNODE_PROJECT) projectRow = row.get();
  }
  return projectRow;
}

// The id of the project's last activity in the registry's list, 0 when it has none.
int32_t LastActivityOf(const TNorvaneDataRegistry& Registry, int32_t PrjId)
{
  int32_t actId = 0;
  for (const auto& act : Registry.GetActList())
    if (act && !act->GetIsDeleted() && act->GetPrjId() == PrjId) actId = act->GetActId();
  return actId;
}

class FollowUpInMainWindow : public SampleMainWindowFixture {
 protected:
  TQuillonDataFollowUpFrame* OpenFollowUp(int Tab)
  {
    OpenWindow();
    if (!window) return nullptr;
    PressPageKey(*window, Qt::Key_7);
    TQuillonDataFrame* page = window->DataFrame();
    if (page == nullptr) return nullptr;
    page_ = page;
    page->ShowTab(DataFrameTabs_FollowUp);
    TQuillonDataFollowUpFrame* followUp = page->FollowUpFrame();
    followUp->ShowTab(Tab);
    return followUp;
  }
  // Sends a key to the page as the main window forwards it.
  void Key(int Key, const QString& Text = {})
  {
    QKeyEvent event(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    page_->KeyDownHandler(&event);
  }

  TQuillonDataFrame* page_ = nullptr;
};

// A person chosen, nothing selected: the Work bar shows every project with the person's hours and
// everyone else's, which add up to the project's reported hours since the from date.
// The from-date beside the person chooser shows whole in the window as it opens, whoever is
// chosen: the chooser, not the date, gives up width.
struct TChosenPerson {
  const char* Name;
  // Index of the chooser's entry: 0 "Everyone", -1 the entry with the longest text.
  int Index;
};

class FollowUpFromDate : public FollowUpInMainWindow, public ::testing::WithParamInterface<TChosenPerson> {};

TEST_P(FollowUpFromDate, ShowsWholeBesideThePersonChooser)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(0);
  ASSERT_NE(followUp, nullptr);
  auto* date = followUp->findChild<QDateEdit*>(QStringLiteral("deFromDate"));
  auto* chooser = followUp->findChild<QComboBox*>(QStringLiteral("cbDeveloper"));
  ASSERT_NE(date, nullptr);
  ASSERT_NE(chooser, nullptr);
  ASSERT_GT(chooser->count(), 1);
  int index = GetParam().Index;
  if (index < 0) {
    index = 0;
    for (int i = 1; i < chooser->count(); ++i)
      if (chooser->itemText(i).size() > chooser->itemText(index).size()) index = i;
  }
  // Chosen with the keyboard, as a user does: the chooser focused, Home, then Down to the entry.
  chooser->setFocus();
  QTest::keyClick(chooser, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(chooser, Qt::Key_Down);
  ASSERT_EQ(chooser->currentIndex(), index);
  QApplication::processEvents();
  // The text field inside the date field holds the whole date with the edit's margins to spare.
  auto* text = date->findChild<QLineEdit*>();
  ASSERT_NE(text, nullptr);
  EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text()) + 4)
      << text->text().toStdString() << " is cut";
  EXPECT_LE(chooser->geometry().right(), chooser->parentWidget()->contentsRect().right());
  EXPECT_LT(date->geometry().right(), chooser->x());
}

INSTANTIATE_TEST_SUITE_P(Choices, FollowUpFromDate,
                         ::testing::Values(TChosenPerson{"Everyone", 0}, TChosenPerson{"TheLongestName", -1}),
                         [](const ::testing::TestParamInfo<TChosenPerson>& Info) { return std::string(Info.param.Name); });

TEST_F(FollowUpInMainWindow, TheWorkBarOfAPersonAddsUpToTheProjectsEntries)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(2);
  ASSERT_NE(followUp, nullptr);
  followUp->SetFromDate(EncodeDate(2013, 1, 7));
  const TDateTime from = followUp->FromDate();
  // The person with the most reported hours.
  const auto reported = window->Registry()->GetReportedData();
  std::vector<TNorvaneExtendedTimeEntryReference> entries;
  ASSERT_TRUE(reported->GetExtendedReferenceArray(0, 0, 0, 0, entries, from, DateOf(GetToday()), false));
  std::map<int32_t, double> byPerson;
  for (const auto& entry : entries) byPerson[entry.PersonId] += entry.Work;
  ASSERT_FALSE(byPerson.empty()) << "the sample has reported work";
  int32_t person = byPerson.begin()->first;
  for (const auto& [id, hours] : byPerson)
    if (hours > byPerson[person]) person = id;
  auto* developers = followUp->findChild<QComboBox*>(QStringLiteral("cbDeveloper"));
  ASSERT_NE(developers, nullptr);
  const int index = developers->findData(person);
  ASSERT_GE(index, 0);
  developers->setCurrentIndex(index);
  QTest::mouseClick(followUp->Diagrams()->findChild<QPushButton*>(QStringLiteral("rChartBar")), Qt::LeftButton);

  const auto& charts = followUp->Diagrams()->Charts();
  ASSERT_EQ(charts.size(), 1U);
  EXPECT_EQ(charts[0]->lTitle->text(), QStringLiteral("Reported History"));
  // Title, header (the projects), the person's line, the others' line.
  const QStringList lines = charts[0]->ChartText().split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Work done since "))) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" and everyone else."))) << lines[0].toStdString();
  const QStringList projects = lines[1].split(QLatin1Char('\t'), Qt::SkipEmptyParts);
  const QStringList mine = lines[2].split(QLatin1Char('\t'));
  const QStringList others = lines[3].split(QLatin1Char('\t'));
  EXPECT_EQ(others[0], QStringLiteral("Work by others"));
  ASSERT_FALSE(projects.isEmpty());
  int compared = 0;
  for (qsizetype c = 0; c < projects.size(); ++c) {
    int32_t prjId = 0;
    for (const auto& project : window->Registry()->GetProjectsList())
      if (project && !project->GetIsDeleted() && QString::fromStdString(project->GetPrjName()) == projects[c]) prjId = project->GetPrjID();
    ASSERT_GT(prjId, 0) << projects[c].toStdString();
    double person_hours = 0;
    double all = 0;
    for (const auto& entry : entries) {
      if (entry.PrjId != prjId) continue;
      all += entry.Work;
      if (entry.PersonId == person) person_hours += entry.Work;
    }
    EXPECT_NEAR(mine[c + 1].toDouble(), person_hours, 0.01) << projects[c].toStdString();
    EXPECT_NEAR(others[c + 1].toDouble(), all - person_hours, 0.01) << projects[c].toStdString();
    ++compared;
  }
  EXPECT_GT(compared, 0);
  // Nothing selected: every project is charted; those without work drop out of a chart shown alone.
  std::set<int32_t> withWork;
  for (const auto& entry : entries) withWork.insert(entry.PrjId);
  EXPECT_EQ(static_cast<size_t>(projects.size()), withWork.size());
  size_t treeProjects = 0;
  for (const auto& category : *window->ProjectTree()->Children())
    for (const auto& node : *category->Children())
      if (node->GetNodeType() == NPTNODE_PROJECT) ++treeProjects;
  EXPECT_EQ(followUp->Diagrams()->SelectedNodes().size(), treeProjects);

  // One project with several parts, clicked in the tree: the charts break it down into its parts
  // (its milestones and external activities are never charted).
  QTreeView* tree = followUp->TreeView();
  TQuillon_ProjectTreeViewItem* project = nullptr;
  for (TQuillon_ProjectTreeViewItem* row : followUp->TreeCtrl()->ReferenceArray())
    if (!project && row->NodeType() == NPTNODE_PROJECT && row->Children().size() >= 2) project = row;
  ASSERT_NE(project, nullptr);
  const QModelIndex projectIndex = followUp->TreeCtrl()->Model()->IndexOf(project);
  tree->scrollTo(projectIndex);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(projectIndex).center());
  std::vector<const INorvanePTNode*> expected;
  for (const auto& child : project->Children()) {
    const TNorvanePTNodeType type = child->NodeType();
    if (type == NPTNODE_ACTGROUP || type == NPTNODE_ACT || type == NPTNODE_DISCRISK) expected.push_back(child->Node().get());
  }
  std::vector<const INorvanePTNode*> charted;
  for (const auto& node : followUp->Diagrams()->SelectedNodes()) charted.push_back(node.get());
  EXPECT_EQ(charted, expected);
}

// The timeline over the sample: a project row with seven reports today shows its hours in the hint,
// a right click locks it with five of them, and the keys, the drag and the wheel keep the pan in
// the days shown.
TEST_F(FollowUpInMainWindow, TheTimelineHintKeysPanAndZoom)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(1);
  ASSERT_NE(followUp, nullptr);
  followUp->SetFromDate(IncDay(DateOf(GetToday()), -30));
  // Everyone: no person's reports are listed first.
  followUp->findChild<QComboBox*>(QStringLiteral("cbDeveloper"))->setCurrentIndex(0);
  TQuillonDataTimelineSubFrame* timeline = followUp->Timeline();
  ASSERT_TRUE(timeline->isVisible());
  QString shown;
  bool locked = false;

  // The first project row of the tree; seven reports on one of its activities today.
  QTreeView* tree = followUp->TreeView();
  TQuillon_ProjectTreeViewItem* projectRow = FirstProjectRow(*followUp);
  ASSERT_NE(projectRow, nullptr);
  const int32_t prjId = projectRow->Node()->GetNodeId();
  const int32_t actId = LastActivityOf(*window->Registry(), prjId);
  ASSERT_GT(actId, 0);
  std::vector<int32_t> people;
  for (const auto& person : window->Registry()->GetPersonsList())
    if (person && !person->GetIsDeleted()) people.push_back(person->GetPersonID());
  ASSERT_FALSE(people.empty());
  const auto reported = window->Registry()->GetReportedData();
  auto list = reported->GetNewEntryList();
  for (int i = 0; i < 7; ++i) {
    auto entry = reported->GetNewEntry(people[static_cast<size_t>(i) % people.size()], actId, 0, DateOf(GetToday()));
    entry->SetPrjId(prjId);
    entry->SetTime(0.5F + static_cast<float>(i));  // 0.5 .. 6.5 h
    entry->SetComment("entry " + std::to_string(i));
    entry->SetComitted(true);
    list->push_back(entry);
  }
  ASSERT_TRUE(reported->SaveEntries(list, nullptr));
  followUp->ShowTab(1);  // read again
  tree->scrollTo(followUp->TreeCtrl()->Model()->IndexOf(projectRow));
  QApplication::processEvents();

  // Where today's column crosses the project's row.
  const QRect rowRect = tree->visualRect(followUp->TreeCtrl()->Model()->IndexOf(projectRow));
  const int rowY = timeline->mapFromGlobal(tree->viewport()->mapToGlobal(rowRect.center())).y();
  const auto todayX = [&] {
    return static_cast<int>((static_cast<float>(timeline->NumberOfDays()) - 0.5F) * timeline->PixelsPerDay() -
                            timeline->PanOffset());
  };
  ASSERT_GT(todayX(), 0);
  ASSERT_LT(todayX(), timeline->width());

  // The shared date bubble floats over the window: after its fade-in it names the day, the row
  // with its hours, and how to see the entries.
  QTest::mouseMove(timeline, QPoint(todayX(), rowY));
  auto* bubble = window->findChild<TWorkScheduleHintBubble*>(QStringLiteral("TimelineHintBubble"));
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->isVisible());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return bubble->HintLabel(5)->text() == QStringLiteral("(Right click to show entries.)"); }, 10000));
  EXPECT_TRUE(bubble->HintLabel(1)->text().contains(DisplayDate(DateOf(GetToday()))));
  EXPECT_TRUE(bubble->HintLabel(2)->text().endsWith(QStringLiteral(" h)"))) << bubble->HintLabel(2)->text().toStdString();
  EXPECT_FALSE(bubble->Big());
  // A right click enlarges it at once with five reports, the longest first, in its grid.
  QTest::mouseClick(timeline, Qt::RightButton, Qt::NoModifier, QPoint(todayX(), rowY));
  EXPECT_TRUE(bubble->Big());
  EXPECT_EQ(bubble->Opacity(), 1.0);
  EXPECT_EQ(bubble->DataLabel(1, 1)->text(), QString::fromStdString(FormatFloat(6.5, 1)) + QStringLiteral(" h"));
  EXPECT_TRUE(bubble->DataLabel(1, 3)->text().endsWith(QStringLiteral("entry 6")));
  EXPECT_FALSE(bubble->DataLabel(1, 2)->text().isEmpty());
  EXPECT_FALSE(bubble->DataLabel(5, 1)->text().isEmpty());
  // Its texts lie side by side, none over another.
  EXPECT_LE(bubble->DataLabel(1, 1)->fontMetrics().horizontalAdvance(bubble->DataLabel(1, 1)->text()),
            bubble->DataLabel(1, 2)->x());
  EXPECT_LE(bubble->DataLabel(1, 2)->geometry().right(), bubble->DataLabel(1, 3)->x());
  // Left moves the locked day back, over the same row.
  const int bubbleX = bubble->x();
  Key(Qt::Key_Left);
  EXPECT_EQ(bubble->MarkedDate, IncDay(DateOf(GetToday()), -1));
  EXPECT_LT(bubble->x(), bubbleX);
  Key(Qt::Key_Home);
  EXPECT_FALSE(bubble->isVisible());
  QTest::mouseMove(timeline, QPoint(todayX(), kTimelineHeaderBottom));
  timeline->SetHintHooks({[&](QPoint, const QString& Text, bool Locked) {
                            shown = Text;
                            locked = Locked;
                          },
                          {}});

  // Hovering: the row's name with everyone's hours of the day (at least the 24.5 h just reported).
  QTest::mouseMove(timeline, QPoint(todayX(), rowY));
  EXPECT_FALSE(locked);
  EXPECT_TRUE(shown.contains(QStringLiteral("(Right click to show entries.)"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral(" h)"))) << shown.toStdString();
  // A right click locks and lists five reports, the longest first.
  QTest::mouseClick(timeline, Qt::RightButton, Qt::NoModifier, QPoint(todayX(), rowY));
  EXPECT_TRUE(locked);
  EXPECT_TRUE(timeline->HintLocked());
  EXPECT_EQ(timeline->MarkedDate(), DateOf(GetToday()));
  const QStringList lines = shown.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2 + 5) << shown.toStdString();
  EXPECT_TRUE(lines[2].startsWith(QString::fromStdString(FormatFloat(6.5, 1)) + QStringLiteral(" h"))) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("entry 6"))) << lines[2].toStdString();
  // The locked hint does not go past the last day.
  Key(Qt::Key_Right);
  EXPECT_TRUE(timeline->HintLocked());
  EXPECT_EQ(timeline->MarkedDate(), DateOf(GetToday()));
  Key(Qt::Key_Left);
  EXPECT_EQ(timeline->MarkedDate(), IncDay(DateOf(GetToday()), -1));
  // A key that pans hides and unlocks it.
  Key(Qt::Key_Home);
  EXPECT_FALSE(timeline->HintLocked());
  EXPECT_EQ(timeline->PanOffset(), 0);

  // Zoom: "+" up to 20, the wheel never beyond it, "-" down to 1.
  for (int i = 0; i < 25; ++i) Key(Qt::Key_Plus, QStringLiteral("+"));
  EXPECT_EQ(timeline->PixelsPerDay(), 20);
  Key(Qt::Key_D, QStringLiteral("d"));
  EXPECT_EQ(timeline->PanOffset(), 20);
  const float pan = timeline->PanOffset();
  QWheelEvent up(QPointF(50, 100), timeline->mapToGlobal(QPointF(50, 100)), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(timeline, &up);
  EXPECT_EQ(timeline->PixelsPerDay(), 20);
  EXPECT_EQ(timeline->PanOffset(), pan);
  QWheelEvent down(QPointF(50, 100), timeline->mapToGlobal(QPointF(50, 100)), {}, QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(timeline, &down);
  EXPECT_FLOAT_EQ(timeline->PixelsPerDay(), 19);
  EXPECT_FLOAT_EQ(timeline->PanOffset(), 19) << "the date at the left edge stays";
  for (int i = 0; i < 25; ++i) Key(Qt::Key_Minus, QStringLiteral("-"));
  EXPECT_EQ(timeline->PixelsPerDay(), 1);

  // Dragging: never before the first day, never beyond the last.
  Key(Qt::Key_Plus, QStringLiteral("+"));
  QTest::mousePress(timeline, Qt::LeftButton, Qt::NoModifier, QPoint(100, rowY));
  QTest::mouseMove(timeline, QPoint(timeline->width() - 2, rowY));
  EXPECT_EQ(timeline->PanOffset(), 0);
  QTest::mouseMove(timeline, QPoint(1, rowY));
  QTest::mouseMove(timeline, QPoint(timeline->width() - 2, rowY));
  QTest::mouseMove(timeline, QPoint(1, rowY));
  EXPECT_LE(timeline->PanOffset(), static_cast<float>(timeline->NumberOfDays()) * timeline->PixelsPerDay());
  QTest::mouseRelease(timeline, Qt::LeftButton, Qt::NoModifier, QPoint(1, rowY));
  for (int i = 0; i < 40; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(timeline->PanOffset(), static_cast<float>(timeline->NumberOfDays()) * timeline->PixelsPerDay());
  for (int i = 0; i < 40; ++i) Key(Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(timeline->PanOffset(), 0);
}

// The timeline draws with the shared painters, as every other timeline: month bands and the
// general work schedule's days behind the rows, week numbers in the header, today's column, and
// day bars whose height grows with the square root of the hours (one hour: 2 x 2.47 pixels) and
// whose colour darkens on a long day.
TEST_F(FollowUpInMainWindow, TheTimelineDrawsWithTheSharedTimelinePainters)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(1);
  ASSERT_NE(followUp, nullptr);
  TQuillonDataTimelineSubFrame* timeline = followUp->Timeline();
  ASSERT_TRUE(timeline->isVisible());
  const TDateTime today = DateOf(GetToday());
  // A general holiday three days ago and a free day the day before.
  auto holiday = window->Registry()->NewScheduleRuleItem(nullptr, int(TNWS_HOLIDAY));
  holiday->SetConditionDateA(IncDay(today, -3));
  auto free = window->Registry()->NewScheduleRuleItem(nullptr, int(TNWS_FREEDAY));
  free->SetConditionDateA(IncDay(today, -4));

  // The first project row: one hour on a day it had none, and a long day today.
  TQuillon_ProjectTreeViewItem* projectRow = FirstProjectRow(*followUp);
  ASSERT_NE(projectRow, nullptr);
  const int32_t prjId = projectRow->Node()->GetNodeId();
  const int32_t actId = LastActivityOf(*window->Registry(), prjId);
  ASSERT_GT(actId, 0);
  followUp->SetFromDate(IncDay(today, -30));
  const std::vector<float> before = timeline->DayHours(projectRow->Node(), 0);
  int quietDay = -1;
  for (int day = static_cast<int>(before.size()) - 6; day >= 0 && quietDay < 0; --day)
    if (before[static_cast<size_t>(day)] == 0) quietDay = day;
  ASSERT_GE(quietDay, 0);
  int32_t personId = 0;
  for (const auto& person : window->Registry()->GetPersonsList())
    if (person && !person->GetIsDeleted()) personId = person->GetPersonID();
  const auto reported = window->Registry()->GetReportedData();
  auto list = reported->GetNewEntryList();
  const auto report = [&](TDateTime Day, float Hours) {
    auto entry = reported->GetNewEntry(personId, actId, 0, Day);
    entry->SetPrjId(prjId);
    entry->SetTime(Hours);
    entry->SetComitted(true);
    list->push_back(entry);
  };
  report(IncDay(today, -30 + quietDay), 1.0F);
  report(today, 30.0F);
  ASSERT_TRUE(reported->SaveEntries(list, nullptr));
  followUp->ShowTab(0);
  followUp->ShowTab(1);  // read again
  QTreeView* tree = followUp->TreeView();
  tree->scrollTo(followUp->TreeCtrl()->Model()->IndexOf(projectRow));
  // Zoomed in to 20 pixels a day with "+", today at the right edge.
  for (int i = 0; i < 25; ++i) Key(Qt::Key_Plus, QStringLiteral("+"));
  ASSERT_EQ(timeline->PixelsPerDay(), 20);
  const float pan = static_cast<float>(timeline->NumberOfDays()) * 20 - static_cast<float>(timeline->width()) + 10;
  for (int i = 0; i < 200 && timeline->PanOffset() < pan - 20; ++i) Key(Qt::Key_D, QStringLiteral("d"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return timeline->isVisible(); }, 10000));

  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  const int header = TQuillonDataTimelineSubFrame::HeaderHeight();
  RecordingTimeLineCanvas rows(static_cast<float>(timeline->width()), static_cast<float>(timeline->height() - header));
  timeline->PaintRows(rows);
  const auto fills = rows.OfKind(TimeLinePrimitive::Kind::FillRect);
  const auto dayX = [&](TDateTime Day) {
    return static_cast<double>(Day - IncDay(today, -30)) * timeline->PixelsPerDay() - timeline->PanOffset();
  };
  const auto filled = [&](uint32_t Colour, double X) {
    return std::any_of(fills.begin(), fills.end(), [&](const TimeLinePrimitive& Fill) {
      return Fill.Colour == Colour && std::abs(Fill.Rect.left() - X) < 0.5;
    });
  };
  EXPECT_TRUE(filled(style.ColorTimelineBGHolliday, dayX(IncDay(today, -3))));
  EXPECT_TRUE(filled(style.ColorTimelineBGFree, dayX(IncDay(today, -4))));
  const std::set<uint32_t> months{style.ColorPrioListMonthBGJanuary, style.ColorPrioListMonthBGOdd, style.ColorPrioListMonthBGEven};
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const TimeLinePrimitive& Fill) {
    return months.count(Fill.Colour) > 0 && Fill.Rect.top() == 1 && Fill.Rect.bottom() >= rows.Height() - 1;
  })) << "month bands from the top of the rows";
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const TimeLinePrimitive& Fill) {
    return (Fill.Colour & 0xFFFFFF) == (style.ColorQZK_Pink & 0xFFFFFF) && std::abs(Fill.Rect.left() - dayX(today)) < 0.5;
  })) << "today's column";

  // The project's bars on its row's centre line.
  const QRect rowRect = tree->visualRect(followUp->TreeCtrl()->Model()->IndexOf(projectRow));
  const double midY =
      timeline->mapFromGlobal(tree->viewport()->mapToGlobal(rowRect.topLeft())).y() - header + rowRect.height() / 2.0;
  const auto barAt = [&](TDateTime Day) -> std::optional<TimeLinePrimitive> {
    for (const TimeLinePrimitive& fill : fills)
      if (std::abs(fill.Rect.left() - dayX(Day)) < 0.5 && std::abs(fill.Rect.center().y() - midY) < 1 &&
          fill.Rect.height() < 19 && (fill.Colour & 0xFF000000) != 0 && fill.Colour != style.ColorTimelineBGHolliday)
        if (fill.Colour != style.ColorQZK_Pink && months.count(fill.Colour) == 0) return fill;
    return std::nullopt;
  };
  const TDateTime quiet = IncDay(today, -30 + quietDay);
  if (dayX(quiet) >= 0) {
    const auto oneHour = barAt(quiet);
    ASSERT_TRUE(oneHour.has_value());
    EXPECT_NEAR(oneHour->Rect.height(), 2 * 2.4748, 0.01);
  }
  const auto longDay = barAt(today);
  ASSERT_TRUE(longDay.has_value());
  EXPECT_NEAR(longDay->Rect.height(), 18, 0.01) << "capped at the row's bar height";
  const QColor scheduled = QColor::fromRgba(style.ColorTimelineScheduled);
  const QColor dark = QColor::fromRgba(longDay->Colour);
  EXPECT_LT(dark.red() + dark.green() + dark.blue(), scheduled.red() + scheduled.green() + scheduled.blue())
      << "a long day is darker";

  // The header: week numbers with "W" at 20 pixels a day.
  RecordingTimeLineCanvas head(static_cast<float>(timeline->width()), static_cast<float>(header));
  timeline->PaintHeader(head);
  const auto texts = head.Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& Text) {
    return Text.size() > 1 && Text[0] == 'W' && std::isdigit(static_cast<unsigned char>(Text[1]));
  }));
}

// The tools above the tree: the search field and the filter list open by click or key and close
// with Escape, the filter list first; Apply rebuilds the tree; the width buttons dim at their ends.
TEST_F(FollowUpInMainWindow, TheTreeToolsOpenCloseFilterAndWiden)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(0);
  ASSERT_NE(followUp, nullptr);
  auto* search = followUp->findChild<QWidget*>(QStringLiteral("SearchTool"));
  auto* filter = followUp->findChild<QListWidget*>(QStringLiteral("lbFilterSelection"));
  ASSERT_NE(search, nullptr);
  ASSERT_NE(filter, nullptr);
  QKeyEvent ctrlF(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QStringLiteral("f"));
  page_->KeyDownHandler(&ctrlF);
  EXPECT_TRUE(search->isVisible());
  EXPECT_FALSE(followUp->findChild<QToolButton*>(QStringLiteral("iFilter"))->isVisible());
  Key(Qt::Key_Escape);
  EXPECT_FALSE(search->isVisible());
  QTest::mouseClick(followUp->findChild<QToolButton*>(QStringLiteral("iFind")), Qt::LeftButton);
  EXPECT_TRUE(search->isVisible());
  QTest::mouseClick(followUp->findChild<QToolButton*>(QStringLiteral("iFind")), Qt::LeftButton);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(search->isVisible());

  // The filter list shows the tree's statuses: Planned to Ongoing.
  QTest::mouseClick(followUp->findChild<QToolButton*>(QStringLiteral("iFilter")), Qt::LeftButton);
  ASSERT_TRUE(filter->isVisible());
  ASSERT_EQ(filter->count(), 8);
  for (int i = 0; i < filter->count(); ++i)
    EXPECT_EQ(filter->item(i)->checkState() == Qt::Checked, i >= 1 && i <= 5) << filter->item(i)->text().toStdString();
  // Only "Done": no active project is left in the tree.
  for (int i = 0; i < filter->count(); ++i) filter->item(i)->setCheckState(i == 4 ? Qt::Checked : Qt::Unchecked);
  QTest::mouseClick(filter->findChild<QPushButton*>(QStringLiteral("bFilterApply")), Qt::LeftButton);
  EXPECT_FALSE(filter->isVisible());
  EXPECT_EQ(followUp->TreeCtrl()->FilterCondition.count(), 1U);
  EXPECT_TRUE(followUp->TreeCtrl()->FilterCondition.test(4));
  // Escape closes an open filter list before anything else.
  QTest::mouseClick(followUp->findChild<QToolButton*>(QStringLiteral("iFilter")), Qt::LeftButton);
  page_->KeyDownHandler(&ctrlF);
  EXPECT_FALSE(filter->isVisible()) << "opening the search closes the filter list";
  QTest::mouseClick(followUp->findChild<QToolButton*>(QStringLiteral("iFilter")), Qt::LeftButton);
  ASSERT_TRUE(filter->isVisible());
  Key(Qt::Key_Escape);
  EXPECT_FALSE(filter->isVisible());
  EXPECT_TRUE(search->isVisible());
  Key(Qt::Key_Escape);
  EXPECT_FALSE(search->isVisible());

  // Widening to the end dims the increase button; narrowing to the end the decrease button.
  auto opacity = [&](const char* Name) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(followUp->findChild<QToolButton*>(QString::fromLatin1(Name))->graphicsEffect());
    return effect != nullptr ? effect->opacity() : 1.0;
  };
  for (int i = 0; i < 30; ++i) Key(Qt::Key_Greater, QStringLiteral(">"));
  EXPECT_DOUBLE_EQ(opacity("rIncWidth"), 0.3);
  EXPECT_DOUBLE_EQ(opacity("rDecWidth"), 1.0);
  for (int i = 0; i < 30; ++i) QTest::mouseClick(followUp->findChild<QToolButton*>(QStringLiteral("rDecWidth")), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(opacity("rDecWidth"), 0.3);
  EXPECT_DOUBLE_EQ(opacity("rIncWidth"), 1.0);
}

// A right click on a row of the follow-up tree selects it, the tabs follow, and its description
// overlay opens; Space shows the selected row again.
TEST_F(FollowUpInMainWindow, ARightClickInTheTreeSelectsTheRowAndOpensItsDescription)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(2);
  ASSERT_NE(followUp, nullptr);
  QTreeView* tree = followUp->TreeView();
  TQuillon_ProjectTreeViewItem* project = nullptr;
  for (TQuillon_ProjectTreeViewItem* row : followUp->TreeCtrl()->ReferenceArray())
    if (!project && row->NodeType() == NPTNODE_PROJECT && row->Children().size() >= 2) project = row;
  ASSERT_NE(project, nullptr);
  const QModelIndex index = followUp->TreeCtrl()->Model()->IndexOf(project);
  tree->scrollTo(index);
  ASSERT_FALSE(IsDescriptionOverlayVisible());
  QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, tree->visualRect(index).center());
  EXPECT_TRUE(IsDescriptionOverlayVisible());
  ASSERT_NE(followUp->TreeCtrl()->SelectedRow(), nullptr);
  EXPECT_EQ(followUp->TreeCtrl()->SelectedRow()->Node(), project->Node());
  // The diagrams followed: the project's parts are charted.
  EXPECT_EQ(followUp->Diagrams()->SelectedNodes().empty(), false);
  EXPECT_NE(followUp->Diagrams()->SelectedNodes().front(), project->Node());
  const auto charted = followUp->Diagrams()->SelectedNodes();
  Key(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(followUp->Diagrams()->SelectedNodes(), charted);
}

// A reload with Ctrl+R rebuilds the tree (the person-changed signal it raises): the row selected
// before is selected again and "Reports and Updates" shows it; with "All Projects" chosen, nothing
// is selected and the reports show the whole tree.
struct TKeptSelection {
  const char* Name;
  bool SelectProject;
};

class FollowUpReload : public FollowUpInMainWindow, public ::testing::WithParamInterface<TKeptSelection> {};

TEST_P(FollowUpReload, SelectsTheSameRowAgainAndTheReportsFollowIt)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(0);
  ASSERT_NE(followUp, nullptr);
  QTreeView* tree = followUp->TreeView();
  auto* reports = followUp->findChild<TQuillonDataStatusAndReportsSubFrame*>();
  ASSERT_NE(reports, nullptr);
  std::shared_ptr<INorvanePTNode> chosen;
  if (GetParam().SelectProject) {
    TQuillon_ProjectTreeViewItem* project = nullptr;
    for (TQuillon_ProjectTreeViewItem* row : followUp->TreeCtrl()->ReferenceArray())
      if (!project && row->NodeType() == NPTNODE_PROJECT) project = row;
    ASSERT_NE(project, nullptr);
    chosen = project->Node();
    const QModelIndex index = followUp->TreeCtrl()->Model()->IndexOf(project);
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
  } else {
    QTest::mouseClick(followUp->findChild<QPushButton*>(QStringLiteral("rSelectAllActive")), Qt::LeftButton);
  }
  const auto same = [](const std::shared_ptr<INorvanePTNode>& A, const std::shared_ptr<INorvanePTNode>& B) {
    if (!A || !B) return !A && !B;
    return A->GetNodeType() == B->GetNodeType() && A->GetNodeId() == B->GetNodeId();
  };
  const auto shown = [&] {
    const auto& node = reports->ShownNode();
    return node && node->GetNodeType() == NPTNODE_ROOT ? std::shared_ptr<INorvanePTNode>() : node;
  };
  ASSERT_TRUE(same(shown(), chosen));

  QSignalSpy rebuilt(followUp->TreeCtrl()->Model(), &QAbstractItemModel::modelReset);
  QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rebuilt.isEmpty() && !GetGlobalState(NorvaneGlobalState_LOADING); }, 120000))
      << "no reload rebuilt the tree";

  // The selection comes back as the reload's last steps run.
  const auto selectedNode = [&] {
    TQuillon_ProjectTreeViewItem* selected = followUp->TreeCtrl()->SelectedRow();
    return selected != nullptr ? selected->Node() : nullptr;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return same(selectedNode(), chosen) && same(shown(), chosen); }, kSettleDeadlineMs));
  EXPECT_TRUE(same(selectedNode(), chosen)) << "the tree selects the row again";
  EXPECT_TRUE(same(shown(), chosen)) << "the reports show what the tree selects";
  EXPECT_EQ(followUp->findChild<QPushButton*>(QStringLiteral("rSelectAllActive"))->isChecked(), !chosen);
}

INSTANTIATE_TEST_SUITE_P(Selections, FollowUpReload,
                         ::testing::Values(TKeptSelection{"AProject", true}, TKeptSelection{"AllProjects", false}),
                         [](const ::testing::TestParamInfo<TKeptSelection>& Info) { return std::string(Info.param.Name); });

// The tree names its value columns above them, and its first value column shows whole inside the
// tree, beside the scroll bar, down to the window's least size.
TEST_F(FollowUpInMainWindow, TheTreeHasColumnHeadersAndItsFirstValueColumnShowsWhole)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(0);
  ASSERT_NE(followUp, nullptr);
  QTreeView* tree = followUp->TreeView();
  for (const QSize size : {QSize(1400, 900), QSize(1024, 700), window->minimumSize()}) {
    const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
    window->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, kSettleDeadlineMs)) << when;
    ASSERT_TRUE(QTest::qWaitFor([&] { return followUp->SplitterAnimation()->state() != QAbstractAnimation::Running; },
                                kSettleDeadlineMs));
    auto* first = followUp->findChild<QLabel*>(QStringLiteral("ProjectTreeHeader1"));
    ASSERT_NE(first, nullptr) << when;
    // The header follows the tree's columns once the layouts the resize asked for have run.
    const auto span = [&] {
      const QWidget* viewport = tree->viewport();
      return std::pair(viewport->mapFromGlobal(first->mapToGlobal(QPoint(0, 0))).x(),
                       viewport->mapFromGlobal(first->mapToGlobal(QPoint(first->width(), 0))).x());
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return first->isVisible() && span().first >= 0 &&
                 (size == window->minimumSize() || span().second <= tree->viewport()->width());
        },
        kSettleDeadlineMs))
        << when;
    EXPECT_TRUE(first->isVisible()) << when;
    EXPECT_EQ(first->text(), QStringLiteral("DoneByFrom")) << when;
    for (int position = 2; position <= 6; ++position) {
      auto* header = followUp->findChild<QLabel*>(QStringLiteral("ProjectTreeHeader%1").arg(position));
      ASSERT_NE(header, nullptr) << when << " header " << position;
      EXPECT_FALSE(header->text().isEmpty()) << when << " header " << position;
    }
    // The header's span, in the tree's viewport: it starts where the columns start and ends before
    // the viewport's right edge (the scroll bar lies outside the viewport).
    const QWidget* viewport = tree->viewport();
    const QPoint left = viewport->mapFromGlobal(first->mapToGlobal(QPoint(0, 0)));
    const QPoint right = viewport->mapFromGlobal(first->mapToGlobal(QPoint(first->width(), 0)));
    EXPECT_GE(left.x(), 0) << when;
    // At the least size the page is narrower than the tree's name column at its least width, one
    // value column and the tabs' least width together: the name column narrows instead.
    EXPECT_LE(right.x(), viewport->width()) << when << ": the first value column is cut";
  }
}

// An external activity's row shows its span from start to ready date as a line in its colour.
TEST_F(FollowUpInMainWindow, AnExternalActivityRowShowsItsSpan)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(1);
  ASSERT_NE(followUp, nullptr);
  followUp->SetFromDate(IncDay(DateOf(GetToday()), -30));
  TQuillonDataTimelineSubFrame* timeline = followUp->Timeline();
  QTreeView* tree = followUp->TreeView();
  TQuillon_ProjectTreeViewItem* external = nullptr;
  for (TQuillon_ProjectTreeViewItem* row : followUp->TreeCtrl()->ReferenceArray())
    if (!external && row->NodeType() == NPTNODE_EXTACT) external = row;
  ASSERT_NE(external, nullptr) << "the sample has an external activity";
  const auto item = window->Registry()->GetExtActivityItem(external->Node()->GetNodeId());
  ASSERT_NE(item, nullptr);
  item->SetStartDate(IncDay(DateOf(GetToday()), -20));
  item->SetReadyDate(IncDay(DateOf(GetToday()), -10));
  const QModelIndex index = followUp->TreeCtrl()->Model()->IndexOf(external);
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) tree->expand(parent);
  tree->scrollTo(index);
  QApplication::processEvents();
  const QRect rowRect = tree->visualRect(index);
  const int y = timeline->mapFromGlobal(tree->viewport()->mapToGlobal(rowRect.center())).y();
  const auto x = [&](int DaysAgo) {
    return static_cast<int>((static_cast<float>(timeline->NumberOfDays() - 1 - DaysAgo)) * timeline->PixelsPerDay() -
                            timeline->PanOffset());
  };
  const QImage picture = timeline->grab().toImage();
  ASSERT_GT(x(15), 0);
  ASSERT_LT(x(15), picture.width());
  EXPECT_EQ(picture.pixelColor(x(15), y), QColor(0x80, 0x80, 0xFF)) << "inside the span";
  EXPECT_NE(picture.pixelColor(x(5), y), QColor(0x80, 0x80, 0xFF)) << "after the ready date";
}

// An activity the tree shows below Row (for a risk row: below it in the tree; otherwise below it in
// the plan), or null.
const TQuillon_ProjectTreeViewItem* ActivityBelow(const TQuillon_ProjectTreeViewItem* Row)
{
  for (const auto& child : Row->Children()) {
    if (child->NodeType() == NPTNODE_ACT) return child.get();
    if (const TQuillon_ProjectTreeViewItem* found = ActivityBelow(child.get())) return found;
  }
  return nullptr;
}

// The rows that stand for several activities or projects sum their day from the cache kept by the
// row's id, for everyone and for the chosen person; activities and projects sum straight from the
// entries. Two new reports today on an activity below the row add exactly their hours.
struct DaySumCase {
  const char* Name;
  TNorvanePTNodeType Kind;
  bool Cached;
};

class FollowUpTimelineSums : public FollowUpInMainWindow, public ::testing::WithParamInterface<DaySumCase> {};

TEST_P(FollowUpTimelineSums, ARowAddsTheReportsOfItsActivities)
{
  const DaySumCase& c = GetParam();
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(1);
  ASSERT_NE(followUp, nullptr);
  followUp->SetFromDate(IncDay(DateOf(GetToday()), -30));
  TQuillonDataTimelineSubFrame* timeline = followUp->Timeline();
  const TQuillon_ProjectTreeViewItem* row = nullptr;
  const TQuillon_ProjectTreeViewItem* act = nullptr;
  for (TQuillon_ProjectTreeViewItem* candidate : followUp->TreeCtrl()->ReferenceArray())
    if (!row && candidate->NodeType() == c.Kind && (act = ActivityBelow(candidate)) != nullptr) row = candidate;
  if (c.Kind == NPTNODE_ACT) {
    for (TQuillon_ProjectTreeViewItem* candidate : followUp->TreeCtrl()->ReferenceArray())
      if (!row && candidate->NodeType() == NPTNODE_ACT) row = act = candidate;
  }
  if (row == nullptr && c.Kind == NPTNODE_DISCRISK) GTEST_SKIP() << "no risk row of the sample shows an activity";
  ASSERT_NE(row, nullptr);
  ASSERT_NE(act, nullptr);
  const std::shared_ptr<INorvanePTNode> node = row->Node();
  const auto actItem = window->Registry()->GetActItem(act->Node()->GetNodeId());
  ASSERT_NE(actItem, nullptr);
  std::vector<int32_t> people;
  for (const auto& person : window->Registry()->GetPersonsList())
    if (person && !person->GetIsDeleted() && !person->GetImaginary()) people.push_back(person->GetPersonID());
  ASSERT_GE(people.size(), 2U);
  const size_t today = static_cast<size_t>(timeline->NumberOfDays() - 1);
  const float everyoneBefore = timeline->DayHours(node, 0)[today];
  const float personBefore = timeline->DayHours(node, people[0])[today];

  const auto reported = window->Registry()->GetReportedData();
  auto list = reported->GetNewEntryList();
  for (const auto& [person, hours] : {std::pair{people[0], 2.5F}, std::pair{people[1], 1.25F}}) {
    auto entry = reported->GetNewEntry(person, actItem->GetActId(), 0, DateOf(GetToday()));
    entry->SetPrjId(actItem->GetPrjId());
    entry->SetTime(hours);
    entry->SetComitted(true);
    list->push_back(entry);
  }
  ASSERT_TRUE(reported->SaveEntries(list, nullptr));
  followUp->ShowTab(1);  // reads the entries again and empties the caches

  EXPECT_FLOAT_EQ(timeline->DayHours(node, 0)[today], everyoneBefore + 3.75F);
  EXPECT_FLOAT_EQ(timeline->DayHours(node, people[0])[today], personBefore + 2.5F);
  const TQuillonDataTimelinePreparedList* cache = c.Kind == NPTNODE_ACTGROUP   ? &timeline->PreparedGroupData()
                                                   : c.Kind == NPTNODE_CATEGORY ? &timeline->PreparedCategoryData()
                                                   : c.Kind == NPTNODE_DISCRISK ? &timeline->PreparedDiscRiskData()
                                                                                : nullptr;
  if (!c.Cached) {
    EXPECT_TRUE(timeline->PreparedGroupData().empty() && timeline->PreparedCategoryData().empty() &&
                timeline->PreparedDiscRiskData().empty());
    return;
  }
  ASSERT_NE(cache, nullptr);
  // Keyed by the row's id (ActGrpId, the category's id, DiscRiskId), not by its node object.
  ASSERT_EQ(cache->size(), 1U);
  EXPECT_EQ(cache->front()->Identifier, node->GetNodeId());
  EXPECT_TRUE(cache->front()->Valid);
  EXPECT_EQ(cache->front()->Developer, people[0]) << "the last person asked for";
}

INSTANTIATE_TEST_SUITE_P(Rows, FollowUpTimelineSums,
                         ::testing::Values(DaySumCase{"Group", NPTNODE_ACTGROUP, true},
                                           DaySumCase{"Category", NPTNODE_CATEGORY, true},
                                           DaySumCase{"Risk", NPTNODE_DISCRISK, true},
                                           DaySumCase{"Project", NPTNODE_PROJECT, false},
                                           DaySumCase{"Activity", NPTNODE_ACT, false}),
                         [](const ::testing::TestParamInfo<DaySumCase>& info) { return std::string(info.param.Name); });

// The timeline's rows follow the tree when it scrolls: on the next turn of the event loop the tree's
// position is handed over and today's bar of a row is drawn beside that row; the hint ends.
TEST_F(FollowUpInMainWindow, TheTimelineFollowsTheTreeWhenItScrolls)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(1);
  ASSERT_NE(followUp, nullptr);
  followUp->SetFromDate(IncDay(DateOf(GetToday()), -30));
  TQuillonDataTimelineSubFrame* timeline = followUp->Timeline();
  QTreeView* tree = followUp->TreeView();
  tree->expandAll();
  QApplication::processEvents();
  ASSERT_GT(tree->verticalScrollBar()->maximum(), 100) << "a tree taller than its view";

  // Eight hours today on the last activity row, which lies below the first view.
  const std::vector<TQuillon_ProjectTreeViewItem*>& rows = followUp->TreeCtrl()->ReferenceArray();
  TQuillon_ProjectTreeViewItem* actRow = nullptr;
  for (TQuillon_ProjectTreeViewItem* row : rows)
    if (row->NodeType() == NPTNODE_ACT) actRow = row;
  ASSERT_NE(actRow, nullptr);
  const auto act = window->Registry()->GetActItem(actRow->Node()->GetNodeId());
  const auto reported = window->Registry()->GetReportedData();
  auto list = reported->GetNewEntryList();
  int32_t person = 0;
  for (const auto& p : window->Registry()->GetPersonsList())
    if (p && !p->GetIsDeleted() && person == 0) person = p->GetPersonID();
  auto entry = reported->GetNewEntry(person, act->GetActId(), 0, DateOf(GetToday()));
  entry->SetPrjId(act->GetPrjId());
  entry->SetTime(8);
  entry->SetComitted(true);
  list->push_back(entry);
  ASSERT_TRUE(reported->SaveEntries(list, nullptr));
  followUp->ShowTab(1);

  // A locked hint, then Down keys scroll the tree until the row is in view.
  const int todayX = static_cast<int>((static_cast<float>(timeline->NumberOfDays()) - 0.5F) * timeline->PixelsPerDay() -
                                      timeline->PanOffset());
  const QModelIndex index = followUp->TreeCtrl()->Model()->IndexOf(actRow);
  for (int i = 0; i < 200 && tree->visualRect(index).bottom() > tree->viewport()->height() - 4; ++i)
    Key(Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_GT(tree->verticalScrollBar()->value(), 0);
  EXPECT_EQ(timeline->PanY(), static_cast<float>(tree->verticalScrollBar()->value()));
  const int rowY = timeline->mapFromGlobal(tree->viewport()->mapToGlobal(tree->visualRect(index).center())).y();
  const QImage picture = timeline->grab().toImage();
  ASSERT_GT(rowY, 0);
  ASSERT_LT(rowY, picture.height());
  // The shared painters' bar colour for the day's hours (the eight just reported and any others).
  const float todayHours = timeline->DayHours(actRow->Node(), 0).back();
  ASSERT_GE(todayHours, 8.0F);
  EXPECT_EQ(picture.pixelColor(todayX, rowY).rgb(),
            QColor::fromRgba(WorkLoadColor(GlobalStyleConfig().ColorTimelineScheduled, todayHours, std::sqrt(todayHours))).rgb())
      << "today's bar beside its row";

  // The hint locked by a right click ends when the tree scrolls.
  QTest::mouseClick(timeline, Qt::RightButton, Qt::NoModifier, QPoint(todayX, rowY));
  ASSERT_TRUE(timeline->HintLocked());
  tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->value() - 10);
  EXPECT_FALSE(timeline->HintLocked());
  EXPECT_FALSE(timeline->HintShown());
  QApplication::processEvents();
  EXPECT_EQ(timeline->PanY(), static_cast<float>(tree->verticalScrollBar()->value()));
}

// The splitter slides to the tree's column boundary when a width button changes the columns (as far
// as the tabs keep their room), and pointer moves over the timeline show no hint while it slides.
TEST_F(FollowUpInMainWindow, TheSplitterSlidesToTheColumnsAndTheTimelineWaits)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(1);
  ASSERT_NE(followUp, nullptr);
  TQuillonDataTimelineSubFrame* timeline = followUp->Timeline();
  QVariantAnimation* animation = followUp->SplitterAnimation();
  const int before = followUp->Splitter()->sizes().value(0);
  auto* widen = followUp->findChild<QToolButton*>(QStringLiteral("rIncWidth"));
  ASSERT_NE(widen, nullptr);
  QTest::mouseClick(widen, Qt::LeftButton);
  ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
  const int target = animation->endValue().toInt();
  const QList<int> sizes = followUp->Splitter()->sizes();
  const int room =
      sizes.value(0) + sizes.value(1) - std::max(310, followUp->Splitter()->widget(1)->minimumSizeHint().width());
  EXPECT_LE(target, room) << "the tabs keep their room, at least 310 pixels";
  if (target < room) {
    // Boundaries count from the rows' left edge, inside the pane's margins, the tree's frame and
    // its scroll bar.
    const QScrollBar* bar = followUp->TreeView()->verticalScrollBar();
    const int inset = sizes.value(0) - followUp->TreeView()->viewport()->width() + (bar->isVisible() ? 0 : bar->sizeHint().width());
    EXPECT_EQ(target - inset,
              static_cast<int>(std::lround(followUp->TreeCtrl()->GetSplitterSnapX(static_cast<float>(target - inset)))))
        << "a column boundary";
  }
  EXPECT_GT(target, before);
  bool shown = false;
  timeline->SetHintHooks({[&](QPoint, const QString&, bool) { shown = true; }, {}});
  QTest::mouseMove(timeline, QPoint(timeline->width() - 10, timeline->height() / 2));
  EXPECT_FALSE(shown) << "no hint while the splitter slides";
  ASSERT_TRUE(QTest::qWaitFor([&] { return animation->state() != QAbstractAnimation::Running; }, 10000));
  EXPECT_EQ(followUp->Splitter()->sizes().value(0), target);
}

// Several rows selected on the Diagrams tab: only rows in view count, not one under a collapsed row.
TEST_F(FollowUpInMainWindow, TheDiagramsChartOnlySelectedRowsInView)
{
  TQuillonDataFollowUpFrame* followUp = OpenFollowUp(2);
  ASSERT_NE(followUp, nullptr);
  QTreeView* tree = followUp->TreeView();
  TQuillon_ProjectTreeModel* model = followUp->TreeCtrl()->Model();
  std::vector<TQuillon_ProjectTreeViewItem*> projects;
  for (TQuillon_ProjectTreeViewItem* row : followUp->TreeCtrl()->ReferenceArray())
    if (row->NodeType() == NPTNODE_PROJECT) projects.push_back(row);
  ASSERT_GE(projects.size(), 3U);
  TQuillon_ProjectTreeViewItem* hiddenParent = nullptr;
  for (TQuillon_ProjectTreeViewItem* project : projects)
    if (!hiddenParent && !project->Children().empty()) hiddenParent = project;
  ASSERT_NE(hiddenParent, nullptr);
  std::vector<TQuillon_ProjectTreeViewItem*> shown;
  for (TQuillon_ProjectTreeViewItem* project : projects)
    if (project != hiddenParent && shown.size() < 2) shown.push_back(project);
  for (TQuillon_ProjectTreeViewItem* project : shown)
    for (QModelIndex parent = model->IndexOf(project).parent(); parent.isValid(); parent = parent.parent()) tree->expand(parent);
  tree->collapse(model->IndexOf(hiddenParent));
  QItemSelection selection;
  for (TQuillon_ProjectTreeViewItem* row : {shown[0], shown[1], hiddenParent->Children().front().get()})
    selection.select(model->IndexOf(row), model->IndexOf(row));
  tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  std::vector<const INorvanePTNode*> charted;
  for (const auto& node : followUp->Diagrams()->SelectedNodes()) charted.push_back(node.get());
  EXPECT_EQ(charted, (std::vector<const INorvanePTNode*>{shown[0]->Node().get(), shown[1]->Node().get()}));
}

}  // namespace
}  // namespace quillon::test
