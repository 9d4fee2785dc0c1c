#pragma once

// The presentation window: a second top-level window beside the main window that shows the
// portfolio in large type on an animated background. It owns its controller (TPresentationView_Ctrl),
// the background and the tool frame on it. Closing only hides it; pages, their state and the full-
// screen state stay for the next opening. The live project window derives from it.
//
// Ownership: a child window of the application's main form, which frees it at its own end. The
// background (with the frame and the pages) goes before the controller.
// Threads: main thread only.

#include <QWidget>

class QTimer;

namespace quillon {

class TNorvaneLocalConfig;
class TNorvaneShaderBackground;
class TPresentationView_Ctrl;

class TPresentationMode_Form : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kResizeDelayMs = 100;

  // A window without controller yet; Owner is the main form (may be null in tests).
  explicit TPresentationMode_Form(QWidget* Owner);
  ~TPresentationMode_Form() override;

  // Event handlers, overridden by the live window.
  // Resize: only with the "-yesvulkan" switch, (re)starts ResizeTimer.
  virtual void FormResize();
  virtual void FormHide() {}
  // Close: the window only hides.
  virtual void FormClose(QCloseEvent* Event);
  // Escape in full-screen mode leaves it (and sets the frame's full-screen look); every key then
  // goes to the controller. Key is a Qt::Key.
  void FormKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift);

  // Widens the window by one pixel and back when it is neither minimised nor maximised (re-layout
  // after a burst of resizes).
  void ResizeTimerTimer();

  QTimer* ResizeTimer = nullptr;
  TPresentationView_Ctrl* ViewCtrl = nullptr;
  TNorvaneShaderBackground* ShaderBackground = nullptr;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

 private:
  bool nudging_ = false;
};

}  // namespace quillon
