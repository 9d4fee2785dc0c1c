/*
 * Runs the project page: a paint box showing the project as a plan or a timeline, tool icons in
 * other areas of the frame, and a legend strip that slides open below the drawing. Mouse, wheel,
 * key and tool input change the drawing's state and then ask for a repaint. One animation serves
 * both the morphs between the views and the re-layouts; mode_ says which is under way, and
 * AnimationEnded turns it into the view it led to. ShowProject has to build the drawing first,
 * since without one the input handlers do nothing to it.
 */
#include "presentation/pages/project/TPresentationModeShowProject.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

#include "core/Clock.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "presentation/drawing/TPresentationDrawProject.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/pages/legend/TPresentationViewProjectLegendPopulation.h"
#include "presentation/pages/project/PresentationProjectNavigation.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {
namespace {

using Mode = TPresentationDrawProject_Mode;

// True for the two views at rest. Home, z and the pan keys wait for it, and SwitchView uses it to
// choose between a morph and a jump.
bool Settled(Mode M) { return M == Mode::pdpZephra || M == Mode::pdpLumio; }

// Gives an empty array when the resource cannot be opened; the icon is still created, just from
// empty data.
QByteArray ReadProjectIcon(const char* Name) {
  QFile File(QStringLiteral(":/presentation/icons/project/%1.svg").arg(QLatin1String(Name)));
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// One tool of the right column. Tag becomes the object name, Hint both the tooltip and the
// accessible name, Picture the icon's file name, and TopMargin the gap above it.
struct TModeIcon {
  const char* Tag;
  const char* Hint;
  const char* Picture;
  int TopMargin;
};
// The order of the rows matters: a click casts the row index straight to an enum. Rows 0 to 4
// become size modes; from row 5 on, kFirstColourIcon is taken off first, so row 6 gives colour
// mode 1. A row moved here has to move in the enum as well.
constexpr std::array<TModeIcon, TPresentationModeShowProject::kDisplayModeIcons> kModeIcons{{
    {"ZephraModeNormal", "Normal", "ModeNormal", 16},
    {"ZephraModeSize", "Total work", "ModeSize", 4},
    {"ZephraModeUncertainty", "Uncertainty", "ModeUncertainty", 4},
    {"ZephraModeWorkLeft", "Work left", "ModeWorkLeft", 4},
    {"ZephraModePie", "Progress", "ModePie", 4},
    {"ZephraColorGroup", "Color by Group", "ColorGroup", 32},
    {"ZephraColorDeveloper", "Color by Developer", "ColorDeveloper", 4},
}};
constexpr int kFirstColourIcon = 5;

}  // namespace

// The drawing surface: fills the page and paints the drawing of the current frame.
class TPresentationModeShowProject::PaintBoxWidget final : public QWidget {
 public:
  PaintBoxWidget(TPresentationModeShowProject& Page) : QWidget(&Page), page_(Page) {
    setObjectName(QStringLiteral("ProjectPaintBox"));
    // Without tracking, move events would come only while a button is held, and the highlight
    // could not follow the free pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
  }
  // The eased position of the running animation, from 0 to 1. StartAnimation sets it to 0 and
  // AnimationEnded to 1; Paint hands it to the drawing and ToolFade derives the marker's opacity
  // from it.
  double Progress = 1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    page_.Paint(Painter);
  }

 private:
  TPresentationModeShowProject& page_;
};

TPresentationModeShowProject::TPresentationModeShowProject(IPresentationViewCtrlInterface& ViewCtrl,
                                                           TDescriptionOverlay_ShowNodeCallback ShowNode)
    : TNorvanePresentationStyledFrameRectangle(ViewCtrl.GetFrameLayouts()->LayoutRight(),
                                               ViewCtrl.GetPresentationStyle()),
      VC(ViewCtrl),
      ShowNodeDecriptionCallback(std::move(ShowNode)) {
  setObjectName(QStringLiteral("ShowProjectFrame"));
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  paintBox_ = new PaintBoxWidget(*this);
  // The page handles the paint box's mouse and wheel input in its own eventFilter; the box itself
  // only paints.
  paintBox_->installEventFilter(this);
  Column->addWidget(paintBox_, 1);
  legendStrip_ = new QWidget(this);
  legendStrip_->setObjectName(QStringLiteral("LegendStrip"));
  auto* Strip = new QHBoxLayout(legendStrip_);
  Strip->setContentsMargins(0, 0, 0, 0);
  Strip->setSpacing(0);
  Strip->addStretch(1);
  legendStrip_->setFixedHeight(0);
  Column->addWidget(legendStrip_);
  animation_ = new QVariantAnimation(this);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    static_cast<PaintBoxWidget*>(paintBox_)->Progress = Value.toDouble();
    ApplyToolFade();
    paintBox_->update();
  });
  connect(animation_, &QVariantAnimation::finished, this, [this] { AnimationEnded(); });
  legendHeightAni_ = new QVariantAnimation(this);
  legendHeightAni_->setDuration(kLegendMs);
  legendHeightAni_->setEasingCurve(QEasingCurve::InOutCubic);
  // The end value doubles as the height the legend is meant to have: RefitLegend and SetColorMode
  // read it, so it has to say 0 before the first opening.
  legendHeightAni_->setStartValue(0.0);
  legendHeightAni_->setEndValue(0.0);
  connect(legendHeightAni_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    legendStrip_->setFixedHeight(static_cast<int>(std::lround(Value.toDouble())));
  });
  VC.GetFrameLayouts()->PlaceInRight(this);
  SetStyleClass(QStringLiteral("FramePanel"));
  BuildTools();
  // A highlight set elsewhere (the legend, the live panel's rows) repaints the drawing and the
  // legend, whatever the background does.
  ZephraSymbolHighlight().AddRedrawListener(paintBox_);
  ZephraSymbolHighlight().AddRedrawListener(legendStrip_);
  // The page stays hidden until ShowProject calls show(); setVisible takes the tools along both
  // ways.
  hide();
}

