/*
 * Passes the caption "Report Time" to the shared page frame base, names the widget, and answers
 * GetTopic with an empty string.
 */
#include "shell/pages/TTimeFrame.h"

namespace quillon {

TTimeFrame::TTimeFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Report Time"), Parent)
{
    setObjectName(QStringLiteral("TTimeFrame"));
}

void TTimeFrame::Populate(TPageScheduler*, const TPageModelStore&, const TPageProjectTree&, const TPageConnectionPool&) {}

void TTimeFrame::UpdateAsync() {}

QString TTimeFrame::GetTopic() const
{
    return {};
}

}  // namespace quillon
