// The planning board's navigation, selection and keys: zoom by wheel and buttons, pan by drag and
// by animated steps, home, the finder ring, single and box selection, moving the selection.

#include <QCursor>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QPen>
#include <QVariantAnimation>

#include <algorithm>
#include <optional>
#include <limits>

#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/scene/INVisualPlanModelObject.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/symbols/NVisualNodeEnd.h"
#include "views/board/symbols/TNVisualCommon.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/scene/TNVisualPlanSurface.h"
#include "views/board/scene/TZephraPieMenu.h"

namespace quillon {

// Keeps the view as three shared values, Scale, PanX and PanY, which the handlers here change and
// then hand to Host through ApplyView. Wheel, resize, drag and Home set the pan directly, while
// animated moves run through SetVisualCenterX and SetVisualCenterY, one axis each. Mouse positions
// arrive in surface coordinates and are remembered, so that a zoom has a point to work around.
// SelectNode replaces the selection, the selection box adds co-selected symbols to it, and
// MoveAllSelectedAbs and HandleKeyPress act on the result. CreateAuxiliaries has to run before
// PingSelected can show its ring or PanStep can move the view.
void TNVisualPlanModel::ApplyView() {
  if (Host) Host->ApplyView(Scale, QPointF(PanX, PanY));
}

// Derived on each call from the pan, the host size and Scale, so a stale HostSizeX would shift the
// result.
double TNVisualPlanModel::VisualCenterX() const {
  return NVisualPlan_VisualCenter(QPointF(PanX, PanY), QSizeF(HostSizeX, HostSizeY), Scale).x();
}
double TNVisualPlanModel::VisualCenterY() const {
  return NVisualPlan_VisualCenter(QPointF(PanX, PanY), QSizeF(HostSizeX, HostSizeY), Scale).y();
}
// Only the x of the computed pan is used, and the 0 passed for y is a filler. PanY stays as it is,
// which lets the two pan animations run at the same time without overwriting each other.
void TNVisualPlanModel::SetVisualCenterX(double Value) {
  PanX = NVisualPlan_PanForVisualCenter(QPointF(Value, 0), QSizeF(HostSizeX, HostSizeY), Scale).x();
  ApplyView();
}
void TNVisualPlanModel::SetVisualCenterY(double Value) {
  PanY = NVisualPlan_PanForVisualCenter(QPointF(0, Value), QSizeF(HostSizeX, HostSizeY), Scale).y();
  ApplyView();
}

// Creates the helper items hidden and hands them to the surface, which owns them once added. The
// ring and the connection band accept no mouse buttons, so a press on them reaches what lies
// beneath.
void TNVisualPlanModel::CreateAuxiliaries() {
  finder_ = new QGraphicsEllipseItem(0, 0, SurfaceParams.FinderDiameter, SurfaceParams.FinderDiameter);
  finder_->setPen(QPen(QColor::fromRgba(SurfaceParams.FinderColour), SurfaceParams.FinderThickness));
  finder_->setBrush(Qt::NoBrush);
  finder_->setVisible(false);
  finder_->setAcceptedMouseButtons(Qt::NoButton);
  // Negative, so the ring lies behind items of the default height 0; the menu at 50 and the
  // selection box at 90 lie above them.
  finder_->setZValue(-2);
  Surface->addItem(finder_);

  pieMenu_ = new TZephraPieMenu(Theme.Style);
  pieMenu_->setVisible(false);
  pieMenu_->setZValue(50);
  pieMenu_->OnClick = [this](TZephraPieMenuResult Result) { PieMenuClickHandler(Result); };
  Surface->addItem(pieMenu_);

  // The animations are the model's children: they end with it, and each frame checks that the
  // item it drives still exists.
  finderAni_ = new QVariantAnimation(this);
  // The parameter is in seconds, Qt wants milliseconds: 0.5 becomes 500.
  finderAni_->setDuration(static_cast<int>(SurfaceParams.FinderAniDuration * 1000));
  finderAni_->setEasingCurve(QEasingCurve::InOutCubic);
  // Opacity runs from 0 up to 1 at half time and back to 0, so the ring has already faded out when
  // the finished handler hides it.
  finderAni_->setStartValue(0.0);
  finderAni_->setKeyValueAt(0.5, 1.0);
  finderAni_->setEndValue(0.0);
  connect(finderAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    if (finder_) finder_->setOpacity(value.toDouble());
  });
  connect(finderAni_, &QVariantAnimation::finished, this, [this] {
    if (finder_) finder_->setVisible(false);
  });
  // Builds one pan animation; the setter passed in decides which axis it drives. Start and end
  // values are left out because PanStep and PingSelected set them before each start.
  const auto makePan = [this](void (TNVisualPlanModel::*setter)(double)) {
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(static_cast<int>(SurfaceParams.PanAniDuration * 1000));
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, setter](const QVariant& value) { (this->*setter)(value.toDouble()); });
    return animation;
  };
  panXAni_ = makePan(&TNVisualPlanModel::SetVisualCenterX);
  panYAni_ = makePan(&TNVisualPlanModel::SetVisualCenterY);

  lineIndicator_ = new QGraphicsLineItem();
  QPen band(QColor::fromRgba(Theme.Style.LineNormalColor), 3, Qt::DotLine, Qt::RoundCap);
  lineIndicator_->setPen(band);
  lineIndicator_->setVisible(false);
  lineIndicator_->setAcceptedMouseButtons(Qt::NoButton);
  Surface->addItem(lineIndicator_);
}