void TPresentationModeShowProject::BuildTools() {
  IPresentationFrameLayouts& Frame = *VC.GetFrameLayouts();
  TNorvanePresentationStyle* Style = VC.GetPresentationStyle();
  auto MakeIcon = [Style](QWidget* Owner, const char* Picture, const char* Tag, const char* Hint) {
    auto* Icon = new TNorvanePresentationStyledSvgIcon(Owner, ReadProjectIcon(Picture), Style);
    Icon->setObjectName(QLatin1String(Tag));
    Icon->setToolTip(QLatin1String(Hint));
    Icon->setAccessibleName(QLatin1String(Hint));
    Icon->SetStyleClass(QStringLiteral("ToolIcon"));
    return Icon;
  };

  // The column is a child of the frame's tool area, not of this page, so showing or hiding the
  // page does not reach it by itself.
  rightTools_ = new QWidget(Frame.LayoutRightTools());
  rightTools_->setObjectName(QStringLiteral("ProjectTools"));
  auto* Column = new QVBoxLayout(rightTools_);
  Column->setContentsMargins(0, 0, 0, 6);
  Column->setSpacing(0);
  for (int I = 0; I < kDisplayModeIcons; ++I) {
    const TModeIcon& Def = kModeIcons[static_cast<std::size_t>(I)];
    auto* Icon = MakeIcon(rightTools_, Def.Picture, Def.Tag, Def.Hint);
    Column->addSpacing(Def.TopMargin);
    Column->addWidget(Icon);
    displayModeIcons_[static_cast<std::size_t>(I)] = Icon;
    connect(Icon, &TNorvanePresentationStyledSvgIcon::clicked, this, [this, I] {
      if (I < kFirstColourIcon)
        SetSizeMode(static_cast<TPresentationDrawProject_ZephraMode>(I));
      else
        SetColorMode(static_cast<TPresentationDrawProject_ColorMode>(I - kFirstColourIcon));
    });
  }
  Column->addStretch(1);
  legendIcon_ = MakeIcon(rightTools_, "Legend", "ToggleLegend", "Show Legend");
  Column->addWidget(legendIcon_);
  connect(legendIcon_, &TNorvanePresentationStyledSvgIcon::clicked, this, [this] { ToggleLegend(); });
  Frame.PlaceInRightTools(rightTools_);
  rightTools_->hide();
  // Out of sight until a project places them.
  modeIndicator_ = new TPresentationToolIndicator(rightTools_, QSize(30, 30), TPresentationIndicatorSides::All,
                                                  TPresentationIndicatorAxis::Vertical, kIndicatorMs);
  modeIndicator_->setObjectName(QStringLiteral("ModeIconIndicator"));
  modeIndicator_->move(1, -200);
  colorIndicator_ = new TPresentationToolIndicator(rightTools_, QSize(30, 30), TPresentationIndicatorSides::All,
                                                   TPresentationIndicatorAxis::Vertical, kIndicatorMs);
  colorIndicator_->setObjectName(QStringLiteral("ColorIconIndicator"));
  colorIndicator_->move(1, -200);

  // Not in the strip's row of tools: the band follows the page's left end (PlaceTopTools).
  topTools_ = new QWidget(Frame.LayoutTop());
  topTools_->setObjectName(QStringLiteral("ProjectViewTools"));
  topTools_->resize(kTopToolsWidth, kTopToolsHeight);
  auto* Row = new QHBoxLayout(topTools_);
  Row->setContentsMargins(10, 0, 0, 0);
  Row->setSpacing(4);
  viewIcons_[0] = MakeIcon(topTools_, "Plan", "ShowZephra", "Zephra plan");
  viewIcons_[1] = MakeIcon(topTools_, "Timeline", "ShowLumio", "Lumio timeline");
  for (auto* Icon : viewIcons_) Row->addWidget(Icon);
  connect(viewIcons_[0], &TNorvanePresentationStyledSvgIcon::clicked, this, [this] { SwitchView(Mode::pdpZephra); });
  connect(viewIcons_[1], &TNorvanePresentationStyledSvgIcon::clicked, this, [this] { SwitchView(Mode::pdpLumio); });
  topTools_->hide();
  topIndicator_ = new TPresentationToolIndicator(topTools_, QSize(33, 32), TPresentationIndicatorSides::TopAndSides,
                                                 TPresentationIndicatorAxis::Horizontal, kTopIndicatorMs);
  topIndicator_->setObjectName(QStringLiteral("TopIconIndicator"));
  topIndicator_->move(8, 1);
  // The layouts place the tools later (and again on every resize): the markers follow them.
  for (auto* Icon : displayModeIcons_) Icon->installEventFilter(this);
  for (auto* Icon : viewIcons_) Icon->installEventFilter(this);
  // The column moves when the left part changes its width.
  parentWidget()->installEventFilter(this);
  ColourIndicators();
}

