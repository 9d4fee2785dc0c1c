/*
 * Draws the reported hours of each day as bars beside a project tree, under a date header, and
 * shows a hint for the day and row at the pointer. Populate and SetFromBy load the time entries
 * from the start date to today; these feed the cached sums of groups, categories and risks, while
 * plainEntries_ is the copy the activity and project painters read. Days count from fromDate_, and
 * panOffset_ with pixelsPerDay_ turns a day into an x position for bars and hints alike. The
 * vertical place comes from the tree: drags and keys move its scroll bar, and the page hands the
 * new position back through SetPanY. Populate has to run first, because rows are found and drawn
 * only through the tree it sets.
 */
#include "views/data/TQuillonDataTimelineSubFrame.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "model/work/TNorvaneTimeReportEntry.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/data/DataPageDates.h"
#include "views/data/DataPageVisibility.h"
#include "views/data/matrix/DataMatrixNodes.h"
#include "views/data/matrix/TNorvaneDataMatrixTypes.h"
#include "views/tree/TQuillon_ProjectTreeModel.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/DisplayDate.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/TWorkScheduleHintBubble.h"

namespace quillon {

namespace {

// Also the y of this frame at which the rows' canvas has its y 0; paintEvent translates by it and
// PaintRows subtracts it again, so the two must use the same value.
constexpr int kHeaderHeight = 47;
// The bars' greatest height and the outline's height of a selected row.
constexpr float kBarHeight = 18;
constexpr uint32_t kExternalActivity = 0xFF8080FF;
// The line between the header and the rows.
constexpr uint32_t kDividerColour = 0xFF76767E;

}  // namespace

TQuillonDataTimelineSubFrame::TQuillonDataTimelineSubFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("TQuillonDataTimelineSubFrame"));
  setMouseTracking(true);
  setMinimumSize(200, 120);
  // Qt then no longer clears the background, so paintEvent has to cover the whole rectangle
  // itself; its white fill does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TQuillonDataTimelineSubFrame::~TQuillonDataTimelineSubFrame()
{
  // The bubble is a child of the window, not of this frame, and holds pointers to baseInfo_ and to
  // this frame, so it must not outlive the frame.
  delete hintBubble_.data();
}

// Sets the store and the project tree before it calls SetFromBy, because ReadData uses both. The
// load is forced, since the store may have changed although the start date is the same.
void TQuillonDataTimelineSubFrame::Populate(const TPageModelStore& DR, const TPageProjectTree& APTree,
                                            QTreeView* MainTreeView, TQuillon_ProjectTreeViewCtrl* TreeCtrl,
                                            TDateTime FromDate, int32_t SelectedPerson)
{
  dr_ = DR;
  apTree_ = APTree;
  treeCtrl_ = TreeCtrl;
  // The rows follow the tree through SetPanY, which the page calls after the tree painted or
  // scrolled.
  tree_ = MainTreeView;
  // Starts in step with the tree, so the first paint has no vertical shift to make up for.
  panY_ = static_cast<float>(TreeScrollY());
  SetFromBy(FromDate, SelectedPerson, true);
}

// Reloads the entries only when the start day changes or Force is set. A change of person alone
// needs no reload: PreparedSums notices the other person, and the direct paths filter by person as
// they go.
void TQuillonDataTimelineSubFrame::SetFromBy(TDateTime FromDate, int32_t SelectedPerson, bool Force)
{
  const TDateTime from = DateOf(FromDate);
  if (from != fromDate_ || Force) {
    fromDate_ = from;
    // Both ends count: a start 10 days ago gives 11 days, and a start today gives 1. A start in
    // the future would give 0 or less and is raised to 1, so the day arrays are never empty.
    numberOfDays_ = std::max(1, static_cast<int>(DateOf(GetToday()) - fromDate_) + 1);
    ReadData();
    ClearPreparedData();
    // The zoom is fitted at the next paint, when the frame has its real width.
    if (!zoomSet_ || entries_.empty()) zoomSet_ = false;
  }
  person_ = SelectedPerson;
  HideHint();
  update();
}

// Replaces entries_ with what the store reports from the start day to today, less the entries of
// projects the project tree does not make visible. Without a data store entries_ is left empty.
void TQuillonDataTimelineSubFrame::ReadData()
{
  entries_.clear();
  auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get());
  if (store == nullptr) return;
  if (const auto reported = store->GetReportedData())
    reported->GetExtendedReferenceArray(0, 0, 0, 0, entries_, fromDate_, DateOf(GetToday()), false);
  const auto visible = DataVisibleProjects(apTree_);
  std::erase_if(entries_, [&visible](const auto& Entry) { return !visible(Entry.PrjId); });
  CopyPlainEntries();
}

// Copies the fields the activity and project painters need into their own entry type, so it has to
// run after entries_ has been filtered.
void TQuillonDataTimelineSubFrame::CopyPlainEntries()
{
  plainEntries_.clear();
  plainEntries_.reserve(entries_.size());
  for (const auto& entry : entries_)
    plainEntries_.push_back({entry.Date, entry.PersonId, entry.PrjId, entry.ActId, entry.WorkTypeId, entry.Work, entry.Cost});
}

// Puts the given entries in place without asking the store and without the filter on visible
// projects. The start date and the number of days stay as they are, and the next ReadData replaces
// the entries again.
void TQuillonDataTimelineSubFrame::SetEntries(std::vector<TNorvaneExtendedTimeEntryReference> Entries)
{
  entries_ = std::move(Entries);
  CopyPlainEntries();
  ClearPreparedData();
  update();
}

