/*
 * Passes the caption "Milestone Priority List" to the shared page frame base and sets the widget's
 * object name.
 */
#include "shell/pages/TPrioFrame.h"

namespace quillon {

TPrioFrame::TPrioFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Milestone Priority List"), Parent)
{
    setObjectName(QStringLiteral("TPrioFrame"));
}

void TPrioFrame::Init(TPageScheduler*, const TPageModelStore&, const TPageRootNode&) {}

}  // namespace quillon
