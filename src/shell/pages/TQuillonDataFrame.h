#pragma once

// The frame of the data page. The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// Main thread only. Owned by the main window.

#include "shell/pages/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon {

class TQuillonDataFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TQuillonDataFrame(QWidget* Parent = nullptr);

    void Init(TPageScheduler* SchedulerInstance, const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree);
    QString GetTopic() const override;
};

}  // namespace quillon