// The band lies in the frame's top strip and the page elsewhere, so the page's left edge is
// carried over through global coordinates. It has to be called again whenever either could have
// shifted: on showing, on a resize of the page, and on a move or resize of its parent. The band
// rests on the strip's lower edge and is raised above its siblings there.
void TPresentationModeShowProject::PlaceTopTools() {
  QWidget* Strip = topTools_->parentWidget();
  const QPoint PageLeft = Strip->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
  topTools_->setGeometry(PageLeft.x(), Strip->height() - kTopToolsHeight, kTopToolsWidth, kTopToolsHeight);
  topTools_->raise();
}

// Centres the marker on the icon of the current size mode: an icon at y 16 that is 36 high, with a
// marker 30 high, gives 16 + 3 = 19. Without a drawing the first icon stands in. The result is
// right only once the layout has placed the icons, which is why their move and resize events place
// the markers again.
int TPresentationModeShowProject::ModeIndicatorSpot() const {
  const auto* Icon = displayModeIcons_[static_cast<std::size_t>(drawing_ ? static_cast<int>(drawing_->ZephraMode) : 0)];
  return Icon->y() + (Icon->height() - modeIndicator_->height()) / 2;
}

// Same centring as for the size marker, but the colour icons follow the size icons in the shared
// array, hence the offset.
int TPresentationModeShowProject::ColorIndicatorSpot() const {
  const int Colour = drawing_ ? static_cast<int>(drawing_->ColorMode) : 0;
  const auto* Icon = displayModeIcons_[static_cast<std::size_t>(kFirstColourIcon + Colour)];
  return Icon->y() + (Icon->height() - colorIndicator_->height()) / 2;
}

int TPresentationModeShowProject::TopIndicatorSpot(bool Plan) const {
  const auto* Button = viewIcons_[Plan ? 0 : 1];
  return Button->x() + (Button->width() - topIndicator_->width()) / 2;
}

// Without Force, a marker whose slide is still running is left alone, so a layout pass cannot cut
// the slide short. With Force every marker jumps to its spot, as after a new project or a fit.
void TPresentationModeShowProject::PlaceIndicators(bool Force) {
  // A morph counts as the view it leads to, so the markers and selection point at the target from
  // the start. MarkTools uses the same test; keep the two alike.
  const bool Plan = mode_ == Mode::pdpZephra || mode_ == Mode::pdpZephraAnimate || mode_ == Mode::pdpToZephra;
  const auto Place = [Force](TPresentationToolIndicator& Marker, int Spot) {
    if (Force || Marker.Animation()->state() != QAbstractAnimation::Running) Marker.PlaceAt(Spot);
  };
  Place(*modeIndicator_, ModeIndicatorSpot());
  Place(*colorIndicator_, ColorIndicatorSpot());
  Place(*topIndicator_, TopIndicatorSpot(Plan));
}

void TPresentationModeShowProject::ColourIndicators() {
  // A call before BuildTools has made the markers does nothing. The colours are kept in the
  // members, and BuildTools calls this again once the markers exist.
  if (!modeIndicator_) return;
  modeIndicator_->SetColors(indicatorStroke_, indicatorFill_, 2);
  colorIndicator_->SetColors(indicatorStroke_, indicatorFill_, 2);
  topIndicator_->SetColors(topIndicatorStroke_, indicatorFill_, topIndicatorThickness_);
}

// The tools hang in other parts of the frame and would stay on screen when the page is hidden. The
// null checks cover calls made before BuildTools. The top band is placed before it is shown,
// because the page may have shifted while hidden.
void TPresentationModeShowProject::setVisible(bool Visible) {
  TNorvanePresentationStyledFrameRectangle::setVisible(Visible);
  if (rightTools_) rightTools_->setVisible(Visible);
  if (topTools_) {
    if (Visible) PlaceTopTools();
    topTools_->setVisible(Visible);
  }
}

// Brings the selected look of the icons in line with mode_ and the drawing. In the timeline no
// size icon is marked, while the colour choice stays marked in both views. Call it after mode_,
// Progress or the drawing has changed, since the fade at its end reads all three.
void TPresentationModeShowProject::MarkTools() {
  const bool Plan = mode_ == Mode::pdpZephra || mode_ == Mode::pdpZephraAnimate || mode_ == Mode::pdpToZephra;
  viewIcons_[0]->MarkSelected(Plan);
  viewIcons_[1]->MarkSelected(!Plan);
  const int Size = drawing_ ? static_cast<int>(drawing_->ZephraMode) : 0;
  const int Colour = drawing_ ? static_cast<int>(drawing_->ColorMode) : 0;
  for (int I = 0; I < kDisplayModeIcons; ++I) {
    auto* Icon = displayModeIcons_[static_cast<std::size_t>(I)];
    if (I < kFirstColourIcon)
      Icon->MarkSelected(Plan && I == Size);
    else
      Icon->MarkSelected(I - kFirstColourIcon == Colour);
  }
  colorIndicator_->setVisible(drawing_ != nullptr);
  topIndicator_->setVisible(drawing_ != nullptr);
  ApplyToolFade();
}

