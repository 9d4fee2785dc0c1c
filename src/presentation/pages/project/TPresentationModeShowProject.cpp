#include "presentation/pages/project/TPresentationModeShowProject.h"

#include <QLabel>
#include <QVBoxLayout>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/style/TNorvanePresentationStyle.h"

namespace quillon {

TPresentationModeShowProject::TPresentationModeShowProject(IPresentationViewCtrlInterface& ViewCtrl,
                                                           TDescriptionOverlay_ShowNodeCallback ShowNode)
    : TNorvanePresentationStyledFrameRectangle(ViewCtrl.GetFrameLayouts()->LayoutRight(),
                                               ViewCtrl.GetPresentationStyle()),
      VC(ViewCtrl),
      ShowNodeDecriptionCallback(std::move(ShowNode)) {
  setObjectName(QStringLiteral("ShowProjectFrame"));
  auto* Column = new QVBoxLayout(this);
  auto* Title = new TNorvanePresentationStyledBaseText(this, VC.GetPresentationStyle());
  Title->SetStyleClass(QStringLiteral("MilestonePriority"));
  Title->setAlignment(Qt::AlignCenter);
  title_ = Title;
  title_->setObjectName(QStringLiteral("ProjectTitle"));
  Column->addWidget(title_);
  VC.GetFrameLayouts()->PlaceInRight(this);
  SetStyleClass(QStringLiteral("FramePanel"));
  hide();
}

void TPresentationModeShowProject::ShowProject(const std::shared_ptr<INorvanePTNode>& ProjectNode) {
  projectNode_ = ProjectNode && ProjectNode->GetNodeType() == NPTNODE_PROJECT ? ProjectNode : nullptr;
  ZoomAllOnUpdate = true;
  title_->setText(projectNode_ ? QString::fromStdString(GetNodeDisplayName(projectNode_.get())) : QString());
  show();
}

void TPresentationModeShowProject::UpdateProject(const std::shared_ptr<INorvanePTNode>&) {
  if (projectNode_) title_->setText(QString::fromStdString(GetNodeDisplayName(projectNode_.get())));
  if (OnAnimationEndCallback) OnAnimationEndCallback();
}

void TPresentationModeShowProject::ZoomToShowAll() {
  ZoomAllOnUpdate = true;
  UpdateProject(projectNode_);
}

void TPresentationModeShowProject::HandleKeyUp(int, QChar, Qt::KeyboardModifiers) {}

}  // namespace quillon