// The viewport size is read first because the centring depends on it. Without a Host the last
// known size is used.
void TNVisualPlanModel::Home() {
  if (Host) {
    HostSizeX = Host->viewport()->width();
    HostSizeY = Host->viewport()->height();
  }
  Scale = 1;
  const QPointF pan = NVisualPlan_CentredPan(SurfaceSize(), QSizeF(HostSizeX, HostSizeY), 1);
  PanX = pan.x();
  PanY = pan.y();
  ApplyView();
}

void TNVisualPlanModel::Zoom(bool ZoomIn) { HostMouseWheelHandler(ZoomIn ? 1 : -1); }

// Buttons and wheel share this path, so a button zoom also works around the last known pointer
// position. The old scale is kept because the pan correction needs both scales.
void TNVisualPlanModel::HostMouseWheelHandler(int WheelDelta) {
  const double oldScale = Scale;
  // The menu was activated with the scale of that moment, so it is closed before the scale
  // changes.
  if (pieMenu_ && pieMenu_->isVisible()) pieMenu_->Deactivate();
  Scale = NVisualPlan_WheelZoom(Scale, WheelDelta, SurfaceParams.Width, HostSizeX);
  const QPointF pan =
      NVisualPlan_PanAfterZoom(QPointF(PanX, PanY), QPointF(LastKnownMousePosX, LastKnownMousePosY), oldScale, Scale);
  PanX = pan.x();
  PanY = pan.y();
  ApplyView();
  // Runs after the new Scale is set, so that the selection effects are updated for the new zoom.
  for (INVisualPlanModelObject* visual : Visuals()) {
    if (visual->GetSelectedStatus(true) || visual == SelectedNode) visual->UpdateSelectionEffect();
  }
}

// Moves the centre by X and Y, each axis on its own. A step is dropped while that axis is still
// moving, so a repeated key does not pile up distance; a pan started by PingSelected blocks it
// too.
void TNVisualPlanModel::PanStep(float X, float Y) {
  if (X != 0 && panXAni_ && panXAni_->state() != QAbstractAnimation::Running) {
    panXAni_->setStartValue(VisualCenterX());
    panXAni_->setEndValue(VisualCenterX() + X);
    panXAni_->start();
  }
  if (Y != 0 && panYAni_ && panYAni_->state() != QAbstractAnimation::Running) {
    panYAni_->setStartValue(VisualCenterY());
    panYAni_->setEndValue(VisualCenterY() + Y);
    panYAni_->start();
  }
}

// Half of the size change goes to each side: when the width grows from 800 to 1000, PanX drops by
// 100. The stored size must be updated after the subtraction, which needs the old one.
void TNVisualPlanModel::HostResizeHandler() {
  if (!Host) return;
  const double width = Host->viewport()->width();
  const double height = Host->viewport()->height();
  PanX -= (width - HostSizeX) * 0.5;
  PanY -= (height - HostSizeY) * 0.5;
  HostSizeX = width;
  HostSizeY = height;
  ApplyView();
}

