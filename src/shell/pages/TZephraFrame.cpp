/*
 * Sets up the "Zephra View" page and remembers which object was last asked for.
 */
#include "shell/pages/TZephraFrame.h"

namespace quillon {

TZephraFrame::TZephraFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Zephra View"), Parent)
{
    setObjectName(QStringLiteral("TZephraFrame"));
}

void TZephraFrame::Populate(const TPageDataModule&, const TPageModelStore&, const TPageProjectTree&) {}

void TZephraFrame::RefreshAllAsync(bool, bool) {}

void TZephraFrame::ShowProjectAndThing(TNorvanePTNodeType Kind, int32_t Id)
{
    // Kind and id are stored together, so ShownKind and ShownId describe the same request.
    shownKind_ = Kind;
    shownId_ = Id;
}

void TZephraFrame::HandleResizedWindow(int, int) {}

}  // namespace quillon
