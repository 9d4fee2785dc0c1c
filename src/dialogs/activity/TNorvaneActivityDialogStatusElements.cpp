/*
 * Builds the two status elements of the activity dialog and keeps the chooser's circles in step
 * with the status it holds. A click, a typed command and Restore each set ActiveStatus and then
 * call ShowStatus, which repaints the circles and labels from that one field. The chooser's
 * constructor does not read the row's status, so Restore has to run before Apply; otherwise Apply
 * would write the default ACTSTATUS_NORMAL. The display element reads its activity once, while it
 * is constructed, and does not refresh itself afterwards.
 */
#include "dialogs/activity/TNorvaneActivityDialogStatusElements.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/activity/NorvaneActivityDialogParts.h"
#include "dialogs/activity/NorvaneActivityStatusTexts.h"
#include "dialogs/framework/TNorvaneObjectDialogStyle.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/activityreport/StatusChoiceCircle.h"

namespace quillon {

namespace {

constexpr int kCircleSize = 24;
constexpr int kChooserHeight = 84;
constexpr int kDisplayHeight = 50;

// Shared by both elements, so a status has the same colour, hint and accessible name in the
// chooser and in the display. The status also travels on the widget as the integer property
// "statusTag".
StatusChoiceCircle* MakeCircle(QWidget* Parent, TNorvaneActStatus Status) {
  auto* circle = new StatusChoiceCircle(Parent);
  circle->setFixedSize(kCircleSize, kCircleSize);
  circle->SetColour(NorvaneActivityDialog_ActStatusColor(Status));
  circle->setToolTip(NorvaneActivityDialog_ActStatusHint(Status));
  circle->setAccessibleName(NorvaneActivityDialog_ActStatusLabel(Status));
  circle->setProperty("statusTag", static_cast<int>(Status));
  return circle;
}

QLabel* MakeStatusLabel(QWidget* Parent, const QString& Text, QWidget* Buddy) {
  auto* label = new QLabel(Text, Parent);
  label->setWordWrap(true);
  label->setBuddy(Buddy);
  return label;
}

// Works on a copy of the label's font, so only the weight changes and family and size stay as they
// were.
void SetBold(QLabel* Label, bool Bold) {
  QFont font = Label->font();
  font.setBold(Bold);
  Label->setFont(font);
}

}  // namespace

TNorvaneActivityDialogActStatusSelectElement::TNorvaneActivityDialogActStatusSelectElement(
    QWidget* AOwner, std::shared_ptr<INorvaneActItem> AAct, std::shared_ptr<INorvanePTProjectNode>, bool)
    : TNorvaneObjectDialogElement(AOwner), Act(std::move(AAct)) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  setObjectName(QStringLiteral("ActStatusSelectElement"));
  setMinimumHeight(kChooserHeight);
  setFixedWidth(style.ElementMarginLeft + style.FullWidth());
  const auto title = NorvaneActivityDialog_AddSectionTitle(this, ElementLayout(), QStringLiteral("Activity Status"));
  lTitle = title.Title;
  Line = title.Line;

