/*
 * Shows the demo's portfolio as a tree and starts the scheduling run that supplies its dates.
 * Building the window fills the tree once with the dates the registry already holds; Schedule
 * prepares the priority points, starts the background run and has Fill called again when that run
 * ends. Fill rebuilds the tree from nothing, so no item pointer is kept between calls. Registry
 * and scheduler both come from the shared start-up object, whose registry must be ready before the
 * window is made.
 */
#include "DemoPortfolioWindow.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTreeWidget>

#include <map>
#include <string>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "demo/TQuillonDemoStartup.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon {

namespace {

// Zero or a negative value counts as no date and leaves the cell blank.
QString Date(TDateTime value) { return value > 0 ? QString::fromStdString(FormatIsoDate(value)) : QString(); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Indexed by the project status, so the order matters. If the length changes, the bound of 7 in
// Fill has to change with it.
const char* const kStatusNames[] = {"Idea", "Planned", "Active", "Paused", "Done", "Ongoing", "Closed"};

}  // namespace

DemoPortfolioWindow::DemoPortfolioWindow(std::shared_ptr<TQuillonDemoStartup> Startup, QWidget* parent)
    : QMainWindow(parent), startup_(std::move(Startup)) {
  setWindowTitle(QStringLiteral("The Quillon DEMO"));
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("PortfolioTree"));
  tree_->setHeaderLabels({QStringLiteral("Portfolio"), QStringLiteral("Responsible"), QStringLiteral("Estimate (h)"),
                          QStringLiteral("Deadline"), QStringLiteral("Expected"), QStringLiteral("90 %")});
  tree_->setAlternatingRowColors(true);
  tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  setCentralWidget(tree_);
  status_ = new QLabel(this);
  statusBar()->addWidget(status_, 1);
  // Comes last because it writes to both tree_ and status_.
  Fill();
}

DemoPortfolioWindow::~DemoPortfolioWindow() = default;

