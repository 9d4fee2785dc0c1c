#pragma once

// The visible guide of the demo's tour, laid over the main window's overlay layer (its host and
// parent). At rest it is a 50 by 50 corner at the host's top left in which the small guide rests or
// waves; while a step is shown it covers the whole host, dims everything but the step's dialog and
// highlight, shows the guide beside the dialog bubble and lets it play the step's animation; going
// back to rest or hiding it plays the guide home. The status machine and the frame's contents are
// TWuboOverlayMachine's; this widget runs the clock, places the dialog panel and the exit and menu
// buttons, and paints.
//
// Painting: a shown step is drawn into a transparent layer image the size of the host: the backdrop
// with its holes (the host less the bubble, its pointer and the highlight, by path subtraction),
// the highlight's stroke and its own blurred glow drawn source-atop (so they show over the dark
// backdrop only, never inside the hole), the bubble, the hint's handwritten caption and self-drawing
// arrow, the guide; the layer is then drawn onto the widget. At rest only the 50 by 50 corner is
// painted, and only while the guide moves: a resting guide does not repaint at all, a waving one at
// 12.5 frames a second.
//
// Commands: every click becomes a command text for the tour driver: "click" on the overlay or on the
// panel outside its buttons, "exit" and "menu" from the two buttons, and the dialog's button lines
// send their "OnClick" values. Escape sends "exit" while the overlay has the focus. A step that asks
// for an action on its highlighted control (WuboStepAction) lets the mouse through inside its
// highlight (the host layer leaves that region to the control below, OverlayPassThrough.h): the
// click, double-click or drag reaches the control, and once the control has taken it the step goes
// on with "next" (unless the action itself already moved the tour on or sent the guide away). A
// click anywhere else is "click" as on every step.
//
// Threads: main thread only. The tutorial (not owned) and the shown step outlive the overlay's use
// of them; the overlay itself is a child of its host and goes with it.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "demo/tour/IWuboOverlay.h"
#include "demo/tour/TWuboOverlayMachine.h"
#include "demo/tour/WuboGlow.h"

class QScrollArea;
class QTimer;
class QGraphicsOpacityEffect;

namespace quillon {

class TWuboPathButton;

class TWuboOverlay final : public QWidget, public IWuboOverlay {
  Q_OBJECT

 public:
  using TEventCallback = std::function<void(const std::string& Command)>;

  static constexpr double kHintFontSize = 30;

  explicit TWuboOverlay(QWidget* Owner);
  ~TWuboOverlay() override;

  // Binds the host (also the parent), the tutorial and the command handler and starts in Initial.
  void Setup(QWidget* Host, const TWuboTutorial* Tutorial, TWuboOverlayStatus Initial, TEventCallback Callback);

  void Activate(const TWuboStep* Step) override;
  void Activate(TWuboOverlayStatus Status) override;
  int HostWidth() const override;
  int HostHeight() const override;
  // Renders Html as the panel would, into a hidden scratch panel of Width, and measures it.
  int DialogHeight(const std::string& Html, int Width) override;

  // Moves the clocks on by Seconds and shows that frame. The overlay's own clock calls it with the
  // time since the last frame; a caller that stepped by hand should first stop the clock.
  void StepFrame(double Seconds);
  // Stops the running clock (pictures, tests stepping by hand); the next Activate starts it again.
  void StopClock();
  bool IsClockRunning() const;

  TWuboOverlayStatus Status() const;
  const TWuboOverlayFrame& Frame() const;
  QScrollArea* Panel() const { return panel_; }
  QWidget* ExitButton() const;
  QWidget* MenuButton() const;
  // Draws the current frame of a shown step into the layer image (what paintEvent does); returns it.
  const QImage& RenderLayer();
  // The handwriting family the hints are written in (embedded Kaushan Script, else the system's
  // copy, else the default family).
  static QString HandwritingFamily();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  // Watches the application's mouse events while an action step stands (see the header comment).
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Send(const std::string& Command);
  void ApplyFrame();
  void RenderText();
  void StartClock();
  // The mouse goes through inside the action region of a standing action step, and is watched there
  // by an application event filter installed only while such a step stands.
  void ApplyActionRegion(const TWuboOverlayFrame& Frame);
  // Whether the event, at GlobalPos, was the step's action on the control inside the region.
  bool IsStepAction(const QEvent& Event, QPointF GlobalPos);
  void GoOnAfterAction();
  void Tick();
  void PaintGuide(QPainter& Painter) const;
  void PaintHint(QPainter& Painter);
  // The highlight's glow: while a step stands, one per step of its pulse in sixteenths, kept until the
  // step changes (the blur is the frame's dearest part); while morphing, made for the frame.
  TWuboGlow HighlightGlow(const TWuboOverlayFrame& Frame);

  QPointer<QWidget> host_;
  const TWuboTutorial* tutorial_ = nullptr;
  std::unique_ptr<TWuboOverlayMachine> machine_;
  TEventCallback callback_;
  QScrollArea* panel_ = nullptr;
  QWidget* panelContent_ = nullptr;
  QGraphicsOpacityEffect* panelOpacity_ = nullptr;
  TWuboPathButton* exitButton_ = nullptr;
  TWuboPathButton* menuButton_ = nullptr;
  QTimer* clock_ = nullptr;
  QElapsedTimer elapsed_;
  QImage layer_;
  // Set while a dialog button's command is handled, so the same release is not also a "click".
  bool commandInRelease_ = false;
  // The hint arrow of the step it was built for.
  int arrowStepId_ = -1;
  QPainterPath arrow_;
  QSizeF arrowVector_;
  double arrowLength_ = 0;
  int glowStepId_ = -1;
  QSize glowHost_;
  std::map<int, TWuboGlow> glows_;
  // The action step standing, the host size its region was made for, and the region (overlay
  // coordinates); the left press of the action started inside it at PressPos.
  int actionStepId_ = -1;
  QSize actionHost_;
  QRegion actionRegion_;
  bool actionPressInside_ = false;
  QPointF actionPressPos_;
  bool goOnQueued_ = false;
};

}  // namespace quillon
