/*
 * Builds the overlay card of a project in two stages: the constructor lays out symbol, title,
 * description, status and table headings at once, and a single-shot timer later fills the
 * developer rows and the statistics. Those figures combine planned, reported and remaining work,
 * gathered per person and for the whole project. The second half turns the surroundings of a plan
 * item into Markdown text, which a side widget parses and renders. Card and summary pick and sort
 * deputies and team members through the same helpers, so both list people in the same order.
 */
#include "views/overlay/TQuillon_DescriptionContent_Project.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/Clock.h"
#include "core/DisplayDateText.h"
#include "core/FormatSettings.h"
#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/overlay/DescriptionCardSupport.h"
#include "views/overlay/DescriptionCardWords.h"
#include "widgets/MessageService.h"
#include "widgets/OpenUrlUtil.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

using TTeamPersonRow = std::shared_ptr<INorvanePersonsItem>;

// Decodes both texts as UTF-8 and compares them by Unicode value without regard to case. No locale
// collation takes part, so "Z" sorts before "Ä".
int TeamCompareNoCase(const std::string& L, const std::string& R)
{
  return QString::compare(QString::fromStdString(L), QString::fromStdString(R), Qt::CaseInsensitive);
}

// Project-team order: last name, first name, id.
bool TeamLess(const TTeamPersonRow& L, const TTeamPersonRow& R)
{
  if (const int c = TeamCompareNoCase(L->GetLastName(), R->GetLastName()))
    return c < 0;
  if (const int c = TeamCompareNoCase(L->GetFirstName(), R->GetFirstName()))
    return c < 0;
  // The id settles equal names, which gives people with different ids a fixed order although
  // std::sort is not stable.
  return L->GetPersonID() < R->GetPersonID();
}

// Deputy order: last name, first name, initials, id.
bool DeputyLess(const TTeamPersonRow& L, const TTeamPersonRow& R)
{
  if (const int c = TeamCompareNoCase(L->GetLastName(), R->GetLastName()))
    return c < 0;
  if (const int c = TeamCompareNoCase(L->GetFirstName(), R->GetFirstName()))
    return c < 0;
  if (const int c = TeamCompareNoCase(L->GetInitials(), R->GetInitials()))
    return c < 0;
  return L->GetPersonID() < R->GetPersonID();
}

// Walks the whole person list and keeps the undeleted people whom the person dialog's own rule
// names deputies of this project. Callers skip the walk when the project's deputy field is empty.
std::vector<TTeamPersonRow> ProjectDeputies(const INorvaneDataStore& DR, const INorvaneProjectsItem& Project)
{
  std::vector<TTeamPersonRow> deputies;
  for (const auto& person : DR.GetPersonsList()) {
    if (person && !person->GetIsDeleted() && NorvanePersonDialog_IsDeputyManager(*person, Project))
      deputies.push_back(person);
  }
  std::sort(deputies.begin(), deputies.end(), DeputyLess);
  return deputies;
}

// The team is derived from the activities, not stored: whoever is the developer of at least one
// undeleted activity of the project belongs to it. A developer id without a person row drops out,
// and the deleted flag of a person is not consulted here, unlike for deputies.
std::vector<TTeamPersonRow> ProjectTeam(const INorvaneDataStore& DR, int32_t PrjId)
{
  // A set, so that a developer with many activities is still looked up as one id.
  std::set<int32_t> ids;
  for (const auto& act : DR.GetActList()) {
    if (act && !act->GetIsDeleted() && act->GetPrjId() == PrjId)
      ids.insert(act->GetDeveloperId());
  }
  std::vector<TTeamPersonRow> team;
  for (const auto& person : DR.GetPersonsList()) {
    if (person && ids.count(person->GetPersonID()) != 0)
      team.push_back(person);
  }
  std::sort(team.begin(), team.end(), TeamLess);
  return team;
}

