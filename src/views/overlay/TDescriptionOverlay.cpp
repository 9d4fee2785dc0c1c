/*
 * Dims a host widget and opens one project node on top of it as an editable card, with an optional
 * panel to its left or right. ShowNode checks the node, builds the card and starts the animation;
 * AnimationStep moves the widgets, paintEvent draws the outlines behind them, and
 * AnimationFinishHandler gives everything its final place. overlayStatus_ is the state reached and
 * targetStatus_ the one being headed for; painting and resizing branch on the two. Edits only set
 * NeedToSaveFlag. CloseOverlay does the saving, so closing can fail, and ShowNode and JumpToBoard
 * stop when it does.
 */
#include "views/overlay/TDescriptionOverlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/GlobalCallbacks.h"
#include "core/LogPrint.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/overlay/DescriptionOverlayButtons.h"
#include "views/overlay/DescriptionOverlayFormat.h"
#include "views/overlay/DescriptionOverlayGeometry.h"
#include "views/overlay/TQuillon_DescriptionContent_Act.h"
#include "views/overlay/TQuillon_DescriptionContent_Items.h"
#include "views/overlay/TQuillon_DescriptionContent_Project.h"
#include "widgets/MessageService.h"
#include "widgets/SaveFailureMessage.h"
#include "widgets/TNorvaneIconStore.h"
#include "widgets/symbols/NorvaneSvgAnimationHelper.h"

namespace quillon {
namespace {

constexpr QRgb kPanelFace = 0xF0FFFFFF;
constexpr QRgb kGreenFace = 0xFFB8D3B3;
constexpr QRgb kBorder = 0xFFCA68E8;
constexpr QRgb kGlow = 0xE6FFFFFF;
// Carries no alpha of its own; paintEvent adds it, rising to 192 during the launch and staying at
// 0xC0, the same value, afterwards.
constexpr QRgb kDim = 0x000002;
// The outlines behind the round buttons use a radius of 20, half of this, to come out as circles;
// change both together.
constexpr int kSideButton = 40;
constexpr int kHeightFitDelayMs = 50;

// The same six kinds appear in JumpEventOf and MakeCard. A kind added only here would open a panel
// without a card.
bool AcceptedKind(TNorvanePTNodeType Type)
{
  switch (Type) {
  case NPTNODE_PROJECT:
  case NPTNODE_ACTGROUP:
  case NPTNODE_ACT:
  case NPTNODE_MILESTONE:
  case NPTNODE_EXTACT:
  case NPTNODE_DISCRISK: return true;
  default: return false;
  }
}

// The names are handed on as plain text to FireNamedEvent or CallGlobalCallback, so nothing checks
// at build time that a receiver knows them. Null makes JumpToBoard beep.
const char* JumpEventOf(TNorvanePTNodeType Type)
{
  switch (Type) {
  case NPTNODE_ACT: return "JumpToZephraActivity";
  case NPTNODE_PROJECT: return "JumpToZephraProject";
  case NPTNODE_ACTGROUP: return "JumpToZephraGroup";
  case NPTNODE_MILESTONE: return "JumpToZephraMilestone";
  case NPTNODE_DISCRISK: return "JumpToZephraDiscRisk";
  case NPTNODE_EXTACT: return "JumpToZephraExtAct";
  default: return nullptr;
  }
}

QRectF LerpRect(const QRectF& A, const QRectF& B, double T)
{
  return QRectF(NorvaneSvgAnimationHelper_Lerp(T, A.left(), B.left()), NorvaneSvgAnimationHelper_Lerp(T, A.top(), B.top()),
                NorvaneSvgAnimationHelper_Lerp(T, A.width(), B.width()),
                NorvaneSvgAnimationHelper_Lerp(T, A.height(), B.height()));
}

}  // namespace

TDescriptionOverlay::TDescriptionOverlay(QWidget* HostWidget, std::shared_ptr<INorvaneDataStore> Registry,
                                         std::shared_ptr<INorvanePTNode> RootNode)
    : QWidget(HostWidget), Host(HostWidget), DR(std::move(Registry)), Root(std::move(RootNode))
{
  setObjectName(QStringLiteral("DescriptionOverlay"));
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  hide();
  if (Host) {
    setGeometry(Host->rect());
    // The overlay is no part of a layout of the host, so it watches the host's resize events to
    // keep covering it.
    Host->installEventFilter(this);
  }
  animation_ = new QVariantAnimation(this);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setDuration(kAnimationMs);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) { AnimationStep(Value.toDouble()); });
  // Qt emits finished only when the animation reaches its end. Stopping it halfway, as
  // CloseOverlay may do, does not run the finish handler.
  connect(animation_, &QVariantAnimation::finished, this, [this] { AnimationFinishHandler(true); });
  BuildControls();
}