// The sums depend on both entries_ and fromDate_, as slot 0 is the start day, so this has to
// follow each change of either.
void TQuillonDataTimelineSubFrame::ClearPreparedData()
{
  preparedGroupData_.clear();
  preparedCategoryData_.clear();
  preparedDiscRiskData_.clear();
}

// Keeps one set of sums per identifier, holding everyone's hours and those of one person. With
// nothing cached, asking for 0 fills it; asking for 7 then refills it, as the stored person is 0;
// after that both 0 and 7 are answered without a fill, until 9 is asked for. A request for
// everyone accepts a fill made for any person, so Fill has to sum WorkByDay whoever is passed.
template <typename TFill>
std::vector<float> TQuillonDataTimelineSubFrame::PreparedSums(TQuillonDataTimelinePreparedList& List, int32_t Identifier,
                                                              int32_t Person, TFill Fill)
{
  TQuillonDataTimelineSubFrame_PreparedData& data = FindOrAddPreparedData(List, Identifier);
  if (!data.Valid || (Person > 0 && Person != data.Developer)) {
    // Emptied before each refill, since Fill adds to the arrays and the hours would otherwise
    // count twice.
    data.ClearArrays(fromDate_, GetToday());
    Fill(data, Person);
    data.Developer = Person;
    data.Valid = true;
  }
  return Person < 1 ? data.WorkByDay : data.DeveloperByDay;
}

// Cached under the group's own id, or under the node id when the node carries no group. The cast
// relies on the caller having checked the node type, as DayHours does.
std::vector<float> TQuillonDataTimelineSubFrame::GetPreparedGroupData(const std::shared_ptr<INorvanePTNode>& Node,
                                                                      int32_t Person)
{
  const auto& group = static_cast<const INorvanePTActGroupNode&>(*Node).GetActGroupItem();
  const int32_t id = group ? group->GetActGrpId() : Node->GetNodeId();
  return PreparedSums(preparedGroupData_, id, Person, [&](TQuillonDataTimelineSubFrame_PreparedData& Data, int32_t Who) {
    Data.AddChildActivities(Node, entries_, Who, fromDate_);
  });
}

std::vector<float> TQuillonDataTimelineSubFrame::GetPreparedCategoryData(const std::shared_ptr<INorvanePTNode>& Node,
                                                                         int32_t Person)
{
  return PreparedSums(preparedCategoryData_, Node->GetNodeId(), Person,
                      [&](TQuillonDataTimelineSubFrame_PreparedData& Data, int32_t Who) {
                        Data.AddChildProjects(Node, entries_, Who, fromDate_);
                      });
}

// The activities of a risk are gathered from the tree's rows below it, not from the risk itself,
// and their hours are summed into the cached arrays.
std::vector<float> TQuillonDataTimelineSubFrame::GetPreparedDiscRiskData(const std::shared_ptr<INorvanePTNode>& Node,
                                                                         int32_t Person)
{
  const auto& risk = static_cast<const INorvanePTDiscRiskNode&>(*Node).GetDiscRiskItem();
  const int32_t id = risk ? risk->GetDiscRiskId() : Node->GetNodeId();
  return PreparedSums(preparedDiscRiskData_, id, Person, [&](TQuillonDataTimelineSubFrame_PreparedData& Data, int32_t Who) {
    Data.AddActivities(RiskActivitiesFromTree(Node), entries_, Who, fromDate_);
  });
}

// Finds the risk's row in the tree, then collects the ids of the activities below it in row order.
// The result is empty without a tree, without a risk, or when the tree has no row for it. Both
// lambdas are held in a std::function because they call themselves.
std::vector<int32_t> TQuillonDataTimelineSubFrame::RiskActivitiesFromTree(const std::shared_ptr<INorvanePTNode>& Risk) const
{
  std::vector<int32_t> ids;
  if (!treeCtrl_ || !Risk) return ids;
  // The risk's row: depth first over the tree's rows.
  const std::function<const TQuillon_ProjectTreeViewItem*(const TQuillon_ProjectTreeRows&)> find =
      [&](const TQuillon_ProjectTreeRows& Rows) -> const TQuillon_ProjectTreeViewItem* {
    for (const auto& row : Rows) {
      // Compared with IsSame and not by pointer, so the row may hold another node object for the
      // same risk.
      if (row->Node() && row->Node()->IsSame(Risk)) return row.get();
      if (const TQuillon_ProjectTreeViewItem* found = find(row->Children())) return found;
    }
    return nullptr;
  };
  const TQuillon_ProjectTreeViewItem* riskRow = find(treeCtrl_->Model()->TopLevel());
  if (riskRow == nullptr) return ids;
  // An activity's row gives its id and is not descended into; any other row is.
  const std::function<void(const TQuillon_ProjectTreeRows&)> walk = [&](const TQuillon_ProjectTreeRows& Rows) {
    for (const auto& row : Rows) {
      if (row->Node() && row->Node()->GetNodeType() == NPTNODE_ACT)
        ids.push_back(row->Node()->GetNodeId());
      else
        walk(row->Children());
    }
  };
  walk(riskRow->Children());
  return ids;
}

