#pragma once

// The frame of the settings page. The main window creates it on the page's first selection and hands it the
// shared model through the entry points below; until the page's own content lands it shows its
// name.
//
// The window's news and help agent is handed over before Populate; the page reads its latest
// answer (release, update, download link, versions) whenever it is shown. The agent is not owned:
// once it is gone the page sees no answer.
//
// Main thread only. Owned by the main window.

#include <QPointer>

#include "shell/login/TNorvaniaGetNewsAgent.h"
#include "shell/pages/TQuillonPageTypes.h"
#include "widgets/TQuillonPageFrame.h"

namespace quillon {

class TQuillonSettingsFrame : public TQuillonPageFrame {
    Q_OBJECT

public:
    explicit TQuillonSettingsFrame(QWidget* Parent = nullptr);

    void SetNewsAgent(TNorvaniaGetNewsAgent* NewsAgent) { newsAgent_ = NewsAgent; }
    TNorvaniaGetNewsAgent* NewsAgent() const { return newsAgent_; }
    // The agent's latest answer; empty without an agent.
    TNorvaniaNews News() const { return newsAgent_ ? newsAgent_->Answer() : TNorvaniaNews{}; }
    void Populate(const TPageDataModule& DataModule, const TPageModelStore& ModelStore, const TPageProjectTree& ProjectTree);
    void Refresh();

private:
    QPointer<TNorvaniaGetNewsAgent> newsAgent_;
};

}  // namespace quillon