TDescriptionOverlay::~TDescriptionOverlay()
{
  if (Host)
    Host->removeEventFilter(this);
}

TQuillon_DescriptionContent* TDescriptionOverlay::Card() const
{
  return card_;
}

TDescriptionOverlay_PrjInfoSummary* TDescriptionOverlay::Summary() const
{
  return summary_;
}

void TDescriptionOverlay::SetServices(TDescriptionOverlayServices Services)
{
  services_ = std::move(Services);
}

void TDescriptionOverlay::BuildControls()
{
  mainLayout_ = new QWidget(this);
  mainLayout_->setObjectName(QStringLiteral("MainLayout"));
  mainLayout_->hide();
  auto* mainBox = new QVBoxLayout(mainLayout_);
  // The top margin keeps the card below the strip that holds the close button, which is 20 high
  // and placed at y = 2.
  mainBox->setContentsMargins(0, 24, 0, 0);

  exitPaintBox_ = new TDescriptionOverlayButton(mainLayout_, TDescriptionOverlayGlyph::Close,
                                                QStringLiteral("Close [Ctrl+S]"), QSize(20, 20));
  exitPaintBox_->setObjectName(QStringLiteral("ExitPaintBox"));
  connect(static_cast<TDescriptionOverlayButton*>(exitPaintBox_), &TDescriptionOverlayButton::clicked, this,
          [this] { CloseOverlay(); });
  // One close button serves both side panels, since only one of them is open at a time.
  // PlaceExitButton moves it into the panel that needs it.
  exitPaintBoxSide_ = new TDescriptionOverlayButton(this, TDescriptionOverlayGlyph::Close,
                                                    QStringLiteral("Close [Ctrl+S]"), QSize(20, 20));
  exitPaintBoxSide_->setObjectName(QStringLiteral("ExitPaintBoxSide"));
  exitPaintBoxSide_->hide();
  connect(static_cast<TDescriptionOverlayButton*>(exitPaintBoxSide_), &TDescriptionOverlayButton::clicked, this,
          [this] { CloseSidePanel(); });

  jumpToZephraIcon_ = new QToolButton(mainLayout_);
  jumpToZephraIcon_->setObjectName(QStringLiteral("jumpToZephraIcon"));
  jumpToZephraIcon_->setGeometry(2, 2, 24, 24);
  jumpToZephraIcon_->setAutoRaise(true);
  jumpToZephraIcon_->setIcon(TNorvaneIconStore::Instance().Icon(QStringLiteral("HomeIcons24p"), 0));
  jumpToZephraIcon_->setIconSize(QSize(22, 22));
  jumpToZephraIcon_->setToolTip(QStringLiteral("Jump to project view"));
  jumpToZephraIcon_->setAccessibleName(jumpToZephraIcon_->toolTip());
  connect(jumpToZephraIcon_, &QToolButton::clicked, this, [this] { JumpToBoard(); });

  leftLayout_ = new QWidget(this);
  leftLayout_->setObjectName(QStringLiteral("LeftLayout"));
  leftLayout_->hide();
  leftPaintBox_ = new TDescriptionOverlayButton(leftLayout_, TDescriptionOverlayGlyph::ProjectNetwork,
                                                QStringLiteral("Show project info"), QSize(kSideButton, kSideButton));
  leftPaintBox_->setObjectName(QStringLiteral("LeftPaintBox"));
  leftPaintBox_->move(0, 2);
  connect(static_cast<TDescriptionOverlayButton*>(leftPaintBox_), &TDescriptionOverlayButton::clicked, this,
          [this] { ShowProjectInfo(true); });
  leftVertScrollBox_ = new QScrollArea(leftLayout_);
  leftVertScrollBox_->setObjectName(QStringLiteral("LeftVertScrollBox"));
  leftVertScrollBox_->setFrameShape(QFrame::NoFrame);
  leftVertScrollBox_->setWidgetResizable(true);
  // The scroll area, its viewport and the body are all made transparent, because the panel's green
  // face is painted by the overlay underneath them.
  leftVertScrollBox_->setStyleSheet(QStringLiteral("QScrollArea#LeftVertScrollBox, QScrollArea#LeftVertScrollBox > QWidget#qt_scrollarea_viewport, "
                                                  "QWidget#LeftBody { background: transparent; }"));
  leftVertScrollBox_->viewport()->setAutoFillBackground(false);
  auto* leftBody = new QWidget;
  leftBody->setObjectName(QStringLiteral("LeftBody"));
  leftBody->setAutoFillBackground(false);
  auto* leftBox = new QVBoxLayout(leftBody);
  leftBox->setContentsMargins(8, 16, 8, 0);
  txtLeftTitle_ = new QLabel(QStringLiteral("Project Information"), leftBody);
  txtLeftTitle_->setObjectName(QStringLiteral("txtLeftTitle"));
  SetDescriptionOverlayFormatStyle(*txtLeftTitle_, DOFS_Title);
  leftBox->addWidget(txtLeftTitle_);
  // The stretch keeps the content at the top. ShowProjectInfo inserts the summary at index 1,
  // between the title and this stretch, so the order here matters.
  leftBox->addStretch(1);
  leftVertScrollBox_->setWidget(leftBody);
  leftVertScrollBox_->hide();
  leftOpenProjectIcon_ = new TDescriptionOverlayButton(leftLayout_, TDescriptionOverlayGlyph::OpenSidePanel,
                                                       QStringLiteral("Open project description overlay"), QSize(20, 20));
  leftOpenProjectIcon_->setObjectName(QStringLiteral("LeftOpenProjectIcon"));
  leftOpenProjectIcon_->move(kSideButton + 2, 2);
  leftOpenProjectIcon_->hide();
  connect(static_cast<TDescriptionOverlayButton*>(leftOpenProjectIcon_), &TDescriptionOverlayButton::clicked, this,
          [this] { OpenProjectOfSummary(); });

  rightLayout_ = new QWidget(this);
  rightLayout_->setObjectName(QStringLiteral("RightLayout"));
  rightLayout_->hide();
  auto* rightBox = new QVBoxLayout(rightLayout_);
  rightBox->setContentsMargins(4, 24, 4, 4);
  rightPaintBox_ = new TDescriptionOverlayButton(rightLayout_, TDescriptionOverlayGlyph::Progress,
                                                 QStringLiteral("Show progress"), QSize(kSideButton, kSideButton));
  rightPaintBox_->setObjectName(QStringLiteral("RightPaintBox"));
  // Placed by hand and kept out of the layout, which is reserved for the progress card.
  rightPaintBox_->move(0, 2);
  connect(static_cast<TDescriptionOverlayButton*>(rightPaintBox_), &TDescriptionOverlayButton::clicked, this,
          [this] { ShowProgress(true); });
}

