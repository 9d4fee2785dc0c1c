#pragma once

// Fails the running test on any Qt font warning ("QFont::...": a size set from a size that was
// never there, which draws text at about one point). The main-window fixtures hold one for the
// whole test. Made and ended on the main thread; the warnings may come from any thread.

#include <QtGlobal>

namespace quillon::test {

class TQtFontWarningCheck {
 public:
  // Starts recording (the handler before it still receives every message).
  TQtFontWarningCheck();
  // Puts the handler before it back and adds a test failure per warning recorded.
  ~TQtFontWarningCheck();
  TQtFontWarningCheck(const TQtFontWarningCheck&) = delete;
  TQtFontWarningCheck& operator=(const TQtFontWarningCheck&) = delete;

 private:
  QtMessageHandler previous_ = nullptr;
};

}  // namespace quillon::test
