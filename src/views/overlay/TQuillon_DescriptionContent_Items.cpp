/*
 * Builds the cards for external activities, milestones, discrete risks and activity groups on one
 * shared pattern. Each constructor reads the row and its project, decides who may edit, stacks
 * title, place, description and status sentence, and then fits the memo; the risk card adds its
 * update rows after that. Description edits reach the row through WriteDescriptionInto. On the
 * first three cards a user with edit rights also gets a button for a modal dialog, after which
 * SaveAndExit calls the save handler and then the exit handler, provided the card still exists.
 * The symbols are drawn from the node's current data at each paint.
 */
#include "views/overlay/TQuillon_DescriptionContent_Items.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

#include "core/Clock.h"
#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/plan/NorvaneDiscRiskDialog.h"
#include "dialogs/plan/NorvaneExtActDialog.h"
#include "dialogs/plan/NorvaneMilestoneDialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/DescriptionCardSupport.h"
#include "views/overlay/DescriptionCardWords.h"
#include "widgets/SvgPathData.h"

namespace quillon {
namespace {

// The description memo of a node's row: its text goes into the row the node holds when the text
// is written (a reload may have given the node a new row since the card opened), the change to
// the overlay.
template <class Node, class Item>
std::function<void(const QString&)> WriteDescriptionInto(const std::shared_ptr<Node>& RowNode,
                                                         const std::shared_ptr<Item>& (Node::*RowOf)() const,
                                                         QObject* Card, const TDescriptionCardHandler& SetNeedToSave)
{
  // The returned function holds the node weakly and a copy of the handler, but Card is a plain
  // pointer. That works because AddDescription connects the function with the card as its context,
  // so it is no longer called once the card is gone.
  const std::weak_ptr<Node> node = RowNode;
  return [node, RowOf, Card, SetNeedToSave](const QString& Text) {
    const auto held = node.lock();
    // RowOf is the getter to call, GetMilestoneItem for a milestone for example, so one function
    // serves four node types. The row is held by its own shared pointer while it is written, even
    // if the node gets another row meanwhile.
    if (const auto item = held ? ((*held).*RowOf)() : nullptr)
      item->SetDescription(Text.toStdString());
    if (SetNeedToSave)
      SetNeedToSave(Card);
  };
}

// After an edit dialog: the overlay saves and closes.
void SaveAndExit(QObject* Card, const TDescriptionCardHandler& SetNeedToSave, const TDescriptionCardHandler& Exit)
{
  // The change is reported before leaving, so the overlay already knows of it when it is told to
  // close. Either handler may be empty.
  if (SetNeedToSave)
    SetNeedToSave(Card);
  if (Exit)
    Exit(Card);
}

QPainterPath StylePath(const std::string& Data)
{
  // The text is parsed at each call, so the paint methods pay for it on every paint.
  return SvgPathToPainterPath(QString::fromStdString(Data));
}

}  // namespace

// --- External activity ---

TQuillon_DescriptionContent_ExtAct::TQuillon_DescriptionContent_ExtAct(QWidget* Owner,
                                                                       std::shared_ptr<INorvanePTExtActivityNode> Node,
                                                                       std::shared_ptr<INorvaneDataStore> DataRegistry,
                                                                       TDescriptionCardHandler Exit,
                                                                       TDescriptionCardHandler NeedToSave)
    : TQuillon_DescriptionContent(Owner), ExtActNode(std::move(Node)), DR(std::move(DataRegistry)),
      ExitHandler(std::move(Exit)), SetNeedToSave(std::move(NeedToSave))
{
  setObjectName(QStringLiteral("TQuillon_DescriptionContent_ExtAct"));
  const auto& item = ExtActNode->GetExtActivityItem();
  const auto project = DR->GetProjectsItem(item->GetPrjId());
  // The supervisor is tested first and may edit even if the project can't be found.
  EditAllowed = IsCurrentUser(item->GetActManager()) || CardMayEditProject(project.get());

  setUpdatesEnabled(false);
  AddSymbolBox(50)->OnDraw = [this](QPainter& P, const QRectF& A) { SymbolPaintBoxDraw(P, A); };
  AddTitle(QString::fromStdString(item->GetExtActName()));
  AddCenterInfo(project ? QString::fromStdString(ExtActNode->GetNamePath(false)) : MissingProjectName());
  AddDescription(QString::fromStdString(item->GetDescription()), !EditAllowed, 4900,
                 WriteDescriptionInto(ExtActNode, &INorvanePTExtActivityNode::GetExtActivityItem, this, SetNeedToSave));
  auto* supervisor = new QLabel(QStringLiteral("Supervisor: ") + CardPersonNameWithInitials(*DR, item->GetActManager()));
  supervisor->setObjectName(QStringLiteral("txtDeveloper"));
  // The splitter of this card has key 4900, so this label at 4600 sits between the memo and its
  // drag handle.
  AddStacked(supervisor, 4600);

  TExtActCardFacts facts;
  facts.Ready = item->GetReady();
  facts.StartDate = item->GetStartDate();
  facts.ReadyDate = item->GetReadyDate();
  facts.DateDone_Exp = item->GetDateDone_Exp();
  facts.TimeEst_P1 = item->GetTimeEst_P1();
  facts.TimeEst_P2 = item->GetTimeEst_P2();
  // The sentence is worded for the moment the card is made and isn't reworded while it stays open.
  facts.Now = Now();
  auto* status = AddWordsLabel(5000, 70);
  status->setObjectName(QStringLiteral("txtStatusInfo"));
  status->SetWords(ExtActStatusWords(facts));
  SetStatusLabel(status);

  // Without edit rights no button is made and buttonUpdateDialog isn't set, so code using it has
  // to expect that.
  if (EditAllowed) {
    buttonUpdateDialog = AddButtonRow(10000, QStringLiteral("Edit External Activity"),
                                      QStringLiteral("Open dialog to edit external activity."), 150, 6);
    connect(buttonUpdateDialog, &QPushButton::clicked, this, [this] { buttonUpdateDialogClick(); });
  }
  FinishDescription();
  setUpdatesEnabled(true);
}

void TQuillon_DescriptionContent_ExtAct::buttonUpdateDialogClick()
{
  const QPointer<TQuillon_DescriptionContent_ExtAct> self(this);
  // Copies: the dialog must not read the card's members if a refresh frees the card meanwhile.
  const auto node = ExtActNode;
  const auto dr = DR;
  NorvaneExtActDialog_ShowEditDialog(node, dr, GetCurrentUser(), false);
  // The dialog runs its own event loop, during which the card may be freed. The guarded pointer is
  // then null, and neither the members nor the handlers may be used.
  if (self)
    SaveAndExit(this, SetNeedToSave, ExitHandler);
}

void TQuillon_DescriptionContent_ExtAct::SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const
{
  const TNVisualPlanModelStyle& style = DescriptionOverlayStyle();
  const auto& item = ExtActNode->GetExtActivityItem();
  const double H = Area.height();
  QTransform transform;
  // Qt applies the later call first, so points are scaled and then moved. In an area 300 wide and
  // 50 high, (0, 0) lands at (125, 7.5) and (1, 1) at (165, 47.5).
  transform.translate(Area.width() / 2 - 0.5 * H, 0.15 * H);
  transform.scale(0.8 * H, 0.8 * H);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor::fromRgba(CardBaseColour(*ExtActNode)));
  Painter.drawPath(transform.map(StylePath(style.ExtActShape)));
  QPainterPath marks;
  const TDateTime start = item->GetStartDate();
  // Ready wins over the dates. Otherwise the started marks need a start date that is set and
  // already past; a date of 0 or one still to come gets the plain marks. The clock is read at each
  // paint.
  if (item->GetReady()) {
    marks = StylePath(style.ExtActShapeDone3 + " " + style.ExtActShapeDone4);
  } else if (start > 0 && start < Now()) {
    marks = StylePath(style.ExtActShapeStarted3);
    marks.addPath(StylePath(style.ExtActShapeStarted4));
  } else {
    marks = StylePath(style.ExtActShape3 + " " + style.ExtActShape4);
  }
  // Setting the top bit makes the colour at least half opaque: 0x00C0C0C0, which would be
  // invisible, becomes 0x80C0C0C0, while an alpha of 0xFF stays as it is.
  Painter.setBrush(QColor::fromRgba(style.GreyColor | 0x80000000u));
  Painter.drawPath(transform.map(marks));
}