bool TDescriptionOverlay::IsProjectNode() const
{
  return activeNode_ && activeNode_->GetNodeType() == NPTNODE_PROJECT;
}

QPainterPath TDescriptionOverlay::Outline(const QRectF& Area, double Radius) const
{
  return NorvaneSvgAnimationHelper_RoundedShapePath(QSizeF(size()), 0, 0, float(Area.left()), float(Area.top()),
                                                    float(Area.width()), float(Area.height()), float(Radius));
}

// Builds the card that fits the node's kind as a child of mainLayout_. The casts are unchecked and
// rely on GetNodeType matching the node's class. Null comes back for a node without its row or of
// another kind.
TQuillon_DescriptionContent* TDescriptionOverlay::MakeCard(const std::shared_ptr<INorvanePTNode>& Node)
{
  // The callbacks hold a guarded pointer, so a late call from a card does nothing once the overlay
  // is gone.
  auto exit = [self = QPointer<TDescriptionOverlay>(this)](QObject*) {
    if (self)
      self->CloseOverlay();
  };
  auto changed = [self = QPointer<TDescriptionOverlay>(this)](QObject*) {
    if (self)
      self->SetNeedToSaveFlag();
  };
  // The row must be there: a node without its row shows nothing.
  if (!Node->GetNodeItem())
    return nullptr;
  switch (Node->GetNodeType()) {
  case NPTNODE_ACT:
    return new TQuillon_DescriptionContent_Act(mainLayout_, std::static_pointer_cast<INorvanePTActNode>(Node), DR, exit,
                                               changed);
  case NPTNODE_EXTACT:
    return new TQuillon_DescriptionContent_ExtAct(
        mainLayout_, std::static_pointer_cast<INorvanePTExtActivityNode>(Node), DR, exit, changed);
  case NPTNODE_MILESTONE:
    return new TQuillon_DescriptionContent_MileStone(
        mainLayout_, std::static_pointer_cast<INorvanePTMilestoneNode>(Node), DR, exit, changed);
  case NPTNODE_DISCRISK:
    return new TQuillon_DescriptionContent_DiscRisk(mainLayout_, std::static_pointer_cast<INorvanePTDiscRiskNode>(Node),
                                                    DR, exit, changed);
  case NPTNODE_ACTGROUP:
    return new TQuillon_DescriptionContent_Group(mainLayout_, std::static_pointer_cast<INorvanePTActGroupNode>(Node), DR,
                                                 exit, changed);
  case NPTNODE_PROJECT:
    return new TQuillon_DescriptionContent_Project(mainLayout_, std::static_pointer_cast<INorvanePTProjectNode>(Node),
                                                   DR, exit, changed);
  default: return nullptr;
  }
}