// Opacity of the size marker. At progress 0.25 a morph to the plan gives 0.25 and one to the
// timeline 0.75. The resting timeline gives 0; the plan gives 1, also during a re-layout.
double TPresentationModeShowProject::ToolFade() const {
  const double Progress = static_cast<PaintBoxWidget*>(paintBox_)->Progress;
  switch (mode_) {
    case Mode::pdpToZephra: return Progress;
    case Mode::pdpToLumio: return 1 - Progress;
    case Mode::pdpLumio:
    case Mode::pdpLumioColumn: return 0;
    default: return 1;
  }
}

void TPresentationModeShowProject::ApplyToolFade() {
  // The size modes rest in the timeline: their marker fades out with the morph towards it and in
  // with the morph back, and they take clicks only once the plan has fully returned.
  const double Fade = drawing_ ? ToolFade() : 0;
  // Without a drawing the fade is 0 too, so the size icons take no clicks and their marker is
  // hidden.
  for (int I = 0; I < kFirstColourIcon; ++I)
    displayModeIcons_[static_cast<std::size_t>(I)]->setAttribute(Qt::WA_TransparentForMouseEvents, Fade < 1);
  modeIndicator_->SetOpacity(Fade);
  modeIndicator_->setVisible(Fade > 0);
}

// Goes by the height on screen, not by the intent: a strip still sliding shut counts as open, and
// one that has just begun to open counts as closed until its height is at least one pixel.
bool TPresentationModeShowProject::IsLegendOpen() const { return legendStrip_->height() > 0; }

// Only colouring by user gives the legend of persons; any other colour mode, or no drawing, gives
// the groups.
int TPresentationModeShowProject::LegendKind() const {
  return drawing_ && drawing_->ColorMode == TPresentationDrawProject_ColorMode::pdpColorUSER
             ? TPresentationViewProjectLegendPopulation::kPersons
             : TPresentationViewProjectLegendPopulation::kGroups;
}

void TPresentationModeShowProject::FillLegendStrip() {
  if (!legend_) return;
  // Sized before they are shown, so cards still at their last size cannot widen the page; and
  // again after, should the page's width have changed while they went in.
  legend_->AdjustSize(LegendKind(), width());
  auto& Strip = *static_cast<QBoxLayout*>(legendStrip_->layout());
  legend_->AddLegendsToLayout(LegendKind(), Strip, width());
  // The strip's first item is a stretch; one after the cards centres them.
  Strip.addStretch(1);
  legend_->AdjustSize(LegendKind(), width());
}

// Starts from the height the strip has now, so reversing a slide half way goes on from there
// instead of jumping.
void TPresentationModeShowProject::AnimateLegendTo(double Height) {
  legendHeightAni_->stop();
  legendHeightAni_->setStartValue(static_cast<double>(legendStrip_->height()));
  legendHeightAni_->setEndValue(Height);
  legendHeightAni_->start();
}

// Fits the legend to a new page width or text size. An open strip at rest takes the new height at
// once; one sliding open only gets a new end value and lands on the right height. A strip that is
// closed or sliding shut has the end value 0, which is left alone so that it does not open again.
void TPresentationModeShowProject::RefitLegend() {
  if (!legend_) return;
  legend_->AdjustSize(LegendKind(), width());
  const double Required = legend_->RequiredHeight;
  if (IsLegendOpen() && legendHeightAni_->state() != QAbstractAnimation::Running)
    legendStrip_->setFixedHeight(static_cast<int>(std::lround(Required)));
  if (legendHeightAni_->endValue().toDouble() > 0) legendHeightAni_->setEndValue(Required);
}

void TPresentationModeShowProject::ToggleLegend() {
  if (IsLegendOpen()) {
    legendIcon_->setToolTip(QStringLiteral("Show Legend"));
    AnimateLegendTo(0);
    return;
  }
  legendIcon_->setToolTip(QStringLiteral("Hide Legend"));
  // The cards go in first, because the height to slide to is read after they have been sized for
  // the page's width.
  FillLegendStrip();
  AnimateLegendTo(legend_ ? legend_->RequiredHeight : 0);
}

// The animations stop first, so that no further tick reaches the drawing or the strip. The two
// listeners are taken off while their widgets still exist, so the highlight is not left with
// pointers to them.
TPresentationModeShowProject::~TPresentationModeShowProject() {
  animation_->stop();
  legendHeightAni_->stop();
  ZephraSymbolHighlight().RemoveRedrawListener(paintBox_);
  ZephraSymbolHighlight().RemoveRedrawListener(legendStrip_);
  ZephraSymbolHighlight().Clear();
  // The cards sit in the legend strip, which goes with the page's children: the population frees
  // them first.
  delete legend_;
  legend_ = nullptr;
}