// Gives one value per day, slot 0 being fromDate_, for everyone when Person is 0 or else for that
// person. Groups, categories and risks come from the cached sums; activities and projects are
// added up from the entries on each call. Other node types and a null node give zeros.
std::vector<float> TQuillonDataTimelineSubFrame::DayHours(const std::shared_ptr<INorvanePTNode>& Node, int32_t Person)
{
  if (!Node) return std::vector<float>(static_cast<size_t>(numberOfDays_), 0.0F);
  std::vector<float> days;
  switch (Node->GetNodeType()) {
    case NPTNODE_ACTGROUP: days = GetPreparedGroupData(Node, Person); break;
    case NPTNODE_CATEGORY: days = GetPreparedCategoryData(Node, Person); break;
    case NPTNODE_DISCRISK: days = GetPreparedDiscRiskData(Node, Person); break;
    case NPTNODE_ACT:
    case NPTNODE_PROJECT: {
      // Straight from the entries, as the row is painted.
      days.assign(static_cast<size_t>(numberOfDays_), 0.0F);
      const bool project = Node->GetNodeType() == NPTNODE_PROJECT;
      const int32_t id = Node->GetNodeId();
      for (const auto& entry : entries_) {
        // A project matches on the entry's project id and an activity on its activity id; a Person
        // of 0 lets everybody's entries through.
        if ((project ? entry.PrjId : entry.ActId) != id || (Person > 0 && entry.PersonId != Person)) continue;
        // With a start on the 1st, an entry of the 4th goes to slot 3. Entries before the start or
        // after the last day are dropped, which keeps the index inside the array.
        const auto day = static_cast<int64_t>(DateOf(entry.Date) - fromDate_);
        if (day >= 0 && day < numberOfDays_) days[static_cast<size_t>(day)] += entry.Work;
      }
      break;
    }
    default: break;
  }
  // Callers index by any day below numberOfDays_, so the length is made to fit whatever the
  // prepared arrays hold; this also makes the zeros for the node types without hours.
  days.resize(static_cast<size_t>(numberOfDays_), 0.0F);
  return days;
}

// Builds the row's name followed by its hours of the day, such as "Name (7.5 h)". HasHours must
// not be null; it is set true only when the hours are above 0. Milestones and external activities
// give their name alone, and a null node or another type gives an empty line.
QString TQuillonDataTimelineSubFrame::RowLine(const std::shared_ptr<INorvanePTNode>& Node, TDateTime Day, bool* HasHours)
{
  *HasHours = false;
  if (!Node) return {};
  const auto index = static_cast<int64_t>(DateOf(Day) - fromDate_);
  float hours = 0;
  std::string name;
  switch (Node->GetNodeType()) {
    case NPTNODE_CATEGORY:
    case NPTNODE_ACTGROUP:
    case NPTNODE_DISCRISK:
      // The row's sums, for the chosen person when there is one.
      name = Node->GetNodeType() == NPTNODE_CATEGORY ? GetMatrixNodeName(Node)
             : Node->GetNodeType() == NPTNODE_ACTGROUP
                 ? static_cast<const INorvanePTActGroupNode&>(*Node).GetActGroupItem()->GetGrpName()
                 : static_cast<const INorvanePTDiscRiskNode&>(*Node).GetDiscRiskItem()->GetDiscRiskName();
      // The range is checked before DayHours is called, as the index may lie before the start or
      // after today.
      if (index >= 0 && index < numberOfDays_) hours = DayHours(Node, person_)[static_cast<size_t>(index)];
      break;
    case NPTNODE_PROJECT:
    case NPTNODE_ACT: {
      // Everyone's hours of the day.
      const bool project = Node->GetNodeType() == NPTNODE_PROJECT;
      name = project ? GetMatrixNodeName(Node) : static_cast<const INorvanePTActNode&>(*Node).GetActItem()->GetActName();
      const int32_t id = Node->GetNodeId();
      for (const auto& entry : entries_)
        if (DateOf(entry.Date) == DateOf(Day) && (project ? entry.PrjId : entry.ActId) == id) hours += entry.Work;
      break;
    }
    case NPTNODE_MILESTONE:
      name = static_cast<const INorvanePTMilestoneNode&>(*Node).GetMilestoneItem()->GetMilestoneName();
      break;
    case NPTNODE_EXTACT:
      name = static_cast<const INorvanePTExtActivityNode&>(*Node).GetExtActivityItem()->GetExtActName();
      break;
    default:
      return {};
  }
  QString line = QString::fromStdString(name);
  if (hours > 0) {
    *HasHours = true;
    line += QStringLiteral(" (") + QString::fromStdString(FormatFloat(hours, 1)) + QStringLiteral(" h)");
  }
  return line;
}

