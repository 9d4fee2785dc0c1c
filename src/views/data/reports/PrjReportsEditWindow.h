#pragma once

// The window the Project Reports page moves its editing area into ("Edit project report"). It owns
// nothing of the page: closing it (the window's close button or the page's "Dock Edit Window")
// calls OnClose, which moves the editing area back before the window goes. Main thread only.

#include <QWidget>

#include <functional>

class QCloseEvent;
class QVBoxLayout;

namespace quillon {

class TPrjReportsEditWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit TPrjReportsEditWindow(QWidget* Parent);

  // Puts Area into the window (re-parents it).
  void Hold(QWidget* Area);

  // Called once when the window closes, before it is deleted.
  std::function<void()> OnClose;

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace quillon
