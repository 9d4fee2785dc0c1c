#include "presentation/background/TNorvaneShaderBackground.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWindow>
#include <QPainter>

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "presentation/background/AuroraShaderStarData.h"
#include "presentation/background/NorvaneAuroraShader.h"
#include "presentation/background/NorvaneWeaveShader.h"
#include "presentation/curveart/TNorvaneSvgBackgroundArt.h"
#include "presentation/style/NorvanePresentationStyleReaders.h"

namespace quillon {
namespace {

QWidget* RequireWindow(QWidget* Owner) {
  if (!Owner || !Owner->isWindow()) throw std::invalid_argument("Owner must be TForm");
  return Owner;
}

qint64 MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The calling thread's CPU time: what drawing a frame cost, without the time the system spent on
// other programs meanwhile.
qint64 ThreadCpuMs() {
  timespec Time{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Time) != 0) return MonotonicMs();
  return static_cast<qint64>(Time.tv_sec) * 1000 + Time.tv_nsec / 1000000;
}

}  // namespace

TNorvaneShaderBackground::TNorvaneShaderBackground(QWidget* Owner, Clock Now, Clock Cost)
    : QWidget(RequireWindow(Owner)),
      Now_(Now ? Now : Clock(MonotonicMs)),
      Cost_(Cost ? std::move(Cost) : Now ? std::move(Now) : Clock(ThreadCpuMs)),
      ShaderText_(QString::fromUtf8(ReadPresentationResource(QStringLiteral("weave_glsl")))) {
  StillImage_ = QImage(1, 1, QImage::Format_RGB32);
  StillImage_.fill(Qt::black);
  FrameTimer_.setInterval(1000 / kActiveFramesPerSecond);
  connect(&FrameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  IdleTimer_.setSingleShot(true);
  IdleTimer_.setInterval(kIdleAfterMs);
  connect(&IdleTimer_, &QTimer::timeout, this, [this] { SetIdle(true); });
  // Input anywhere in the window passes through the application; only its type is looked at.
  QCoreApplication::instance()->installEventFilter(this);
  Art_ = std::make_unique<TNorvaneSvgBackgroundArt>(this, [this](const QImage& Image) { SetStillImage(Image); });
  UpdateStillImageSize();
}

TNorvaneShaderBackground::~TNorvaneShaderBackground() = default;

void TNorvaneShaderBackground::SetClock(Clock Now, Clock Cost) {
  Now_ = Now ? Now : Clock(MonotonicMs);
  Cost_ = Cost ? std::move(Cost) : Now ? std::move(Now) : Clock(ThreadCpuMs);
}

void TNorvaneShaderBackground::SetSvgArt(const std::optional<QJsonObject>& CurveDef) {
  if (CurveDef) Art_->ApplyPresentationSvgArtDef(*CurveDef, QJsonObject());
  StopAnimation();
  ShowImage_ = true;
  update();
}

void TNorvaneShaderBackground::UpdateStillImageSize() { Art_->UpdateImage(width(), height(), devicePixelRatioF()); }

void TNorvaneShaderBackground::resizeEvent(QResizeEvent*) { UpdateStillImageSize(); }

void TNorvaneShaderBackground::ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) {
  LastTypeEntry_ = TypeEntry;
  LastGlobalDefines_ = GlobalDefines;
  Art_->SetStyleClass(StyleClass_);
  Art_->ApplyPresentationStyle(TypeEntry, GlobalDefines);
  UpdateStillImageSize();
  bool Rewritten = false;
  for (const QString& Name : ShaderMarkerNames(ShaderText_)) {
    if (ReadStyleString(Name, TypeEntry, GlobalDefines, {}).isEmpty()) continue;
    const std::uint32_t Color = ReadStyleColor(Name, TypeEntry, GlobalDefines, kDefaultShaderColor);
    if (auto Text = RewriteShaderColorLine(ShaderText_, Name, Color)) {
      ShaderText_ = *Text;
      Rewritten = true;
    }
  }
  if (Rewritten) RunBGShader(IsAnimationRunning());
}

void TNorvaneShaderBackground::RunBGShader(bool Animate) {
  StopAnimation();
  Prepared_ = WithStarCount(ShaderText_, kAuroraStarCount);
  Function_ = ShaderFunctionOf(Prepared_);
  LineColor_ = ReadShaderVec4Constant(Prepared_, QStringLiteral("lineColor"));
  // The last frame was drawn from the old text: the whole control shows the new one.
  LastFrame_ = QImage();
  update();
  if (Animate) RestartAnimation();
}

void TNorvaneShaderBackground::RestartAnimation() {
  ShowImage_ = false;
  LastFrameMs_ = 0;
  StartedMs_ = Now_() - static_cast<qint64>(StoppedSeconds_ * 1000);
  Running_ = true;
  SetIdle(false);
  FrameTimer_.start();
  IdleTimer_.start();
}

