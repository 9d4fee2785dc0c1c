/*
 * Joins the overlay machine to Qt. StepFrame advances the machine, ApplyFrame carries the
 * resulting frame over to the geometry, the child widgets and the event filter, and a later
 * paintEvent draws that same frame. Setup must come first: without a machine, Activate does
 * nothing and StepFrame hides the widget. Input runs the other way, from clicks, keys and dialog
 * links through Send to the callback. The clock is re-evaluated after each tick, so it stops or
 * changes its rate as the machine's status changes.
 */
#include "demo/tour/TWuboOverlay.h"

#include <cmath>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "demo/tour/TWuboPathButton.h"
#include "demo/tour/WuboGlow.h"
#include "demo/tour/WuboOverlayGeometry.h"
#include "shell/OverlayPassThrough.h"
#include "widgets/SimpleSkiaHtmlParser.h"

namespace quillon {
namespace {

using enum TWuboOverlayStatus;

// QRgb holds alpha in the top byte, so 0xC0 makes the backdrop about three quarters opaque (192 /
// 255).
constexpr QRgb kBackdrop = 0xC0000002;
constexpr QRgb kHighlight = 0xFFCA68E8;
constexpr QRgb kGlow = 0xE6FFFFFF;
constexpr QRgb kBubble = 0xF4FFFFFF;
constexpr double kGlowSigma = 8;
// Frame intervals in milliseconds: a shown step and the transitions run smoothly; the waving guide,
// 42 points tall in its corner, moves smoothly enough at 12.5 frames a second.
constexpr int kFrameMs = 16;
constexpr int kRestingFrameMs = 80;

const char* const kSystemFont = "/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf";

QString LoadHandwritingFamily() {
  for (const QString& file : {QStringLiteral(":/demo/tour/fonts/KaushanScript-Regular.otf"), QString::fromLatin1(kSystemFont)}) {
    if (!QFile::exists(file)) continue;
    // A font that fails to load gives a negative id and so an empty family list; the loop then
    // tries the next file just as if this one were absent.
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) return families.first();
  }
  return QFont().family();
}

// The dialog panel's content: the rendered HTML over the transparent bubble.
QWidget* MakePanelContent(QScrollArea* panel) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("WuboPanelContent"));
  content->setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(4, 0, 4, 0);
  // The scroll area takes ownership here and deletes a widget it still holds, so a caller
  // replacing the content has to take the old one out first.
  panel->setWidget(content);
  return content;
}

}  // namespace

TWuboOverlay::TWuboOverlay(QWidget* Owner) : QWidget(Owner) {
  setObjectName(QStringLiteral("WuboOverlay"));
  setGeometry(0, 0, 50, 50);
  // Click focus lets the overlay receive the Escape key once it has been clicked.
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_TranslucentBackground);

  panel_ = new QScrollArea(this);
  panel_->setObjectName(QStringLiteral("VertScrollBox"));
  panel_->setFrameShape(QFrame::NoFrame);
  panel_->setWidgetResizable(true);
  panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  panel_->viewport()->setAutoFillBackground(false);
  // The selectors match the object names given to the panel and to its content; renaming either
  // one brings back an opaque background.
  panel_->setStyleSheet(QStringLiteral("QScrollArea#VertScrollBox, QWidget#WuboPanelContent { background: transparent; }"));
  panelContent_ = MakePanelContent(panel_);
  SimpleSkiaHtmlParser_SetClickHandler(panelContent_, [this](const QString& command) {
    // Set before Send, so the mark already stands when the same mouse release reaches
    // mouseReleaseEvent.
    commandInRelease_ = true;
    Send(command.toStdString());
  });
  panelOpacity_ = new QGraphicsOpacityEffect(panel_);
  panelOpacity_->setOpacity(0);
  panel_->setGraphicsEffect(panelOpacity_);
  panel_->hide();

  exitButton_ = new TWuboPathButton(this, QStringLiteral("WuboExitPaintBox"), QStringLiteral("Exit tutorial mode"),
                                    QStringLiteral("M5,5 L 15,15 M15,5 L5,15"), 5);
  exitButton_->OnClick = [this] { Send("exit"); };
  exitButton_->hide();
  menuButton_ = new TWuboPathButton(this, QStringLiteral("WuboMenuPaintBox"), QStringLiteral("Table of Contents"),
                                    QStringLiteral("M3,5 l 13,0 M3,10 l 13,0 M3,15 l 13,0"), 3);
  menuButton_->OnClick = [this] { Send("menu"); };
  menuButton_->hide();

  clock_ = new QTimer(this);
  connect(clock_, &QTimer::timeout, this, [this] { Tick(); });
}