// Reads the day's entries from the store again, since the hint needs comments and time stamps. It
// narrows them to the node and returns at most five, formatted and in order of interest. Node
// types without reports give an empty list.
std::vector<TDataTimelineDayReport> TQuillonDataTimelineSubFrame::DayReports(const std::shared_ptr<INorvanePTNode>& Node,
                                                                          TDateTime Day)
{
  std::vector<TDataTimelineDayReport> reports;
  auto* store = dynamic_cast<INorvaneDataStore*>(dr_.get());
  const auto reported = store != nullptr ? store->GetReportedData() : nullptr;
  if (!Node || !reported) return reports;
  int32_t prjId = 0;
  int32_t actId = 0;
  TNorvaneDataMatrix_IdSet projects;
  TNorvaneDataMatrix_IdSet acts;
  const TNorvanePTNodeType type = Node->GetNodeType();
  switch (type) {
    // GetEntryData takes one project and one activity, so a category asks with 0 for both and its
    // many projects are sifted out afterwards through this set.
    case NPTNODE_CATEGORY: DataMatrixCollectProjectIds(Node, projects); break;
    case NPTNODE_PROJECT: prjId = Node->GetNodeId(); break;
    case NPTNODE_ACTGROUP:
      // A group asks for the entries of its whole project; the activity ids collected here then
      // keep those of the group. A risk works the same way with the activities tied to it.
      prjId = static_cast<const INorvanePTActGroupNode&>(*Node).GetActGroupItem()->GetPrjId();
      DataMatrixCollectActIds(Node, acts);
      break;
    case NPTNODE_ACT: actId = Node->GetNodeId(); break;
    case NPTNODE_DISCRISK:
      prjId = static_cast<const INorvanePTDiscRiskNode&>(*Node).GetDiscRiskItem()->GetPrjId();
      DataMatrixCollectActIdsTiedToDiscRisk(DataMatrixProjectOf(Node), *Node, acts);
      break;
    default: return reports;
  }
  auto list = std::make_shared<TNorvaneTimeReportEntryList>();
  if (!reported->GetEntryData(prjId, 0, actId, 0, list, DateOf(Day), DateOf(Day), false)) return reports;
  const auto holds = [](const TNorvaneDataMatrix_IdSet& Set, int32_t Id) { return std::find(Set.begin(), Set.end(), Id) != Set.end(); };
  const auto visible = DataVisibleProjects(apTree_);
  // Hidden projects are removed here too, so that the list agrees with the bars, whose entries
  // ReadData filtered alike. A project or an activity needs no set, as its id went into the query.
  std::erase_if(*list, [&](const std::shared_ptr<INorvaneTimeReportEntry>& Entry) {
    if (!Entry || !visible(Entry->GetPrjId())) return true;
    if (type == NPTNODE_CATEGORY) return !holds(projects, Entry->GetPrjId());
    if (type == NPTNODE_ACTGROUP || type == NPTNODE_DISCRISK) return !holds(acts, Entry->GetActId());
    return false;
  });
  // The chosen person's first, then the longest, then the earliest written, then by comment.
  std::stable_sort(list->begin(), list->end(), [this](const auto& A, const auto& B) {
    const bool mineA = person_ > 0 && A->GetPersonId() == person_;
    const bool mineB = person_ > 0 && B->GetPersonId() == person_;
    if (mineA != mineB) return mineA;
    if (A->GetTime() != B->GetTime()) return A->GetTime() > B->GetTime();
    if (A->GetTimeStamp() != B->GetTimeStamp()) return A->GetTimeStamp() < B->GetTimeStamp();
    return A->GetComment() < B->GetComment();
  });
  // Five is the number of data rows FillHintBubble fills. The cut comes after the sort, so the
  // entries left out are the last in order.
  for (size_t i = 0; i < list->size() && i < 5; ++i) {
    const auto& entry = (*list)[i];
    const auto person = dr_->GetPersonsItem(entry->GetPersonId());
    TDataTimelineDayReport report;
    report.Hours = QString::fromStdString(FormatFloat(entry->GetTime(), 1)) + QStringLiteral(" h");
    if (person) {
      report.Initials = QString::fromStdString(person->GetInitials());
      report.FullName = QString::fromStdString(person->GetFirstName() + " " + person->GetLastName());
    }
    if (type == NPTNODE_CATEGORY)
      if (const auto project = dr_->GetProjectsItem(entry->GetPrjId()))
        report.Text += QString::fromStdString(project->GetPrjName()) + QStringLiteral(" / ");
    // The text names what the row leaves open: a category's line reads "Project / Activity:
    // comment", that of a project, group or risk "Activity: comment", and an activity's line is
    // the comment alone.
    if (type != NPTNODE_ACT)
      if (const auto act = dr_->GetActItem(entry->GetActId()))
        report.Text += QString::fromStdString(act->GetActName()) + QStringLiteral(": ");
    report.Comment = QString::fromStdString(entry->GetComment());
    report.Text += report.Comment;
    reports.push_back(std::move(report));
  }
  return reports;
}

// The hint as plain text, used where a host shows it through its own hooks. The small form
// describes the day and the big form lists its reports. A day outside the loaded range gives an
// empty string.
QString TQuillonDataTimelineSubFrame::HintText(const std::shared_ptr<INorvanePTNode>& Node, TDateTime Day, bool Big)
{
  const TDateTime day = DateOf(Day);
  const auto index = static_cast<int64_t>(day - fromDate_);
  if (index < 0 || index >= numberOfDays_) return {};
  bool hasHours = false;
  QString row = RowLine(Node, day, &hasHours);
  QStringList lines{DisplayDate(day)};
  if (Big) {
    lines << row;
    for (const TDataTimelineDayReport& report : DayReports(Node, day))
      lines << report.Hours + QStringLiteral("  ") + report.Initials + QStringLiteral("  ") + report.Text;
  } else {
    std::string caption, name, comment;
    if (dr_) NorvaneWorkSchedule_DayDescription(NorvaneWorkSchedule_FindRuleForDate(0, *dr_, day), caption, name, comment);
    // The word stands in only where the row has no line of its own, as over a blank part of the
    // tree.
    if (day == DateOf(GetToday()) && row.isEmpty()) row = QStringLiteral("Today");
    lines << row << QString::fromStdString(caption) << QString::fromStdString(name)
          << (hasHours ? QStringLiteral("(Right click to show entries.)") : QString::fromStdString(comment));
  }
  // A null QString equals an empty one, so this drops the blank lines, such as those of a day
  // without a caption or a name.
  lines.removeAll(QString());
  return lines.join(QLatin1Char('\n'));
}