void TNVisualPlanModel::SurfaceMouseMoveHandler(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, QPointF Point,
                                                QPointF ScreenPoint) {
  LastKnownMousePosX = static_cast<float>(Point.x());
  LastKnownMousePosY = static_cast<float>(Point.y());
  UpdateLineIndicator(LastKnownMousePosX, LastKnownMousePosY);
  if (Buttons & Qt::RightButton) ExitConnectionMode();
  if (Buttons & Qt::LeftButton) {
    const bool ctrl = Shift & Qt::ControlModifier;
    // The first move with the button down only records the anchor. With Ctrl held the anchor is
    // renewed on each move, so letting go of Ctrl in mid-drag continues the pan from there without
    // a jump.
    if (!PanActive || ctrl) {
      PanLastX = ScreenPoint.x();
      PanLastY = ScreenPoint.y();
      PanAnchorX = PanX;
      PanAnchorY = PanY;
      PanActive = true;
    } else {
      // Computed from the anchor, not from the previous move, so no error adds up. With the anchor
      // pan at 200 and the pointer going from 500 to 530, PanX becomes 170. Screen coordinates are
      // needed because the surface point under the pointer shifts with the pan itself.
      PanX = PanAnchorX - ScreenPoint.x() + PanLastX;
      PanY = PanAnchorY - ScreenPoint.y() + PanLastY;
      ApplyView();
    }
    // Called without Ctrl as well, since that closes a box whose Ctrl key was released during the
    // drag.
    UpdateSelectBox(ctrl, LastKnownMousePosX, LastKnownMousePosY);
    return;
  }
  // Reached with the left button up; the surface also sends such a move after a release, which
  // ends the pan and the box.
  PanActive = false;
  if (SelectBoxActive) UpdateSelectBox(false, LastKnownMousePosX, LastKnownMousePosY);
}

void TNVisualPlanModel::SurfaceMouseDownHandler(Qt::MouseButton Button, Qt::KeyboardModifiers, QPointF Point) {
  if (!ActiveProject) return;
  // In connection mode a left press on the paper leaves the selection alone, as the connection
  // starts from the selected symbol.
  if (Button == Qt::LeftButton && !ConnectionMode) {
    SelectNode(nullptr, false);
    SelectedNode = nullptr;
  }
  if (Button == Qt::RightButton) ExitConnectionMode();
  if (!pieMenu_) return;
  if (Button == Qt::RightButton && MayEdit()) {
    pieMenu_->Activate(static_cast<float>(Point.x()), static_cast<float>(Point.y()), static_cast<float>(Scale));
  } else if (pieMenu_->isVisible()) {
    pieMenu_->Deactivate();
  }
}

// Makes Node the single selection and drops all co-selection; null only deselects. The loop does
// not stop at the match because the remaining visuals still need their co-selection cleared.
// UpdateSelectBox calls this inside its own BeginUpdate and EndUpdate, so the pair must be able to
// nest.
void TNVisualPlanModel::SelectNode(const std::shared_ptr<INorvanePTNode>& Node, bool VisualPing) {
  BeginUpdate();
  if (SelectedNode) SelectedNode->Select(false);
  for (INVisualPlanModelObject* visual : Visuals()) {
    visual->SetCoSelect(false);
    const auto node = visual->GetNode();
    if (Node && node && node->IsSame(Node)) {
      visual->Select(true);
      // PingSelected works on SelectedNode, not on this visual, so it has to follow Select.
      if (VisualPing) PingSelected();
      const auto parent = node->Parent();
      SelectParent(parent && parent->GetNodeType() == NPTNODE_ACTGROUP ? parent : nullptr);
    }
  }
  EndUpdate();
  if (OnStateChangeCallback) OnStateChangeCallback();
  Surface->update();
}

// Anything but a group, null included, falls back to the project, so SelectedParent is either a
// group or ActiveProject.
void TNVisualPlanModel::SelectParent(const std::shared_ptr<INorvanePTNode>& Node) {
  if (Node && Node->GetNodeType() == NPTNODE_ACTGROUP) {
    SelectedParent = Node;
  } else {
    SelectedParent = ActiveProject;
  }
}

void TNVisualPlanModel::ClearCoSelected() {
  for (INVisualPlanModelObject* visual : Visuals()) visual->SetCoSelect(false);
}

// Answers only for the four node types listed below; on false, X and Y are left untouched. The
// position lacks the CenterX and CenterY offset, which callers add to get surface coordinates.
bool TNVisualPlanModel::GetVisualObjectPos(INVisualPlanModelObject* Visual, float& X, float& Y) const {
  if (!Visual) return false;
  const auto node = Visual->GetNode();
  if (!node) return false;
  const auto type = node->GetNodeType();
  if (type != NPTNODE_ACT && type != NPTNODE_MILESTONE && type != NPTNODE_EXTACT && type != NPTNODE_DISCRISK) return false;
  const QPointF position = Visual->GetPos();
  X = static_cast<float>(position.x());
  Y = static_cast<float>(position.y());
  return true;
}