TWuboOverlay::~TWuboOverlay() = default;

void TWuboOverlay::Setup(QWidget* Host, const TWuboTutorial* Tutorial, TWuboOverlayStatus Initial,
                         TEventCallback Callback) {
  host_ = Host;
  tutorial_ = Tutorial;
  callback_ = std::move(Callback);
  machine_ = Tutorial ? std::make_unique<TWuboOverlayMachine>(*Tutorial, Initial) : nullptr;
  // setParent hides a widget, so the StepFrame below has to follow it to make the overlay visible
  // again.
  if (Host && parentWidget() != Host) setParent(Host);
  StepFrame(0);
}

QString TWuboOverlay::HandwritingFamily() {
  // Loaded on the first call and kept, so the font file is registered once however often a hint is
  // painted.
  static const QString family = LoadHandwritingFamily();
  return family;
}

void TWuboOverlay::Activate(const TWuboStep* Step) {
  if (!machine_) return;
  machine_->Activate(Step);
  // Forgetting the arrow's step makes PaintHint rebuild the arrow even when the same step is shown
  // again.
  arrowStepId_ = -1;
  StepFrame(0);
  StartClock();
}

void TWuboOverlay::Activate(TWuboOverlayStatus Status) {
  if (!machine_) return;
  machine_->Activate(Status);
  arrowStepId_ = -1;
  // The zero-length step applies the new state at once instead of a frame later. StartClock comes
  // after it and goes by the status the machine is then in, which need not be the one asked for.
  StepFrame(0);
  StartClock();
}

int TWuboOverlay::HostWidth() const { return host_ ? host_->width() : width(); }
int TWuboOverlay::HostHeight() const { return host_ ? host_->height() : height(); }

int TWuboOverlay::DialogHeight(const std::string& Html, int Width) {
  // A hidden child of the overlay, so it takes the panel's font; gone when this returns.
  QWidget scratch(this);
  scratch.hide();
  auto* layout = new QVBoxLayout(&scratch);
  // The same margins as MakePanelContent; if they differed, the text would wrap at another width
  // and the measured height would not fit the real panel.
  layout->setContentsMargins(4, 0, 4, 0);
  SimpleSkiaHtmlParser_ParseText(QString::fromStdString(Html), &scratch, nullptr, nullptr);
  // heightForWidth is -1 when nothing in the layout depends on the width; the size hint's height
  // stands in then.
  const int height = scratch.heightForWidth(Width);
  return height > 0 ? height : scratch.sizeHint().height();
}

TWuboOverlayStatus TWuboOverlay::Status() const { return machine_ ? machine_->Status() : WUBO_HIDDEN; }

const TWuboOverlayFrame& TWuboOverlay::Frame() const {
  // An empty frame with static lifetime, so the returned reference stays valid before Setup has
  // made a machine.
  static const TWuboOverlayFrame none;
  return machine_ ? machine_->Frame() : none;
}

QWidget* TWuboOverlay::ExitButton() const { return exitButton_; }
QWidget* TWuboOverlay::MenuButton() const { return menuButton_; }

void TWuboOverlay::StartClock() {
  const TWuboOverlayStatus status = Status();
  if (status == WUBO_HIDDEN || status == WUBO_IDLE) {
    // A hidden or resting guide does not move: nothing to repaint until it is asked to.
    clock_->stop();
    return;
  }
  clock_->setInterval(status == WUBO_WAVING ? kRestingFrameMs : kFrameMs);
  // The time base restarts only when the clock was stopped. Otherwise the first tick after a rest
  // would advance the machine by the whole pause.
  if (!clock_->isActive()) {
    elapsed_.start();
    clock_->start();
  }
}

void TWuboOverlay::StopClock() { clock_->stop(); }

bool TWuboOverlay::IsClockRunning() const { return clock_->isActive(); }

void TWuboOverlay::Tick() {
  // Real elapsed time drives the machine, so a late tick does not slow the motion: after a 48 ms
  // gap it advances by 0.048 s, not by one nominal frame.
  const double seconds = elapsed_.isValid() ? static_cast<double>(elapsed_.restart()) / 1000.0 : 0.0;
  StepFrame(seconds);
  StartClock();
}

