#pragma once

// The frame of the work-schedule page. The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// Main thread only. Owned by the main window.

#include "shell/pages/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon {

class TWorkScheduleFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TWorkScheduleFrame(QWidget* Parent = nullptr);

    void Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageRootNode& RootNode);
    // False when unsaved rule changes exist; Changed tells whether they need a recalculation.
    virtual bool IsItOkToLeave(bool& Changed);
};

}  // namespace quillon
