#pragma once

// The frame of the settings page. The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// Main thread only. Owned by the main window.

#include "shell/pages/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon {

class TQuillonSettingsFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TQuillonSettingsFrame(QWidget* Parent = nullptr);

    void SetNewsAgent(TNorvaniaGetNewsAgent* NewsAgent) { newsAgent_ = NewsAgent; }
    void Populate(const TPageDataModule& DataModule, const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree);
    void Refresh();

private:
    TNorvaniaGetNewsAgent* newsAgent_ = nullptr;
};

}  // namespace quillon
