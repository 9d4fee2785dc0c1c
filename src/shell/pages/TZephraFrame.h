#pragma once

// The frame of the planning-board page. The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// Main thread only. Owned by the main window.

#include "shell/pages/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon {

class TZephraFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TZephraFrame(QWidget* Parent = nullptr);

    void Populate(const TPageDataModule& DataModule, const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree);
    // The shared scheduler instance (not owned).
    void SetSchedulerInstance(TPageScheduler* SchedulerInstance) { schedulerInstance_ = SchedulerInstance; }
    TPageScheduler* SchedulerInstance() const { return schedulerInstance_; }
    // Refreshes the board in the background.
    void RefreshAllAsync(bool First, bool UpdateTree);
    // For the kinds NPTNODE_PROJECT to NPTNODE_DISCRISK selects and shows that object's project and
    // the object; a lower kind shows the first project of the page's list.
    virtual void ShowProjectAndThing(TNorvanePTNodeType Kind, int32_t Id);
    void HandleResizedWindow(int WindowWidth, int WindowHeight);
    // The kind and id last asked for with ShowProjectAndThing (NPTNODE_EMPTY and 0 before).
    TNorvanePTNodeType ShownKind() const { return shownKind_; }
    int32_t ShownId() const { return shownId_; }

private:
    TPageScheduler* schedulerInstance_ = nullptr;
    TNorvanePTNodeType shownKind_ = NPTNODE_EMPTY;
    int32_t shownId_ = 0;
};

}  // namespace quillon
