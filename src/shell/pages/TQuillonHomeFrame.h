#pragma once

// The frame of the home page. The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// Main thread only. Owned by the main window.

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
    // Takes the news agent's result.
    void UpdateNews(const QString& News);
    void RefreshCalendar();
    // Demo edition: runs the scheduler.
    void ForceScheduleClick();
};

}  // namespace quillon
