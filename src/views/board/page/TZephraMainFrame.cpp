#include "views/board/page/TZephraMainFrame.h"

#include <QImage>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace quillon {

// A first canvas that only hosts the scene; the buttons, legend and tools come with the full frame.

TZephraMainFrame::TZephraMainFrame(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("ZephraMainFrame"));
}

TZephraMainFrame::~TZephraMainFrame() = default;

void TZephraMainFrame::Populate(std::shared_ptr<TNorvaneDataModule> ADM, std::shared_ptr<INorvaneDataStore> DR,
                                std::shared_ptr<TNorvaneProjectTree> APTree)
{
  adm_ = std::move(ADM);
  dr_ = std::move(DR);
  apTree_ = std::move(APTree);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  host_ = new TNVisualPlanHost(this);
  layout->addWidget(host_);
  visualPlanModel_ = new TNVisualPlanModel(host_, dr_);
}

void TZephraMainFrame::SetViewInfoTextHandler(std::function<void(const QString&)> Handler)
{
  visualPlanModel_->OnChangeViewTypeInfoText = std::move(Handler);
}

void TZephraMainFrame::SetOnRefreshCallbacks(std::function<void()> Refresh,
                                             std::function<void(const std::shared_ptr<INorvanePTNode>&)> StructuralChange)
{
  visualPlanModel_->OnRefreshCallback = std::move(Refresh);
  visualPlanModel_->OnStructuralChangeCallback = std::move(StructuralChange);
}

void TZephraMainFrame::SetOnStateChangeCallback(std::function<void()> Callback)
{
  onStateChangeCallback_ = Callback;
  visualPlanModel_->OnStateChangeCallback = std::move(Callback);
}

void TZephraMainFrame::SetOnSelectCallback(std::function<void(const std::shared_ptr<INorvanePTNode>&)> Callback)
{
  visualPlanModel_->OnSelectCallback = std::move(Callback);
}

void TZephraMainFrame::ShowProject(const std::shared_ptr<INorvanePTProjectNode>& Project, bool& Changed)
{
  const auto& shown = visualPlanModel_->GetActiveProject();
  Changed = shown == nullptr || Project == nullptr || shown->GetNodeId() != Project->GetNodeId();
  visualPlanModel_->ShowProject(Project);
}

void TZephraMainFrame::SelectNode(const std::shared_ptr<INorvanePTNode>& Node, bool Ping)
{
  visualPlanModel_->SelectNode(Node, Ping);
}

void TZephraMainFrame::SelectParent(const std::shared_ptr<INorvanePTNode>& Node) { visualPlanModel_->SelectParent(Node); }

void TZephraMainFrame::KeyDownHandler(QKeyEvent* Event)
{
  if (Event != nullptr)
    visualPlanModel_->HandleKeyPress(Event->text().isEmpty() ? QChar() : Event->text().front(), Event->key());
}

void TZephraMainFrame::CopyImageToClipBoard() {}

QImage TZephraMainFrame::Screenshot() { return grab().toImage(); }

void TZephraMainFrame::UpdateLegend() {}

void TZephraMainFrame::RefreshCriticalPath() {}

void TZephraMainFrame::ZephraToolAction(TNorvaneZephronMenuIcon) {}

void TZephraMainFrame::ChangeDeveloper(int32_t) {}

std::shared_ptr<INorvanePTMilestoneNode> ZephraDefaultCriticalPathMilestone(const std::shared_ptr<INorvanePTProjectNode>&)
{
  return nullptr;
}

TZephraCostDistribution ZephraCostDistribution(double, const std::function<double(int)>&) { return {}; }

}  // namespace quillon
