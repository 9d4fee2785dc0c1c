/*
 * Passes the caption "Settings" to the shared page frame base and sets the object name the widget
 * can be found by.
 */
#include "shell/pages/TQuillonSettingsFrame.h"

namespace quillon {

TQuillonSettingsFrame::TQuillonSettingsFrame(QWidget* Parent) : TQuillonPageFrame(QStringLiteral("Settings"), Parent)
{
    setObjectName(QStringLiteral("TQuillonSettingsFrame"));
}

void TQuillonSettingsFrame::Populate(const TPageDataModule&, const TPageModelStore&, const TPageProjectTree&) {}

void TQuillonSettingsFrame::Refresh() {}

}  // namespace quillon