QString TeamHours(double Value)
{
  return QString::fromStdString(FormatFloat(Value, 0, DigitGrouping::None));
}

// Text at the right of a column Width characters wide; a text as wide as its column or wider (the
// "not within the plan's horizon" of a date the plan never reaches) keeps two blanks from the
// column before it instead of running into that column's text.
QString RightAligned(const QString& Text, int Width)
{
  // A text one character short of the column takes this branch too, so at least two blanks always
  // precede it. With Width 9, seven characters are padded to 9, while eight become 10 and push the
  // following columns one place to the right.
  if (Text.size() >= Width - 1)
    return QStringLiteral("  ") + Text;
  return Text.rightJustified(Width, QChar(u' '));
}

QString TeamDateOrDash(TDateTime Date)
{
  // Callers start their dates at 0 for "none found", which shows as a dash here.
  return Date <= 1 ? QStringLiteral("-") : CardDateText(Date);
}

// Reported hours of one person in one project; the statistics row passes person 0 for its project
// figure. Missing data or an exception counts as 0 hours, so the rest of the card is still filled.
double TeamReportedHours(INorvaneDataStore& DR, int32_t PersonId, int32_t PrjId)
{
  const auto reported = DR.GetReportedData();
  if (!reported)
    return 0;
  try {
    return reported->GetWorkSum(PersonId, PrjId, 0, 0, 0, 0, Now() + 10000, BILLABLE_DONTCARE, true);
  } catch (const std::exception& error) {
    LogPrint(std::string("Reading the reported work failed: ") + error.what(), LogPrintLevel_Error);
    return 0;
  }
}

}  // namespace

// Draws five small rings joined by bars as one closed outline. Discs of radius 4 and the bars are
// merged first, then discs of radius 3 are cut out, which leaves rings 1 unit thick and also
// removes the bar ends that reach into them.
QPainterPath DescriptionOverlayProjectNetworkPath()
{
  static const QPointF centres[] = {{7, 11}, {18, 6.5}, {29, 15}, {15, 19}, {18, 30}};
  static const int bars[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 4}, {0, 3}};
  QPainterPath outline;
  // Discs and bars overlap; under the odd-even rule each simple overlap would become a gap.
  outline.setFillRule(Qt::WindingFill);
  for (const QPointF& c : centres)
    outline.addEllipse(c, 4, 4);
  for (const auto& bar : bars) {
    const QLineF line(centres[bar[0]], centres[bar[1]]);
    // The unit normal, halved, is the offset to either side, so each bar is 1 unit wide. For a
    // line from (0,0) to (10,0) half is (0,-0.5), and the corners are (0,-0.5), (10,-0.5),
    // (10,0.5) and (0,0.5).
    const QLineF normal = line.normalVector().unitVector();
    const QPointF half = (normal.p2() - normal.p1()) * 0.5;
    QPainterPath piece;
    piece.moveTo(line.p1() + half);
    piece.lineTo(line.p2() + half);
    piece.lineTo(line.p2() - half);
    piece.lineTo(line.p1() - half);
    piece.closeSubpath();
    outline.addPath(piece);
  }
  outline = outline.simplified();
  QPainterPath holes;
  for (const QPointF& c : centres)
    holes.addEllipse(c, 3, 3);
  return outline.subtracted(holes);
}

// --- Project card ---