void TPresentationModeShowProject::ShowProject(const std::shared_ptr<INorvanePTNode>& ProjectNode, Mode ViewMode) {
  // Stopping does not raise finished, so OnAnimationEndCallback is not called for an animation cut
  // short here.
  animation_->stop();
  drawing_.reset();
  delete legend_;
  legend_ = nullptr;
  auto Project = std::dynamic_pointer_cast<INorvanePTProjectNode>(ProjectNode);
  // The cast gives null for a null node or one of another kind, so the test of Project also guards
  // the call on ProjectNode. When either test fails, the page is shown but empty: drawing_ stays
  // null and Paint returns at once.
  projectNode_ = Project && ProjectNode->GetNodeType() == NPTNODE_PROJECT ? ProjectNode : nullptr;
  show();
  if (projectNode_ && VC.GetDR()) {
    drawing_ = std::make_unique<TPresentationDrawProject>(
        Project, *VC.GetDR(), styleSettings_, QSizeF(paintBox_->size()), VC.GetVisualStyleSettings(),
        [this] { return VC.GetFutureArray(false); }, Today());
    // The view is held twice, here and in the drawing's ViewMode. AnimationEnded and the jump in
    // SwitchView bring the two together again; during a transition they may differ.
    mode_ = ViewMode;
    drawing_->ViewMode = ViewMode;
    drawing_->ZoomToShowAll(true);
    UpdateLegend();
  }
  // A new project starts with the legend closed and without a slide. The end value goes back to 0
  // as well, so RefitLegend does not take the strip for one that is meant to be open.
  legendHeightAni_->stop();
  legendHeightAni_->setEndValue(0.0);
  legendStrip_->setFixedHeight(0);
  legendIcon_->setToolTip(QStringLiteral("Show Legend"));
  MarkTools();
  PlaceIndicators(true);
  ZoomAllOnUpdate = true;
  static_cast<PaintBoxWidget*>(paintBox_)->Progress = 1;
  paintBox_->update();
}

// Lays out the drawing made by ShowProject again; the node passed in is not read. Without a
// drawing the end callback is still called, so a caller waiting for the animation to end is not
// left hanging.
void TPresentationModeShowProject::UpdateProject(const std::shared_ptr<INorvanePTNode>&) {
  if (!drawing_) {
    if (OnAnimationEndCallback) OnAnimationEndCallback();
    return;
  }
  drawing_->SetZephraViewMode(drawing_->ZephraMode);
  // The flag is cleared by a left press on the drawing or a wheel step in the plan, so an update
  // after that keeps the view the user chose. Fit and ZoomToShowAll set it again.
  if (ZoomAllOnUpdate) drawing_->ZoomToShowAll(false);
  drawing_->RecreateElements();
  // The timeline keeps its mode and only runs the progress again; any other mode becomes the
  // plan's re-layout.
  if (drawing_->ViewMode != Mode::pdpLumio) drawing_->ViewMode = Mode::pdpZephraAnimate;
  StartAnimation(drawing_->ViewMode, kRelayoutMs);
  UpdateLegend();
  if (IsLegendOpen()) {
    FillLegendStrip();
    RefitLegend();
  }
}

void TPresentationModeShowProject::ZoomToShowAll() {
  ZoomAllOnUpdate = true;
  UpdateProject(projectNode_);
}

bool TPresentationModeShowProject::IsProjectAnimationRunning() const {
  return animation_->state() == QAbstractAnimation::Running;
}

// Whatever was running ends without its callback. mode_ and Progress have to be set before
// MarkTools, because the marker's fade is worked out from both; otherwise it would show the
// opacity of the previous state for a moment.
void TPresentationModeShowProject::StartAnimation(Mode NewMode, int DurationMs) {
  animation_->stop();
  mode_ = NewMode;
  animation_->setDuration(DurationMs);
  static_cast<PaintBoxWidget*>(paintBox_)->Progress = 0;
  MarkTools();
  animation_->start();
  paintBox_->update();
}

// Does nothing when no animation runs, so the end callback is not called a second time for one
// that has already finished.
void TPresentationModeShowProject::FinishAnimation() {
  if (!IsProjectAnimationRunning()) return;
  // Stopping does not signal the end; the last frame is taken here.
  animation_->stop();
  AnimationEnded();
}

// Replaces the passing mode by the view it led to; a mode that is already settled, as after a jump
// in SwitchView, stays as it is. The callback comes last, so it finds the page at rest and can
// start another animation without its state being overwritten here.
void TPresentationModeShowProject::AnimationEnded() {
  if (mode_ == Mode::pdpZephraAnimate || mode_ == Mode::pdpToZephra) mode_ = Mode::pdpZephra;
  if (mode_ == Mode::pdpToLumio) mode_ = Mode::pdpLumio;
  if (drawing_) drawing_->ViewMode = mode_;
  static_cast<PaintBoxWidget*>(paintBox_)->Progress = 1;
  MarkTools();
  paintBox_->update();
  if (OnAnimationEndCallback) OnAnimationEndCallback();
}

void TPresentationModeShowProject::Paint(QPainter& Painter) {
  if (!drawing_) return;
  drawing_->DrawProject(mode_, Painter, static_cast<PaintBoxWidget*>(paintBox_)->Progress, QSizeF(paintBox_->size()));
  // An open legend is set off from the drawing by a line in the border's colours.
  if (legendStrip_->height() > Radius()) {
    QLinearGradient Gradient(0, 0, width(), height());
    Gradient.setColorAt(0, borderA_);
    Gradient.setColorAt(1, borderB_);
    Painter.setPen(QPen(QBrush(Gradient), BorderThickness()));
    const double Y = paintBox_->height() - 1;
    Painter.drawLine(QPointF(0, Y), QPointF(paintBox_->width(), Y));
  }
}