// Goes through screen coordinates, because the tree and this frame are separate widgets with
// different origins. It follows the tree's present scroll position, not panY_. RowRect may be null
// and is left untouched when there is no row at Y.
std::shared_ptr<INorvanePTNode> TQuillonDataTimelineSubFrame::NodeAtY(int Y, QRect* RowRect) const
{
  if (!tree_ || !treeCtrl_) return nullptr;
  // The rows line up with the tree's rows on screen.
  const QPoint inTree = tree_->viewport()->mapFromGlobal(mapToGlobal(QPoint(0, Y)));
  const QModelIndex index = tree_->indexAt(QPoint(10, inTree.y()));
  if (!index.isValid()) return nullptr;
  if (RowRect != nullptr) {
    const QRect rect = tree_->visualRect(index);
    const QPoint top = mapFromGlobal(tree_->viewport()->mapToGlobal(rect.topLeft()));
    *RowRect = QRect(0, top.y(), width(), rect.height());
  }
  TQuillon_ProjectTreeViewItem* row = treeCtrl_->Model()->RowOf(index);
  return row != nullptr ? row->Node() : nullptr;
}

void TQuillonDataTimelineSubFrame::paintEvent(QPaintEvent*)
{
  // Waits for a width above 0, as the first zoom is computed from it. Afterwards the user's zoom
  // and pan are kept until SetFromBy clears the flag.
  if (!zoomSet_ && width() > 0) {
    const TTimelineZoom zoom = TimelineInitialZoom(static_cast<float>(width()), numberOfDays_);
    pixelsPerDay_ = zoom.PixelsPerDay;
    panOffset_ = zoom.PanOffset;
    zoomSet_ = true;
  }
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  {
    // Saved and restored so that the header's clip does not carry over to the divider and the
    // rows.
    painter.save();
    painter.setClipRect(QRect(0, 0, width(), kHeaderHeight));
    QPainterTimeLineCanvas header(painter, QSizeF(width(), kHeaderHeight));
    PaintHeader(header);
    painter.restore();
  }
  painter.fillRect(QRect(0, kHeaderHeight, width(), 1), QColor::fromRgba(kDividerColour));
  // Set before the translation, so it is in the frame's own coordinates. It begins one pixel below
  // the divider, which keeps a partly scrolled row from painting over the line or the header.
  painter.setClipRect(QRect(0, kHeaderHeight + 1, width(), height()));
  painter.translate(0, kHeaderHeight);
  QPainterTimeLineCanvas rows(painter, QSizeF(width(), std::max(0, height() - kHeaderHeight)));
  PaintRows(rows);
}

int TQuillonDataTimelineSubFrame::HeaderHeight() { return kHeaderHeight; }

void TQuillonDataTimelineSubFrame::PaintHeader(ITimeLineCanvas& Canvas)
{
  if (!dr_) return;
  const auto rules = dr_->GetScheduleRulesList();
  PaintTimeLineHeader(Canvas, QPointF(panOffset_, 0), rules, fromDate_, pixelsPerDay_, *GetFormatSettings());
}

// Paints from back to front: the schedule background, today's marker, then for each row everyone's
// bars, the chosen person's bars and the outline of a selected row. Without a tree only the first
// two are drawn.
void TQuillonDataTimelineSubFrame::PaintRows(ITimeLineCanvas& Canvas)
{
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  const QPointF scroll(panOffset_, 0);
  if (dr_) {
    const auto rules = dr_->GetScheduleRulesList();
    PaintTimeLineBackground(Canvas, scroll, rules, 1, fromDate_, pixelsPerDay_, 0);
  }
  PaintTimeLineDayMarker(Canvas, scroll, style.ColorQZK_Pink, 1, fromDate_, pixelsPerDay_, DateOf(GetToday()));
  // Without reports the rows still go through: an external activity's span is no report.
  if (!tree_ || !treeCtrl_) return;
  // The rows the tree shows, from its first visible one down to the bottom of the canvas, each at
  // its place in the tree's content less the vertical position handed over (SetPanY). The canvas'
  // y 0 is this frame's y kHeaderHeight.
  const QPoint treeOrigin = mapFromGlobal(tree_->viewport()->mapToGlobal(QPoint(0, 0)));
  // How far the timeline lags the tree. With the tree at 100 and panY_ still at 60 it is 40: rows
  // are drawn 40 pixels lower than in the tree, and the loop below goes back two rows of 20 pixels
  // to fill the gap. In step it is 0.
  const int contentShift = TreeScrollY() - static_cast<int>(std::lround(panY_));
  QModelIndex index = tree_->indexAt(QPoint(10, 1));
  // Rows above the tree's view come into this one while the timeline still lags the tree.
  for (int back = contentShift; back > 0 && index.isValid(); back -= std::max(1, tree_->visualRect(index).height())) {
    const QModelIndex above = tree_->indexAbove(index);
    if (!above.isValid()) break;
    index = above;
  }
  for (; index.isValid(); index = tree_->indexBelow(index)) {
    const QRect visual = tree_->visualRect(index);
    const QRect row(0, treeOrigin.y() + visual.y() + contentShift - kHeaderHeight, width(), visual.height());
    // The rows run from top to bottom, so the first one below the canvas ends the walk, however
    // long the tree is.
    if (row.top() > Canvas.Height()) break;
    TQuillon_ProjectTreeViewItem* item = treeCtrl_->Model()->RowOf(index);
    const std::shared_ptr<INorvanePTNode> node = item != nullptr ? item->Node() : nullptr;
    if (!node) continue;
    const float centre = static_cast<float>(row.top()) + static_cast<float>(row.height()) / 2.0F;
    // Everyone's hours first, then the chosen person's over them.
    PaintRowWork(Canvas, node, 0, style.ColorTimelineScheduled, centre);
    // Drawn second because the person's hours are part of everyone's and would otherwise be
    // covered.
    if (person_ > 0) PaintRowWork(Canvas, node, person_, style.ColorTimelineHighLight, centre);
    if (tree_->selectionModel() != nullptr && tree_->selectionModel()->isSelected(index))
      PaintTimeLineOutline(style.ColorQZK_Pink, Canvas, QPointF(0, 0), centre - kBarHeight / 2.0F, kBarHeight);
  }
}