void TWuboOverlay::StepFrame(double Seconds) {
  if (!machine_) {
    hide();
    return;
  }
  machine_->Advance(Seconds, host_ ? QSizeF(host_->size()) : QSizeF(size()));
  ApplyFrame();
}

void TWuboOverlay::ApplyFrame() {
  const TWuboOverlayFrame& f = machine_->Frame();
  const QRect wanted = f.FullHost && host_ ? host_->rect() : QRect(0, 0, 50, 50);
  if (geometry() != wanted) setGeometry(wanted);
  setVisible(f.Status != WUBO_HIDDEN);
  // RenderText reads the active step without testing it, so this check is its precondition.
  if (machine_->TakeTextChanged() && machine_->ActiveStep()) RenderText();
  if (f.PanelVisible) {
    // toAlignedRect rounds outwards, so the panel is never smaller than the fractional rectangle
    // worked out for it.
    panel_->setGeometry(f.Panel.toAlignedRect());
    // The effect renders the panel through an offscreen picture: only while it fades.
    panelOpacity_->setEnabled(f.PanelOpacity < 1);
    panelOpacity_->setOpacity(f.PanelOpacity);
  }
  panel_->setVisible(f.PanelVisible);
  if (f.ExitVisible) exitButton_->move(WuboExitButtonRect(f.Panel).topLeft().toPoint());
  exitButton_->setVisible(f.ExitVisible);
  if (f.MenuVisible) menuButton_->move(WuboMenuButtonRect(f.Panel).topLeft().toPoint());
  menuButton_->setVisible(f.MenuVisible);
  if (f.ExitVisible) {
    exitButton_->raise();
    menuButton_->raise();
  }
  ApplyActionRegion(f);
  update();
}

// Runs with each applied frame and compares the wanted step id with the one in force, where -1
// means no action step. The filter is installed or removed only on a change between -1 and a real
// id, so going straight from one action step to another keeps the single installation.
void TWuboOverlay::ApplyActionRegion(const TWuboOverlayFrame& Frame) {
  const TWuboStep* step = machine_->ActiveStep();
  const bool standing = Frame.FullHost && Frame.Status == WUBO_ACTIVE && step;
  const int id = standing && WuboStepAction(*step) != TWuboStepAction::None ? step->id : -1;
  const QSize host = host_ ? host_->size() : size();
  // A resized host moves the highlight, so the same step with a new host size still gets a fresh
  // region. Without an action step the size does not matter.
  if (id == actionStepId_ && (id < 0 || host == actionHost_)) return;
  if (actionStepId_ < 0 && id >= 0) qApp->installEventFilter(this);
  if (actionStepId_ >= 0 && id < 0) qApp->removeEventFilter(this);
  actionStepId_ = id;
  actionHost_ = host;
  // A press made in the old region must not be completed by a release in the new one.
  actionPressInside_ = false;
  actionRegion_ = id >= 0 ? WuboActionRegion(QSizeF(host), *step) : QRegion();
  // The host layer leaves the region to the control below it (OverlayPassThrough.h).
  setProperty(kOverlayPassThroughProperty, actionRegion_.isEmpty() ? QVariant() : QVariant::fromValue(actionRegion_));
}

// Follows the left button across calls: a press records where it began, and the release decides. A
// click needs both ends inside the region. A drag also needs the pointer to have travelled far
// enough, or may instead end in a Drop event, which Qt sends for its own drag and drop.
bool TWuboOverlay::IsStepAction(const QEvent& Event, QPointF GlobalPos) {
  const bool inside = actionRegion_.contains(mapFromGlobal(GlobalPos).toPoint());
  const TWuboStepAction action = machine_->ActiveStep() ? WuboStepAction(*machine_->ActiveStep())
                                                        : TWuboStepAction::None;
  switch (Event.type()) {
    case QEvent::MouseButtonPress:
      if (static_cast<const QMouseEvent&>(Event).button() == Qt::LeftButton) {
        actionPressInside_ = inside;
        actionPressPos_ = GlobalPos;
      }
      return false;
    case QEvent::MouseButtonRelease: {
      if (static_cast<const QMouseEvent&>(Event).button() != Qt::LeftButton || !actionPressInside_) return false;
      // Cleared before the position is tested, so a release outside ends the gesture as well and
      // cannot leave a press pending.
      actionPressInside_ = false;
      if (!inside) return false;
      // Manhattan length adds both axes: with a drag distance of 10, moving 6 across and 5 down
      // makes 11 and counts as a drag.
      const bool moved = (GlobalPos - actionPressPos_).manhattanLength() >= QApplication::startDragDistance();
      return action == TWuboStepAction::Click || (action == TWuboStepAction::Drag && moved);
    }
    case QEvent::MouseButtonDblClick:
      return inside && action == TWuboStepAction::DoubleClick;
    case QEvent::Drop:
      return inside && action == TWuboStepAction::Drag;
    default:
      return false;
  }
}