// --- Milestone ---

TQuillon_DescriptionContent_MileStone::TQuillon_DescriptionContent_MileStone(
    QWidget* Owner, std::shared_ptr<INorvanePTMilestoneNode> Node, std::shared_ptr<INorvaneDataStore> DataRegistry,
    TDescriptionCardHandler Exit, TDescriptionCardHandler NeedToSave)
    : TQuillon_DescriptionContent(Owner), MilestoneNode(std::move(Node)), DR(std::move(DataRegistry)),
      ExitHandler(std::move(Exit)), SetNeedToSave(std::move(NeedToSave))
{
  setObjectName(QStringLiteral("TQuillon_DescriptionContent_MileStone"));
  const auto& item = MilestoneNode->GetMilestoneItem();
  const auto project = DR->GetProjectsItem(item->GetPrjId());
  // The authority named in the row counts only while the milestone is a tollgate; on other
  // milestones that person needs the project right.
  EditAllowed = (item->GetTollgate() && IsCurrentUser(item->GetTollAuthority())) || CardMayEditProject(project.get());

  setUpdatesEnabled(false);
  AddSymbolBox(60)->OnDraw = [this](QPainter& P, const QRectF& A) { SymbolPaintBoxDraw(P, A); };
  AddTitle(QString::fromStdString(item->GetMilestoneName()));
  AddCenterInfo(project ? QString::fromStdString(MilestoneNode->GetNamePath(false)) : MissingProjectName());
  AddDescription(QString::fromStdString(item->GetDescription()), !EditAllowed, 4900,
                 WriteDescriptionInto(MilestoneNode, &INorvanePTMilestoneNode::GetMilestoneItem, this, SetNeedToSave));

  TMilestoneCardFacts facts;
  facts.Startpoint = item->GetStartpoint();
  facts.Deadline = item->GetDeadline();
  facts.Tollgate = item->GetTollgate();
  facts.Priopoint = item->GetPriopoint();
  facts.TollgatePassed = item->GetTollgatePassed();
  facts.ApproverName = CardPersonName(*DR, item->GetTollAuthority());
  facts.DeadlineDate = item->GetDeadlineDate();
  // A start point skips the test and keeps the default. Otherwise the call gets the node's own
  // mark plus 1, so 7 when the node holds 6.
  if (!facts.Startpoint)
    facts.WaitsForUnfinished = MilestoneNode->IsDependentOfUnfinished(MilestoneNode->GetMark() + 1);
  facts.Scheduled = item->GetScheduled();
  facts.DateDone_Sim = item->GetDateDone_Sim();
  facts.DateDone_Exp = item->GetDateDone_Exp();
  facts.DateDone_P10 = item->GetDateDone_P10();
  facts.DateDone_P90 = item->GetDateDone_P90();
  facts.DeadlineProbability = item->GetDeadlineProbability();
  facts.Priority = item->GetPriority();
  facts.Now = Now();
  auto* status = AddWordsLabel(5000, 70);
  status->setObjectName(QStringLiteral("txtStatusInfo"));
  status->SetWords(MilestoneStatusWords(facts));
  SetStatusLabel(status);

  if (EditAllowed) {
    // The wording follows the tollgate flag as it was when the card was made.
    const bool checkpoint = item->GetTollgate();
    buttonUpdateDialog =
        AddButtonRow(10000, checkpoint ? QStringLiteral("Edit Checkpoint") : QStringLiteral("Edit Milestone"),
                     checkpoint ? QStringLiteral("Open dialog to edit checkpoint.")
                                : QStringLiteral("Open dialog to edit milestone."),
                     150, 6);
    connect(buttonUpdateDialog, &QPushButton::clicked, this, [this] { buttonUpdateDialogClick(); });
  }
  FinishDescription();
  setUpdatesEnabled(true);
}