// Has three outcomes: already at the target, it only repaints and puts a resting marker back;
// during a transition it jumps; from a view at rest it starts the morph.
void TPresentationModeShowProject::SwitchView(Mode Target) {
  if (!drawing_) return;
  const bool ToPlan = Target == Mode::pdpZephra;
  if (Target == mode_) {
    paintBox_->update();
    if (topIndicator_->Animation()->state() != QAbstractAnimation::Running)
      topIndicator_->PlaceAt(TopIndicatorSpot(ToPlan));
    return;
  }
  if (!Settled(mode_)) {
    // A morph or re-layout is running: the target view is taken at once, without a second
    // transition; the running animation only ends.
    mode_ = Target;
    if (drawing_) drawing_->ViewMode = mode_;
    MarkTools();
    topIndicator_->SlideTo(TopIndicatorSpot(ToPlan));
    paintBox_->update();
    return;
  }
  using Z = TPresentationDrawProject_ZephraMode;
  // These two size modes are not carried through a morph: total work replaces them first, and the
  // marker jumps there without a slide. The change lasts, so returning to the plan shows total
  // work, not the former mode.
  if (drawing_->ZephraMode == Z::pdpUNCERTAINTY || drawing_->ZephraMode == Z::pdpPIE) {
    drawing_->ZephraMode = Z::pdpSIZE;
    modeIndicator_->PlaceAt(ModeIndicatorSpot());
  }
  drawing_->Update(false);
  // The mode is settled and differs from the target here, so the current view alone decides the
  // direction.
  StartAnimation(mode_ == Mode::pdpLumio ? Mode::pdpToZephra : Mode::pdpToLumio, kMorphMs);
  topIndicator_->SlideTo(TopIndicatorSpot(ToPlan));
}

// Works only in the resting plan. The mode is read back from the drawing after the call, so a
// choice that changes nothing leads to a plain repaint, without a re-layout or a slide.
void TPresentationModeShowProject::SetSizeMode(TPresentationDrawProject_ZephraMode NewMode) {
  if (!drawing_ || mode_ != Mode::pdpZephra) return;
  const auto Old = drawing_->ZephraMode;
  drawing_->SetZephraViewMode(NewMode);
  if (drawing_->ZephraMode != Old) {
    StartAnimation(Mode::pdpZephraAnimate, kRelayoutMs);
    modeIndicator_->SlideTo(ModeIndicatorSpot());
  } else {
    paintBox_->update();
  }
}

void TPresentationModeShowProject::SetColorMode(TPresentationDrawProject_ColorMode NewMode) {
  if (!drawing_) return;
  drawing_->ColorMode = NewMode;
  drawing_->Update(false);
  UpdateLegend();
  if (IsLegendOpen() && legend_) {
    FillLegendStrip();
    // Compares with the height the strip is heading for, not the one it has, so a slide already on
    // its way to the right height is not restarted.
    if (legendHeightAni_->endValue().toDouble() != legend_->RequiredHeight) AnimateLegendTo(legend_->RequiredHeight);
  }
  MarkTools();
  colorIndicator_->SlideTo(ColorIndicatorSpot());
  paintBox_->update();
}

// Collects the nodes from the drawing's present elements, so it has to run after they have been
// rebuilt, as UpdateProject does. An existing legend is updated in place; ShowProject deletes it,
// so a new project gets a new one.
void TPresentationModeShowProject::UpdateLegend() {
  if (!drawing_ || !VC.GetDR()) return;
  std::vector<std::shared_ptr<INorvanePTNode>> Nodes;
  Nodes.reserve(drawing_->Elements().size());
  for (const auto& Element : drawing_->Elements())
    if (Element && Element->GetNode()) Nodes.push_back(Element->GetNode());
  if (!legend_) {
    legend_ = new TPresentationViewProjectLegendPopulation(this, Nodes, VC.GetPresentationStyle(), *VC.GetDR());
    legend_->SetShowNodeDescriptionCallback(ShowNodeDecriptionCallback);
  } else {
    legend_->Update(Nodes, VC.GetPresentationStyle(), *VC.GetDR());
  }
}

// Fits the drawing into the paint box. The size has to be handed over before the zoom is worked
// out from it. Later updates fit again too, until the user next takes over the view.
void TPresentationModeShowProject::Fit() {
  if (drawing_) {
    drawing_->SetHostSize(QSizeF(paintBox_->size()));
    drawing_->ZoomToShowAll(true);
    ZoomAllOnUpdate = true;
    // Home in the timeline clears this flag just before calling Fit, so ZoomToShowAll finds it
    // cleared in that case; here it is set again.
    drawing_->LumioAutoscaleDone = true;
    PlaceIndicators(true);
  }
  RefitLegend();
  paintBox_->update();
}

void TPresentationModeShowProject::resizeEvent(QResizeEvent* Event) {
  TNorvanePresentationStyledFrameRectangle::resizeEvent(Event);
  PlaceTopTools();
  Fit();
}

