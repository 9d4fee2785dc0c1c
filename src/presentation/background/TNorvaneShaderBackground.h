#pragma once

// The animated background behind every panel of the presentation window. It evaluates the
// background shader once per frame into a reduced-size image drawn stretched over the whole control
// (the C++ evaluation of the shader text's function: the built-in weave or the aurora), and shows a
// still image instead once a frame goes over the 100 ms budget or a still image is asked for. A
// paint of only part of the control shows the last frame again and a change of what is shown
// repaints all of it, so the window never shows two backgrounds at once. The colour style recolours
// the shader text's marked colour constants. Main thread only.
//
// The animation runs at kActiveFramesPerSecond while the window is used (pointer, wheel, keys or
// touch in it) and drops to kIdleFramesPerSecond once nothing has been for kIdleAfterMs: the
// background's slow motion needs no more, and a window left showing it costs little processor time.
//
// The clocks are injected so the frame budget can be tried without waiting; they give milliseconds
// and only their differences matter. The animation runs on a monotonic clock; a frame's cost is the
// CPU time of drawing it, so a frame that merely waited for the processor (other programs busy, as
// on a shared machine) does not stop the animation.

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "presentation/background/NorvaneShaderText.h"
#include "presentation/style/INorvanePresentationStyle.h"

namespace quillon {

class TNorvanePresentationStyle;
class TNorvaneSvgBackgroundArt;

// What a frame showed.
enum class TNorvaneBackgroundFrame { Shader, Blocked, StillImage };

class TNorvaneShaderBackground final : public QWidget, public INorvanePresentationStyle {
  Q_OBJECT

 public:
  using Clock = std::function<qint64()>;

  // A frame may take at most this long, in milliseconds, for the shader to go on drawing.
  static constexpr qint64 kFrameBudgetMs = 99;
  // A frame this long, in milliseconds, or longer stops the animation at that frame.
  static constexpr qint64 kTooSlowFrameMs = 101;
  // The shader is evaluated at this fraction of the control's size.
  static constexpr double kEvaluationScale = 0.125;
  // The animation's length; the shader sees the seconds since it began.
  static constexpr double kAnimationDurationSeconds = 100000000.0;
  // Frames a second while the window is used, and once it has not been for kIdleAfterMs.
  static constexpr int kActiveFramesPerSecond = 30;
  static constexpr int kIdleFramesPerSecond = 12;
  static constexpr int kIdleAfterMs = 3000;
  // Colour of a marked constant whose style value is no colour.
  static constexpr std::uint32_t kDefaultShaderColor = 0xFF1A43D0;

  // Starts with the built-in shader text, not yet compiled, and a black still image. Now defaults
  // to a monotonic clock; Cost, which times a frame's drawing, to Now when that is given, else to
  // the thread's CPU time. Owner must be a window (the presentation window it fills); otherwise
  // throws std::invalid_argument "Owner must be TForm".
  explicit TNorvaneShaderBackground(QWidget* Owner, Clock Now = {}, Clock Cost = {});
  ~TNorvaneShaderBackground() override;

  // Recolours the marked constants of the shader text that the entry names, and recompiles when one
  // changed.
  void ApplyPresentationStyle(const QJsonObject& TypeEntry, const QJsonObject& GlobalDefines) override;
  QString GetTypeName() const override { return QStringLiteral("TNorvaneShaderBackground"); }
  QString GetStyleClass() const override { return StyleClass_; }
  // Only stores the class: subscribing to the engine applies the style.
  void SetStyleClass(const QString& StyleClass) override { StyleClass_ = StyleClass; }
  void SetTextScale(float) override {}

  // Takes other clocks, as the constructor does; the window makes its background with the
  // defaults, so this is how a frame's time is decided for a background made there. Call it while
  // the animation is stopped: the time it stopped at is kept.
  void SetClock(Clock Now, Clock Cost = {});