// Activities and projects are drawn straight from the plain entries, while groups, categories and
// risks go through DayHours. Person 0 means everyone. Node types not listed, such as milestones,
// draw nothing.
void TQuillonDataTimelineSubFrame::PaintRowWork(ITimeLineCanvas& Canvas, const std::shared_ptr<INorvanePTNode>& Node,
                                                int32_t Person, uint32_t Colour, float MidY)
{
  const QPointF scroll(panOffset_, 0);
  switch (Node->GetNodeType()) {
    case NPTNODE_ACT:
      PaintActivityWorkLoad(Node->GetNodeId(), Colour, Canvas, scroll, plainEntries_, Person, MidY, fromDate_,
                            pixelsPerDay_, kBarHeight);
      break;
    case NPTNODE_PROJECT:
      PaintProjectWorkLoad(Node->GetNodeId(), Colour, Canvas, scroll, plainEntries_, Person, MidY, fromDate_,
                           pixelsPerDay_, kBarHeight);
      break;
    case NPTNODE_EXTACT: {
      // An external activity's span from its start to its ready date, for everyone only.
      const auto& ext = static_cast<const INorvanePTExtActivityNode&>(*Node).GetExtActivityItem();
      // PaintRows calls this a second time for the chosen person; the test for 0 keeps the span
      // from being drawn twice. A start date of 0 counts as not set.
      if (Person == 0 && ext && ext->GetStartDate() > 0)
        PaintDateSpanLine(kExternalActivity, Canvas, scroll, MidY, fromDate_, pixelsPerDay_, ext->GetStartDate(),
                          ext->GetReadyDate());
      break;
    }
    case NPTNODE_ACTGROUP:
    case NPTNODE_CATEGORY:
    case NPTNODE_DISCRISK: {
      const std::vector<float> hours = DayHours(Node, Person);
      PaintDailyWorkLoad(Colour, Canvas, scroll, hours, MidY, pixelsPerDay_, kBarHeight);
      break;
    }
    default:
      break;
  }
}

// The tree's scroll position in pixels. When it scrolls by items, the bar's value is multiplied by
// the height of the first row, so 3 rows of 20 pixels give 60; this takes the rows to be equally
// high.
int TQuillonDataTimelineSubFrame::TreeScrollY() const
{
  if (!tree_) return 0;
  const QScrollBar* bar = tree_->verticalScrollBar();
  if (tree_->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) return bar->value();
  // Scrolled by items: the rows above the first one shown.
  return bar->value() * std::max(1, tree_->sizeHintForRow(0));
}

// Returns early on the same value, so that a page reporting each paint of the tree does not cause
// needless repaints here.
void TQuillonDataTimelineSubFrame::SetPanY(float Y)
{
  if (panY_ == Y) return;
  panY_ = Y;
  update();
}

// The animation is only looked at, in mouseMoveEvent, to tell a sliding splitter from a moving
// pointer.
void TQuillonDataTimelineSubFrame::SetSplitterAnimationReference(QAbstractAnimation* Animation)
{
  splitterAnimation_ = Animation;
}

void TQuillonDataTimelineSubFrame::TimelineScrollBoxMouseLeave(TTimelineLeaveSource Source)
{
  const bool pointer = Source == TTimelineLeaveSource::Pointer;
  // Only a locked hint stays, and only when the pointer left; a drag ends only then too.
  if (!(hintLocked_ && pointer)) HideHint();
  if (pointer) panning_ = false;
}

// Sets how many pixels of the time span lie left of the frame's edge. With 30 days of 10 pixels
// the range is 0 to 300; at 300 the last day has just gone out at the left.
void TQuillonDataTimelineSubFrame::SetPan(float Offset)
{
  panOffset_ = std::clamp(Offset, 0.0F, static_cast<float>(numberOfDays_) * pixelsPerDay_);
}

// A positive Dy moves the content down, towards the tree's first row, as a downward drag does;
// hence the bar's value falls. The bar limits the value itself.
void TQuillonDataTimelineSubFrame::ScrollTreeBy(int Dy)
{
  if (!tree_ || Dy == 0) return;
  QScrollBar* bar = tree_->verticalScrollBar();
  if (tree_->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
    bar->setValue(bar->value() - Dy);
    return;
  }
  // Scrolled by items: as many rows as the pixels make, at least one.
  const int rowHeight = std::max(1, tree_->sizeHintForRow(0));
  // With rows of 20 pixels, 34 pixels are 1.7 and scroll 2 rows, while 3 pixels round to 0 and are
  // raised to 1, so that a small drag still moves the tree.
  const int rows = std::max(1, static_cast<int>(std::lround(std::abs(Dy) / static_cast<double>(rowHeight))));
  bar->setValue(bar->value() - (Dy > 0 ? rows : -rows));
}

void TQuillonDataTimelineSubFrame::Zoom(int Steps)
{
  if (Steps == 0) return;
  const float old = pixelsPerDay_;
  // The factor for zooming in is 1 / 0.95, so a step in and a step out cancel unless a limit of 1
  // or 20 pixels a day is reached. Only the sign of Steps counts.
  pixelsPerDay_ = std::clamp(pixelsPerDay_ * (Steps > 0 ? 1.052631579F : 0.95F), 1.0F, 20.0F);
  // Scaled with the zoom so the date at the left edge stays: a pan of 200 at 10 pixels is day 20,
  // and at 10.526 pixels it becomes about 210.5, still day 20.
  SetPan(panOffset_ / old * pixelsPerDay_);
  HideHint();
  update();
}

