/*
 * Passes the caption "Scenario" to the shared page frame base and sets the object name the widget
 * can be found by.
 */
#include "shell/pages/TScenarioModeScenarioFrame.h"

namespace quillon {

TScenarioModeScenarioFrame::TScenarioModeScenarioFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Scenario"), Parent)
{
    setObjectName(QStringLiteral("TScenarioModeScenarioFrame"));
}

void TScenarioModeScenarioFrame::Populate(const TPageModelStore&, const TPageProjectTree&, TPageScheduler*) {}

}  // namespace quillon