void DemoPortfolioWindow::Fill() {
  const auto& registry = *startup_->Registry();
  tree_->clear();
  std::map<int32_t, QString> initials;
  // The lookups below use operator[], so an id without a person gives an empty string and a blank
  // cell.
  for (const auto& person : registry.GetPersonsList()) initials[person->GetPersonID()] = Text(person->GetInitials());
  for (const auto& project : registry.GetProjectsList()) {
    if (project->GetIsDeleted()) continue;
    // A negative status turns into a huge size_t, so the one test against 7 catches both ends of
    // the range.
    const auto status = static_cast<size_t>(project->GetPrjStatus());
    auto* projectItem = new QTreeWidgetItem(
        tree_, {Text(project->GetPrjName()) + QStringLiteral("  \u2014  ") + QLatin1String(status < 7 ? kStatusNames[status] : ""),
                initials[project->GetAdministrator()]});
    QFont bold = projectItem->font(0);
    bold.setBold(true);
    projectItem->setFont(0, bold);
    std::map<int32_t, QTreeWidgetItem*> groups;
    // Falls back to the project's item when the parent id is zero, negative or not in groups yet.
    // That is why the groups are added before the other rows; a parent group is found only if the
    // list has it ahead of its children.
    const auto parentOf = [&](int32_t parentId) { return parentId > 0 && groups.count(parentId) ? groups[parentId] : projectItem; };
    for (const auto& group : registry.GetActGroupsList()) {
      if (group->GetPrjId() != project->GetPrjID() || group->GetIsDeleted()) continue;
      groups[group->GetActGrpId()] = new QTreeWidgetItem(parentOf(group->GetParentId()), {Text(group->GetGrpName())});
    }
    for (const auto& act : registry.GetActList()) {
      if (act->GetPrjId() != project->GetPrjID() || act->GetIsDeleted()) continue;
      // Giving the parent to the constructor inserts the item and hands it to the tree, which
      // deletes it on the next clear().
      auto* item = new QTreeWidgetItem(parentOf(act->GetParentId()),
                                       {Text(act->GetActName()), initials[act->GetDeveloperId()],
                                        QStringLiteral("%1 \u2013 %2").arg(act->GetTimeEst_P1()).arg(act->GetTimeEst_P2()),
                                        QString(), Date(act->GetDateDone_Exp()), Date(act->GetDateDone_P90())});
      if (act->GetStatus() == ACTSTATUS_COMPLETED) item->setForeground(0, QBrush(QColor(0x7F, 0x8C, 0x8D)));
    }
    for (const auto& milestone : registry.GetMilestonesList()) {
      if (milestone->GetPrjId() != project->GetPrjID() || milestone->GetIsDeleted()) continue;
      auto* item = new QTreeWidgetItem(parentOf(milestone->GetParentId()),
                                       {QStringLiteral("\u25C6 ") + Text(milestone->GetMilestoneName()), QString(), QString(),
                                        milestone->GetDeadline() ? Date(milestone->GetDeadlineDate()) : QString(),
                                        Date(milestone->GetDateDone_Exp()), Date(milestone->GetDateDone_P90())});
      // The comparison is strict: an expected date equal to the deadline is not late. Column 4,
      // coloured below, is the expected date.
      const bool late = milestone->GetDeadline() && milestone->GetDateDone_Exp() > milestone->GetDeadlineDate();
      if (late) item->setForeground(4, QBrush(QColor(0xC0, 0x39, 0x2B)));
    }
    for (const auto& ext : registry.GetExtActivityList()) {
      if (ext->GetPrjId() != project->GetPrjID() || ext->GetIsDeleted()) continue;
      new QTreeWidgetItem(parentOf(ext->GetParentId()), {QStringLiteral("\u25A1 ") + Text(ext->GetExtActName()),
                                                         initials[ext->GetActManager()]});
    }
    for (const auto& risk : registry.GetDiscRiskList()) {
      if (risk->GetPrjId() != project->GetPrjID() || risk->GetIsDeleted()) continue;
      new QTreeWidgetItem(parentOf(risk->GetParentId()),
                          {QStringLiteral("\u26A0 ") + Text(risk->GetDiscRiskName()) +
                               QStringLiteral(" (%1 %)").arg(risk->GetRiskProbability()),
                           initials[risk->GetRiskManager()]});
    }
    // Status 2 is Active. A refill also resets what the user has opened or closed.
    projectItem->setExpanded(status == 2);
  }
  const auto user = GetCurrentUser();
  status_->setText(QStringLiteral("Logged in as %1 %2 \u2014 %3 projects, %4 activities")
                       .arg(user ? Text(user->GetFirstName()) : QString(), user ? Text(user->GetLastName()) : QString())
                       .arg(registry.GetProjectsList().size())
                       .arg(registry.GetActList().size()));
  // Column 0 stretches, so the fitting starts at 1, and it waits until the rows exist because it
  // measures their contents.
  for (int column = 1; column < tree_->columnCount(); ++column) tree_->resizeColumnToContents(column);
}

void DemoPortfolioWindow::Schedule() {
  auto* scheduler = startup_->Scheduler();
  if (!scheduler) return;
  // A run still going is aborted before the priority points it may be using are changed.
  scheduler->AbortRunInBackground();
  scheduler->AddAllActivePrioPoints();
  scheduler->SortPrioPoints();
  scheduler->RenumberPriorities();
  scheduler->AllocateScheduleTreeSpace();
  scheduler->SetStartDate(Today(), 0);
  status_->setText(QStringLiteral("Scheduling\u2026"));
  // The window may be closed before the run ends. The QPointer then turns null and the callback
  // does nothing.
  QPointer<DemoPortfolioWindow> self(this);
  scheduler->RunInBackground(12, 84, [self](float progress) {
    if (!self) return;
    // Intermediate progress values are ignored. A failed run refills too, which replaces the
    // "Scheduling…" text. Fill touches widgets, so this callback must arrive on the main thread.
    if (progress == kNorvaneScheduler_ProgressDone || progress == kNorvaneScheduler_ProgressFailed) self->Fill();
  });
}

}  // namespace quillon