TQuillon_DescriptionContent_Project::TQuillon_DescriptionContent_Project(QWidget* Owner,
                                                                         std::shared_ptr<INorvanePTProjectNode> Node,
                                                                         std::shared_ptr<INorvaneDataStore> DataRegistry,
                                                                         TDescriptionCardHandler Exit,
                                                                         TDescriptionCardHandler NeedToSave)
    : TQuillon_DescriptionContent(Owner), ProjectNode(std::move(Node)), DR(std::move(DataRegistry)),
      ExitHandler(std::move(Exit)), SetNeedToSave(std::move(NeedToSave))
{
  setObjectName(QStringLiteral("TQuillon_DescriptionContent_Project"));
  const auto& project = ProjectNode->GetProjectItem();
  const bool mayEdit = CardMayEditProject(project.get());
  // Read once here and used again by the delayed update, so the headings and the rows below them
  // agree on whether the scheduling columns exist, even if the status changes in between.
  ShowScheduledInfo = project->GetPrjStatus() == PRJSTATUS_ACTIVE;
  const QString manager = CardPersonName(*DR, project->GetAdministrator());

  // Holds back repainting until the widgets are in place; it must be switched on again below or
  // the card stays blank.
  setUpdatesEnabled(false);
  AddSymbolBox(60)->OnDraw = [this](QPainter& P, const QRectF& A) { SymbolPaintBoxDraw(P, A); };
  AddTitle(QString::fromStdString(project->GetPrjName()));
  AddCenterInfo(manager);
  // Written into the row the node holds then: a reload may have given the node a new row.
  const std::weak_ptr<INorvanePTProjectNode> node = ProjectNode;
  AddDescription(QString::fromStdString(project->GetDescription()), !mayEdit, 4900, [this, node](const QString& Text) {
    const auto held = node.lock();
    if (const auto item = held ? held->GetProjectItem() : nullptr)
      item->SetDescription(Text.toStdString());
    if (SetNeedToSave)
      SetNeedToSave(this);
  });

  std::vector<TProjectDeputy> deputies;
  // An id of 0 stands for no current user, so it never marks a deputy as oneself.
  const int32_t me = GetCurrentUserId();
  if (!project->GetDeputyAdministrators().empty()) {
    for (const auto& person : ProjectDeputies(*DR, *project))
      deputies.push_back({QString::fromStdString(person->GetInitials()), person->GetPersonID() == me && me != 0,
                          ColorFromIndex(person->GetColor(), 0, 0.3, 0.5)});
  }
  auto* status = AddWordsLabel(5000, 70);
  status->setObjectName(QStringLiteral("txtStatusInfo"));
  status->SetWords(ProjectStatusWords(project->GetPrjStatus(), manager, deputies));
  SetStatusLabel(status);

  lDevelopers = AddWordsLabel(6000, 0);
  lDevelopers->setObjectName(QStringLiteral("lDevelopers"));
  lDevelopers->setContentsMargins(0, 12, 0, 0);
  // The heading and the rows are separate labels whose columns line up only by character counts,
  // so a change to a text or width here needs the matching change in the delayed update.
  TStyledWords heading{MonoWord(QStringLiteral("Assigned Developers").leftJustified(32, QChar(u' ')), 14)};
  if (ShowScheduledInfo)
    heading.push_back(MonoWord(QStringLiteral("Scheduled  Unscheduled    Work done          Next scheduled date"), 11));
  lDevelopers->SetWords(heading);
  // A wrapped line would break the column alignment, hence no wrapping in any of the three table
  // labels.
  lDevelopers->setWordWrap(false);
  AddRule(6001, QString());
  txtDevelopers = AddWordsLabel(7000, 0, 16);
  txtDevelopers->setObjectName(QStringLiteral("txtDevelopers"));
  txtDevelopers->setWordWrap(false);
  AddRule(7501, QString(), 12);
  txtStatisticsInfo = AddWordsLabel(8000, 6, 6);
  txtStatisticsInfo->setObjectName(QStringLiteral("txtStatisticsInfo"));
  txtStatisticsInfo->setWordWrap(false);

  FinishDescription();
  setUpdatesEnabled(true);

  // Until the timer fires the card shows its headings with empty tables. The timer is a child of
  // the card, so it goes away with the card and cannot call into a destroyed one.
  DelayedUpdateTimer = new QTimer(this);
  DelayedUpdateTimer->setSingleShot(true);
  DelayedUpdateTimer->setInterval(kDelayedUpdateMs);
  connect(DelayedUpdateTimer, &QTimer::timeout, this, [this] { DelayedUpdate(); });
  DelayedUpdateTimer->start();
}