// Releases the lock and takes away the hint in each form it can have: the host's own, the bubble
// and a Qt tool tip. The fade is stopped before the opacity is set, so that it cannot raise it
// again.
void TQuillonDataTimelineSubFrame::HideHint()
{
  hintLocked_ = false;
  hintShown_ = false;
  if (hintHooks_.Hide) hintHooks_.Hide();
  if (hintBubble_) {
    hintBubble_->HintLocked = false;
    hintBubble_->StopFade();
    hintBubble_->SetOpacity(0);
    hintBubble_->hide();
  }
  QToolTip::hideText();
}

// Created at first use and then reused, so its labels keep the last text until FillHintBubble sets
// them. The text is filled in when the fade-in ends, which spares the lookups while the pointer
// just passes over.
TWorkScheduleHintBubble* TQuillonDataTimelineSubFrame::HintBubble()
{
  if (!hintBubble_) {
    // Over the whole window, so that it floats over the tree beside the timeline too.
    hintBubble_ = new TWorkScheduleHintBubble(window());
    hintBubble_->setObjectName(QStringLiteral("TimelineHintBubble"));
    hintBubble_->BaseInfo = &baseInfo_;
    hintBubble_->TimelineContainer = this;
    hintBubble_->OnFadeInFinished = [this] { FillHintBubble(); };
  }
  return hintBubble_;
}

// Copies the scale into the struct the bubble points to. It has to run before SetPosition or
// MoveToDate, because zoom, pan or start date may have changed since the last hint.
void TQuillonDataTimelineSubFrame::SyncBaseInfo()
{
  baseInfo_.StartDate = fromDate_;
  baseInfo_.NumberOfDays = numberOfDays_;
  baseInfo_.PixelsPerDay = pixelsPerDay_;
  baseInfo_.PanOffset = panOffset_;
}

// Shows the hint for the day at Position, or hides it when that day is outside the range. Big asks
// for the list of reports, Snap for the middle of the day. hintShown_ tells the caller whether a
// hint came up.
void TQuillonDataTimelineSubFrame::ShowHintAt(QPointF Position, bool Snap, bool Big)
{
  // An x of 27 with a pan of 200 at 10 pixels a day is 22.7, so day 22, which Snap then centres at
  // x 25. Rounding down, not towards 0, turns a point just left of the first day into -1, and so
  // hides the hint.
  const auto day = static_cast<int64_t>(std::floor((Position.x() + panOffset_) / pixelsPerDay_));
  if (day < 0 || day >= numberOfDays_) {
    HideHint();
    return;
  }
  markedDate_ = fromDate_ + static_cast<double>(day);
  hintPosition_ = Position;
  if (hintHooks_.Show) {
    // Another host shows the hint's text its own way.
    if (Snap) Position.setX((static_cast<double>(day) + 0.5) * pixelsPerDay_ - panOffset_);
    const QString text = HintText(NodeAtY(static_cast<int>(Position.y()), nullptr), markedDate_, Big);
    hintShown_ = true;
    hintHooks_.Show(mapToGlobal(Position.toPoint()), text, Big);
    return;
  }
  TWorkScheduleHintBubble* bubble = HintBubble();
  SyncBaseInfo();
  bubble->SetBig(Big);
  bubble->SetPosition(Snap, static_cast<float>(Position.x()), static_cast<float>(Position.y()));
  bubble->HintLocked = Big;
  hintShown_ = true;
  if (Big) {
    // Filled and shown at once; the fade-in SetPosition queued is stopped after it starts.
    bubble->StopFade();
    // The bubble is the timer's context, so the call is dropped if the bubble is destroyed first.
    QTimer::singleShot(0, bubble, [bubble] { bubble->StopFade(); });
    // Has to come before the fill, which returns at once while the opacity is 0.
    bubble->SetOpacity(1);
    FillHintBubble();
  }
}

// Writes the day's texts into the bubble, when its fade-in ends or at once for the big form. The
// date is taken from the bubble and the row from hintPosition_, as MoveToDate changes the one and
// not the other.
void TQuillonDataTimelineSubFrame::FillHintBubble()
{
  if (!hintBubble_ || hintBubble_->Opacity() <= 0) return;
  const TDateTime day = DateOf(hintBubble_->MarkedDate);
  markedDate_ = day;
  // The row under the bubble's tip: the pointer's row, also after the locked day moved.
  const std::shared_ptr<INorvanePTNode> node = NodeAtY(static_cast<int>(hintPosition_.y()), nullptr);
  const auto index = static_cast<int64_t>(day - fromDate_);
  bool hasHours = false;
  QString row;
  if (index >= 0 && index < numberOfDays_) row = RowLine(node, day, &hasHours);
  hintBubble_->raise();
  if (hintBubble_->Big()) {
    hintBubble_->HintLabel(2)->setText(row);
    const std::vector<TDataTimelineDayReport> reports = DayReports(node, day);
    for (int r = 1; r <= 5; ++r) {
      for (int c = 1; c <= 3; ++c) {
        // The bubble is reused, so a day with two reports has to blank rows 3 to 5 left by a
        // fuller day, tool tips included.
        hintBubble_->DataLabel(r, c)->clear();
        hintBubble_->DataLabel(r, c)->setToolTip(QString());
      }
      if (static_cast<size_t>(r) > reports.size()) continue;
      const TDataTimelineDayReport& report = reports[static_cast<size_t>(r - 1)];
      hintBubble_->DataLabel(r, 1)->setText(report.Hours);
      hintBubble_->DataLabel(r, 2)->setText(report.Initials);
      hintBubble_->DataLabel(r, 2)->setToolTip(report.FullName);
      hintBubble_->DataLabel(r, 3)->setText(report.Text);
      hintBubble_->DataLabel(r, 3)->setToolTip(report.Comment);
    }
  } else {
    std::string caption, name, comment;
    if (dr_) NorvaneWorkSchedule_DayDescription(NorvaneWorkSchedule_FindRuleForDate(0, *dr_, day), caption, name, comment);
    if (day == DateOf(GetToday()) && row.isEmpty()) row = QStringLiteral("Today");
    hintBubble_->HintLabel(2)->setText(row);
    hintBubble_->HintLabel(3)->setText(QString::fromStdString(caption));
    hintBubble_->HintLabel(4)->setText(QString::fromStdString(name));
    hintBubble_->HintLabel(5)->setText(hasHours ? QStringLiteral("(Right click to show entries.)")
                                                : QString::fromStdString(comment));
  }
  // Called after the last label is set, so that the bubble takes all the new texts into account.
  hintBubble_->UpdateAfterChangedText();
}