  auto* grid = new QGridLayout();
  grid->setContentsMargins(11, 4, 6, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  for (int i = 0; i < kChoiceCount; ++i) {
    // The loop index doubles as the status, so the four statuses need the ordinals 0 to 3.
    // ShowStatus relies on the same match between array index and ordinal.
    const auto status = static_cast<TNorvaneActStatus>(i);
    StatusCircles[i] = MakeCircle(this, status);
    StatusCircles[i]->setObjectName(QStringLiteral("StatusCircle%1").arg(i));
    StatusLabels[i] = MakeStatusLabel(this, NorvaneActivityDialog_ActStatusLabel(status), StatusCircles[i]);
    StatusLabels[i]->setObjectName(QStringLiteral("StatusLabel%1").arg(i));
    // Active and ongoing on the left, the two completed states on the right.
    const int row = (status == ACTSTATUS_NORMAL || status == ACTSTATUS_COMPLETED) ? 0 : 1;
    // Circles sit in columns 0 and 2, and their labels in the stretching columns 1 and 3.
    // ACTSTATUS_COMPLEBUTRISK, for example, fails both tests and lands in row 1, column 2, with
    // its label in column 3.
    const int column = (status == ACTSTATUS_NORMAL || status == ACTSTATUS_ONGOING) ? 0 : 2;
    grid->addWidget(StatusCircles[i], row, column, Qt::AlignVCenter);
    grid->addWidget(StatusLabels[i], row, column + 1, Qt::AlignVCenter);
    // The status is captured by value because the loop's variable is gone by the time a click
    // arrives.
    connect(StatusCircles[i], &StatusChoiceCircle::clicked, this, [this, status] { ClickHandler(status); });
  }
  ElementLayout()->addLayout(grid);
  // Tab order: the circles as they read, row by row.
  setTabOrder(StatusCircles[0], StatusCircles[1]);
  // The bottom row holds index 3 on the left and index 2 on the right, so the chain runs 0, 1, 3,
  // 2 rather than in array order.
  setTabOrder(StatusCircles[1], StatusCircles[3]);
  setTabOrder(StatusCircles[3], StatusCircles[2]);
}

// Sets every circle, not just the new one, so the earlier choice loses its mark and bold label. A
// status outside the four choices would leave all of them unmarked.
void TNorvaneActivityDialogActStatusSelectElement::ShowStatus() {
  for (int i = 0; i < kChoiceCount; ++i) {
    const bool chosen = static_cast<int>(ActiveStatus) == i;
    StatusCircles[i]->setChecked(chosen);
    SetBold(StatusLabels[i], chosen);
  }
}

void TNorvaneActivityDialogActStatusSelectElement::ClickHandler(TNorvaneActStatus Status) {
  ActiveStatus = Status;
  ShowStatus();
  // Runs last, so a listener that reads ActiveStatus finds the new choice. The test is needed
  // because calling an empty std::function throws.
  if (OnChange) OnChange();
}

void TNorvaneActivityDialogActStatusSelectElement::Apply() {
  if (Act) Act->SetStatus(ActiveStatus);
}

// Drops a choice that was not applied and goes back to the row's status, or to ACTSTATUS_NORMAL
// without a row. OnChange does not run here.
void TNorvaneActivityDialogActStatusSelectElement::Restore() {
  ActiveStatus = Act ? Act->GetStatus() : ACTSTATUS_NORMAL;
  ShowStatus();
}

bool TNorvaneActivityDialogActStatusSelectElement::HandleCommand(const QString& Command) {
  if (!Command.startsWith(QLatin1Char('S'), Qt::CaseInsensitive)) return false;
  const QString code = Command.mid(1).trimmed().toUpper();
  // Only the start of the code is compared, after trimming and upper-casing, so "s cwr" selects
  // completed with risk. CR and CWR must be tested before the plain C below, which would otherwise
  // take them as completed.
  if (code.startsWith(QLatin1Char('R')) || code.startsWith(QStringLiteral("CR")) ||
      code.startsWith(QStringLiteral("CWR"))) {
    ActiveStatus = ACTSTATUS_COMPLEBUTRISK;
  } else if (code.startsWith(QLatin1Char('A'))) {
    ActiveStatus = ACTSTATUS_NORMAL;
  } else if (code.startsWith(QLatin1Char('C'))) {
    ActiveStatus = ACTSTATUS_COMPLETED;
  } else if (code.startsWith(QLatin1Char('O'))) {
    ActiveStatus = ACTSTATUS_ONGOING;
  } else {
    // An unknown or empty code returns before ShowStatus, with ActiveStatus unchanged.
    return false;
  }
  ShowStatus();
  return true;
}

TNorvaneActivityDialogActStatusShowElement::TNorvaneActivityDialogActStatusShowElement(
    QWidget* AOwner, std::shared_ptr<INorvanePTActNode> ActNode, std::shared_ptr<INorvanePTProjectNode> PrjNode,
    bool)
    : TNorvaneObjectDialogElement(AOwner) {
  const TNorvaneObjectDialogStyle& style = NorvaneObjectDialogStyle();
  setObjectName(QStringLiteral("ActStatusShowElement"));
  setMinimumHeight(kDisplayHeight);
  setFixedWidth(style.ElementMarginLeft + style.FullWidth());
  if (ActNode) Act = ActNode->GetActItem();
  const auto title = NorvaneActivityDialog_AddSectionTitle(this, ElementLayout(), QStringLiteral("Activity Status"));
  lTitle = title.Title;
  Line = title.Line;
  const TNorvaneActStatus status = Act ? Act->GetStatus() : ACTSTATUS_NORMAL;
  StatusCircle = MakeCircle(this, status);
  StatusCircle->setObjectName(QStringLiteral("StatusCircle"));
  StatusCircle->setChecked(true);
  // The circle is the chooser's clickable widget used as a picture: without focus and transparent
  // to the mouse, it cannot be operated by the user.
  StatusCircle->setFocusPolicy(Qt::NoFocus);
  StatusCircle->setAttribute(Qt::WA_TransparentForMouseEvents);
  StatusCircle->setCursor(Qt::ArrowCursor);
  StatusLabel = new QLabel(ActNode ? StatusLabelText(*ActNode, PrjNode.get()) : QString(), this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setWordWrap(true);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(11, 4, 6, 0);
  row->setSpacing(6);
  row->addWidget(StatusCircle);
  row->addWidget(StatusLabel, 1);
  ElementLayout()->addLayout(row);
}

// The reasons are tested in a fixed order and the first that applies is the only one shown. An
// activity that is neither connected to a prio point nor in an active project reads "(but not
// connected to prio point)". Statuses other than ACTSTATUS_NORMAL get the bare label.
QString TNorvaneActivityDialogActStatusShowElement::StatusLabelText(const INorvanePTActNode& ActNode,
                                                                    const INorvanePTProjectNode* PrjNode) {
  const auto& act = ActNode.GetActItem();
  const TNorvaneActStatus status = act->GetStatus();
  QString text = NorvaneActivityDialog_ActStatusLabel(status);
  if (status != ACTSTATUS_NORMAL) return text;
  // Both node queries take this as an argument; the text makes no use of what they may leave in
  // it.
  std::shared_ptr<INorvanePTDependentNode> source;
  if (ActNode.IsDependentOfFailure(source)) return text + QStringLiteral(" (dependent of risk failure)");
  if (!ActNode.IsConnectedToPrioPoint(source)) return text + QStringLiteral(" (but not connected to prio point)");
  // A null project node or a node without a project item counts as a project that is not active.
  if (PrjNode == nullptr || !PrjNode->GetProjectItem() ||
      PrjNode->GetProjectItem()->GetPrjStatus() != PRJSTATUS_ACTIVE) {
    return text + QStringLiteral(" (but project is not active)");
  }
  if (!act->GetScheduled()) return text + QStringLiteral(" (but not scheduled)");
  return text;
}

}  // namespace quillon