// Opens the overlay for a node, with the panel growing out of HostPoint. All checks come before
// any state changes, so a refused node leaves the current card as it was. The point can be used
// directly in overlay coordinates because the overlay covers the host from its origin.
bool TDescriptionOverlay::ShowNode(const std::shared_ptr<INorvanePTNode>& Node, std::function<void()> OnChange,
                                   QPointF HostPoint)
{
  if (!Node || !AcceptedKind(Node->GetNodeType()) || !Node->GetNodeItem() || !DR)
    return false;
  // An unsaved change of the card shown now is saved before another card replaces it.
  if (NeedToSaveFlag && isVisible() && !CloseOverlay())
    return false;
  // An empty callback leaves the one already stored in place. OpenProjectOfSummary passes none, so
  // moving on to the project keeps the first opener's callback if no save has used it up.
  if (OnChange)
    UpdateOnChange = std::move(OnChange);
  activeNode_ = Node;
  jumpToZephraIcon_->show();
  NeedToSaveFlag = false;
  if (Host)
    setGeometry(Host->rect());

  mainArea_ = DescriptionOverlay_CalcMainArea(QSizeF(size()), kMainWidth);
  mainAreaEndPath_ = Outline(mainArea_, 10);
  // The launch morphs from this 5 by 5 spot at the clicked point to the full panel.
  mainAreaStartPath_ = Outline(QRectF(HostPoint, QSizeF(5, 5)), 2);
  overlayStatus_ = DOS_Launch;
  targetStatus_ = DOS_Single;

  if (card_) {
    card_->hide();
    mainLayout_->layout()->removeWidget(card_);
    // Deletion waits for the event loop, so a card whose own handler led here is not destroyed
    // while that handler still runs.
    card_->deleteLater();
    card_ = nullptr;
  }
  card_ = MakeCard(Node);
  if (card_) {
    card_->ShowOverlay = [self = QPointer<TDescriptionOverlay>(this)](bool Visible) {
      if (self)
        self->setVisible(Visible);
    };
    mainLayout_->layout()->addWidget(card_);
  }
  // The widgets stay hidden during the launch, when only the painted outline grows.
  // AnimationFinishHandler shows them.
  mainLayout_->hide();
  leftLayout_->hide();
  rightLayout_->hide();
  exitPaintBoxSide_->hide();
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
  StartAnimation();
  return true;
}

void TDescriptionOverlay::StartAnimation()
{
  // Starting an animation that is already running has no effect in Qt, so it is stopped first to
  // begin again from 0.
  animation_->stop();
  raw_ = 0;
  animation_->start();
  update();
}

// Moves the real widgets while a side panel opens. The eased value uses the same curve and the
// same raw progress as the outlines in paintEvent, so content and frame travel together. During
// the launch there is nothing to move, only to repaint.
void TDescriptionOverlay::AnimationStep(double Raw)
{
  raw_ = Raw;
  const double p = NorvaneSvgAnimationHelper_Ease(WUBO_CINOUT, Raw);
  if (targetStatus_ == DOS_Left && overlayStatus_ != DOS_Launch) {
    mainLayout_->setGeometry(LerpRect(mainArea_, mainAreaEnd_, p).toRect());
    leftLayout_->setGeometry(LerpRect(leftArea_, leftAreaEnd_, p).toRect());
  } else if (targetStatus_ == DOS_Right && overlayStatus_ != DOS_Launch) {
    mainLayout_->setGeometry(LerpRect(mainArea_, mainAreaEnd_, p).toRect());
    rightLayout_->setGeometry(LerpRect(rightArea_, rightAreaEnd_, p).toRect());
  }
  update();
}

