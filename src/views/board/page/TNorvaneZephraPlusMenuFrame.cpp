/*
 * Shows a round plus button from which a translucent bar of board tools slides out. The frame
 * filters the events of the button and the icons: entering the button opens the bar, leaving the
 * frame closes it, and a click pins it open or releases it. stateShown_ records that the bar was
 * opened, stateExpanded_ that it is pinned. Both feed the width animation and, when that ends, the
 * mask deciding where the frame takes the mouse. Icon clicks and wheel turns over the zoom icons
 * reach the owner through IconClickCallback.
 */
#include "views/board/page/TNorvaneZephraPlusMenuFrame.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

#include "views/board/page/TZephraIconButton.h"

namespace quillon {

namespace {

constexpr int kPlusSize = 40;
// The bar starts 5 pixels inside the 40-pixel button, so its left end lies under the round
// picture.
constexpr int kBarLeft = 35;
constexpr int kBarTop = 2;
constexpr int kBarHeight = 36;
constexpr int kIconHeight = 36;
constexpr int kAniWidthMs = 200;
// The top byte is the alpha: 0x3B is 59 of 255, about 23 percent opaque.
constexpr QRgb kBarFill = 0x3BD0D0D0;
// The plus and minus lines: 2 points wide, 15 long, over the round picture.
constexpr QRgb kPlusLineColour = 0xFFFFFFFF;

}  // namespace

// The plus and minus lines, a child laid over the round picture (a parent paints under its
// children, so the lines cannot be drawn by the button itself).
class TNorvaneZephraPlusLines final : public QWidget {
 public:
  explicit TNorvaneZephraPlusLines(QWidget* Parent) : QWidget(Parent)
  {
    // Without this the lines would take the mouse, and the button beneath would miss the presses
    // the frame filters.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kPlusSize, kPlusSize);
  }
  void SetPlusLineVisible(bool Visible)
  {
    plusLine_ = Visible;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kPlusLineColour), 2, Qt::SolidLine, Qt::RoundCap));
    // lineMinus at (12, 19) and linePlus at (19, 12), each 15 long, 2 wide: centred on 20.
    painter.drawLine(QPointF(12.5, 20), QPointF(27.5, 20));
    // The horizontal line is always drawn, so leaving this one out turns the plus into a minus.
    if (plusLine_) painter.drawLine(QPointF(20, 12.5), QPointF(20, 27.5));
  }

 private:
  bool plusLine_ = true;
};

// The round plus button: its picture (it may be missing) with the lines over it.
class TNorvaneZephraPlusButton final : public QWidget {
 public:
  explicit TNorvaneZephraPlusButton(QWidget* Parent)
      : QWidget(Parent), picture_(new TZephraIconButton(QStringLiteral("plus"), QSize(kPlusSize, kPlusSize), QString(), 0, this)),
        lines_(new TNorvaneZephraPlusLines(this))
  {
    setObjectName(QStringLiteral("svgPlusButton"));
    setFixedSize(kPlusSize, kPlusSize);
    setAccessibleName(QStringLiteral("Board tools"));
    setCursor(Qt::PointingHandCursor);
    // The picture only draws; the button itself takes the mouse.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the lines above the picture, whichever child was created first.
    lines_->raise();
  }
  void SetPlusLineVisible(bool Visible) { lines_->SetPlusLineVisible(Visible); }

 private:
  TZephraIconButton* picture_;
  TNorvaneZephraPlusLines* lines_;
};

// The translucent bar, rounded on its right-hand corners only; its children are clipped to it.
class TNorvaneZephraToolBar final : public QWidget {
 public:
  explicit TNorvaneZephraToolBar(QWidget* Parent) : QWidget(Parent) { setObjectName(QStringLiteral("rToolBarBG")); }

 protected:
  void paintEvent(QPaintEvent*) override
  {
    if (width() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // Limits the corners while the bar is narrow: at width 10 the radius is 5, and from width 16
    // on it is 8.
    const double radius = std::min(8.0, r.width() / 2);
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - radius, r.top());
    // Angles count anticlockwise from three o'clock, so 90 with a sweep of -90 runs from the top
    // of the corner to its right side.
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.right(), r.bottom() - radius);
    path.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    painter.fillPath(path, QColor::fromRgba(kBarFill));
  }
};