void TQuillon_DescriptionContent_MileStone::buttonUpdateDialogClick()
{
  const QPointer<TQuillon_DescriptionContent_MileStone> self(this);
  NorvaneMilestoneDialog_ShowEditDialog(MilestoneNode, DR, GetCurrentUser(), false);
  // Same guard as on the external activity card: the card may be gone once the dialog returns.
  if (self)
    SaveAndExit(this, SetNeedToSave, ExitHandler);
}

void TQuillon_DescriptionContent_MileStone::SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const
{
  const TNVisualPlanModelStyle& style = DescriptionOverlayStyle();
  const auto& item = MilestoneNode->GetMilestoneItem();
  const double H = Area.height();
  // A start point gets an outline drawing of its own and returns early; everything below is the
  // pin for the other kinds.
  if (item->GetStartpoint()) {
    // The drawing reaches down to 1.04, so it is scaled by less than the full height. In a box of
    // 60 the factor is 54 and the lowest point lies at 56.2; with a factor of 60 it would be at
    // 62.4 and be cut off.
    const double s = 0.9 * H;
    QTransform transform;
    transform.translate(Area.width() / 2 - 0.5 * H, 0);
    transform.scale(s, s);
    QPainterPath shape;
    // Both ellipses have the same height and differ only in width, so the outline looks doubled at
    // the sides and single at top and bottom.
    shape.addEllipse(QRectF(QPointF(0.04, 0.17), QPointF(0.96, 0.83)));
    shape.addEllipse(QRectF(QPointF(0.0, 0.17), QPointF(1.0, 0.83)));
    shape.addRect(QRectF(QPointF(0.48, 0.833), QPointF(0.52, 0.89)));
    // Each moveTo starts a separate open line, giving two arrowheads that point down, the second
    // 0.07 below the first.
    shape.moveTo(0.40, 0.90);
    shape.lineTo(0.50, 0.97);
    shape.lineTo(0.60, 0.90);
    shape.moveTo(0.40, 0.97);
    shape.lineTo(0.50, 1.04);
    shape.lineTo(0.60, 0.97);
    // Without this an open line would be closed and filled with whatever brush is set.
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor::fromRgba(HalfAlpha(style.StartpointColor)), 2.5));
    Painter.drawPath(transform.map(shape));
    return;
  }
  QTransform transform;
  transform.translate(Area.width() / 2 - 0.5 * H, 0);
  // The pin uses exactly 0 to 1 in height, so the full box height is the right factor here.
  transform.scale(H, H);
  // The pin: a head of radius 0.3 around (0.5, 0.3) narrowing to its point at (0.5, 1).
  QPainterPath pin;
  pin.moveTo(0.5, 1.0);
  pin.cubicTo(0.42, 0.80, 0.20, 0.55, 0.20, 0.30);
  // Qt counts angles anticlockwise from the right. The arc starts at 180, the left end (0.2, 0.3),
  // and the sweep of -180 takes it over the top to (0.8, 0.3), where the next curve begins. A
  // positive sweep would run underneath, through the pin's body.
  pin.arcTo(QRectF(0.2, 0.0, 0.6, 0.6), 180, -180);
  pin.cubicTo(0.80, 0.55, 0.58, 0.80, 0.5, 1.0);
  pin.closeSubpath();
  // Deadline wins over tollgate: a milestone that is both gets the deadline colour.
  const uint32_t colour = item->GetDeadline()   ? style.DeadlineColor
                          : item->GetTollgate() ? style.TollgateColor
                                                : style.MilestoneShapeColor;
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor::fromRgba(colour));
  Painter.drawPath(transform.map(pin));
  QPainterPath eye;
  // The eye is a white disc painted over the pin, not a hole, so the panel doesn't show through.
  // Radius 0.2 inside a head of 0.3 leaves a ring 6 wide in a box of 60.
  eye.addEllipse(QPointF(0.5, 0.3), 0.2, 0.2);
  Painter.setBrush(QColor::fromRgba(0xFFFFFFFF));
  Painter.drawPath(transform.map(eye));
}