void TNVisualPlanModel::PingSelected() {
  float x = 0;
  float y = 0;
  if (!GetVisualObjectPos(SelectedNode, x, y) || !finder_) return;
  const double size = finder_->rect().width();
  // An item is placed by its top left corner, so half the diameter is taken off: x 100, CenterX
  // 2000 and a ring of 80 give 2060.
  finder_->setPos(x - size / 2 + CenterX, y - size / 2 + CenterY);
  finder_->setOpacity(0);
  finder_->setVisible(true);
  // Stopping first makes a second ping restart the fade. A stop in mid-run does not emit finished,
  // so the ring is not hidden by it.
  finderAni_->stop();
  finderAni_->start();
  const QPointF distance = NVisualPlan_ViewEdgeDistance(QPointF(x + CenterX, y + CenterY), QPointF(PanX, PanY),
                                                        QSizeF(HostSizeX, HostSizeY), Scale);
  // Dividing by Scale makes the margin a surface distance: 80 at scale 2 counts as 40, below 50,
  // and the view pans to centre the symbol. Unlike PanStep, this replaces a running pan.
  if (distance.x() / Scale < 50) {
    panXAni_->stop();
    panXAni_->setStartValue(VisualCenterX());
    panXAni_->setEndValue(x + CenterX);
    panXAni_->start();
  }
  if (distance.y() / Scale < 50) {
    panYAni_->stop();
    panYAni_->setStartValue(VisualCenterY());
    panYAni_->setEndValue(y + CenterY);
    panYAni_->start();
  }
}

// Called on each move of a drag. The first active call fixes one corner and clears the
// co-selection, later ones stretch the box and select anew, and an inactive call hides it but
// keeps what was selected.
void TNVisualPlanModel::UpdateSelectBox(bool Active, float X, float Y) {
  if (!selectBoxRect_) {
    selectBoxRect_ = new QGraphicsRectItem();
    QPen pen(QColor::fromRgba(Theme.Style.FontColor), 1, Qt::DashLine);
    // Keeps the dashed line one pixel wide at each zoom level.
    pen.setCosmetic(true);
    selectBoxRect_->setPen(pen);
    selectBoxRect_->setBrush(Qt::NoBrush);
    selectBoxRect_->setAcceptedMouseButtons(Qt::NoButton);
    selectBoxRect_->setZValue(90);
    selectBoxRect_->setVisible(false);
    Surface->addItem(selectBoxRect_);
  }
  if (Active && !SelectBoxActive) {
    SelectBoxPosX = X;
    SelectBoxPosY = Y;
    SelectBoxActive = true;
    ClearCoSelected();
    return;
  }
  if (Active) {
    if (Host) Host->viewport()->setCursor(Qt::CrossCursor);
    // Normalized because the drag may go up or left: from (300, 200) to (100, 50) gives a box at
    // (100, 50), 200 wide and 150 high.
    const QRectF box = QRectF(QPointF(SelectBoxPosX, SelectBoxPosY), QPointF(X, Y)).normalized();
    selectBoxRect_->setRect(box);
    selectBoxRect_->setVisible(true);
    BeginUpdate();
    for (INVisualPlanModelObject* visual : Visuals()) {
      float x = 0;
      float y = 0;
      if (!GetVisualObjectPos(visual, x, y)) continue;
      // The symbol's position point decides, not its outline. Symbols the box no longer covers
      // lose their co-selection again.
      const bool inside = box.contains(QPointF(x + CenterX, y + CenterY));
      visual->SetCoSelect(inside);
      // With nothing selected, the first symbol inside becomes the main selection. SelectNode
      // clears all co-selection, but the visuals before this one were outside and those after it
      // are still to be set.
      if (inside && !SelectedNode) SelectNode(visual->GetNode(), false);
    }
    EndUpdate();
    return;
  }
  if (Host) Host->viewport()->unsetCursor();
  selectBoxRect_->setVisible(false);
  SelectBoxActive = false;
}

void TNVisualPlanModel::HideNoneSelected(bool Active) {
  for (INVisualPlanModelObject* visual : Visuals()) {
    visual->SetVisibility(!Active || visual->GetSelectedStatus(true) || visual == SelectedNode);
  }
}

