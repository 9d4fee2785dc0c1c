/*
 * Passes the caption "Lumio View" to the shared page frame base and sets the object name the
 * widget can be found by.
 */
#include "shell/pages/TLumioFrame.h"

namespace quillon {

TLumioFrame::TLumioFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Lumio View"), Parent)
{
    setObjectName(QStringLiteral("TLumioFrame"));
}

void TLumioFrame::Init(TPageScheduler*, const TPageModelStore&, const TPageRootNode&) {}

}  // namespace quillon