// Fills both tables from one pass over the planned work plus the activity, person and milestone
// lists. It takes effect once: a direct call before the timeout stops the timer, and later calls
// return at once.
void TQuillon_DescriptionContent_Project::DelayedUpdate()
{
  if (delayedDone_)
    return;
  // Set before the reading starts, so a failed read is not repeated and the tables stay empty.
  delayedDone_ = true;
  DelayedUpdateTimer->stop();
  const auto& project = ProjectNode->GetProjectItem();
  const int32_t prjId = project->GetPrjID();

  TNorvaneTimeDataReferenceArray references;
  bool read = false;
  try {
    const auto future = DR->GetFutureData();
    read = future && future->GetReferenceArray(0, references);
  } catch (const std::exception& error) {
    LogPrint(std::string("Reading the planned work failed: ") + error.what(), LogPrintLevel_Error);
  }
  if (!read)
    return;

  // Per person of this project: scheduled hours and the earliest date.
  struct TPlanned {
    double TeamHours = 0;
    // 0 means no date seen yet; the first reference then sets it whatever its date.
    TDateTime First = 0;
  };
  std::map<int32_t, TPlanned> planned;
  double projectPlanned = 0;
  TDateTime projectFirst = 0;
  TDateTime projectLast = 0;
  // The array also holds work of other projects, which is skipped. Two references of one person, 4
  // hours on day 100 and 3 hours on day 98, give that person 7 hours with first date 98, and add
  // the same 7 hours to the project total.
  for (const auto& reference : references) {
    if (reference.PrjId != prjId)
      continue;
    TPlanned& p = planned[reference.PersonId];
    p.TeamHours += reference.Work;
    if (p.First == 0 || reference.Date < p.First)
      p.First = reference.Date;
    // The project total takes in every reference of the project, also those of a person who is not
    // in the team rows.
    projectPlanned += reference.Work;
    if (projectFirst == 0 || reference.Date < projectFirst)
      projectFirst = reference.Date;
    projectLast = std::max(projectLast, reference.Date);
  }

  TStyledWords rows;
  for (const auto& person : ProjectTeam(*DR, prjId)) {
    TStyledWord initials = MonoWord(QString::fromStdString(person->GetInitials()), 14);
    initials.Background = ColorFromIndex(person->GetColor(), 0, 0.3, 0.5);
    rows.push_back(initials);
    const QString name = QString::fromStdString(" " + person->GetFirstName() + " " + person->GetLastName());
    // Initials and name share 30 characters, so the figures start at the same place in each row.
    // Initials of 3 characters leave 27 for the name, and a longer name is cut because
    // leftJustified is told to truncate.
    const int nameWidth = std::max(0, 30 - int(initials.Text.size()));
    rows.push_back(MonoWord(name.leftJustified(nameWidth, QChar(u' '), true), 14));
    if (ShowScheduledInfo) {
      const auto found = planned.find(person->GetPersonID());
      const double scheduled = found != planned.end() ? found->second.TeamHours : 0;
      double unscheduled = 0;
      // Sums the expected time left of this person's activities in the project, counting only the
      // two statuses tested below. The full activity list is walked again for each team member.
      for (const auto& act : DR->GetActList()) {
        if (act && !act->GetIsDeleted() && act->GetPrjId() == prjId && act->GetDeveloperId() == person->GetPersonID() &&
            (act->GetStatus() == ACTSTATUS_COMPLEBUTRISK || act->GetStatus() == ACTSTATUS_ONGOING))
          unscheduled += act->GetTimeLeft_Exp();
      }
      // The widths 9, 13, 13 and 29 put the right edges at 9, 22, 35 and 64, exactly where the
      // words of the small heading text end.
      QString columns = RightAligned(TeamHours(scheduled), 9) + RightAligned(TeamHours(unscheduled), 13) +
                        RightAligned(TeamHours(TeamReportedHours(*DR, person->GetPersonID(), prjId)), 13);
      // The date is the last column, so leaving it out for someone without planned work shifts
      // nothing else.
      if (found != planned.end())
        columns += RightAligned(CardDateText(found->second.First), 29);
      rows.push_back(MonoWord(columns, 11));
    }
    rows.push_back(MonoWord(QStringLiteral("\n"), 11));
  }
  txtDevelopers->SetWords(std::move(rows));

  // Entries lie 5 percent apart, as the headings show: index 10 is the median, 14 is 70 percent
  // and 18 is 90 percent. The distribution therefore needs at least 19 entries.
  const auto dist = project->GetTimeLeftDist();
  TStyledWords statistics{
      MonoWord(QStringLiteral("Work done                 Work left:   Median         P70          p90           ") +
                   (ShowScheduledInfo ? QStringLiteral("Scheduled work") : QString()),
               11),
      MonoWord(QStringLiteral("\n"), 14)};
  // The heading is set in size 11 and the figures in size 14, so the widths are scaled to match.
  // The p90 heading ends after 70 characters, 70 x 11 = 770, and its figure after 7 + 28 + 10 + 10
  // = 55 characters, 55 x 14 = 770.
  QString row = RightAligned(TeamHours(TeamReportedHours(*DR, 0, prjId)), 7) + RightAligned(TeamHours(dist[10]), 28) + RightAligned(TeamHours(dist[14]), 10) +
                RightAligned(TeamHours(dist[18]), 10);
  if (ShowScheduledInfo)
    row += RightAligned(TeamHours(projectPlanned), 20);
  statistics.push_back(MonoWord(row, 14, QFont::ExtraBold));
  statistics.push_back(MonoWord(QStringLiteral("\n"), 14));

  if (ShowScheduledInfo) {
    // The smallest number is the top priority and 0 means none found: priorities 30, 10 and 20
    // give 10.
    int topPriority = 0;
    TDateTime lastP90 = 0;
    for (const auto& milestone : DR->GetMilestonesList()) {
      if (!milestone || milestone->GetIsDeleted() || milestone->GetPrjId() != prjId || !milestone->GetPriopoint())
        continue;
      if (topPriority == 0 || milestone->GetPriority() < topPriority)
        topPriority = milestone->GetPriority();
      // The latest p90 date of all priority points of the project, not the date of the one with
      // the top priority.
      lastP90 = std::max(lastP90, milestone->GetDateDone_P90());
    }
    // Without a priority point the whole block is left out, including the project's first and last
    // scheduled dates.
    if (topPriority != 0) {
      statistics.push_back(MonoWord(QStringLiteral("\n"), 14));
      statistics.push_back(MonoWord(
          QStringLiteral("Priority                  Next scheduled date      Last scheduled date                 p90 date\n"),
          11));
      const QString dates = RightAligned(QString::number(topPriority), 7) + RightAligned(TeamDateOrDash(projectFirst), 28) +
                            RightAligned(TeamDateOrDash(projectLast), 20);
      if (lastP90 >= kDisplayDateBeyondHorizon) {
        // The marker is longer than a date: in the headings' size it stays inside the card.
        statistics.push_back(MonoWord(dates, 14, QFont::ExtraBold));
        statistics.push_back(MonoWord(RightAligned(TeamDateOrDash(lastP90), 20), 11, QFont::ExtraBold));
      } else {
        statistics.push_back(MonoWord(dates + RightAligned(TeamDateOrDash(lastP90), 20), 14, QFont::ExtraBold));
      }
      statistics.push_back(MonoWord(QStringLiteral("\n"), 14));
    }
  }
  txtStatisticsInfo->SetWords(std::move(statistics));
}

