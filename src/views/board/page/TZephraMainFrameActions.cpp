// The board canvas' commands: the plus menu's tools, the keys, the analyses (critical path, key
// person, criticality and bottleneck, cost distribution), the clipboard picture and the
// reassignment of the selected activities.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>

#include "core/LogPrint.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/NorvaneConfigParams.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "core/usage/QuillonUIEventLog.h"
#include "dialogs/analysis/NorvaneBottleneckDialog.h"
#include "dialogs/analysis/NorvaneCriticalityDialog.h"
#include "dialogs/analysis/NorvaneKeyPersondialog.h"
#include "model/registry/INorvaneModelStore.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "views/board/page/TNorvaneZephraPlusMenuFrame.h"
#include "views/board/page/TQuillon_ChangeDev.h"
#include "views/board/page/TQuillon_ZephraColorLegend.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraMainFrameParts.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "widgets/charts/TQuillonDataChartFrame.h"

namespace quillon {

namespace {

// The spacing keys spread by 1/0.95 and gather by 0.95.
constexpr float kSpreadFactor = 1.0f / 0.95f;
constexpr float kGatherFactor = 0.95f;
constexpr float kPanStep = 100;
// ZephraCostDistribution asks for positions up to 9799 and turns them into percentages of 10000
// runs, so another run count would shift what each category means.
constexpr int kCostRuns = kNorvaneCalcTimeDist_Iterations;
constexpr int kCostCategories = 49;

// Whether Candidate beats Kept as the default critical-path milestone.
bool BeatsAsDefaultMilestone(const INorvaneMilestonesItem& Candidate, const INorvaneMilestonesItem& Kept)
{
  // Each test decides only when the two milestones differ in it; on a tie the next one is tried.
  // As the flags differ here, returning the candidate's own flag says which of the two is the
  // priority point.
  if (Candidate.GetPriopoint() != Kept.GetPriopoint()) return Candidate.GetPriopoint();
  // Priority counts only between two priority points, and the lower number wins: 1 beats 3. For
  // plain milestones it is ignored.
  if (Candidate.GetPriopoint() && Candidate.GetPriority() != Kept.GetPriority()) {
    return Candidate.GetPriority() < Kept.GetPriority();
  }
  if (Candidate.GetDeadline() != Kept.GetDeadline()) return Candidate.GetDeadline();
  if (Candidate.GetDeadline() && Candidate.GetDeadlineDate() != Kept.GetDeadlineDate()) {
    return Candidate.GetDeadlineDate() > Kept.GetDeadlineDate();
  }
  if (Candidate.GetPositionY() != Kept.GetPositionY()) return Candidate.GetPositionY() > Kept.GetPositionY();
  if (Candidate.GetPositionX() != Kept.GetPositionX()) return Candidate.GetPositionX() > Kept.GetPositionX();
  // A complete tie keeps the milestone found earlier, so the result follows the order of the
  // children in the tree.
  return false;
}

// Best is carried through the whole recursion, so a milestone deep in a group competes with those
// found before it at any level. The caller starts with an empty Best, which stays empty when
// nothing qualifies.
void FindDefaultMilestone(INorvanePTNode& Parent, std::shared_ptr<INorvanePTMilestoneNode>& Best)
{
  TNorvanePTNodeList* children = nullptr;
  if (!Parent.GetChildren(children) || !children) return;
  for (const auto& child : *children) {
    if (!child) continue;
    if (child->GetNodeType() == NPTNODE_ACTGROUP) {
      FindDefaultMilestone(*child, Best);
      continue;
    }
    if (child->GetNodeType() != NPTNODE_MILESTONE) continue;
    auto milestone = std::dynamic_pointer_cast<INorvanePTMilestoneNode>(child);
    const auto& item = milestone ? milestone->GetMilestoneItem() : nullptr;
    if (!item || item->GetIsDeleted() || item->GetStartpoint()) continue;
    // Best can be dereferenced without a check because only milestones that have an item get past
    // the test above.
    if (!Best || BeatsAsDefaultMilestone(*item, *Best->GetMilestoneItem())) Best = std::move(milestone);
  }
}

// The walk starts at Node itself, so a project node returns itself. A null node, or a chain of
// parents without a project, gives nullptr.
std::shared_ptr<INorvanePTProjectNode> ProjectOf(std::shared_ptr<INorvanePTNode> Node)
{
  while (Node && Node->GetNodeType() != NPTNODE_PROJECT) Node = Node->Parent();
  return std::dynamic_pointer_cast<INorvanePTProjectNode>(Node);
}

}  // namespace

std::shared_ptr<INorvanePTMilestoneNode> ZephraDefaultCriticalPathMilestone(const std::shared_ptr<INorvanePTProjectNode>& Project)
{
  std::shared_ptr<INorvanePTMilestoneNode> best;
  if (Project) FindDefaultMilestone(*Project, best);
  return best;
}

TZephraCostDistribution ZephraCostDistribution(double ReportedCost, const std::function<double(int)>& CostAtPosition)
{
  TZephraCostDistribution result;
  result.Categories.reserve(kCostCategories);
  result.Reported.assign(kCostCategories, static_cast<float>(ReportedCost));
  result.Remaining.assign(kCostCategories, 0.0f);
  // Running downwards puts the highest percentage first and keeps the pushed category in step with
  // the index into Remaining: i = 48 fills index 0 with "98 %", i = 0 fills index 48 with "2 %".
  for (int i = kCostCategories - 1; i >= 0; --i) {
    // Category 2(i + 1) % of 10000 runs, counted from 0. For i = 24 this is 200 * 24 + 199 = 4999,
    // the last of the lowest 5000 runs, shown as "50 %".
    const int position = 200 * i + 199;
    result.Remaining[static_cast<size_t>(kCostCategories - 1 - i)] =
        CostAtPosition ? static_cast<float>(CostAtPosition(position)) : 0.0f;
    result.Categories.push_back(QString::number(2 * i + 2) + QStringLiteral(" %"));
  }
  return result;
}

// --- Rights ---

bool TZephraMainFrame::MayRewritePositions() const
{
  if (!visualPlanModel_ || !visualPlanModel_->MayEdit()) return false;
  // The scene lets a missing person pass as a service login; before login nobody may.
  return GetCurrentUser() != nullptr || IsServiceLogin();
}

// --- The plus menu ---

void TZephraMainFrame::SnapOrCentre(TNorvaneZephronMenuIcon Icon)
{
  // Both callers, ZephraToolAction and KeyDownHandler, have already returned when there is no
  // scene, so it is used unchecked here.
  const auto& project = visualPlanModel_->GetActiveProject();
  if (project && MayRewritePositions()) {
    if (Icon == NZMI_Snap) {
      project->SnapAllChildren(5.0f);
    } else {
      project->MoveToCenter(5);
    }
    // The new positions are stored at once. A failed save is only logged: the move is not rolled
    // back here and the board is still refreshed below.
    if (!dr_->SaveToStorageBlocking()) {
      LogPrint("ZephraMainFrame: saving the snapped or centred positions failed", LogPrintLevel_Error);
    }
  }
  visualPlanModel_->Refresh();
}

void TZephraMainFrame::ZephraToolAction(TNorvaneZephronMenuIcon Icon)
{
  if (!visualPlanModel_) return;
  switch (Icon) {
    case NZMI_DarkModeToggle:
      darkMode_ = !darkMode_;
      // The scene takes the new style first, because the legend background set further down is
      // read from the scene's theme.
      visualPlanModel_->SetStyle(darkMode_, styleName_, TNVisualSurfaceWhite::ThemeColour);
      SaveDisplaySettings();
      RecolourSurroundings();
      colorLegend_->RefreshBGColor(QColor::fromRgba(visualPlanModel_->Theme.SurfaceColour));
      LogUIEvent(QVUIE_ZephraDarkMode);
      break;
    case NZMI_StyleToggle:
      // Any name other than "Mind" switches to "Mind", so the toggle ends on one of the two known
      // names whatever it started from.
      styleName_ = styleName_ == "Mind" ? "Wide" : "Mind";
      SaveDisplaySettings();
      visualPlanModel_->SetStyle(darkMode_, styleName_, TNVisualSurfaceWhite::ThemeColour);
      RecolourSurroundings();
      LogUIEvent(QVUIE_ZephraVisualStyle);
      break;
    case NZMI_Snap:
    case NZMI_Center: SnapOrCentre(Icon); break;
    case NZMI_ZoomIn: visualPlanModel_->Zoom(true); break;
    case NZMI_ZoomOut: visualPlanModel_->Zoom(false); break;
    case NZMI_ZoomReset: visualPlanModel_->Home(); break;
    case NZMI_None: break;
  }
}

// --- Keys ---

bool TZephraMainFrame::KeyDownHandler(QKeyEvent* Event)
{
  if (!Event || !visualPlanModel_) return false;
  const QString text = Event->text();
  // Keys that produce no text, such as the arrows, leave this null, and the character table
  // further down is then skipped.
  const QChar keyChar = text.isEmpty() ? QChar() : text.front();
  const int key = Event->key();
  // Escape is handed over as 27 because Qt's own code for it is a different, much larger number;
  // the other keys go through with their Qt codes.
  if (visualPlanModel_->HandleKeyPress(keyChar, key == Qt::Key_Escape ? 27 : key)) {
    Event->accept();
    return true;
  }
  bool handled = true;
  // A key found here counts as handled even when its command changes nothing, for example F2
  // without the right to edit.
  switch (key) {
    case Qt::Key_Home: visualPlanModel_->Home(); break;
    case Qt::Key_Up: visualPlanModel_->PanStep(0, -kPanStep); break;
    case Qt::Key_Down: visualPlanModel_->PanStep(0, kPanStep); break;
    case Qt::Key_Left: visualPlanModel_->PanStep(-kPanStep, 0); break;
    case Qt::Key_Right: visualPlanModel_->PanStep(kPanStep, 0); break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: visualPlanModel_->DeleteSelected(); break;
    case Qt::Key_F2: SnapOrCentre(NZMI_Snap); break;
    case Qt::Key_F3: SnapOrCentre(NZMI_Center); break;
    case Qt::Key_F4: {
      // The bright board with a pure white background (the dark one keeps its colour).
      const bool dark = localConfig_ ? localConfig_->ZephraDarkMode : darkMode_;
      const bool mind = localConfig_ ? localConfig_->ZephraSymbolStyleMind : styleName_ == "Mind";
      visualPlanModel_->SetStyle(dark, mind ? "Mind" : "Wide",
                                 dark ? TNVisualSurfaceWhite::ThemeColour : TNVisualSurfaceWhite::FullWhite);
      RecolourSurroundings();
      break;
    }
    default: handled = false; break;
  }
  // This table goes by the typed character, not the key, so it works with any keyboard layout but
  // is case sensitive: "w" pans and "W" does not.
  if (!handled && !keyChar.isNull()) {
    handled = true;
    switch (keyChar.unicode()) {
      case u'?':
        // The parameters are reset before the style is applied, so that the scene and its
        // surroundings are coloured again after the reset.
        ResetConfigParams();
        visualPlanModel_->SetStyle(darkMode_, styleName_, TNVisualSurfaceWhite::ThemeColour);
        RecolourSurroundings();
        break;
      case u'w': visualPlanModel_->PanStep(0, -kPanStep); break;
      case u's': visualPlanModel_->PanStep(0, kPanStep); break;
      case u'a': visualPlanModel_->PanStep(-kPanStep, 0); break;
      case u'd': visualPlanModel_->PanStep(kPanStep, 0); break;
      case u'h': visualPlanModel_->Home(); break;
      // The factors for "o" and "i" are reciprocal, so one press of each multiplies to 1. Without
      // the right to rewrite positions the key is still accepted but does nothing.
      case u'o':
        if (MayRewritePositions()) visualPlanModel_->Spacing(kSpreadFactor);
        break;
      case u'i':
        if (MayRewritePositions()) visualPlanModel_->Spacing(kGatherFactor);
        break;
      case u'+': visualPlanModel_->Zoom(true); break;
      case u'-': visualPlanModel_->Zoom(false); break;
      case u'p': ChangeDeveloper(0); break;
      default: handled = false; break;
    }
  }
  if (handled) {
    Event->accept();
  } else {
    // An ignored key event is passed on by Qt to the parent widget, so keys the board does not use
    // can still act elsewhere.
    Event->ignore();
  }
  return handled;
}

// --- Pictures ---

void TZephraMainFrame::CopyImageToClipBoard()
{
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || !host_) return;
  clipboard->setImage(host_->grab().toImage());
}