// Returns true when the key was used. Apart from a move of the locked hint, each key that is used
// hides the hint and repaints. The order of the tests matters: the arrows for a locked hint come
// before those that pan.
bool TQuillonDataTimelineSubFrame::KeyDownHandler(QKeyEvent* Event)
{
  const int key = Event->key();
  const QString text = Event->text();
  if (key == Qt::Key_Home || text == u"h") {
    SetPan(0);
  } else if (text == u"+" || text == u"-") {
    // The pan is kept in pixels: the date at the left edge may move.
    pixelsPerDay_ = text == u"+" ? std::min(pixelsPerDay_ + 1, 20.0F) : std::max(pixelsPerDay_ - 1, 1.0F);
  } else if (hintLocked_ && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    // The locked hint moves a day on or back while that day is in view.
    const double x = hintPosition_.x() + (key == Qt::Key_Right ? pixelsPerDay_ : -pixelsPerDay_);
    const TDateTime day = markedDate_ + (key == Qt::Key_Right ? 1 : -1);
    // The new place must lie inside the frame and the new day inside the loaded range; otherwise
    // the hint stays where it is and the key still counts as used.
    if (x > 0 && x < width() && day >= fromDate_ && day < fromDate_ + numberOfDays_) {
      if (hintBubble_ && hintBubble_->isVisible() && !hintHooks_.Show) {
        SyncBaseInfo();
        // The stored x moves only when the bubble did, so that the next key starts from the place
        // shown.
        if (hintBubble_->MoveToDate(day)) hintPosition_.setX(x);
      } else {
        ShowHintAt(QPointF(x, hintPosition_.y()), true, true);
      }
    }
    hintLocked_ = true;
    return true;
  } else if (key == Qt::Key_Up || text == u"w" || key == Qt::Key_Down || text == u"s") {
    // The arrows and their letters move the tree by 34 pixels, or by the rows that makes when it
    // scrolls by items; up passes a positive value, as ScrollTreeBy expects.
    ScrollTreeBy(key == Qt::Key_Up || text == u"w" ? 34 : -34);
  } else if (key == Qt::Key_Left || text == u"a" || key == Qt::Key_Right || text == u"d") {
    SetPan(panOffset_ + (key == Qt::Key_Left || text == u"a" ? -20.0F : 20.0F));
  } else {
    return false;
  }
  HideHint();
  update();
  return true;
}

// The right button shows the big hint and locks it; the left button hides the hint and starts a
// drag.
void TQuillonDataTimelineSubFrame::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::RightButton) {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    ShowHintAt(Event->position(), true, true);
    // Locked only if a hint came up: outside the loaded days ShowHintAt has hidden it, and a lock
    // would then block the hover hints.
    hintLocked_ = hintShown_;
  } else if (Event->button() == Qt::LeftButton) {
    HideHint();
    panning_ = true;
    panStart_ = Event->position();
  }
}

// During a drag the pan follows x and the tree follows y, without hints. Otherwise a small hint
// follows the pointer below the header, unless one is locked.
void TQuillonDataTimelineSubFrame::mouseMoveEvent(QMouseEvent* Event)
{
  if (panning_) {
    // Dragging left by 15 pixels raises the offset by 15 and brings later days into view.
    SetPan(panOffset_ + static_cast<float>(panStart_.x() - Event->position().x()));
    ScrollTreeBy(static_cast<int>(std::lround(Event->position().y() - panStart_.y())));
    // Moved along with each event, so the next difference covers only the new part of the drag and
    // is not added twice.
    panStart_ = Event->position();
    HideHint();
    update();
    return;
  }
  // The splitter sliding under a still pointer is no move of the user's.
  if (splitterAnimation_ && splitterAnimation_->state() == QAbstractAnimation::Running) return;
  if (hintLocked_ || Event->position().y() <= kHeaderHeight) return;
  ShowHintAt(Event->position(), false, false);
}

void TQuillonDataTimelineSubFrame::mouseReleaseEvent(QMouseEvent*) { panning_ = false; }

void TQuillonDataTimelineSubFrame::wheelEvent(QWheelEvent* Event)
{
  // One event is one zoom step, however large its delta is.
  Zoom(Event->angleDelta().y() > 0 ? 1 : -1);
  Event->accept();
}

void TQuillonDataTimelineSubFrame::leaveEvent(QEvent*) { TimelineScrollBoxMouseLeave(TTimelineLeaveSource::Pointer); }

}  // namespace quillon
