#pragma once

// What the presentation window's controller asks of every page besides showing and hiding it: the
// key releases while the page is visible. Main thread only.

#include <QChar>
#include <Qt>

namespace quillon {

class IPresentationPage {
 public:
  virtual ~IPresentationPage() = default;
  // Key is a Qt::Key; KeyChar the typed character (null for keys without one).
  virtual void HandleKeyUp(int Key, QChar KeyChar, Qt::KeyboardModifiers Shift) = 0;
};

}  // namespace quillon