TNorvaneZephraPlusMenuFrame::TNorvaneZephraPlusMenuFrame(QWidget* Owner) : QWidget(Owner)
{
  setObjectName(QStringLiteral("NorvaneZephraPlusMenuFrame"));
  setFixedSize(kFrameWidth, kFrameHeight);

  // The bar is created before the button, so the button is stacked above it. It must also exist
  // before AddIcon, which makes the icons its children.
  rToolBarBG_ = new TNorvaneZephraToolBar(this);
  rToolBarBG_->setGeometry(kBarLeft, kBarTop, 0, kBarHeight);
  svgPlusButton_ = new TNorvaneZephraPlusButton(this);
  svgPlusButton_->move(0, 0);
  svgPlusButton_->installEventFilter(this);

  AddIcon(QStringLiteral("dark-mode"), 26, 66, QStringLiteral("Toggle dark background"), NZMI_DarkModeToggle);
  AddIcon(QStringLiteral("style-toggle"), 108, 66, QStringLiteral("Toggle symbol style"), NZMI_StyleToggle);
  // These two narrow icons share the place of the wide style icon and start hidden; all three
  // report the same action.
  AddIcon(QStringLiteral("style-mind"), 108, 34, QStringLiteral("Toggle symbol style"), NZMI_StyleToggle)->hide();
  AddIcon(QStringLiteral("style-wide"), 144, 34, QStringLiteral("Toggle symbol style"), NZMI_StyleToggle)->hide();
  AddIcon(QStringLiteral("snap"), 190, 34, QStringLiteral("Snap all to grid [F2]"), NZMI_Snap);
  AddIcon(QStringLiteral("center"), 226, 34, QStringLiteral("Move project to paper center [F3]"), NZMI_Center);
  auto* zoomIn = AddIcon(QStringLiteral("zoom-in"), 270, 34, QStringLiteral("Zoom in [Keyboard +, Mouse wheel]"), NZMI_ZoomIn);
  auto* zoomOut = AddIcon(QStringLiteral("zoom-out"), 306, 34, QStringLiteral("Zoom out [Keyboard -, Mouse wheel]"), NZMI_ZoomOut);
  AddIcon(QStringLiteral("zoom-reset"), 342, 34, QStringLiteral("Reset zoom and pan [Home]"), NZMI_ZoomReset);
  // A double click on a zoom icon runs its action too, in addition to the clicked signal connected
  // in AddIcon.
  for (TZephraIconButton* zoom : {zoomIn, zoomOut}) {
    connect(zoom, &TZephraIconButton::doubleClicked, this, [this, zoom] { ToolIconClick(zoom); });
  }

  aniWidth_ = new QVariantAnimation(this);
  aniWidth_->setDuration(kAniWidthMs);
  aniWidth_->setEasingCurve(QEasingCurve::InQuad);
  connect(aniWidth_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    // Only the width changes. The icons keep their positions and are uncovered as the bar grows,
    // because a child is clipped to its parent.
    rToolBarBG_->resize(qRound(Value.toDouble()), kBarHeight);
  });
  connect(aniWidth_, &QVariantAnimation::finished, this, [this] { aniWidthFinish(); });

  stateExpanded_ = false;
  stateShown_ = false;
  // Starts closed, with the mask reduced to the round button.
  SetTakesMouseHits(false);
}

// Creates an icon at X within the bar, watches its events and records it with its action. The bar
// owns the icon; icons_ only refers to it.
TZephraIconButton* TNorvaneZephraPlusMenuFrame::AddIcon(const QString& Name, int X, int Width, const QString& Hint,
                                                        TNorvaneZephronMenuIcon Icon)
{
  auto* icon = new TZephraIconButton(Name, QSize(Width, kIconHeight), Hint, static_cast<int>(Icon), rToolBarBG_);
  icon->setToolTip(Hint);
  icon->move(X, 0);
  icon->installEventFilter(this);
  connect(icon, &QAbstractButton::clicked, this, [this, icon] { ToolIconClick(icon); });
  icons_.emplace_back(icon, Icon);
  return icon;
}

int TNorvaneZephraPlusMenuFrame::ToolBarWidth() const { return rToolBarBG_->width(); }

QWidget* TNorvaneZephraPlusMenuFrame::PlusButton() const { return svgPlusButton_; }

TZephraIconButton* TNorvaneZephraPlusMenuFrame::IconFor(TNorvaneZephronMenuIcon Icon) const
{
  for (const auto& [icon, kind] : icons_) {
    // isHidden tells whether the icon itself was hidden, not whether it can be seen, so icons are
    // found even while the bar is closed. Of several icons with one action, the first not hidden
    // wins.
    if (kind == Icon && !icon->isHidden()) return icon;
  }
  return nullptr;
}

// Callers set the end value first. A running animation keeps its start value and elapsed time;
// otherwise a new run begins at the bar's present width, so a half-open bar does not jump.
void TNorvaneZephraPlusMenuFrame::StartWidthAnimation()
{
  if (aniWidth_->state() == QAbstractAnimation::Running) return;
  aniWidth_->setStartValue(static_cast<double>(rToolBarBG_->width()));
  aniWidth_->start();
}