void TPresentationModeShowProject::ApplyPresentationStyle(const QJsonObject& TypeEntry,
                                                          const QJsonObject& GlobalDefines) {
  TNorvanePresentationStyledFrameRectangle::ApplyPresentationStyle(TypeEntry, GlobalDefines);
  const std::uint32_t BorderA = ReadStyleColor(QStringLiteral("BorderColor"), TypeEntry, GlobalDefines, 0);
  const std::uint32_t BorderB = ReadStyleColor(QStringLiteral("BorderColor1"), TypeEntry, GlobalDefines, 0);
  const std::uint32_t Dependency = ReadStyleColor(QStringLiteral("DependencyColor"), TypeEntry, GlobalDefines, 0);
  const std::uint32_t Resolved =
      ReadStyleColor(QStringLiteral("DependencyResolvedColor"), TypeEntry, GlobalDefines, 0);
  // 0 stands for a colour the style does not give; the dependency lines then take the border's
  // colours. A style therefore cannot ask for fully transparent black here.
  styleSettings_.DependencyColor = Dependency != 0 ? Dependency : BorderA;
  styleSettings_.DependencyResolvedColor = Resolved != 0 ? Resolved : BorderB;
  styleSettings_.TextColor = ReadStyleColor(QStringLiteral("FontColor"), TypeEntry, GlobalDefines, 0xFFFFFFFF);
  borderA_ = QColor::fromRgba(BorderA);
  borderB_ = QColor::fromRgba(BorderB);
  indicatorStroke_ = QColor::fromRgba(BorderB);
  topIndicatorStroke_ = QColor::fromRgba(BorderA);
  topIndicatorThickness_ = ReadStyleNumber(QStringLiteral("BorderThickness"), TypeEntry, 3);
  indicatorFill_ = QColor::fromRgba(ReadStyleColor(QStringLiteral("FillColor"), TypeEntry, GlobalDefines, 0));
  ColourIndicators();
  if (drawing_) {
    drawing_->Update(false);
    paintBox_->update();
  }
}

void TPresentationModeShowProject::SetTextScale(float Scale) {
  TNorvanePresentationStyledFrameRectangle::SetTextScale(Scale);
  styleSettings_.TextScale = Scale;
  if (legend_) {
    legend_->SetTextScale(Scale);
    // A closed legend needs no refit now, since FillLegendStrip sizes the cards when it is next
    // opened.
    if (IsLegendOpen()) RefitLegend();
  }
  if (drawing_) {
    drawing_->Update(false);
    paintBox_->update();
  }
}

// Takes one step in or out, for the wheel as well as the + and - keys. The plan zooms about
// mousePos_, so the keys use the last known pointer position. During a transition nothing happens.
void TPresentationModeShowProject::Wheel(int Delta) {
  if (!drawing_) return;
  if (mode_ == Mode::pdpZephra) {
    ZoomAllOnUpdate = false;
    const TPresentationPlanZoom Zoom =
        PresentationPlanWheelZoom(drawing_->ZephraZoom, QPointF(drawing_->ZephraPanX, drawing_->ZephraPanY), mousePos_,
                                  QSizeF(paintBox_->size()), Delta);
    // At a zoom bound nothing has changed, so no update or repaint is needed.
    if (!Zoom.Changed) return;
    drawing_->ZephraZoom = static_cast<float>(Zoom.Zoom);
    drawing_->ZephraDelta = Zoom.PanDelta;
    drawing_->ApplyPanDelta();
  } else if (mode_ == Mode::pdpLumio) {
    // A pending pan is applied first, so that the scaling below covers it too.
    drawing_->ApplyPanDelta();
    const double Before = drawing_->LumioScale();
    drawing_->SetLumioScale(static_cast<float>(PresentationTimelineScaleStep(Before, Delta)));
    // The pan is a distance on screen and has to grow with the scale: going from 4 to 5 turns a
    // pan of 200 into 250. The new scale is read back from the drawing, so this line must follow
    // SetLumioScale.
    drawing_->LumioPan.setX(drawing_->LumioPan.x() * drawing_->LumioScale() / Before);
  } else {
    return;
  }
  drawing_->Update(false);
  paintBox_->update();
}

// Ends a drag by moving the pending distance into the pan. Release and Leave both call it; without
// a drag it returns at once.
void TPresentationModeShowProject::CommitPan() {
  if (!panning_ || !drawing_) return;
  drawing_->ApplyPanDelta();
  drawing_->Update(false);
  panning_ = false;
}