void TDescriptionOverlay::DrawOutline(QPainter& Painter, const QPainterPath& Path, QRgb Face) const
{
  // Glow: a soft white ring (two passes stand in for the blur), then face and border.
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(QColor(255, 255, 255, 60), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Painter.drawPath(Path);
  Painter.setPen(QPen(QColor::fromRgba(kGlow), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Painter.drawPath(Path);
  // The face covers the inner half of the glow, and the border comes last so that neither hides
  // it.
  Painter.fillPath(Path, QColor::fromRgba(Face));
  Painter.setPen(QPen(QColor::fromRgba(kBorder), 1.9));
  Painter.drawPath(Path);
}

void TDescriptionOverlay::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double r = raw_;
  const double p = NorvaneSvgAnimationHelper_Ease(WUBO_CINOUT, r);
  // Falls back to the target outline when the helper yields no path in between.
  auto morph = [&](const QPainterPath& From, const QPainterPath& To) {
    const auto path = NorvaneSvgAnimationHelper_Morph(From, To, WUBO_CINOUT, r);
    return path ? *path : To;
  };
  const QColor dimFinished = QColor::fromRgba(0xC0000000 | kDim);
  // Covers the launch and the card alone at rest. The dimming follows the raw progress, so half
  // way it has alpha 96; at rest raw_ is 1 and the outline is simply the end path.
  if (overlayStatus_ == DOS_Launch || (overlayStatus_ == DOS_Single && targetStatus_ == DOS_Single)) {
    QColor dim = QColor::fromRgba(kDim);
    dim.setAlpha(int(std::nearbyint(192 * r)));
    painter.fillRect(rect(), dim);
    DrawOutline(painter, morph(mainAreaStartPath_, mainAreaEndPath_), kPanelFace);
    // The round backgrounds of the side buttons appear only once the main panel has its full size.
    if (p >= 1) {
      if (leftLayout_->isVisible())
        DrawOutline(painter, leftAreaStartPath_, kGreenFace);
      if (rightLayout_->isVisible())
        DrawOutline(painter, rightAreaStartPath_, kPanelFace);
    }
    return;
  }
  painter.fillRect(rect(), dimFinished);
  if (targetStatus_ == DOS_Left) {
    DrawOutline(painter, morph(mainAreaStartPath_, mainAreaEndPath_), kPanelFace);
    DrawOutline(painter, morph(leftAreaStartPath_, leftAreaEndPath_), kGreenFace);
  } else if (targetStatus_ == DOS_Right) {
    DrawOutline(painter, morph(mainAreaStartPath_, mainAreaEndPath_), kPanelFace);
    DrawOutline(painter, morph(rightAreaStartPath_, rightAreaEndPath_), kPanelFace);
  }
}

void TDescriptionOverlay::PlaceExitButton(QWidget* Layout, QWidget* Button)
{
  if (Button->parentWidget() != Layout)
    Button->setParent(Layout);
  Button->move(Layout->width() - Button->width() - 2, 2);
  // Reparenting hides a widget in Qt, so it must be shown again, and raised above the siblings in
  // its new parent.
  Button->show();
  Button->raise();
}

// Puts each widget of the target state in its final place and records that state as reached. It
// runs at the end of an animation, and ResizeHandler also calls it directly to jump to the result
// without animating. WithSender decides whether an open progress card refreshes its data.
void TDescriptionOverlay::AnimationFinishHandler(bool WithSender)
{
  raw_ = 1;
  if (targetStatus_ == DOS_Single) {
    mainLayout_->setGeometry(mainArea_.toRect());
    PlaceExitButton(mainLayout_, exitPaintBox_);
    jumpToZephraIcon_->raise();
    mainLayout_->show();
    ShowSideButtons();
  } else if (targetStatus_ == DOS_Left) {
    mainLayout_->setGeometry(mainAreaEnd_.toRect());
    leftLayout_->setGeometry(leftAreaEnd_.toRect());
    // Starting 20 down and ending 2 short of the right edge keeps the scroll area clear of the
    // buttons along the panel's top.
    leftVertScrollBox_->setGeometry(QRect(QPoint(0, 20), leftLayout_->size() - QSize(2, 20)));
    leftVertScrollBox_->show();
    leftOpenProjectIcon_->setVisible(summary_ && summary_->ActiveProjectNode);
    leftOpenProjectIcon_->raise();
    leftPaintBox_->raise();
    PlaceExitButton(leftLayout_, exitPaintBoxSide_);
    PlaceExitButton(mainLayout_, exitPaintBox_);  // the main card moved: its close button follows
  } else if (targetStatus_ == DOS_Right) {
    mainLayout_->setGeometry(mainAreaEnd_.toRect());
    rightLayout_->setGeometry(rightAreaEnd_.toRect());
    if (progressCard_) {
      progressCard_->show();
      // A resize with the progress panel open passes false, so the card is laid out again without
      // refreshing its figures.
      if (WithSender && progressUpdateInfo_)
        progressUpdateInfo_();
    }
    PlaceExitButton(rightLayout_, exitPaintBoxSide_);
    PlaceExitButton(mainLayout_, exitPaintBox_);
  }
  // Set last, because the status still has to tell the old state from the target until the widgets
  // are in place.
  overlayStatus_ = targetStatus_;
  if (card_)
    card_->AdjustHeightLater(kHeightFitDelayMs);
  update();
}

// Offers the round buttons beside the main panel, depending on the node's kind: an activity gets
// both, a project or group only the right one, and a milestone, external activity or discrete risk
// only the left one. It reads mainArea_, which must be up to date for the positions to be right.
void TDescriptionOverlay::ShowSideButtons()
{
  const TNorvanePTNodeType type = activeNode_ ? activeNode_->GetNodeType() : NPTNODE_EMPTY;
  const bool wide = width() > kDescriptionOverlaySideMinWidth;
  const bool leftKind = type == NPTNODE_ACT || type == NPTNODE_MILESTONE || type == NPTNODE_EXTACT || type == NPTNODE_DISCRISK;
  if (leftKind && wide) {
    // The offset of 50 is the 40 of the button plus a gap of 10. The extra 2 in height make room
    // for the button's own y = 2.
    leftLayout_->setGeometry(int(mainArea_.left()) - 50, int(mainArea_.top()), kSideButton, kSideButton + 2);
    leftVertScrollBox_->hide();
    leftOpenProjectIcon_->hide();
    exitPaintBoxSide_->hide();
    leftLayout_->show();
    // Kept as the starting rectangle and outline from which the side panel later grows.
    leftArea_ = QRectF(leftLayout_->geometry());
    leftAreaStartPath_ = Outline(QRectF(leftArea_.topLeft() + QPointF(0, 2), QSizeF(kSideButton, kSideButton)), 20);
  } else {
    leftLayout_->hide();
  }
  const bool rightKind = type == NPTNODE_PROJECT || type == NPTNODE_ACTGROUP || type == NPTNODE_ACT;
  // Without a ProgressCard service there is nothing to open, so the button is not offered either.
  if (rightKind && wide && services_.ProgressCard) {
    rightLayout_->setGeometry(int(mainArea_.right()) + 10, int(mainArea_.top()), kSideButton, kSideButton + 2);
    exitPaintBoxSide_->hide();
    if (progressCard_)
      progressCard_->hide();
    rightLayout_->show();
    rightArea_ = QRectF(rightLayout_->geometry());
    rightAreaStartPath_ = Outline(QRectF(rightArea_.topLeft() + QPointF(0, 2), QSizeF(kSideButton, kSideButton)), 20);
  } else {
    rightLayout_->hide();
  }
}

// Opens the project summary on the left, or lays it out again after a resize when FromClick is
// false. A click counts only while the card alone is the state reached, so it is ignored during
// the launch and when a side panel is already open. The summary is rebuilt on each call.
void TDescriptionOverlay::ShowProjectInfo(bool FromClick)
{
  if (FromClick && overlayStatus_ != DOS_Single)
    return;
  if (summary_)
    delete summary_.data();
  summary_ = new TDescriptionOverlay_PrjInfoSummary(leftVertScrollBox_->widget(), activeNode_, DR);
  auto* box = static_cast<QVBoxLayout*>(leftVertScrollBox_->widget()->layout());
  box->insertWidget(1, summary_);
  // The present outline and position of the main panel become the start of the next movement, so
  // they must be taken before the end values are computed.
  mainAreaStartPath_ = mainAreaEndPath_;
  mainArea_ = QRectF(mainLayout_->geometry());
  // The main panel is on the right here, so it receives the second rectangle; ShowProgress passes
  // the two the other way round. On a narrow host the answer is false and the target state stays
  // as it was.
  if (DescriptionOverlay_CalcSideAreas(QSizeF(size()), IsProjectNode(), kMainWidth, leftAreaEnd_, mainAreaEnd_)) {
    leftAreaEndPath_ = Outline(leftAreaEnd_, 10);
    mainAreaEndPath_ = Outline(mainAreaEnd_, 10);
    targetStatus_ = DOS_Left;
    exitPaintBoxSide_->hide();
    // After a resize with the panel already open the status is DOS_Left, so nothing is animated
    // and the caller finishes the layout itself.
    if (overlayStatus_ == DOS_Single)
      StartAnimation();
  }
  rightLayout_->hide();
}

// Opens the progress card on the right. Unlike the project summary, the card is built only on a
// click; a resize keeps the existing one and recomputes the rectangles alone.
void TDescriptionOverlay::ShowProgress(bool FromClick)
{
  if (FromClick && overlayStatus_ != DOS_Single)
    return;
  if (FromClick) {
    if (progressCard_) {
      progressCard_->hide();
      delete progressCard_.data();
    }
    // The refresh callback came with the deleted card, so it is dropped along with it.
    progressUpdateInfo_ = nullptr;
    if (services_.ProgressCard) {
      auto exit = [self = QPointer<TDescriptionOverlay>(this)] {
        if (self)
          self->CloseOverlay();
      };
      TDescriptionOverlayProgressCard made = services_.ProgressCard(rightLayout_, activeNode_, DR, exit);
      progressCard_ = made.Card;
      progressUpdateInfo_ = std::move(made.UpdateInfo);
      if (progressCard_) {
        rightLayout_->layout()->addWidget(progressCard_);
        // Stays hidden while the panel grows; AnimationFinishHandler shows it and then runs its
        // refresh.
        progressCard_->hide();
      }
    }
    exitPaintBoxSide_->hide();
  }
  mainAreaStartPath_ = mainAreaEndPath_;
  mainArea_ = QRectF(mainLayout_->geometry());
  // The wanted width of 1300 is usually cut down by the host. With a host 1500 wide and an
  // activity, the main panel runs from 20 to 620 and the progress panel from 640 to 1480.
  if (DescriptionOverlay_CalcSideAreas(QSizeF(size()), IsProjectNode(), 1300, mainAreaEnd_, rightAreaEnd_)) {
    mainAreaEndPath_ = Outline(mainAreaEnd_, 10);
    rightAreaEndPath_ = Outline(rightAreaEnd_, 10);
    targetStatus_ = DOS_Right;
    if (overlayStatus_ == DOS_Single)
      StartAnimation();
  }
  leftLayout_->hide();
}

void TDescriptionOverlay::CloseSidePanel()
{
  targetStatus_ = DOS_Single;
  exitPaintBoxSide_->hide();
  // Taken out of the side panel, because that panel shrinks back to hold just the round button.
  exitPaintBoxSide_->setParent(this);
  leftVertScrollBox_->hide();
  ShowSideButtons();
  // With the target set to DOS_Single this recomputes the main area and places the side buttons
  // again by it. The panel therefore closes at once, without an animation.
  ResizeHandler();
}

// Lays the open state out again for the present size. The narrow case is tested first, so a side
// panel that no longer fits turns into the card alone before any rectangle is computed.
void TDescriptionOverlay::ResizeHandler()
{
  if (!activeNode_)
    return;
  if (width() < kDescriptionOverlaySideMinWidth && (targetStatus_ == DOS_Right || targetStatus_ == DOS_Left)) {
    targetStatus_ = DOS_Single;
    ShowSideButtons();
  }
  if (targetStatus_ == DOS_Single) {
    mainArea_ = DescriptionOverlay_CalcMainArea(QSizeF(size()), kMainWidth);
    mainAreaEndPath_ = Outline(mainArea_, 10);
    AnimationFinishHandler(true);
  } else if (targetStatus_ == DOS_Left) {
    ShowProjectInfo(false);
    AnimationFinishHandler(true);
  } else if (targetStatus_ == DOS_Right) {
    ShowProgress(false);
    AnimationFinishHandler(false);
  }
}

void TDescriptionOverlay::OpenProjectOfSummary()
{
  if (!summary_ || !summary_->ActiveProjectNode)
    return;
  // The project's card grows out of the icon that was clicked.
  const QPointF at = leftOpenProjectIcon_->mapTo(this, QPointF(0, 0));
  ShowNode(summary_->ActiveProjectNode, nullptr, at);
}

// Called by the cards on each change. Nothing is written yet; the height is fitted again because
// the edit may have changed the space the card needs.
void TDescriptionOverlay::SetNeedToSaveFlag()
{
  NeedToSaveFlag = true;
  if (card_)
    card_->AdjustHeightLater(kHeightFitDelayMs);
}

// Hides the overlay, saving first if a card reported a change. False means that the save failed:
// the overlay stays open with the flag still set, so the next attempt to close saves again. A
// refused save closes it like a successful one. Without a change the callback is not run.
bool TDescriptionOverlay::CloseOverlay()
{
  if (NeedToSaveFlag) {
    const bool saved = services_.SaveRegistry ? services_.SaveRegistry() : DR->SaveToStorage();
    if (!saved && !DR->LastSaveRefusal().empty()) {
      // Refused: the registry has taken the change back, so nothing is left to retry; the overlay
      // closes and its owner shows the stored values again.
      LogPrint("The description overlay's changes were refused", LogPrintLevel_Error);
      ShowSaveFailure(*DR, QStringLiteral("this description"), kSaveFailedText, this);
    } else if (!saved) {
      LogPrint("Saving the description overlay's changes failed", LogPrintLevel_Error);
      if (!isVisible())
        show();
      ShowOkMessage(TQuillonMessageKind::Error, kSaveFailedText, this);
      return false;
    }
    NeedToSaveFlag = false;
    hide();
    animation_->stop();
    // Moved out and cleared before the call, so it runs once, and a callback that opens the
    // overlay again can store a new one without losing it.
    std::function<void()> callback = std::move(UpdateOnChange);
    UpdateOnChange = nullptr;
    if (callback)
      callback();
    return true;
  }
  hide();
  animation_->stop();
  return true;
}

void TDescriptionOverlay::JumpToBoard()
{
  if (!activeNode_)
    return;
  const char* name = JumpEventOf(activeNode_->GetNodeType());
  if (name == nullptr) {
    QApplication::beep();
    return;
  }
  // Name and id are read before closing, because the callback run by CloseOverlay may open another
  // node and change activeNode_.
  const int32_t id = activeNode_->GetNodeId();
  if (!CloseOverlay())
    return;
  if (services_.FireNamedEvent)
    services_.FireNamedEvent(name, id);
  else
    CallGlobalCallback(name, id);
}

// True tells the caller that the key was used up. The refresh shortcut is swallowed without any
// action while the overlay shows. A text not listed here closes the overlay and answers false, so
// the caller can still carry out that shortcut.
bool TDescriptionOverlay::HandleKey(const QString& KeyText)
{
  if (!isVisible())
    return false;
  if (KeyText == QLatin1String("F1")) {
    if (services_.OpenHelp)
      services_.OpenHelp(QStringLiteral("DescriptionOverlay"));
    return true;
  }
  if (KeyText == QLatin1String("Ctrl+S") || KeyText == QLatin1String("Cmd+S")) {
    CloseOverlay();
    return true;
  }
  if (KeyText == QLatin1String("Ctrl+R") || KeyText == QLatin1String("Cmd+R"))
    return true;
  CloseOverlay();
  return false;
}

void TDescriptionOverlay::mousePressEvent(QMouseEvent* Event)
{
  // Accepted in all cases, so a press on the dimmed area does not reach the host below. Only a
  // left press outside the visible panels closes the overlay.
  Event->accept();
  const QPoint at = Event->position().toPoint();
  for (QWidget* area : {mainLayout_, leftLayout_, rightLayout_}) {
    if (area->isVisible() && area->geometry().contains(at))
      return;
  }
  if (Event->button() == Qt::LeftButton)
    CloseOverlay();
}

void TDescriptionOverlay::keyPressEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Escape) {
    CloseOverlay();
    return;
  }
  QWidget::keyPressEvent(Event);
}

bool TDescriptionOverlay::eventFilter(QObject* Watched, QEvent* Event)
{
  // The overlay follows the host's size even while hidden. During the launch only the end of the
  // movement is replaced, so the running animation heads for the new place; in the other states
  // the whole layout is redone at once.
  if (Watched == Host && Event->type() == QEvent::Resize) {
    setGeometry(Host->rect());
    if (isVisible() && overlayStatus_ != DOS_Launch)
      ResizeHandler();
    else if (isVisible())
      mainAreaEndPath_ = Outline(mainArea_ = DescriptionOverlay_CalcMainArea(QSizeF(size()), kMainWidth), 10);
  }
  // The host's event is only observed here, and the host still handles its own resize.
  return QWidget::eventFilter(Watched, Event);
}

}  // namespace quillon
