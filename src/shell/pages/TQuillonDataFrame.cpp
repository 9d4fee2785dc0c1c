/*
 * Passes the caption "Reports" to the shared page frame base, names the widget, and answers
 * GetTopic with an empty string.
 */
#include "shell/pages/TQuillonDataFrame.h"

namespace quillon {

TQuillonDataFrame::TQuillonDataFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Reports"), Parent)
{
    setObjectName(QStringLiteral("TQuillonDataFrame"));
}

void TQuillonDataFrame::Init(TPageScheduler*, const TPageModelStore&, const TPageProjectTree&) {}

QString TQuillonDataFrame::GetTopic() const
{
    return {};
}

}  // namespace quillon
