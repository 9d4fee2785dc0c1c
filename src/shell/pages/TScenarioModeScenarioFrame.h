#pragma once

// The frame of the scenario page (page 0 while scenario mode is on). The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// Main thread only. Owned by the main window.

#include "shell/pages/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon {

class TScenarioModeScenarioFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TScenarioModeScenarioFrame(QWidget* Parent = nullptr);

    void Populate(const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree, TPageScheduler* SchedulerInstance);
};

}  // namespace quillon
