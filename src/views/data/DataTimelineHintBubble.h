#pragma once

// The follow-up timeline's hint bubble: a small framed label that floats over the page's window
// next to the pointer. A locked bubble (a right click on a day) is drawn larger and stays until the
// timeline hides it. The shell hands these hooks to the data page.
//
// The bubble is made on first use as a child of Host's window and dies with it; the hooks hold it
// and the host only through guarded pointers, so they may outlive both. Main thread only.

#include <QWidget>

#include "views/data/TQuillonDataPageServices.h"

namespace quillon {

TDataTimelineHintHooks DataTimelineHintBubbleHooks(QWidget* Host);

// The bubble the hooks show for Host, or null before the first Show (for tests).
QWidget* DataTimelineHintBubble(QWidget* Host);

}  // namespace quillon