QImage TZephraMainFrame::Screenshot() { return grab().toImage(); }

// --- Legend ---

void TZephraMainFrame::UpdateLegend()
{
  if (!visualPlanModel_ || visualPlanModel_->GetActiveColorMode() != NVPCMode_USER) return;
  const auto& project = visualPlanModel_->GetActiveProject();
  if (!project) return;
  colorLegend_->AddPersonLegendsFor(project->GetNodeId(), *dr_, *visualPlanModel_,
                                    QColor::fromRgba(visualPlanModel_->Theme.SurfaceColour));
  // The set of people, and with it the legend's size, may have changed, so the legend is placed
  // again.
  PlaceLegend();
}

// --- Analyses ---

void TZephraMainFrame::OpenAnalysisForColorMode(TNVisualPlanColorMode Mode)
{
  if (Mode == NVPCMode_CRITICALITY) {
    NorvaneCriticalityDialog_ShowForNode(dr_, analysisBoard_.get(), window());
  } else if (Mode == NVPCMode_BOTTLENECK) {
    // The dialog keeps the callback and may call it when the canvas is already gone; the guarded
    // pointer is then null and the callback returns.
    const QPointer<TZephraMainFrame> frame(this);
    NorvaneBottleneckDialog_ShowForNode(
        dr_, analysisBoard_.get(),
        [frame](const std::shared_ptr<INorvanePTActNode>& Node) {
          if (!frame || !Node) return;
          const auto project = ProjectOf(Node);
          const auto& shown = frame->visualPlanModel_->GetActiveProject();
          // Projects are compared by node id, not by pointer. The switch comes before SelectNode,
          // so that the activity's own project is on the board when it is selected.
          if (project && (!shown || shown->GetNodeId() != project->GetNodeId())) {
            bool changed = false;
            frame->ShowProject(project, changed);
          }
          frame->SelectNode(Node, true);
        },
        window());
  }
}