void TNorvaneShaderBackground::SetIdle(bool Idle) {
  if (Idle == Idle_) return;
  Idle_ = Idle;
  // setInterval on a running timer restarts it at the new rate.
  FrameTimer_.setInterval(1000 / FramesPerSecond());
}

bool TNorvaneShaderBackground::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
      break;
    default:
      return false;
  }
  if (!Running_) return false;
  // The pointer's moves reach the window's native window even where no widget tracks them.
  const QWidget* Form = window();
  const bool InWindow = Watched->isWidgetType() ? static_cast<QWidget*>(Watched)->window() == Form
                                                : Watched == Form->windowHandle();
  if (InWindow) {
    SetIdle(false);
    IdleTimer_.start();
  }
  return false;
}

void TNorvaneShaderBackground::StopAnimation() {
  if (Running_) StoppedSeconds_ = AnimationSeconds();
  Running_ = false;
  FrameTimer_.stop();
  IdleTimer_.stop();
}

bool TNorvaneShaderBackground::SetShaderDefSkSL(const QString& ShaderText, bool Animate) {
  StopAnimation();
  ShaderText_ = ShaderText;
  ShowImage_ = false;
  if (LastTypeEntry_) ApplyPresentationStyle(*LastTypeEntry_, LastGlobalDefines_);
  RunBGShader(Animate);
  return true;
}

bool TNorvaneShaderBackground::LoadShaderResource(const QString& ResourceName, bool Animate) {
  const QString Text = QString::fromUtf8(
      ReadPresentationResource(ResourceName.isEmpty() ? QStringLiteral("weave_glsl") : ResourceName));
  if (Text.isEmpty()) return false;
  return SetShaderDefSkSL(Text, Animate);
}

void TNorvaneShaderBackground::SetStillImage(const QImage& Image) {
  StillImage_ = Image;
  update();
}

void TNorvaneShaderBackground::ShowStillImage() {
  StopAnimation();
  ShowImage_ = true;
  update();
}

float TNorvaneShaderBackground::AnimationSeconds() const {
  return Running_ ? static_cast<float>(Now_() - StartedMs_) / 1000.0f : StoppedSeconds_;
}

TNorvaneBackgroundFrame TNorvaneShaderBackground::PaintFrame(QPainter& Painter, const QRectF& Target, float Seconds) {
  if (Blocked_) {
    Painter.fillRect(Target, Qt::black);
    return TNorvaneBackgroundFrame::Blocked;
  }
  if (Function_ == TNorvaneShaderFunction::Unknown || !LineColor_ || ShowImage_ || LastFrameMs_ > kFrameBudgetMs) {
    ShowImage_ = true;
    Painter.drawImage(Target, StillImage_);
    return TNorvaneBackgroundFrame::StillImage;
  }
  const qint64 Started = Cost_();
  const QSize Reduced(std::max(1, static_cast<int>(Target.width() * kEvaluationScale)),
                      std::max(1, static_cast<int>(Target.height() * kEvaluationScale)));
  const QImage Frame = Function_ == TNorvaneShaderFunction::Aurora ? RenderAuroraShader(Reduced, Seconds, *LineColor_)
                                                                   : RenderWeaveShader(Reduced, Seconds, *LineColor_);
  Painter.save();
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  Painter.drawImage(Target, Frame);
  Painter.restore();
  LastFrame_ = Frame;
  LastFrameTarget_ = Target.size().toSize();
  LastFrameMs_ = Cost_() - Started;
  if (LastFrameMs_ >= kTooSlowFrameMs) {
    // The still image from now on, over the whole control at once rather than wherever something
    // happens to be repainted next; the tool frame shows that the animation stopped.
    StopAnimation();
    ShowImage_ = true;
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    emit StoppedBySlowFrame();
  }
  return TNorvaneBackgroundFrame::Shader;
}

void TNorvaneShaderBackground::paintEvent(QPaintEvent* Event) {
  QPainter Painter(this);
  const bool Partial = !QRegion(rect()).subtracted(Event->region()).isEmpty();
  // A paint of part of the control (a panel or an icon over it redrawn) shows the frame around it:
  // a frame of its own, at a later time, would stand out as a patch of another sky until the next
  // whole frame, and for good when that frame never comes (the animation paused, or stopped by a
  // slow frame). New frames are made only for the whole control, so only they are timed.
  if (Partial && !Blocked_ && !ShowImage_ && LastFrameMs_ <= kFrameBudgetMs && !LastFrame_.isNull() &&
      LastFrameTarget_ == size()) {
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(QRectF(rect()), LastFrame_);
    return;
  }
  const TNorvaneBackgroundFrame Shown = PaintFrame(Painter, rect(), AnimationSeconds());
  // A partial paint that shows another kind of frame than the last one (the still image after a
  // slow frame) would leave the rest on the old kind: the whole control follows at the next turn of
  // the event loop.
  if (Shown != LastPainted_ && Partial) QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
  LastPainted_ = Shown;
}

}  // namespace quillon
