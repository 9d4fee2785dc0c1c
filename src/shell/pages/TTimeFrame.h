#pragma once

// The frame of the time page. The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// Main thread only. Owned by the main window.

#include "shell/pages/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon {

class TTimeFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TTimeFrame(QWidget* Parent = nullptr);

    void Populate(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree, const TPageConnectionPool& Pool);
    // Refreshes in the background when the page is shown again.
    void UpdateAsync();
    QString GetTopic() const override;
};

}  // namespace quillon