// --- Discrete risk ---

TQuillon_DescriptionContent_DiscRisk::TQuillon_DescriptionContent_DiscRisk(
    QWidget* Owner, std::shared_ptr<INorvanePTDiscRiskNode> Node, std::shared_ptr<INorvaneDataStore> DataRegistry,
    TDescriptionCardHandler Exit, TDescriptionCardHandler NeedToSave)
    : TQuillon_DescriptionContent(Owner), DiscRiskNode(std::move(Node)), DR(std::move(DataRegistry)),
      ExitHandler(std::move(Exit)), SetNeedToSave(std::move(NeedToSave))
{
  setObjectName(QStringLiteral("TQuillon_DescriptionContent_DiscRisk"));
  const auto& item = DiscRiskNode->GetDiscRiskItem();
  const auto project = DR->GetProjectsItem(item->GetPrjId());
  // The risk's manager may edit without any right to the project.
  EditAllowed = IsCurrentUser(item->GetRiskManager()) || CardMayEditProject(project.get());

  setUpdatesEnabled(false);
  AddSymbolBox(60)->OnDraw = [this](QPainter& P, const QRectF& A) { SymbolPaintBoxDraw(P, A); };
  AddTitle(QString::fromStdString(item->GetDiscRiskName()));
  AddCenterInfo(project ? QString::fromStdString(DiscRiskNode->GetNamePath(false)) : MissingProjectName());
  AddDescription(QString::fromStdString(item->GetDescription()), !EditAllowed, 4900,
                 WriteDescriptionInto(DiscRiskNode, &INorvanePTDiscRiskNode::GetDiscRiskItem, this, SetNeedToSave));

  TDiscRiskCardFacts facts;
  facts.Resolved = item->GetRiskResolved();
  facts.Result = item->GetRiskResult();
  // A resolved risk skips the test and keeps the default; otherwise the mark is passed as on the
  // milestone card.
  if (!facts.Resolved)
    facts.WaitsForUnfinished = DiscRiskNode->IsDependentOfUnfinished(DiscRiskNode->GetMark() + 1);
  facts.SimResolvedDate = item->GetSimResolvedDate();
  facts.ManagerName = CardPersonName(*DR, item->GetRiskManager());
  facts.RiskProbability = item->GetRiskProbability();
  auto* status = AddWordsLabel(5000, 70);
  status->setObjectName(QStringLiteral("txtStatusInfo"));
  status->SetWords(DiscRiskStatusWords(facts));
  SetStatusLabel(status);

  if (EditAllowed) {
    buttonUpdateDialog = AddButtonRow(10000, QStringLiteral("Edit Discrete Risk"),
                                      QStringLiteral("Open dialog to edit discrete risk."), 150, 6);
    connect(buttonUpdateDialog, &QPushButton::clicked, this, [this] { buttonUpdateDialogClick(); });
  }
  // Key 11000 places the rule below the button (10000) and above the update rows, which start at
  // 20000. It is shown even when there are no updates.
  AddRule(11000, QStringLiteral("Risk updates"));
  FinishDescription();
  AddRiskReports();
  setUpdatesEnabled(true);
}