void TNorvaneZephraPlusMenuFrame::Open()
{
  if (stateExpanded_ || stateShown_) return;
  // A running animation follows the new end value from where it is.
  aniWidth_->setEndValue(static_cast<double>(kOpenWidth));
  stateShown_ = true;
  // The bar must be drawn while it opens.
  SetTakesMouseHits(true);
  StartWidthAnimation();
}

// The mask stays off while the bar shrinks; aniWidthFinish puts it back, since clipping at once
// would cut off the closing bar.
void TNorvaneZephraPlusMenuFrame::Close()
{
  aniWidth_->setEndValue(0.0);
  stateShown_ = false;
  StartWidthAnimation();
}

void TNorvaneZephraPlusMenuFrame::svgPlusButtonMouseEnter() { Open(); }

// If hovering has already opened the bar, the first click only pins it, as Open then does nothing.
// The next click closes it.
void TNorvaneZephraPlusMenuFrame::svgPlusButtonMouseUp()
{
  if (stateExpanded_) {
    Close();
  } else {
    Open();
  }
  // Flipped after the calls, because Open returns early once stateExpanded_ is set.
  stateExpanded_ = !stateExpanded_;
  svgPlusButton_->SetPlusLineVisible(!stateExpanded_);
}

void TNorvaneZephraPlusMenuFrame::FrameMouseLeave() { FrameMouseLeaveAt(QCursor::pos()); }

void TNorvaneZephraPlusMenuFrame::FrameMouseLeaveAt(QPoint GlobalPos)
{
  if (stateExpanded_) return;
  // Moving from one icon to another also raises a leave event; while the pointer is still within
  // the frame the bar stays open.
  if (rect().contains(mapFromGlobal(GlobalPos))) return;
  Close();
}

void TNorvaneZephraPlusMenuFrame::ToolIconClick(QObject* Sender)
{
  if (!IconClickCallback) return;
  // A sender not among the icons is reported as NZMI_None; the callback runs all the same.
  TNorvaneZephronMenuIcon chosen = NZMI_None;
  for (const auto& [icon, kind] : icons_) {
    if (icon == Sender) chosen = kind;
  }
  IconClickCallback(chosen);
}

void TNorvaneZephraPlusMenuFrame::svgZoomInMouseWheel(int Delta)
{
  if (!IconClickCallback) return;
  // The turn decides, not the icon under the pointer: +120 zooms in and -120 zooms out over either
  // one.
  IconClickCallback(Delta > 0 ? NZMI_ZoomIn : NZMI_ZoomOut);
}

// Reads the flags when the animation ends, not when it began, so a bar reopened while closing
// keeps taking the mouse.
void TNorvaneZephraPlusMenuFrame::aniWidthFinish() { SetTakesMouseHits(stateShown_ || stateExpanded_); }

void TNorvaneZephraPlusMenuFrame::SetTakesMouseHits(bool Value)
{
  takesMouseHits_ = Value;
  // Outside the mask the frame is not there: the board under it gets the mouse.
  if (Value) {
    clearMask();
  } else {
    // Leaves only the 40-pixel circle of the plus button.
    setMask(QRegion(0, 0, kPlusSize, kPlusSize, QRegion::Ellipse));
  }
}

bool TNorvaneZephraPlusMenuFrame::eventFilter(QObject* Watched, QEvent* Event)
{
  switch (Event->type()) {
    case QEvent::Enter:
      if (Watched == svgPlusButton_) svgPlusButtonMouseEnter();
      break;
    case QEvent::Leave:
      FrameMouseLeave();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // The press belongs to the plus button, so that its release comes back here.
      if (Watched == svgPlusButton_) return true;
      break;
    case QEvent::MouseButtonRelease:
      if (Watched == svgPlusButton_ && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        svgPlusButtonMouseUp();
        // Consumed here, so the button's own release handling does not run; other mouse buttons
        // fall through.
        return true;
      }
      break;
    case QEvent::Wheel:
      if (Watched == IconFor(NZMI_ZoomIn) || Watched == IconFor(NZMI_ZoomOut)) {
        svgZoomInMouseWheel(static_cast<QWheelEvent*>(Event)->angleDelta().y());
        // Not handled: the wheel goes on to whatever lies under the icon.
        Event->ignore();
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(Watched, Event);
}

// The filter watches only the button and the icons, so leaving the frame itself has to be caught
// here.
void TNorvaneZephraPlusMenuFrame::leaveEvent(QEvent* Event)
{
  FrameMouseLeave();
  QWidget::leaveEvent(Event);
}

}  // namespace quillon