  // Prepares the current text (star count set); with Animate, restarts the animation.
  void RunBGShader(bool Animate);
  void RestartAnimation();
  void StopAnimation();
  bool IsAnimationRunning() const { return Running_; }
  // The rate the animation's frames are asked for now: kActiveFramesPerSecond while the window is
  // used, else kIdleFramesPerSecond.
  int FramesPerSecond() const { return Idle_ ? kIdleFramesPerSecond : kActiveFramesPerSecond; }
  // How far the animation has come, 0 … 1 of its 100,000,000 seconds.
  double AnimationProgress() const { return static_cast<double>(AnimationSeconds()) / kAnimationDurationSeconds; }
  // Takes the text as the current shader, re-applies the last style to it and runs it.
  bool SetShaderDefSkSL(const QString& ShaderText, bool Animate);
  // "" is the built-in shader; else the named resource ("aurora_sksl"). False for an empty resource.
  // Throws TNorvanePresentationResourceNotFound for an unknown name.
  bool LoadShaderResource(const QString& ResourceName, bool Animate);

  // The curve art (or picture file) rendered as the still image; owned, ends with the background.
  TNorvaneSvgBackgroundArt& CurveArt() const { return *Art_; }
  // With a definition, gives it to the curve art; then pauses the animation and shows the still image.
  void SetSvgArt(const std::optional<QJsonObject>& CurveDef);
  // Asks the curve art for an image of the control's current size (what a resize does).
  void UpdateStillImageSize();

  // The picture shown instead of the shader (the curve art or a picture file).
  void SetStillImage(const QImage& Image);
  const QImage& StillImage() const { return StillImage_; }
  // Shows the still image from the next frame on.
  void ShowStillImage();
  bool IsShowingImage() const { return ShowImage_; }
  // While set, frames are plain black (the tool frame's splitter is being dragged).
  void SetBlocked(bool Blocked) { Blocked_ = Blocked; }
  bool IsBlocked() const { return Blocked_; }

  const QString& ShaderText() const { return ShaderText_; }
  // The text as it was last prepared to run, star count set; empty until RunBGShader.
  const QString& PreparedShaderText() const { return Prepared_; }
  qint64 LastFrameMs() const { return LastFrameMs_; }

  // Draws one frame into Target (what paintEvent does), at Seconds since the animation began.
  TNorvaneBackgroundFrame PaintFrame(QPainter& Painter, const QRectF& Target, float Seconds);

 signals:
  // A frame took kTooSlowFrameMs or longer: the animation stopped and the still image shows.
  void StoppedBySlowFrame();

 protected:
  // Notes input anywhere in the owning window (the frame rate goes up again); lets every event pass.
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  float AnimationSeconds() const;
  // Sets the frame rate: the idle one or the one while the window is used.
  void SetIdle(bool Idle);

  Clock Now_;
  Clock Cost_;
  QString StyleClass_;
  QString ShaderText_;
  QString Prepared_;
  // What the C++ evaluation computes, and its colour read back from the prepared text; a text of
  // no known function, or without its colour, shows the still image.
  TNorvaneShaderFunction Function_ = TNorvaneShaderFunction::Unknown;
  std::optional<std::array<float, 4>> LineColor_;
  std::optional<QJsonObject> LastTypeEntry_;
  QJsonObject LastGlobalDefines_;
  QImage StillImage_;
  bool ShowImage_ = false;
  bool Blocked_ = false;
  bool Running_ = false;
  qint64 LastFrameMs_ = 0;
  // What the last paint event showed (a change on a partial paint repaints the whole control).
  TNorvaneBackgroundFrame LastPainted_ = TNorvaneBackgroundFrame::Shader;
  // The last shader frame (reduced size) and the size it was drawn for: partial paints show it.
  QImage LastFrame_;
  QSize LastFrameTarget_;
  qint64 StartedMs_ = 0;
  float StoppedSeconds_ = 0;
  // Asks for the next frame while the animation runs.
  QTimer FrameTimer_;
  // Runs out kIdleAfterMs after the last input in the window: the frame rate drops.
  QTimer IdleTimer_;
  bool Idle_ = false;
  // Declared last: its worker is joined before anything it delivers to goes.
  std::unique_ptr<TNorvaneSvgBackgroundArt> Art_;
};

}  // namespace quillon