// Returns the number of rows added, which is 0 when there is no store, the read fails or no report
// qualifies.
int TQuillon_DescriptionContent_DiscRisk::AddRiskReports()
{
  const auto& item = DiscRiskNode->GetDiscRiskItem();
  const auto store = DR->GetRiskReports();
  if (!store)
    return 0;
  const auto list = store->GetNewEntryList();
  try {
    if (!store->ReadEntryData(item->GetPrjId(), DiscRiskNode->GetNodeId(), GetScenarioLevel(), list.get()))
      return 0;
  } catch (const std::exception& error) {
    // As on the activity card, a failed read costs only the rows, since the exception doesn't
    // reach the constructor.
    LogPrint(std::string("Reading the risk's updates failed: ") + error.what(), LogPrintLevel_Error);
    return 0;
  }
  int count = 0;
  int dummyY = 20000;
  TDateTime lastdate = 0;
  for (const auto& report : *list) {
    // The rows keep the order the store delivers, as nothing is sorted here, and only a date equal
    // to that of the last row shown is skipped. Dates 45001, 45001 and 44990, all with a risk
    // change, give two rows.
    if (!report || report->GetDate() == lastdate || !report->GetRiskChange())
      continue;
    auto* rowLabel = AddWordsLabel(dummyY++, 0);
    rowLabel->setObjectName(QStringLiteral("RiskReportRow"));
    rowLabel->SetWords(RiskUpdateWords(report->GetDate(), report->GetScenarioId() > 0, report->GetNewRiskState(),
                                       report->GetNewRiskLevel(), QString::fromStdString(report->GetComment())));
    reportRows_.push_back(rowLabel);
    // Set only for a report that got a row. One without a risk change therefore doesn't hide a
    // later one of the same date that has a change.
    lastdate = report->GetDate();
    ++count;
  }
  return count;
}

void TQuillon_DescriptionContent_DiscRisk::buttonUpdateDialogClick()
{
  const QPointer<TQuillon_DescriptionContent_DiscRisk> self(this);
  NorvaneDiscRiskDialog_ShowEditDialog(DiscRiskNode, DR, GetCurrentUser(), false);
  if (self)
    SaveAndExit(this, SetNeedToSave, ExitHandler);
}

