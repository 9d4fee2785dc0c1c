/*
 * Builds the card of one activity from its row, its project and its place in the tree, and lists
 * the activity's status reports underneath. The constructor gathers the facts, lets ActStatusWords
 * turn them into the status sentence, and fits the memo before AddActReports appends its rows.
 * Description edits go into the row the node holds at that moment, and then the change handler is
 * called. The update button opens a modal form, whose result decides between saving and leaving or
 * bringing the overlay back.
 */
#include "views/overlay/TQuillon_DescriptionContent_Act.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

#include "core/LogPrint.h"
#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/DescriptionCardSupport.h"
#include "views/overlay/DescriptionCardWords.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon {

// The node, its row and the registry must exist, as they are used without a test. The project may
// be null: the card then shows the placeholder name, leaves the project status fact at its default
// and disables the update button.
TQuillon_DescriptionContent_Act::TQuillon_DescriptionContent_Act(QWidget* Owner, std::shared_ptr<INorvanePTActNode> Node,
                                                                 std::shared_ptr<INorvaneDataStore> DataRegistry,
                                                                 TDescriptionCardHandler Exit,
                                                                 TDescriptionCardHandler NeedToSave)
    : TQuillon_DescriptionContent(Owner), ActNode(std::move(Node)), DR(std::move(DataRegistry)),
      ExitHandler(std::move(Exit)), SetNeedToSave(std::move(NeedToSave))
{
  setObjectName(QStringLiteral("TQuillon_DescriptionContent_Act"));
  const auto& act = ActNode->GetActItem();
  const auto project = DR->GetProjectsItem(act->GetPrjId());
  // The description is the plan's (whoever edits the project); the activity's developer reports its
  // status and estimate through "Update Status" as well, as the server's rights allow.
  EditAllowed = CardMayEditProject(project.get());
  const bool mayReport = EditAllowed || IsCurrentUser(act->GetDeveloperId());

  setUpdatesEnabled(false);
  // The box is a child of the card, so the captured pointer can't outlive it. The colour is read
  // at each paint.
  AddSymbolBox(50)->OnDraw = [this](QPainter& P, const QRectF& A) { SymbolPaintBoxDraw(P, A); };
  AddTitle(QString::fromStdString(act->GetActName()));
  AddCenterInfo(project ? QString::fromStdString(ActNode->GetNamePath(false)) : MissingProjectName());
  auto* developer = new QLabel(QStringLiteral("Developer: ") + CardPersonNameWithInitials(*DR, act->GetDeveloperId()));
  developer->setObjectName(QStringLiteral("txtDeveloper"));
  // Key 4600 puts the label under the splitter (4500) and above the status sentence (5000),
  // although it is added before the memo.
  AddStacked(developer, 4600);
  // Written into the row the node holds then: a reload may have given the node a new row.
  const std::weak_ptr<INorvanePTActNode> node = ActNode;
  AddDescription(QString::fromStdString(act->GetDescription()), !EditAllowed, 4500, [this, node](const QString& Text) {
    // The strong pointer is held only while the text is written; the stored function itself
    // doesn't lengthen the node's life.
    const auto held = node.lock();
    if (const auto item = held ? held->GetActItem() : nullptr)
      item->SetDescription(Text.toStdString());
    if (SetNeedToSave)
      SetNeedToSave(this);
  });

  TActCardFacts facts;
  facts.Status = act->GetStatus();
  facts.ConnectedToPrioPoint = act->GetIsConnectedToPrioPoint();
  facts.ConnectedToBeScheduled = act->GetIsConnectedToBeScheduled();
  std::shared_ptr<INorvanePTDependentNode> failure;
  // The call also fills in a node, but only its yes or no is used here.
  facts.DependentOfFailure = ActNode->IsDependentOfFailure(failure);
  if (project)
    facts.ProjectStatus = project->GetPrjStatus();
  facts.TimeEst_P1 = act->GetTimeEst_P1();
  facts.TimeEst_P2 = act->GetTimeEst_P2();
  facts.PostReportWork = act->GetPostReportWork();
  auto* timeLeft = AddWordsLabel(5000, 8);
  timeLeft->setObjectName(QStringLiteral("txtTimeLeft"));
  timeLeft->SetWords(ActStatusWords(facts));
  SetStatusLabel(timeLeft);

  buttonUpdateDialog = AddButtonRow(5500, QStringLiteral("Update Status"),
                                    QStringLiteral("Open dialog to update estimate or status."), 100, 8);
  const bool closedProject =
      !project || project->GetPrjStatus() == PRJSTATUS_IDEA || project->GetPrjStatus() == PRJSTATUS_CLOSED;
  // The developer can press this button even where the memo is read-only, since mayReport is wider
  // than EditAllowed. A project that is missing, an idea or closed blocks it for everyone.
  buttonUpdateDialog->setEnabled(mayReport && !closedProject);
  // Hides the whole row, because an empty row would still take up its 24 pixels.
  if (project && project->GetPrjStatus() == PRJSTATUS_ONGOING && act->GetStatus() == ACTSTATUS_ONGOING)
    buttonUpdateDialog->parentWidget()->hide();
  connect(buttonUpdateDialog, &QPushButton::clicked, this, [this] { buttonUpdateDialogClick(); });
  AddRule(6001, QStringLiteral("Activity updates"));

  FinishDescription();
  AddActReports();
  setUpdatesEnabled(true);
}