// X and Y are offsets, despite the name. The selection moves as a whole or not at all, so its
// layout is not squashed at the surface's edge; the bounds are therefore gathered before anything
// moves.
void TNVisualPlanModel::MoveAllSelectedAbs(float X, float Y, bool Snap, bool OnlyCoSelected) {
  if (!MayEdit()) return;
  double left = std::numeric_limits<double>::max();
  double top = left;
  // lowest() and not min(), which for a double is the smallest positive value and would spoil
  // bounds at negative positions.
  double right = std::numeric_limits<double>::lowest();
  double bottom = right;
  std::vector<INVisualPlanModelObject*> moving;
  for (INVisualPlanModelObject* visual : Visuals()) {
    if (!visual->GetSelectedStatus(true)) continue;
    const QPointF position = visual->GetPos();
    left = std::min(left, position.x());
    right = std::max(right, position.x());
    top = std::min(top, position.y());
    bottom = std::max(bottom, position.y());
    moving.push_back(visual);
  }
  if (moving.empty()) return;
  if (!NVisualPlan_MoveStaysOnSurface(QRectF(QPointF(left, top), QPointF(right, bottom)), QPointF(X, Y), SurfaceSize())) {
    return;
  }
  BeginUpdate();
  for (INVisualPlanModelObject* visual : moving) {
    // The skipped node was still counted in the bounds above.
    if (OnlyCoSelected && visual == SelectedNode) continue;
    visual->MoveAbs(X, Y, Snap);
  }
  EndUpdate();
}

// Returns true when the key is used up. An open add menu takes each key first: one that maps to an
// entry triggers it, others just close the menu.
bool TNVisualPlanModel::HandleKeyPress(QChar KeyChar, int Key) {
  if (pieMenu_ && pieMenu_->isVisible()) {
    const TZephraPieMenuResult result = ZephraPieMenu_ResultForKey(KeyChar);
    if (result != TZephraPieMenuResult::ZephraPie_ABORT) PieMenuClickHandler(result);
    pieMenu_->Deactivate();
    return true;
  }
  if (!SelectedNode || !EditMode) return false;
  using enum TNVisualPlanModel_ConnectionStartType;
  if (Key == 27 && ConnectionMode) ExitConnectionMode();
  const auto node = SelectedNode->GetNode();
  const auto type = node ? node->GetNodeType() : NPTNODE_EMPTY;
  const bool isSymbol = type == NPTNODE_ACT || type == NPTNODE_MILESTONE || type == NPTNODE_EXTACT || type == NPTNODE_DISCRISK;
  const char16_t c = KeyChar.unicode();
  if (isSymbol) {
    QPointF step;
    if (c == 'w') step = {0, -5};
    if (c == 'a') step = {-5, 0};
    if (c == 's') step = {0, 5};
    if (c == 'd') step = {5, 0};
    // A null step means no move key was pressed. The key counts as used even if the move is
    // refused at the edge.
    if (!step.isNull()) {
      MoveAllSelectedAbs(static_cast<float>(step.x()), static_cast<float>(step.y()), true, false);
      return true;
    }
  }
  const bool connectionKey = c == 't' || c == 'b' || c == 'l' || c == 'r';
  if (connectionKey && isSymbol) {
    // Stays empty when the key has no meaning for this type, for example 'l' on an activity; no
    // connection starts then, yet the key is still reported as used.
    std::optional<TNVisualPlanModel_ConnectionStartType> start;
    if (c == 't') start = NVPMConnection_TARGET;
    if (type == NPTNODE_DISCRISK) {
      if (c == 'r') start = NVPMConnection_SOURCE;
      if (c == 'l') start = NVPMConnection_RISK;
      if (c == 'b') start = NVPMConnection_RESOLVE;
    } else if (c == 'b') {
      start = NVPMConnection_SOURCE;
    }
    // A milestone that is a start point cannot be the target of a connection. The type test must
    // come before the cast, which is valid only for milestones.
    if (start && type == NPTNODE_MILESTONE && *start == NVPMConnection_TARGET &&
        static_cast<INorvanePTMilestoneNode&>(*node).GetMilestoneItem()->GetStartpoint()) {
      start.reset();
    }
    if (start) EnterConnectionMode(SelectedNode, *start);
  }
  return connectionKey;
}

}  // namespace quillon