// Paints a filled disc, the network sign on it, and last the disc's edge, so that the edge lies on
// top of the fill.
void TQuillon_DescriptionContent_Project::SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const
{
  const QPointF centre(Area.width() * 0.5, 30);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor::fromRgba(DescriptionOverlayStyle().LineResolvedColor));
  Painter.drawEllipse(centre, 27, 27);
  QTransform transform;
  // Points are scaled first and then moved. The sign reaches from y 2.5 to 34, which becomes 11.25
  // to 52.2, inside the disc that spans 3 to 57.
  transform.translate(centre.x() - 24, 8);
  transform.scale(1.3, 1.3);
  const QColor line = QColor::fromRgba(0x80CA68E8);
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(line, 2));
  // The path is mapped instead of the painter being transformed, so the pen keeps its width of 2
  // and is not scaled by 1.3.
  Painter.drawPath(transform.map(DescriptionOverlayProjectNetworkPath()));
  Painter.drawEllipse(centre, 27, 27);
}

// --- Project information summary ---

QString TDescriptionOverlay_PrjInfoSummary::BuildMarkDown(const std::shared_ptr<INorvanePTNode>& Node,
                                                          const INorvaneDataStore& DR,
                                                          std::shared_ptr<INorvanePTProjectNode>* ProjectNode)
{
  // Climbs to the enclosing project. This relies on the enum order: node types below a project
  // must have larger values than NPTNODE_PROJECT, and a walk that ends on a smaller one or at the
  // root yields no project node.
  std::shared_ptr<INorvanePTNode> walk = Node;
  while (walk && walk->GetNodeType() > NPTNODE_PROJECT)
    walk = walk->Parent();
  if (ProjectNode != nullptr)
    *ProjectNode = walk && walk->GetNodeType() == NPTNODE_PROJECT
                       ? std::static_pointer_cast<INorvanePTProjectNode>(walk)
                       : nullptr;
  // Only the four item kinds below supply a project id. For a group, a project node or no node it
  // stays -1 and the text is "No Information", although the project node may already have been
  // handed out above.
  int32_t prjId = -1;
  switch (Node ? Node->GetNodeType() : NPTNODE_EMPTY) {
  case NPTNODE_ACT:
  case NPTNODE_MILESTONE:
  case NPTNODE_EXTACT:
  case NPTNODE_DISCRISK:
    if (const auto* item = dynamic_cast<const INorvaneProjectsSubItem*>(Node->GetNodeItem().get()))
      prjId = item->GetPrjId();
    break;
  default: break;
  }
  const auto project = prjId >= 1 ? DR.GetProjectsItem(prjId) : nullptr;
  if (!project)
    return QStringLiteral("# No Information");

  QStringList lines;
  lines << QStringLiteral("# ") + QString::fromStdString(project->GetPrjName());
  lines << QStringLiteral("Status: **") + NorvaneProjectDialog_ProjectStatusText(project->GetPrjStatus()) +
               QStringLiteral("**");
  QString managerLine = QStringLiteral("Project Manager: **") + CardPersonName(DR, project->GetAdministrator()) +
                        QStringLiteral("**");
  const std::vector<TTeamPersonRow> deputies =
      project->GetDeputyAdministrators().empty() ? std::vector<TTeamPersonRow>{} : ProjectDeputies(DR, *project);
  if (!deputies.empty()) {
    QStringList initials;
    const int32_t me = GetCurrentUserId();
    for (const auto& person : deputies) {
      const QString text = QString::fromStdString(person->GetInitials());
      // The current user's initials are set in bold, so the line can end in " + [AB, **CD**]" when
      // CD is signed in.
      initials << (person->GetPersonID() == me && me != 0 ? QStringLiteral("**") + text + QStringLiteral("**") : text);
    }
    managerLine += QStringLiteral(" + [") + initials.join(QStringLiteral(", ")) + QStringLiteral("]");
  }
  lines << managerLine;
  lines << QStringLiteral("*Description:*");
  // Inserted as written, so Markdown inside the description becomes part of the summary.
  lines << QString::fromStdString(project->GetDescription());

  // Enclosing groups, outermost first.
  std::vector<std::shared_ptr<INorvanePTNode>> groups;
  // Node cannot be null here, because without it no project was found and the function has
  // returned. Inserting at the front turns the inside-out climb into outermost first; ancestors of
  // other kinds are passed over.
  for (auto parent = Node->Parent(); parent && parent->GetNodeType() != NPTNODE_PROJECT; parent = parent->Parent()) {
    if (parent->GetNodeType() == NPTNODE_ACTGROUP)
      groups.insert(groups.begin(), parent);
  }
  const QString rule(30, QChar(u'_'));
  for (const auto& group : groups) {
    const auto& item = static_cast<const INorvanePTActGroupNode&>(*group).GetActGroupItem();
    lines << rule;
    lines << QStringLiteral("# Group: ") + QString::fromStdString(item->GetGrpName());
    lines << QString::fromStdString(item->GetDescription());
  }

  lines << rule;
  lines << QStringLiteral("# Project Team");
  for (const auto& person : ProjectTeam(DR, prjId)) {
    const QString name = QString::fromStdString(person->GetFirstName() + " " + person->GetLastName());
    // The manager is highlighted only when also a developer of some activity, since the team comes
    // from the activities alone.
    if (person->GetPersonID() == project->GetAdministrator())
      lines << QStringLiteral(" **") + name + QStringLiteral("**");
    else
      lines << QStringLiteral(" ") + name;
  }
  return lines.join(QChar(u'\n'));
}

