// The report-time page's information header, its tree commands and the events it watches (tree
// keys and drags, drops on the lists, the header's right click).

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QTreeView>
#include <QVariantAnimation>

#include <algorithm>

#include "core/data/INorvanePersonsItem.h"
#include "core/usage/TQuillonUIEvent.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/plan/NorvaneHypoExpDist.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/INorvaneModelStore.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/TimeReportDrag.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/TQuillon_SearchTool.h"
#include "widgets/timeline/QuillonReportTimeInfoPlotWidget.h"

namespace quillon {
namespace {

// "[First Last]" of a person; empty when there is none.
QString PersonText(INorvaneDataStore& DR, int32_t PersonId)
{
  // Ids of zero or below are never looked up. They end in the same empty text as an id for which
  // the store returns null, so callers can append the result untested.
  const auto person = PersonId > 0 ? DR.GetPersonsItem(PersonId) : nullptr;
  if (!person) return {};
  return QStringLiteral("[%1 %2]").arg(QString::fromStdString(person->GetFirstName()),
                                        QString::fromStdString(person->GetLastName()));
}

}  // namespace

// --- Information header ---

void TQuillonReportTimeFrame::ShowNodeInfo(const std::shared_ptr<INorvanePTNode>& Node)
{
  const auto description = [](const std::string& Text) { return QStringLiteral("Description: ") + QString::fromStdString(Text); };
  // All three texts are emptied before the branches run, so a branch sets only what its kind of
  // node has and nothing of the previously shown node stays behind.
  lInfoHeader_->clear();
  lInfoSubHeader_->clear();
  lInfoDescription_->clear();
  // This is a reference into the plot widget, so the next line resets what the widget itself draws
  // from. Only the activity branch fills it again.
  auto& plot = rInfoPlot_->Data();
  plot = TQuillonReportTimeInfoPlotData{};
  QString noPlot;
  bool edit = false;
  bool jump = false;
  // With no selection the header stays blank and both icons end up disabled. The "Select activity"
  // hint in the last branch is for a node that exists but matched nothing.
  if (!Node) {
    // nothing shown
  } else if (Node->GetNodeType() == NPTNODE_CATEGORY) {
    lInfoHeader_->setText(QString::fromStdString(GetNodeDisplayName(Node.get())));
    if (auto cat = std::dynamic_pointer_cast<INorvaneCategoryItem>(Node->GetNodeItem()))
      lInfoDescription_->setText(description(cat->GetDescription()));
    noPlot = QStringLiteral("Category");
  } else if (const auto* prj = dynamic_cast<INorvanePTProjectNode*>(Node.get()); prj && prj->GetProjectItem()) {
    lInfoHeader_->setText(QString::fromStdString(prj->GetProjectItem()->GetPrjName()));
    // Without a model store the administrator cannot be resolved, and the line stays empty.
    lInfoSubHeader_->setText(dr_ ? PersonText(*dr_, prj->GetProjectItem()->GetAdministrator()) : QString());
    lInfoDescription_->setText(description(prj->GetProjectItem()->GetDescription()));
    noPlot = QStringLiteral("Project");
    // Set for projects, groups and activities, the three kinds JumpToZephraClick has a case for. A
    // category leaves it false.
    jump = true;
  } else if (const auto* grp = dynamic_cast<INorvanePTActGroupNode*>(Node.get()); grp && grp->GetActGroupItem()) {
    lInfoHeader_->setText(QString::fromStdString(grp->GetActGroupItem()->GetGrpName()));
    lInfoSubHeader_->setText(QString::fromStdString(Node->GetNamePath(false)));
    lInfoDescription_->setText(description(grp->GetActGroupItem()->GetDescription()));
    noPlot = QStringLiteral("Group");
    jump = true;
  } else if (const auto* act = dynamic_cast<INorvanePTActNode*>(Node.get()); act && act->GetActItem()) {
    const auto& item = act->GetActItem();
    lInfoHeader_->setText(QString::fromStdString(item->GetActName()));
    lInfoSubHeader_->setText(QString::fromStdString(Node->GetNamePath(false)) + QLatin1Char(' ') +
                             (dr_ ? PersonText(*dr_, item->GetDeveloperId()) : QString()));
    lInfoDescription_->setText(description(item->GetDescription()));
    // The nearest project above decides: an ongoing project's activities have no plot.
    std::shared_ptr<INorvanePTNode> up = Node;
    // The climb starts at the activity itself and goes up one parent per turn, until it stands on
    // a project or GetParent reports NPTNODE_EMPTY. In the second case the cast below gives null.
    std::shared_ptr<INorvanePTNode> parent;
    while (up && up->GetNodeType() != NPTNODE_PROJECT && up->GetParent(parent) != NPTNODE_EMPTY) up = parent;
    const auto* project = dynamic_cast<INorvanePTProjectNode*>(up.get());
    // An activity with no project above it counts as not ongoing, so its plot is drawn.
    if (project && project->GetProjectItem() && project->GetProjectItem()->GetPrjStatus() == PRJSTATUS_ONGOING) {
      noPlot = QStringLiteral("Ongoing");
    } else {
      const float post = item->GetPostReportWork();
      plot.Scale = 2;
      plot.StartX = 6;
      plot.MidY = 10;
      plot.BarHeigth = 6;
      plot.BoxHeight = 12;
      plot.WorkDone = item->GetWorkDone();
      plot.PostReportWork = post;
      plot.Completed = item->GetStatus() == ACTSTATUS_COMPLETED;
      // Both estimates are reduced by the post-report work and held at zero, so work beyond an
      // estimate never gives a negative remainder. With estimates 10 and 20 and 12 of post work,
      // the quantiles are computed from 0 and 8. The call fills P10 to P90 and returns the value
      // for LeftExp.
      plot.LeftExp = NorvaneHypoExpDist_Quantiles(std::max(0.0F, float(item->GetTimeEst_P1()) - post),
                                                  std::max(0.0F, float(item->GetTimeEst_P2()) - post), plot.P10,
                                                  plot.P25, plot.P50, plot.P75, plot.P90);
      plot.Act = item;
      // This flag also permits the hover unfolding in eventFilter, so a node without a plot never
      // unfolds an empty one.
      plot.DrawPlot = true;
    }
    // Editing is open only to the activity's own developer, outside a service login and when the
    // edit service is set. The test for an id above zero keeps a missing user from matching an
    // activity whose developer id is also 0.
    edit = !services_.ServiceLogin() && services_.CurrentUserId() > 0 &&
           services_.CurrentUserId() == item->GetDeveloperId() && services_.EditActivity;
    jump = true;
  } else {
    // Reached by a node of another kind, and also by a project, group or activity node whose item
    // is missing, because those conditions test the item as well as the type.
    lInfoHeader_->setText(QStringLiteral("Info"));
    lInfoSubHeader_->setText(QStringLiteral("Select activity to show information"));
  }
  // The text is empty when a plot is drawn, so the label and the plot do not both show content.
  lInfoNoPlot_->setText(noPlot);
  lInfoNoPlot_->adjustSize();
  // The data was changed through the reference, so the repaint has to be requested here.
  rInfoPlot_->update();
  SetEnabledLook(iEditActivity_, edit);
  SetEnabledLook(iJumpToZephra_, jump);
}

void TQuillonReportTimeFrame::EditActivityClick()
{
  // The icon's enabled state carries the developer and login check made in ShowNodeInfo. It
  // therefore has to have been called for the current selection before this test means anything.
  const auto node = SelectedNode();
  if (!node || node->GetNodeType() != NPTNODE_ACT || !services_.EditActivity || !iEditActivity_->isEnabled()) return;
  services_.EditActivity(node, dr_, this);
  // The edit can change what the header, the tree and the lists show, so all three are brought up
  // to date. The week is set again with the day already active.
  ShowNodeInfo(node);
  treeCtrl_->RefreshTree();
  SetActiveWeek(activeWeekDay_);
}

void TQuillonReportTimeFrame::JumpToZephraClick()
{
  // Each kind has its own event name and sends the node's id along. Kinds without a case do
  // nothing.
  const auto node = SelectedNode();
  if (!node) return;
  switch (node->GetNodeType()) {
    case NPTNODE_ACT: services_.FireNamedEvent("JumpToZephraActivity", node->GetNodeId()); break;
    case NPTNODE_PROJECT: services_.FireNamedEvent("JumpToZephraProject", node->GetNodeId()); break;
    case NPTNODE_ACTGROUP: services_.FireNamedEvent("JumpToZephraGroup", node->GetNodeId()); break;
    default: break;
  }
}

// --- Tree ---

void TQuillonReportTimeFrame::TreeClick()
{
  // Also run by the space key in the tree. Selecting anything but an activity hands null to the
  // population, so an activity from an earlier click is not passed on as the current one.
  const auto node = SelectedNode();
  ShowNodeInfo(node);
  if (population_) population_->SetActDialogNodeMemory(node && node->GetNodeType() == NPTNODE_ACT ? node : nullptr);
}

void TQuillonReportTimeFrame::TreeDblClick()
{
  // Return and Enter in the tree come here too. For a node that is not an activity only the header
  // is refreshed.
  const auto node = SelectedNode();
  ShowNodeInfo(node);
  if (node && node->GetNodeType() == NPTNODE_ACT && population_) {
    population_->AddNewEntryForAct(node, activeWeekDay_);
    services_.LogEvent(TQuillonUIEvent::QVUIE_RPAddClickTree);
  }
}

void TQuillonReportTimeFrame::AddSelectedActClick()
{
  // Three outcomes: no selection adds an empty line, an activity adds an entry for it on the
  // active day, and any other node does nothing. The tooltip set in eventFilter tells the user
  // about that last case.
  const auto node = SelectedNode();
  if (!node) {
    AddNewLineClick();
  } else if (node->GetNodeType() == NPTNODE_ACT && population_) {
    population_->AddNewEntryForAct(node, activeWeekDay_);
    services_.LogEvent(TQuillonUIEvent::QVUIE_RPAddButton);
  }
}

void TQuillonReportTimeFrame::AddNewLineClick()
{
  if (!population_) return;
  population_->AddNewEntryForAct(nullptr, activeWeekDay_);
  services_.LogEvent(TQuillonUIEvent::QVUIE_RPAddButtonEmpty);
}

void TQuillonReportTimeFrame::FindClick()
{
  if (!searchTool_) return;
  // The toggle has to come first: the width buttons then take the visibility the find icon has
  // after it.
  searchTool_->ToggleInHeader(*treeHeaderLayout_, *iFind_);
  rDecWidth_->setVisible(iFind_->isVisible());
  rIncWidth_->setVisible(iFind_->isVisible());
}

void TQuillonReportTimeFrame::ChangeTreeColumnWidth(bool Wider)
{
  if (!treeCtrl_) return;
  // Both are filled by the call and decide which width buttons stay enabled. A flag left false
  // dims and disables its button.
  bool dec = false;
  bool inc = false;
  treeCtrl_->ChangeTreeColumnWidth(Wider ? TQuillon_ColumnWidthChange::Increase : TQuillon_ColumnWidthChange::Decrease,
                                   dec, inc);
  SetEnabledLook(rDecWidth_, dec, 0.3);
  SetEnabledLook(rIncWidth_, inc, 0.3);
  FrameResize(false);
}

bool TQuillonReportTimeFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == tvProjects_ && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Returning true consumes the key, so the tree view's own handling of it does not run as well.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      TreeDblClick();
      return true;
    }
    if (key->text() == QStringLiteral(" ")) {
      TreeClick();
      return true;
    }
    // Compared by the typed text rather than a key code, so it works wherever the keyboard layout
    // puts the character.
    if (key->text() == QStringLiteral("<")) {
      ChangeTreeColumnWidth(false);
      return true;
    }
    if (key->text() == QStringLiteral(">")) {
      ChangeTreeColumnWidth(true);
      return true;
    }
  }
  // An item view receives mouse events on its viewport, while the keys above arrive at the view
  // itself.
  if (Watched == tvProjects_->viewport()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      // Only remembered, not consumed, so the tree still handles the press and selects the row.
      treePressAt_ = static_cast<QMouseEvent*>(Event)->position().toPoint();
    } else if (Event->type() == QEvent::MouseMove) {
      const auto* move = static_cast<QMouseEvent*>(Event);
      // The distance is the sum of both axes. With a start distance of 10, a press at (20, 20)
      // moved to (26, 25) gives 6 + 5 = 11 and starts a drag.
      if ((move->buttons() & Qt::LeftButton) &&
          (move->position().toPoint() - treePressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // The row is looked up at the press point, since the pointer may already be over a
        // neighbouring row when the distance is reached.
        auto* row = treeCtrl_ ? treeCtrl_->Model()->RowOf(tvProjects_->indexAt(treePressAt_)) : nullptr;
        if (row && row->Node() && row->Node()->GetNodeType() == NPTNODE_ACT) {
          // Qt disposes of the drag object after exec, so it must not be deleted here. The exec
          // call returns only when the drag has ended.
          auto* drag = new QDrag(tvProjects_);
          drag->setMimeData(TimeReportActivityMime(row->Node()));
          drag->exec(Qt::CopyAction);
          return true;
        }
      }
    } else if (Event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton && services_.ShowDescriptionOverlay) {
      const auto* release = static_cast<QMouseEvent*>(Event);
      // The overlay is for the row under the pointer, which need not be the selected one. The
      // callback refreshes the header for the selection, and its QPointer covers a page destroyed
      // in the meantime.
      auto* row = treeCtrl_ ? treeCtrl_->Model()->RowOf(tvProjects_->indexAt(release->position().toPoint())) : nullptr;
      if (row && row->Node())
        services_.ShowDescriptionOverlay(row->Node(), release->globalPosition().toPoint(),
                                         [self = QPointer<TQuillonReportTimeFrame>(this)] {
                                           if (self) self->ShowNodeInfo(self->SelectedNode());
                                         });
    }
  }
  if (Watched == lInfoHeader_ && Event->type() == QEvent::MouseButtonRelease && services_.ShowDescriptionOverlay) {
    if (const auto node = SelectedNode())
      services_.ShowDescriptionOverlay(node, static_cast<QMouseEvent*>(Event)->globalPosition().toPoint(),
                                       [self = QPointer<TQuillonReportTimeFrame>(this)] {
                                           if (self) self->ShowNodeInfo(self->SelectedNode());
                                         });
  }
  // The plot follows its place while folded, and unfolds over the header on hover.
  if (Watched == infoPlotSlot_ && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move) &&
      !infoPlotHintActive_ && infoPlotAni_->state() != QAbstractAnimation::Running)
    rInfoPlot_->setGeometry(infoPlotSlot_->geometry());
  if (Watched == rInfoPlot_ && Event->type() == QEvent::Enter && !infoPlotHintActive_ &&
      rInfoPlot_->Data().DrawPlot) {
    infoPlotHintActive_ = true;
    // The half second keeps the plot folded when the mouse merely crosses it: Leave clears the
    // flag and the callback then returns. With the page as context object, the callback is dropped
    // if the page is destroyed first.
    QTimer::singleShot(500, this, [this] {
      if (!infoPlotHintActive_) return;
      rInfoPlot_->raise();
      const QRect header = rInfoPlot_->parentWidget()->rect();
      infoPlotAni_->stop();
      // Starting from the present geometry avoids a jump when a folding animation was stopped
      // halfway.
      infoPlotAni_->setStartValue(rInfoPlot_->geometry());
      // The slot's column and width are kept, with one pixel free above and below: in a header 120
      // high the plot gets y 1 and height 118.
      infoPlotAni_->setEndValue(QRect(infoPlotSlot_->x(), 1, infoPlotSlot_->width(), header.height() - 2));
      infoPlotAni_->start();
    });
  }
  if (Watched == rInfoPlot_ && Event->type() == QEvent::Leave && infoPlotHintActive_) {
    // Clearing the flag first also cancels an unfolding that is still waiting for its timer.
    infoPlotHintActive_ = false;
    infoPlotAni_->stop();
    infoPlotAni_->setStartValue(rInfoPlot_->geometry());
    infoPlotAni_->setEndValue(infoPlotSlot_->geometry());
    infoPlotAni_->start();
  }
  // The name of the selected item offers its description: the help cursor says so.
  if (Watched == lInfoHeader_ && (Event->type() == QEvent::MouseMove || Event->type() == QEvent::Enter)) {
    if (SelectedNode())
      lInfoHeader_->setCursor(Qt::WhatsThisCursor);
    else
      lInfoHeader_->unsetCursor();
  }
  if (Watched == lWeekToday_ && Event->type() == QEvent::MouseButtonRelease) WeekHomeClick();
  // A click on the bars around the lists (not on a control in them) clears the row selection.
  if (Event->type() == QEvent::MouseButtonRelease && population_ && Watched->isWidgetType()) {
    // The bars are recognised by object name, so renaming one of these widgets requires the same
    // change here.
    const QString name = Watched->objectName();
    if (name == QLatin1String("WeekSelectorLayout") || name == QLatin1String("rWeeksHeader") ||
        name == QLatin1String("WeeksFooterLayout") || name == QLatin1String("ListHeaderLayout")) {
      auto* bar = static_cast<QWidget*>(Watched);
      // No child means the bare bar was hit, and a label counts as part of the bar. Any other
      // child is taken for a control, and the row selection stays.
      const QWidget* at = bar->childAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
      if (at == nullptr || qobject_cast<const QLabel*>(at) != nullptr) {
        population_->UnSelectAllRows();
        tvProjects_->setFocus();
      }
    }
  }
  if (Watched == iAddSelectedAct_ && Event->type() == QEvent::Enter) {
    // The tooltip is built each time the mouse enters, because the tree selection may have changed
    // since the last time.
    const auto node = SelectedNode();
    if (node && node->GetNodeType() == NPTNODE_ACT)
      iAddSelectedAct_->setToolTip(QStringLiteral("Add entry for ") + QString::fromStdString(GetNodeDisplayName(node.get())));
    else if (node)
      iAddSelectedAct_->setToolTip(QStringLiteral("No activity selected. Select activity in tree view to add first."));
    else
      iAddSelectedAct_->setToolTip(QStringLiteral("No activity selected. Select activity in tree view to add."));
  }
  const bool listDrop = listScrollBox_ != nullptr && Watched == listScrollBox_->viewport();
  const bool weekDrop = weeksScrollBox_ != nullptr && Watched == weeksScrollBox_->viewport();
  if (listDrop || weekDrop) {
    if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) {
      // One cast serves both events, because QDragEnterEvent derives from QDragMoveEvent. Data
      // without an activity is not accepted here and goes on to the base class.
      auto* drag = static_cast<QDragMoveEvent*>(Event);
      if (TimeReportDraggedActivity(drag->mimeData())) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
      }
    } else if (Event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(Event);
      if (auto node = TimeReportDraggedActivity(drop->mimeData()); node && population_) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        services_.LogEvent(TQuillonUIEvent::QVUIE_RPAddDragDrop);
        // The target decides the result: the day list gets an entry on the active day, the week
        // list gets a new favourite.
        if (listDrop)
          population_->AddNewEntryForAct(node, activeWeekDay_);
        else
          population_->AddNewFavourite(node);
        return true;
      }
    } else if (Event->type() == QEvent::MouseButtonRelease && population_) {
      population_->UnSelectAllRows();
      tvProjects_->setFocus();
    }
  }
  // Steps above that did not return true end here, so the watched widget still receives its event.
  return QWidget::eventFilter(Watched, Event);
}

}  // namespace quillon