void TQuillon_DescriptionContent_Act::AddActReports()
{
  const auto& act = ActNode->GetActItem();
  const auto store = DR->GetActReports();
  if (!store)
    return;
  const auto list = store->GetNewEntryList();
  try {
    if (!store->ReadEntryData(act->GetPrjId(), ActNode->GetNodeId(), GetScenarioLevel(), list.get()))
      return;
  } catch (const std::exception& error) {
    // The exception stops here: if it left the constructor, the whole card would be lost because
    // its history couldn't be read.
    LogPrint(std::string("Reading the activity's status updates failed: ") + error.what(), LogPrintLevel_Error);
    return;
  }
  // Newest date first, then the higher scenario, then the higher report id. Take (date 45000,
  // scenario 0), (45000, 2) and (45001, 0): they sort to 45001, then 45000 with scenario 2, then
  // 45000 with scenario 0. The loop skips the last one, so two rows appear.
  std::stable_sort(list->begin(), list->end(), [](const auto& L, const auto& R) {
    if (L->GetDate() != R->GetDate())
      return L->GetDate() > R->GetDate();
    if (L->GetScenarioId() != R->GetScenarioId())
      return L->GetScenarioId() > R->GetScenarioId();
    return L->GetActRepId() > R->GetActRepId();
  });
  int dummyY = 10000;
  TDateTime lastdate = 0;
  for (const auto& report : *list) {
    // Comparing with the previous row is enough only because the sort put equal dates side by
    // side.
    if (!report || report->GetDate() == lastdate)
      continue;
    // Rising keys from 10000 keep the rows in sorted order below the rule at 6001.
    auto* rowLabel = AddWordsLabel(dummyY++, 0);
    rowLabel->setObjectName(QStringLiteral("ActReportRow"));
    rowLabel->SetWords(ActUpdateWords(report->GetDate(), report->GetScenarioId() > 0, report->GetTimeEst_P1(),
                                      report->GetTimeEst_P2(), TNorvaneActStatus(report->GetNewState()),
                                      QString::fromStdString(report->GetComment())));
    reportRows_.push_back(rowLabel);
    lastdate = report->GetDate();
  }
}

void TQuillon_DescriptionContent_Act::buttonUpdateDialogClick()
{
  // The method is public, so it can be called without a click on the button, which Qt would block
  // while disabled.
  if (!buttonUpdateDialog->isEnabled())
    return;
  // The form belongs to the window, not to this card, and gets copies of what it shows: a refresh
  // may free the card while the form's event loop runs.
  const QPointer<TQuillonActivityReportForm> form(new TQuillonActivityReportForm(window()));
  if (ShowOverlay)
    ShowOverlay(false);
  const QPointer<TQuillon_DescriptionContent_Act> self(this);
  const auto node = ActNode;
  const auto dr = DR;
  const int result = form->ShowActivity(node, dr);
  if (form)
    form->deleteLater();
  // If the card was freed while the form was open, its handlers went with it and nothing below may
  // be touched.
  if (!self)
    return;
  // Only a result of 1 counts as confirmed. The overlay then stays hidden here and the exit
  // handler takes over; other results show it again.
  if (result == 1) {
    if (SetNeedToSave)
      SetNeedToSave(this);
    if (ExitHandler)
      ExitHandler(this);
  } else if (ShowOverlay) {
    ShowOverlay(true);
  }
}

void TQuillon_DescriptionContent_Act::SymbolPaintBoxDraw(QPainter& Painter, const QRectF& Area) const
{
  const QColor colour = QColor::fromRgba(CardBaseColour(*ActNode));
  Painter.setPen(QPen(colour, 5));
  Painter.setBrush(colour);
  // Radius 22 plus half the pen of 5 is 24.5, so around y 25 the disc runs from 0.5 to 49.5 and
  // just fits the box of 50.
  Painter.drawEllipse(QPointF(Area.width() * 0.5, 25), 22, 22);
}

}  // namespace quillon
