/*
 * Sets up the "Work Schedule" page and answers the question whether it may be left.
 */
#include "shell/pages/TWorkScheduleFrame.h"

namespace quillon {

TWorkScheduleFrame::TWorkScheduleFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Work Schedule"), Parent)
{
    setObjectName(QStringLiteral("TWorkScheduleFrame"));
}

void TWorkScheduleFrame::Init(TPageScheduler*, const TPageModelStore&, const TPageRootNode&) {}

bool TWorkScheduleFrame::IsItOkToLeave(bool& Changed)
{
    // Written on each call, so the caller's flag needs no initial value.
    Changed = false;
    return true;
}

}  // namespace quillon