// Serves three kinds of watched objects. The parent and the tool icons are only observed, and
// their events go on to the base class. Mouse and wheel events of the paint box end here with
// true, while Leave and the rest pass on.
bool TPresentationModeShowProject::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == parentWidget()) {
    if (Event->type() == QEvent::Move || Event->type() == QEvent::Resize) PlaceTopTools();
    return TNorvanePresentationStyledFrameRectangle::eventFilter(Watched, Event);
  }
  if (Watched != paintBox_) {
    // A tool moved (its layout ran): the markers that rest go with their tools.
    if ((Event->type() == QEvent::Move || Event->type() == QEvent::Resize) && drawing_) PlaceIndicators(false);
    return TNorvanePresentationStyledFrameRectangle::eventFilter(Watched, Event);
  }
  switch (Event->type()) {
    case QEvent::MouseButtonPress: {
      auto* Mouse = static_cast<QMouseEvent*>(Event);
      if (Mouse->button() == Qt::LeftButton) {
        panStart_ = Mouse->position();
        panning_ = true;
        // The press alone counts as the user taking over the view, even if no move follows.
        ZoomAllOnUpdate = false;
      }
      return true;
    }
    case QEvent::MouseMove: {
      auto* Mouse = static_cast<QMouseEvent*>(Event);
      mousePos_ = Mouse->position();
      if (!drawing_) return true;
      if (panning_) {
        // The distance is measured from the press, not from the last move, so it replaces the
        // earlier value: pressed at 100, moves to 110 and 130 give 10 and then 30. The pan itself
        // stays unchanged until CommitPan.
        if (mode_ == Mode::pdpZephra) drawing_->ZephraDelta = mousePos_ - panStart_;
        if (mode_ == Mode::pdpLumio) drawing_->LumioDelta = mousePos_ - panStart_;
        drawing_->Update(true);
        paintBox_->update();
      }
      const auto Node = drawing_->GetZephraNodeAt(mousePos_.x(), mousePos_.y());
      auto& Highlight = ZephraSymbolHighlight();
      const auto Item = Node ? Node->GetNodeItem() : nullptr;
      // The highlight changes only when the pointer reaches another item, so moving about within
      // one node causes no repaint for it.
      if (Item && Highlight.SelectedItem() != Item) {
        Highlight.SetHighlightItem(Item);
        paintBox_->update();
      } else if (!Item && Highlight.SelectedItem()) {
        Highlight.Clear();
        paintBox_->update();
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* Mouse = static_cast<QMouseEvent*>(Event);
      // The drag is committed before the node is looked up, so the lookup works with the final
      // pan. Releasing any button ends the drag.
      CommitPan();
      if (Mouse->button() == Qt::RightButton && ShowNodeDecriptionCallback && drawing_) {
        const QPointF At = Mouse->position();
        if (const auto Node = drawing_->GetZephraNodeAt(At.x(), At.y())) {
          const QPoint InWindow = paintBox_->mapTo(paintBox_->window(), At.toPoint());
          ShowNodeDecriptionCallback(Node, static_cast<float>(InWindow.x()), static_cast<float>(InWindow.y()), {});
        }
      }
      paintBox_->update();
      return true;
    }
    case QEvent::Leave:
      CommitPan();
      ZephraSymbolHighlight().Clear();
      paintBox_->update();
      return false;
    case QEvent::Wheel: {
      auto* Wheel = static_cast<QWheelEvent*>(Event);
      mousePos_ = Wheel->position();
      const int Delta = Wheel->angleDelta().y();
      // Only the sign goes on: angles of 120 and 15 both make one step, and 0, as from purely
      // horizontal scrolling, makes none.
      this->Wheel(Delta > 0 ? 1 : Delta < 0 ? -1 : 0);
      return true;
    }
    default:
      return false;
  }
}

// The order of the tests matters. Home, the view digits and + and - come before the panning test
// and so work during a drag; the keys after it are ignored until the drag ends. The pan keys come
// last, for whatever no earlier branch has taken.
void TPresentationModeShowProject::HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  if (!drawing_) return;
  const QChar C = KeyChar;
  if (Key == Qt::Key_Home) {
    // Not during a transition.
    if (!Settled(mode_)) return;
    if (mode_ == Mode::pdpLumio) drawing_->LumioAutoscaleDone = false;
    Fit();
    return;
  }
  if (Key == Qt::Key_4 || C == u'4') {
    SwitchView(Mode::pdpZephra);
    return;
  }
  if (Key == Qt::Key_5 || C == u'5') {
    SwitchView(Mode::pdpLumio);
    return;
  }
  if (C == u'+' || C == u'-') {
    Wheel(C == u'+' ? 1 : -1);
    return;
  }
  if (panning_) return;
  if (C == u'z' && Settled(mode_)) {
    SwitchView(mode_ == Mode::pdpZephra ? Mode::pdpLumio : Mode::pdpZephra);
  } else if ((C == u'e' || C == u'q') && mode_ == Mode::pdpZephra) {
    SetSizeMode(static_cast<TPresentationDrawProject_ZephraMode>(
        PresentationNextZephraMode(static_cast<int>(drawing_->ZephraMode), C == u'e' ? 1 : -1)));
  } else if (C == u'i') {
    ToggleLegend();
  } else if (C == u'c') {
    using Colour = TPresentationDrawProject_ColorMode;
    SetColorMode(drawing_->ColorMode == Colour::pdpColorNORMAL ? Colour::pdpColorUSER : Colour::pdpColorNORMAL);
  } else if (Settled(mode_)) {
    const QPointF Step = PresentationProjectPanStep(
        mode_ == Mode::pdpZephra ? TPresentationProjectView::Plan : TPresentationProjectView::Timeline, height(),
        drawing_->LumioScale(), drawing_->GetLumoLineHeight(), Key, KeyChar, Shift);
    // Keys that do not pan, or any key with Shift held, give a null step and end here without a
    // repaint.
    if (Step.isNull()) return;
    if (mode_ == Mode::pdpZephra)
      drawing_->ZephraDelta = Step;
    else
      drawing_->LumioDelta = Step;
    // The step takes the same way as a drag, as a pending distance, but is applied at once.
    drawing_->ApplyPanDelta();
    drawing_->Update(false);
    paintBox_->update();
  }
}

}  // namespace quillon
