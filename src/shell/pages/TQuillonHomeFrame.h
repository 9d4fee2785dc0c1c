#pragma once

// The frame of the home page. The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// News: the main window hands over every answer of its news agent (UpdateNews); the frame keeps a
// copy of the whole answer (news text and link, new release, update, download link, versions) for
// the news display.
//
// Main thread only. Owned by the main window.

#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/pages/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon {

class TQuillonHomeFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TQuillonHomeFrame(QWidget* Parent = nullptr);

    void Populate(const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree, TPageScheduler* SchedulerInstance, const TPageConnectionPool& Pool);
    // Asks whether changed to-do notes are to be saved; never refuses the change.
    virtual void ResolveIsItOkToLeave();
    // Takes the news agent's latest answer (a copy is kept; the agent is not held).
    void UpdateNews(const TNorvaniaGetNewsAgent& News);
    // The last answer handed over (empty, with an invalid LastUpdate, before the first).
    const TNorvaniaNews& News() const { return news_; }
    void RefreshCalendar();
    // Demo edition: runs the scheduler.
    void ForceScheduleClick();

private:
    TNorvaniaNews news_;
};

}  // namespace quillon