// Installed on the application, it sees events for all objects, so the cheap type test comes
// first. Each path returns false: the filter observes, and the control still gets its event.
bool TWuboOverlay::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                     type == QEvent::MouseButtonDblClick || type == QEvent::Drop;
  if (!mouse || actionStepId_ < 0 || !machine_ || !Watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(Watched);
  // The overlay's own clicks are commands; another window's clicks are not the step's.
  if (widget == this || isAncestorOf(widget) || widget->window() != window()) return false;
  // A drop carries a position local to the receiving widget, unlike a mouse event, so it is mapped
  // to global coordinates before the region test.
  const QPointF global = type == QEvent::Drop
                             ? widget->mapToGlobal(static_cast<QDropEvent*>(Event)->position())
                             : static_cast<QMouseEvent*>(Event)->globalPosition();
  if (IsStepAction(*Event, global)) GoOnAfterAction();
  return false;
}

void TWuboOverlay::GoOnAfterAction() {
  // Once the control has handled the action (a page change, an opened project, a reordered list):
  // the step goes on unless that already moved the tour on or sent the guide away.
  if (goOnQueued_) return;
  // Qt offers a mouse event that a widget ignores to its parent, and the filter sees it again each
  // time. The flag folds such repeats into one queued "next".
  goOnQueued_ = true;
  const int id = actionStepId_;
  // The zero timer fires after the current event has been delivered, and having this as its
  // context cancels it if the overlay is destroyed. The captured id tells whether the same step is
  // still standing.
  QTimer::singleShot(0, this, [this, id] {
    // Reset before Send, so an action on the following step can be queued again.
    goOnQueued_ = false;
    const TWuboStep* step = machine_ ? machine_->ActiveStep() : nullptr;
    if (step && step->id == id && Status() == WUBO_ACTIVE) Send("next");
  });
}

void TWuboOverlay::RenderText() {
  // The old content goes once this event is handled: its button may be the one being clicked.
  panelContent_->hide();
  panelContent_->deleteLater();
  // takeWidget hands the old content back undeleted. Without it, the setWidget call in
  // MakePanelContent would destroy that content at once, possibly while its own click handler is
  // still running.
  panel_->takeWidget();
  panelContent_ = MakePanelContent(panel_);
  SimpleSkiaHtmlParser_SetClickHandler(panelContent_, [this](const QString& command) {
    commandInRelease_ = true;
    Send(command.toStdString());
  });
  SimpleSkiaHtmlParser_ParseText(QString::fromStdString(machine_->ActiveStep()->DialogText), panelContent_, nullptr,
                                 nullptr);
  // The stretch takes up spare height below the text, so a short dialog stays at the top of the
  // panel.
  if (auto* layout = qobject_cast<QVBoxLayout*>(panelContent_->layout())) layout->addStretch(1);
}

void TWuboOverlay::Send(const std::string& Command) {
  if (callback_) callback_(Command);
}

void TWuboOverlay::mousePressEvent(QMouseEvent* Event) {
  // A new click: whether a dialog button takes it is known at its release.
  commandInRelease_ = false;
  Event->accept();
}

void TWuboOverlay::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  // Runs after the dialog's click handler. When that has sent a command, this release is used up;
  // otherwise one click would send both the button's command and "click".
  if (commandInRelease_) {
    commandInRelease_ = false;
    return;
  }
  if (Event->button() == Qt::LeftButton) Send("click");
}