void TZephraMainFrame::iKeyPersonClick()
{
  if (visualPlanModel_) NorvaneKeyPersondialog_ShowForNode(dr_, analysisBoard_.get(), window());
}

void TZephraMainFrame::RefreshCriticalPath()
{
  if (!svgCriticalPathInfoPanel_ || svgCriticalPathInfoPanel_->isHidden()) return;
  // iCriticalPathClick is a toggle and would only close a panel that is showing. Hiding it first
  // makes the call take the opening branch and compute the path again.
  svgCriticalPathInfoPanel_->hide();
  iCriticalPathClick();
}

void TZephraMainFrame::iCriticalPathClick()
{
  if (!visualPlanModel_) return;
  const auto& project = visualPlanModel_->GetActiveProject();
  // Marks are cleared whether the panel opens or closes; otherwise the previous path would stay
  // marked beside the new one or after closing.
  if (project) project->ClearLongetsPathMarks();
  // isHidden tells whether the panel itself was hidden, also while the window around it is not on
  // screen, where isVisible would be false in either case.
  if (!svgCriticalPathInfoPanel_->isHidden()) {
    svgCriticalPathInfoPanel_->hide();
    visualPlanModel_->Refresh();
    return;
  }
  // The milestone: the selected one, else the last one of this project, else the project's default.
  std::shared_ptr<INorvanePTNode> milestone;
  const auto selected = visualPlanModel_->GetSelectedNode();
  if (selected && selected->GetNodeType() == NPTNODE_MILESTONE) {
    milestone = selected;
  } else if (activeCriticalPathMilestone_ && project) {
    const auto& item = activeCriticalPathMilestone_->GetMilestoneItem();
    const auto& projectItem = project->GetProjectItem();
    // The remembered milestone may come from a project shown earlier or have been deleted since,
    // so it is reused only when it is live and its project id matches.
    if (item && !item->GetIsDeleted() && projectItem && item->GetPrjId() == projectItem->GetPrjID()) {
      milestone = activeCriticalPathMilestone_;
    }
  }
  if (!milestone && project) {
    milestone = ZephraDefaultCriticalPathMilestone(project);
    // Only a default milestone is selected on the board, which shows the user which one was
    // chosen. The other two choices leave the selection as it is.
    if (milestone) visualPlanModel_->SelectNode(milestone, true);
  }
  if (milestone) {
    auto* dependent = milestone->AsDependentNode();
    // A node that is not a dependent node gives 0 hours and no marks, and the panel then reads "0
    // h (theoretical)".
    const float hours = dependent ? dependent->CalcLongestPath() : 0.0f;
    if (dependent) dependent->MarkLongestPath();
    auto asMilestone = std::dynamic_pointer_cast<INorvanePTMilestoneNode>(milestone);
    if (asMilestone && asMilestone->GetMilestoneItem()) {
      lCriticalPathMilestone_->setText(QString::fromStdString(asMilestone->GetMilestoneItem()->GetMilestoneName()));
      // The pointer is moved from, so the name has to be read before this line.
      activeCriticalPathMilestone_ = std::move(asMilestone);
    } else {
      lCriticalPathMilestone_->setText(QStringLiteral("-- error --"));
    }
    lCriticalPathValue_->setText(QString::number(static_cast<double>(hours), 'f', 0) + QStringLiteral(" h (theoretical)"));
    svgCriticalPathInfoPanel_->show();
    svgCriticalPathInfoPanel_->raise();
    PlaceOverlays();
  }
  // Needed even when no milestone was found, so that the marks cleared at the top also disappear
  // from the picture.
  visualPlanModel_->Refresh();
}