void TQuillon_DescriptionContent_DiscRisk::SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const
{
  const TNVisualPlanModelStyle& style = DescriptionOverlayStyle();
  const auto& item = DiscRiskNode->GetDiscRiskItem();
  QTransform transform;
  // The symbol has a fixed size of 150 by 50 and is only moved, not scaled. In an area 200 wide it
  // runs from x 25 to 175 and from y 5 to 55, leaving room for the pen in the box of 60.
  transform.translate(Area.width() / 2, 5);
  const QPainterPath diamond = transform.map(StylePath("M-75,25 L0,0 75,25 0,50 Z"));
  const QColor ok = QColor::fromRgba(HalfAlpha(style.DiscRiskOKColor1));
  const QColor fail = QColor::fromRgba(HalfAlpha(style.DiscRiskFailColor1));
  // A resolved risk is an empty outline in a single colour: the fail colour when its result is
  // true, the OK colour when it is false.
  if (item->GetRiskResolved()) {
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(item->GetRiskResult() ? fail : ok, 3));
    Painter.drawPath(diamond);
    return;
  }
  const auto parent = DiscRiskNode->Parent();
  QRgb base = style.LineResolvedColor;
  // Only a risk directly inside an activity group takes the base colour; one with another parent,
  // or with none, keeps the style's line colour.
  if (parent && parent->GetNodeType() == NPTNODE_ACTGROUP)
    base = CardBaseColour(*DiscRiskNode);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor::fromRgba(base));
  Painter.drawPath(diamond);
  // The brush is cleared so that the two half outlines don't fill the diamond again.
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(fail, 3));
  // The left half shows the fail colour and the right half the OK colour, for the two ways an open
  // risk can still end. Both lines run from the bottom corner to the top one, and the second
  // covers the first where they meet.
  Painter.drawPath(transform.map(StylePath("M0,50 L-75,25 0,0")));
  Painter.setPen(QPen(ok, 3));
  Painter.drawPath(transform.map(StylePath("M0,50 L75,25 0,0")));
}

// --- Activity group ---

TQuillon_DescriptionContent_Group::TQuillon_DescriptionContent_Group(QWidget* Owner,
                                                                     std::shared_ptr<INorvanePTActGroupNode> Node,
                                                                     std::shared_ptr<INorvaneDataStore> DataRegistry,
                                                                     TDescriptionCardHandler Exit,
                                                                     TDescriptionCardHandler NeedToSave)
    : TQuillon_DescriptionContent(Owner), GroupNode(std::move(Node)), DR(std::move(DataRegistry)),
      ExitHandler(std::move(Exit)), SetNeedToSave(std::move(NeedToSave))
{
  setObjectName(QStringLiteral("TQuillon_DescriptionContent_Group"));
  const auto& item = GroupNode->GetActGroupItem();
  const auto project = DR->GetProjectsItem(item->GetPrjId());
  EditAllowed = CardMayEditProject(project.get());

  setUpdatesEnabled(false);
  AddSymbolBox(60)->OnDraw = [this](QPainter& P, const QRectF& A) { SymbolPaintBoxDraw(P, A); };
  AddTitle(QString::fromStdString(item->GetGrpName()));
  AddCenterInfo(project ? QString::fromStdString(GroupNode->GetNamePath(false)) : MissingProjectName());
  AddDescription(QString::fromStdString(item->GetDescription()), !EditAllowed, 4900,
                 WriteDescriptionInto(GroupNode, &INorvanePTActGroupNode::GetActGroupItem, this, SetNeedToSave));
  auto* status = AddWordsLabel(5000, 70);
  status->setObjectName(QStringLiteral("txtStatusInfo"));
  status->SetWords(GroupStatusWords(item->GetCovariation()));
  SetStatusLabel(status);
  FinishDescription();
  setUpdatesEnabled(true);
}

void TQuillon_DescriptionContent_Group::SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const
{
  // The cast keeps the 32 bits as they are, and fromRgba takes the highest byte as alpha, so a
  // stored colour without alpha would draw nothing.
  const QColor colour = QColor::fromRgba(QRgb(uint32_t(GroupNode->GetActGroupItem()->GetColour())));
  const QPointF c(Area.width() * 0.5, 30);
  Painter.setPen(QPen(colour, 3));
  Painter.setBrush(Qt::NoBrush);
  // Radius 25 plus half the pen of 3 keeps the ring between y 3.5 and 56.5 in the box of 60.
  Painter.drawEllipse(c, 25, 25);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(colour);
  // The angles are radians for 15, 135 and 255 degrees, a third of a turn apart, measured
  // clockwise from straight down. The first disc is centred about 3.4 left of and 12.6 below the
  // middle. The discs reach out to 13 + 8.3 = 21.3, inside the ring's inner edge at 23.5, and
  // their centres are about 22.5 apart, so they don't touch.
  for (const double a : {0.2617994, 2.3561945, 4.4505897}) {
    const QPointF v(-13 * std::sin(a), 13 * std::cos(a));
    Painter.drawEllipse(c + v, 8.3, 8.3);
  }
}

}  // namespace quillon
