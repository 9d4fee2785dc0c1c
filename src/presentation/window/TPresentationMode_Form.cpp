/*
 * Turns Qt's window events into the form's handlers: a close hides the window, key releases go on
 * to the controller, and resizes are gathered by a single-shot timer. When that timer runs out,
 * the window is resized by one pixel and back, under a flag that keeps these two resizes from
 * starting it again. The controller is set from outside and may be null, so the key path checks
 * for it.
 */
#include "presentation/window/TPresentationMode_Form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include "presentation/background/TNorvaneShaderBackground.h"
#include "presentation/window/IPresentationFrameLayouts.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "widgets/PlatformQuirks.h"

namespace quillon {

TPresentationMode_Form::TPresentationMode_Form(QWidget* Owner) : QWidget(Owner, Qt::Window) {
  setObjectName(QStringLiteral("PresentationMode_Form"));
  ResizeTimer = new QTimer(this);
  ResizeTimer->setSingleShot(true);
  ResizeTimer->setInterval(kResizeDelayMs);
  connect(ResizeTimer, &QTimer::timeout, this, [this] { ResizeTimerTimer(); });
}

TPresentationMode_Form::~TPresentationMode_Form() {
  // The pages hold the controller: they go first, with the background that carries them.
  delete ShaderBackground;
  ShaderBackground = nullptr;
  delete ViewCtrl;
  ViewCtrl = nullptr;
}

void TPresentationMode_Form::FormResize() {
  // The nudge's own two resizes start nothing: otherwise the window would nudge itself forever.
  if (!GraphicsSwitches().VulkanSwitch || nudging_) return;
  // Restarting on each resize gives one nudge per burst: resizes at 0, 60 and 120 ms fire it once,
  // at about 220 ms.
  ResizeTimer->stop();
  ResizeTimer->start();
}

void TPresentationMode_Form::FormClose(QCloseEvent* Event) {
  // Ignoring the event ends Qt's own close handling, so the window and its pages stay alive.
  Event->ignore();
  hide();
}

void TPresentationMode_Form::FormKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Escape && isFullScreen()) {
    showNormal();
    if (ViewCtrl != nullptr && ViewCtrl->GetFrameLayouts() != nullptr)
      ViewCtrl->GetFrameLayouts()->SetFullscreenAltMode(isFullScreen());
  }
  // The controller gets Escape too, even when it has just ended full screen.
  if (ViewCtrl != nullptr) ViewCtrl->HandleKeyUp(Key, KeyChar, Shift);
}

void TPresentationMode_Form::ResizeTimerTimer() {
  ResizeTimer->stop();
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  nudging_ = true;
  resize(width() + 1, height());
  resize(width() - 1, height());
  nudging_ = false;
}

void TPresentationMode_Form::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FormResize();
}

void TPresentationMode_Form::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  FormHide();
}

void TPresentationMode_Form::closeEvent(QCloseEvent* Event) { FormClose(Event); }

void TPresentationMode_Form::keyReleaseEvent(QKeyEvent* Event) {
  if (Event->isAutoRepeat()) return;
  const QString Text = Event->text();
  // A key without text, such as an arrow, passes a null QChar.
  FormKeyUp(Event->key(), Text.isEmpty() ? QChar() : Text.front(), Event->modifiers());
}

}  // namespace quillon
