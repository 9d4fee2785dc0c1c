#pragma once

// The program's small line icons: each procedure gives a path-icon control its picture (an SVG of
// resources/widgets/icons), fill and stroke colours, size and wrap mode. Grey outlines are
// 0xFF7C7C84; the template-import and mapping icons take the style record's colours (read once).
// The three 60-point pictograms fit a fixed 75-unit box into the control. UI thread only.

namespace quillon {

class TNorvanePathIcon;

void SetExportDocumentIcon(TNorvanePathIcon* control);
void SetEditIcon(TNorvanePathIcon* control);
void SetCopyIcon(TNorvanePathIcon* control);
void SetOpenExternalIcon(TNorvanePathIcon* control);
void SetChevronRightIcon(TNorvanePathIcon* control);
void SetChevronLeftIcon(TNorvanePathIcon* control);
// Two controls: a diagonal cross and four horizontal bars.
void SetDeleteOldEntriesIcons(TNorvanePathIcon* cross, TNorvanePathIcon* bars);
void SetHouseIcon(TNorvanePathIcon* control);
void SetFolderExportIcon(TNorvanePathIcon* control);
void SetFolderImportIcon(TNorvanePathIcon* control);
void SetFolderIcon(TNorvanePathIcon* control);
void SetAddIcon(TNorvanePathIcon* control);
void SetEqualsIcon(TNorvanePathIcon* control);
void SetSwapIcon(TNorvanePathIcon* control);
void SetApproxEqualsIcon(TNorvanePathIcon* control);
void SetNotEqualsIcon(TNorvanePathIcon* control);
void SetMapToIcon(TNorvanePathIcon* control);
void SetFullScreenIcon(TNorvanePathIcon* control);
void SetExitFullScreenIcon(TNorvanePathIcon* control);
void SetTextIcon(TNorvanePathIcon* control);
void SetMinusIcon(TNorvanePathIcon* control);
void SetPlusIcon(TNorvanePathIcon* control);
void SetPlayIcon(TNorvanePathIcon* control);
void SetStopIcon(TNorvanePathIcon* control);
void SetImageIcon(TNorvanePathIcon* control);
void SetPauseIcon(TNorvanePathIcon* control);
void SetPersonIcon(TNorvanePathIcon* control);
void SetProjectIdeaIcon(TNorvanePathIcon* control);
void SetProjectPlannedIcon(TNorvanePathIcon* control);
void SetProjectPausedIcon(TNorvanePathIcon* control);
void SetProjectDoneIcon(TNorvanePathIcon* control);
void SetProjectClosedIcon(TNorvanePathIcon* control);
void SetProjectOngoingIcon(TNorvanePathIcon* control);
void SetCloseIcon(TNorvanePathIcon* control);
void SetRoundCheckBoxCheckedIcon(TNorvanePathIcon* control);
void SetRoundCheckBoxIcon(TNorvanePathIcon* control);
void SetLargePinIcon(TNorvanePathIcon* control);
void SetLargeListIcon(TNorvanePathIcon* control);
void SetLargeCheckIcon(TNorvanePathIcon* control);

// Every icon procedure by its picture name, for galleries and tests.
int NorvaneIconCount();
const char* NorvaneIconName(int index);
void SetNorvaneIcon(int index, TNorvanePathIcon* control);

}  // namespace quillon