void TZephraMainFrame::iCostDistButtonClick()
{
  if (!visualPlanModel_) return;
  const auto project = visualPlanModel_->GetActiveProject();
  const auto& projectItem = project ? project->GetProjectItem() : nullptr;
  if (!projectItem) return;
  // The style configuration must be initialised before its colours are read for the bars below.
  GlobalStyleConfig().CheckInit();

  auto* chart = new TQuillonDataChartFrame(nullptr);
  const QString projectName = QString::fromStdString(projectItem->GetPrjName());
  chart->lTitle->setText(projectName);
  chart->SubTitle = QStringLiteral(
      "Cumulative cost probability distribution. The bars shows how many percent of the simulated Monte Carlo runs "
      "ended at a cost for work less than the indicated value.");

  double reported = 0;
  // The store's list holds activities of more than the shown project, so they are filtered by
  // project id.
  for (const auto& act : dr_->GetActList()) {
    if (act && act->GetPrjId() == projectItem->GetPrjID()) reported += act->GetReportedCost();
  }
  TNorvaneCalcTimeDistProject distribution(project, dr_);
  distribution.RunMonteCarlo(kCostRuns);
  // The runs must be finished before values are retrieved. Capturing distribution by reference is
  // sound because the function is called only inside ZephraCostDistribution and not kept.
  const TZephraCostDistribution costs =
      ZephraCostDistribution(reported, [&distribution](int Position) { return distribution.RetrieveValue(Position, true); });

  QStringList columns;
  for (const QString& category : costs.Categories) columns << category;
  const QStringList rows{QStringLiteral("Reported work cost"), QStringLiteral("Remaining work cost")};
  const std::vector<std::vector<float>> values{costs.Reported, costs.Remaining};
  // Row names, values and colours are matched by position: first reported, then remaining. A
  // change of order must be made in all three.
  const std::vector<uint32_t> colours{GlobalStyleConfig().ColorQZK_Green, GlobalStyleConfig().ColorQZK_Orange};
  chart->MakeHorizBarDitrChart(columns, rows, values, projectName, QString(), colours);
  // Each click opens a further window and only the latest is remembered; the guarded pointer turns
  // null once that window is destroyed.
  costChartWindow_ = chart->OpenInWindow();
}

// --- Reassigning ---

void TZephraMainFrame::ChangeDeveloper(int32_t PersonId)
{
  if (!visualPlanModel_) return;
  // Never before login.
  const auto user = GetCurrentUser();
  if (!user && !IsServiceLogin()) return;
  std::vector<std::shared_ptr<INorvaneActItem>> activities;
  for (const auto& node : visualPlanModel_->GetAllSelectedNodes()) {
    // Groups and milestones in the selection are skipped, and a selected group does not bring in
    // the activities below it.
    if (!node || node->GetNodeType() != NPTNODE_ACT) continue;
    if (auto act = std::dynamic_pointer_cast<INorvanePTActNode>(node); act && act->GetActItem()) {
      activities.push_back(act->GetActItem());
    }
  }
  if (activities.empty()) return;
  // With a service login user may be null here. The legend and board are updated after the dialog
  // call whatever its outcome, since the people shown may have changed.
  Quillon_ChangeDevForm_ShowDialog(activities, dr_, user, PersonId, window());
  UpdateLegend();
  visualPlanModel_->Refresh();
}

}  // namespace quillon