TDescriptionOverlay_PrjInfoSummary::TDescriptionOverlay_PrjInfoSummary(QWidget* Owner,
                                                                       const std::shared_ptr<INorvanePTNode>& Node,
                                                                       const std::shared_ptr<INorvaneDataStore>& DR)
    : QWidget(Owner), view_(new FlatMarkDownView(this))
{
  setObjectName(QStringLiteral("txtLeftContent"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(view_);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setStyleSheet(QStringLiteral("background: transparent;"));
  // The height follows the text instead: a document 120.3 high gives 121 + 8 = 129. The connection
  // is made before the text is rendered at the end, so the first layout already sets the height.
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The summary is as tall as its text: the side panel scrolls, not the summary.
  connect(view_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this](const QSizeF& Size) { view_->setFixedHeight(int(std::ceil(Size.height())) + 8); });
  InteractionHandler.ReadOnlyMode = true;
  InteractionHandler.OnLink = [this](const std::u16string& Data) {
    const QString text = QString::fromStdU16String(Data);
    // Links with a known scheme are opened after a question, and declining does nothing further.
    // Any other link text goes to the clipboard.
    if (IsMarkDownLinkScheme(Data)) {
      if (AskYesNo(TQuillonMessageKind::Confirmation,
                   QStringLiteral("Do you want to open \"") + text + QStringLiteral("\" ?"), this))
        OpenUrlUtil_OpenUrl(text);
      return;
    }
    if (QClipboard* clipboard = QApplication::clipboard())
      clipboard->setText(text);
  };
  InteractionHandler.OnCopy = [](const std::u16string& Data) {
    if (QClipboard* clipboard = QApplication::clipboard())
      clipboard->setText(QString::fromStdU16String(Data));
  };
  view_->SetHandler(&InteractionHandler);
  markDown_ = BuildMarkDown(Node, *DR, &ActiveProjectNode);
  // Text, parsed elements and display build on each other in this order; the renderer receives the
  // address of the member list, so it has to be filled first.
  ParseFlatMarkDown(markDown_.toStdU16String(), elements_);
  RenderFlatMarkDownToLabel(&elements_, view_, &InteractionHandler);
}

}  // namespace quillon