void TWuboOverlay::keyPressEvent(QKeyEvent* Event) {
  // A hidden overlay leaves Escape to the default handling, so it sends no "exit" for a guide that
  // is not shown.
  if (Event->key() == Qt::Key_Escape && Status() != WUBO_HIDDEN) {
    Send("exit");
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TWuboOverlay::PaintGuide(QPainter& Painter) const {
  const TWuboOverlayFrame& f = machine_->Frame();
  if (!f.Guide || !tutorial_) return;
  TWuboPaint paint = tutorial_->GetSkPaint();
  paint.Pen.setColor(f.GuideColour);
  // Setting a colour on an absent brush would have no use, so an outline-only guide is left
  // unfilled.
  if (paint.Brush.style() != Qt::NoBrush) paint.Brush.setColor(f.GuideColour);
  Painter.save();
  Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  Painter.translate(f.GuidePos);
  // Scaling after the translation leaves GuidePos in overlay points. With position (10, 20) and
  // scale 0.5, the path point (40, 40) lands at (30, 40).
  Painter.scale(f.GuideScale, f.GuideScale);
  Painter.setPen(paint.Pen);
  Painter.setBrush(paint.Brush);
  Painter.drawPath(*f.Guide);
  Painter.restore();
}

void TWuboOverlay::PaintHint(QPainter& Painter) {
  const TWuboOverlayFrame& f = machine_->Frame();
  const TWuboStep* step = machine_->ActiveStep();
  if (!f.Hint || !step) return;
  const QSizeF host = host_ ? QSizeF(host_->size()) : QSizeF(size());
  if (WuboHintPlacement(host, *step).Side == TWuboHintSide::None) return;

  QFont font(HandwritingFamily());
  font.setPixelSize(static_cast<int>(kHintFontSize));
  const QString caption = QString::fromStdString(step->Hint.HintText);
  const QFontMetricsF metrics(font);
  const double captionWidth = metrics.horizontalAdvance(caption);
  // The caption is first fitted to the host, then moved off the bubble if the step has a dialog.
  // The arrow is built from the final placement, so it has to wait for both.
  TWuboHintPlacement placement = WuboFitHintCaption(host, WuboHintPlacement(host, *step), captionWidth,
                                                    metrics.ascent(), metrics.descent(), metrics.height());
  if (step->Has(TWuboElement::WUBO_DIALOG))
    placement = WuboKeepCaptionOffBubble(host, placement, f.Panel, captionWidth, metrics.ascent(), metrics.descent(),
                                         metrics.height());
  // CaptionX is the text's left edge on the right side and its right edge otherwise: at 300 with a
  // 120 wide caption, the text starts at 180.
  const double x = placement.Side == TWuboHintSide::Right ? placement.CaptionX : placement.CaptionX - captionWidth;
  const double baseline = placement.CaptionTop + metrics.height() / 2;
  Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  Painter.setFont(font);
  Painter.setPen(QColor(0xFF, 0xFF, 0xFF));
  Painter.drawText(QPointF(x, baseline), caption);

  // Rebuilt for a new step and when a smaller host moved the caption.
  if (arrowStepId_ != step->id || arrowVector_ != placement.Vector) {
    const double d = placement.Side == TWuboHintSide::Right ? 10 : -10;
    arrow_ = WuboHintArrowPath(placement.Point.x(), placement.Point.y(), placement.Vector.width(),
                               placement.Vector.height(), d);
    // Worked out from the vector, not measured along the path: (60, -40) gives (60 + 40 + 100) * 2
    // = 400. The dash grows up to this length, so a figure shorter than the arrow would leave its
    // end undrawn.
    arrowLength_ = (std::abs(placement.Vector.width()) + std::abs(placement.Vector.height()) + 100) * 2;
    arrowStepId_ = step->id;
    arrowVector_ = placement.Vector;
  }
  // For a length of 400 and a draw-in of 0.5 the dash is 200 / 5 = 40 pen widths. The floor of
  // 0.01 keeps the dash above zero when the draw-in starts.
  constexpr double width = 5;
  QPen pen(QColor(0xFF, 0xFF, 0xFF), width, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
  // The dash pattern counts in pen widths: one drawn stretch that grows with the draw-in, then a gap
  // longer than any arrow.
  pen.setDashPattern({std::max(arrowLength_ * f.HintDrawIn, 0.01) / width, 5000 / width});
  Painter.strokePath(arrow_, pen);
}

TWuboGlow TWuboOverlay::HighlightGlow(const TWuboOverlayFrame& Frame) {
  const TWuboStep* step = machine_->ActiveStep();
  const double ratio = devicePixelRatioF();
  // A negative pulse marks a frame whose outline is not the step's standing one, so its glow is
  // not cached. Highlight is read unchecked here; RenderLayer tests it before calling.
  if (Frame.HighlightPulse < 0 || !step)
    return WuboOuterGlow(*Frame.Highlight, QColor::fromRgba(kGlow), 5, kGlowSigma, ratio);
  const QSize host = host_ ? host_->size() : size();
  // The outlines depend on both the step and the host size, so a change in either empties the
  // cache.
  if (step->id != glowStepId_ || host != glowHost_) {
    glows_.clear();
    glowStepId_ = step->id;
    glowHost_ = host;
  }
  constexpr int kLevels = 16;
  // A pulse of 0.4 gives 6.4, rounded to level 6, whose outline is made at 6 / 16 = 0.375. For
  // pulses from 0 to 1 the cache holds at most 17 glows.
  const int level = static_cast<int>(std::lround(Frame.HighlightPulse * kLevels));
  auto found = glows_.find(level);
  if (found == glows_.end()) {
    const std::optional<QPainterPath> outline =
        WuboHighlightOutline(QSizeF(host), *step, static_cast<double>(level) / kLevels);
    // A missing outline is stored as an empty glow, so it is not worked out again for each frame.
    found = glows_.emplace(level, outline ? WuboOuterGlow(*outline, QColor::fromRgba(kGlow), 5, kGlowSigma, ratio)
                                          : TWuboGlow{}).first;
  }
  return found->second;
}

// Paints from back to front: dimming, backdrop with its holes, glow and ring, bubble, hint, guide.
// The image is reused between frames and reallocated when the size in device pixels changes.
const QImage& TWuboOverlay::RenderLayer() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (layer_.size() != pixels) {
    layer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in points: an 800 by 600 overlay at ratio 2 draws into
    // 1600 by 1200 pixels.
    layer_.setDevicePixelRatio(ratio);
  }
  // A new QImage has undefined content and a reused one still holds the last frame, so both need
  // clearing.
  layer_.fill(Qt::transparent);
  if (!machine_) return layer_;
  const TWuboOverlayFrame& f = machine_->Frame();
  QPainter painter(&layer_);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF all(QPointF(0, 0), QSizeF(size()));
  if (f.Dim > 0) painter.fillRect(all, QColor::fromRgbF(0, 0, 0.008f, static_cast<float>(f.Dim)));
  if (f.Backdrop) {
    const QPainterPath bubble = WuboBubblePath(f.Panel);
    const QPainterPath pointer = WuboBubblePointer(f.Panel);
    QPainterPath backdrop;
    backdrop.addRect(all);
    backdrop = backdrop.subtracted(bubble).subtracted(pointer);
    if (f.Highlight) backdrop = backdrop.subtracted(*f.Highlight);
    painter.fillPath(backdrop, QColor::fromRgba(kBackdrop));
    if (f.Highlight) {
      // Over the darkened area only: the hole around the control stays clear. The ring is drawn over
      // its glow, so the glow shows outside the ring only.
      painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      const TWuboGlow glow = HighlightGlow(f);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(glow.Rect, glow.Image);
      painter.strokePath(*f.Highlight, QPen(QColor::fromRgba(kHighlight), 5));
      // The bubble fills a hole in the backdrop. Left at source-atop, it would not show where the
      // layer is still transparent.
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (machine_->ActiveStep() && machine_->ActiveStep()->Has(TWuboElement::WUBO_DIALOG)) {
      const QPen edge(QColor::fromRgba(kBubble), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      painter.setPen(edge);
      painter.setBrush(QColor::fromRgba(kBubble));
      painter.drawPath(bubble);
      painter.drawPath(pointer);
    }
    PaintHint(painter);
  }
  // Outside the backdrop branch, so the guide is also drawn in full-host frames that have no
  // backdrop.
  PaintGuide(painter);
  return layer_;
}

void TWuboOverlay::paintEvent(QPaintEvent*) {
  if (!machine_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (machine_->Frame().FullHost) {
    // Source-atop depends on the alpha already in the target. The layer starts out transparent,
    // whereas painting straight onto the widget would mix with whatever lies beneath it.
    painter.drawImage(QPointF(0, 0), RenderLayer());
  } else {
    // The corner holds just the guide, so it needs no layer.
    PaintGuide(painter);
  }
}

}  // namespace quillon
