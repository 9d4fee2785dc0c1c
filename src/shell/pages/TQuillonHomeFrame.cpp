/*
 * Sets up the "Home" page and stores news: UpdateNews copies the agent's answer into news_, which
 * News() hands out by reference.
 */
#include "shell/pages/TQuillonHomeFrame.h"

namespace quillon {

TQuillonHomeFrame::TQuillonHomeFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Home"), Parent)
{
    setObjectName(QStringLiteral("TQuillonHomeFrame"));
}

void TQuillonHomeFrame::Populate(const TPageModelStore&, const TPageProjectTree&, TPageScheduler*, const TPageConnectionPool&) {}

void TQuillonHomeFrame::ResolveIsItOkToLeave() {}

void TQuillonHomeFrame::UpdateNews(const TNorvaniaGetNewsAgent& News)
{
    // Replaces the earlier answer as a whole; nothing is merged.
    news_ = News.Answer();
}

void TQuillonHomeFrame::RefreshCalendar() {}

void TQuillonHomeFrame::ForceScheduleClick() {}

}  // namespace quillon
