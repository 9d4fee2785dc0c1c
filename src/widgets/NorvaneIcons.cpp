/*
 * Gives path-icon controls their picture, colours, size and wrap mode. The setters pass fixed
 * values to one helper, which builds the resource path and calls SetPicture on the control; some
 * take a colour from the shared style record at the moment of the call. A table then makes the
 * setters that take a single control reachable by index, so that a caller can walk through them
 * with the count, the name and the setter functions at the end.
 */
#include "widgets/NorvaneIcons.h"

#include <QColor>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// These values hold alpha in the top byte: 0xFF7C7C84 is opaque with red 0x7C, green 0x7C and blue
// 0x84. QColor::fromRgba keeps the alpha, so a value without the leading FF would come out
// transparent.
constexpr QRgb kGrey = 0xFF7C7C84;
constexpr QRgb kLightYellow = 0xFFFFE894;
constexpr QRgb kBrightGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

// The pointer to member lets each setter name the style field it wants. The colour is copied out
// here, so a later change to the record reaches an icon only when its setter runs again.
QColor StyleColour(uint32_t TQuillon_StyleConfig::*colour) {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  // Comes before the field is read, so that the colour is taken from a record that has been
  // through this check.
  style.CheckInit();
  return QColor::fromRgba(style.*colour);
}

// The name is the file name without folder or ending: "Edit" becomes ":/widgets/icons/Edit.svg".
// It must match the resource exactly, since nothing here checks that the picture exists. A
// default-constructed QColor is an invalid colour, not black, and is what the setters pass for a
// fill or stroke they do not specify.
void Set(TNorvanePathIcon* control, const char* name, QColor fill, QColor stroke, QSize size,
         TPathIconWrapMode wrap = TPathIconWrapMode::Original) {
  // Every setter passes through here, so a null control is ignored by all of them.
  if (!control) return;
  control->SetPicture(QStringLiteral(":/widgets/icons/") + QLatin1String(name) + QStringLiteral(".svg"), fill, stroke,
                      size, wrap);
}

}  // namespace

void SetExportDocumentIcon(TNorvanePathIcon* control) { Set(control, "ExportDocument", QColor(), QColor::fromRgba(kGrey), QSize(24, 24)); }

void SetEditIcon(TNorvanePathIcon* control) { Set(control, "Edit", QColor(), QColor::fromRgba(kGrey), QSize(24, 24)); }

void SetCopyIcon(TNorvanePathIcon* control) { Set(control, "Copy", QColor(), QColor::fromRgba(kGrey), QSize(24, 24)); }

void SetOpenExternalIcon(TNorvanePathIcon* control) { Set(control, "OpenExternal", QColor(), QColor::fromRgba(kGrey), QSize(24, 24)); }

void SetChevronRightIcon(TNorvanePathIcon* control) { Set(control, "ChevronRight", QColor(), QColor::fromRgba(kGrey), QSize(16, 16)); }

void SetChevronLeftIcon(TNorvanePathIcon* control) { Set(control, "ChevronLeft", QColor(), QColor::fromRgba(kGrey), QSize(16, 16)); }

// Each control is handled separately, so if one is null the other still gets its picture. With two
// parameters this setter does not fit the signature used by kIcons and is absent from that table.
void SetDeleteOldEntriesIcons(TNorvanePathIcon* cross, TNorvanePathIcon* bars) {
  Set(cross, "DeleteOldEntriesCross", QColor(), QColor::fromRgba(kGrey), QSize(27, 27));
  Set(bars, "DeleteOldEntriesBars", QColor(), QColor::fromRgba(kGrey), QSize(27, 27));
}

// The one size here that is not square: 14 wide and 12 high.
void SetHouseIcon(TNorvanePathIcon* control) { Set(control, "House", QColor(Qt::black), QColor::fromRgba(kGrey), QSize(14, 12)); }

// Outlined like the grey icons, but the stroke follows the style record; the import icon uses the
// same field, so the two change together.
void SetFolderExportIcon(TNorvanePathIcon* control) {
  Set(control, "FolderExport", QColor(), StyleColour(&TQuillon_StyleConfig::ColorQZK_Dark), QSize(16, 16));
}

void SetFolderImportIcon(TNorvanePathIcon* control) {
  Set(control, "FolderImport", QColor(), StyleColour(&TQuillon_StyleConfig::ColorQZK_Dark), QSize(16, 16));
}

// Fill only: the stroke is left invalid.
void SetFolderIcon(TNorvanePathIcon* control) { Set(control, "Folder", QColor::fromRgba(kLightYellow), QColor(), QSize(16, 16)); }

void SetAddIcon(TNorvanePathIcon* control) {
  Set(control, "Add", StyleColour(&TQuillon_StyleConfig::ColorQZK_Pink), QColor(Qt::black), QSize(16, 16));
}

void SetEqualsIcon(TNorvanePathIcon* control) {
  Set(control, "Equals", StyleColour(&TQuillon_StyleConfig::ColorQZK_Green), QColor(Qt::black), QSize(16, 16));
}

void SetSwapIcon(TNorvanePathIcon* control) {
  Set(control, "Swap", StyleColour(&TQuillon_StyleConfig::ColorQZK_Pink), QColor(Qt::black), QSize(16, 16));
}

void SetApproxEqualsIcon(TNorvanePathIcon* control) {
  Set(control, "ApproxEquals", StyleColour(&TQuillon_StyleConfig::ColorQZK_Orange), QColor(), QSize(16, 16));
}

// Filled with DeadlineColor rather than one of the ColorQZK fields, so a change to that style
// colour also recolours this icon.
void SetNotEqualsIcon(TNorvanePathIcon* control) {
  Set(control, "NotEquals", StyleColour(&TQuillon_StyleConfig::DeadlineColor), QColor(), QSize(16, 16));
}

void SetMapToIcon(TNorvanePathIcon* control) {
  Set(control, "MapTo", StyleColour(&TQuillon_StyleConfig::ColorQZK_Green), QColor(), QSize(16, 16));
}

// Shares colours and size with the exit icon, so a control that switches between the two changes
// only its picture.
void SetFullScreenIcon(TNorvanePathIcon* control) { Set(control, "FullScreen", QColor::fromRgba(kBlue), QColor(Qt::black), QSize(16, 16)); }

void SetExitFullScreenIcon(TNorvanePathIcon* control) { Set(control, "ExitFullScreen", QColor::fromRgba(kBlue), QColor(Qt::black), QSize(16, 16)); }

void SetTextIcon(TNorvanePathIcon* control) { Set(control, "Text", QColor(), QColor(Qt::black), QSize(16, 16)); }

void SetMinusIcon(TNorvanePathIcon* control) { Set(control, "Minus", QColor(), QColor(Qt::black), QSize(16, 16)); }

void SetPlusIcon(TNorvanePathIcon* control) { Set(control, "Plus", QColor(), QColor(Qt::black), QSize(16, 16)); }

void SetPlayIcon(TNorvanePathIcon* control) { Set(control, "Play", QColor(), QColor(Qt::black), QSize(16, 16)); }

void SetStopIcon(TNorvanePathIcon* control) { Set(control, "Stop", QColor(), QColor(Qt::black), QSize(16, 16)); }

void SetImageIcon(TNorvanePathIcon* control) { Set(control, "Image", QColor(), QColor(Qt::black), QSize(16, 16)); }

void SetPauseIcon(TNorvanePathIcon* control) { Set(control, "Pause", QColor(), QColor(Qt::black), QSize(16, 16)); }

void SetPersonIcon(TNorvanePathIcon* control) { Set(control, "Person", QColor(Qt::white), QColor(Qt::black), QSize(32, 32)); }

void SetProjectIdeaIcon(TNorvanePathIcon* control) { Set(control, "ProjectIdea", QColor(), QColor(Qt::black), QSize(32, 32)); }

void SetProjectPlannedIcon(TNorvanePathIcon* control) { Set(control, "ProjectPlanned", QColor(), QColor(Qt::black), QSize(32, 32)); }

// Unlike the other project icons, this one also has a fill, in the same black as its stroke.
void SetProjectPausedIcon(TNorvanePathIcon* control) { Set(control, "ProjectPaused", QColor(Qt::black), QColor(Qt::black), QSize(32, 32)); }

void SetProjectDoneIcon(TNorvanePathIcon* control) { Set(control, "ProjectDone", QColor(), QColor(Qt::black), QSize(32, 32)); }

void SetProjectClosedIcon(TNorvanePathIcon* control) { Set(control, "ProjectClosed", QColor(), QColor(Qt::black), QSize(32, 32)); }

void SetProjectOngoingIcon(TNorvanePathIcon* control) { Set(control, "ProjectOngoing", QColor(), QColor(Qt::black), QSize(32, 32)); }

void SetCloseIcon(TNorvanePathIcon* control) { Set(control, "Close", QColor(), QColor(Qt::black), QSize(24, 24)); }

// Differs from the unchecked icon in picture and fill, green instead of white; size and stroke
// agree, so toggling does not change the requested size.
void SetRoundCheckBoxCheckedIcon(TNorvanePathIcon* control) { Set(control, "RoundCheckBoxChecked", QColor::fromRgba(kBrightGreen), QColor(Qt::black), QSize(24, 24)); }

void SetRoundCheckBoxIcon(TNorvanePathIcon* control) { Set(control, "RoundCheckBox", QColor(Qt::white), QColor(Qt::black), QSize(24, 24)); }

// The large pictograms ask for Fit explicitly; the other setters rely on the helper's default,
// Original.
void SetLargePinIcon(TNorvanePathIcon* control) { Set(control, "LargePin", QColor::fromRgba(kBlue), QColor(), QSize(60, 60), TPathIconWrapMode::Fit); }

void SetLargeListIcon(TNorvanePathIcon* control) { Set(control, "LargeList", QColor::fromRgba(kBlue), QColor(), QSize(60, 60), TPathIconWrapMode::Fit); }

void SetLargeCheckIcon(TNorvanePathIcon* control) { Set(control, "LargeCheck", QColor::fromRgba(kBlue), QColor(), QSize(60, 60), TPathIconWrapMode::Fit); }

namespace {

// Pairs a picture name with the setter that applies it. The setter must take exactly one control.
struct NamedIcon {
  const char* Name;
  void (*Set)(TNorvanePathIcon*);
};

// The position in this table is the public index: ExportDocument is 0 and House is 6. Inserting or
// moving an entry shifts the indexes after it. Names are repeated by hand from the setters, so a
// renamed picture has to be changed in both places.
constexpr NamedIcon kIcons[] = {
    {"ExportDocument", &SetExportDocumentIcon},
    {"Edit", &SetEditIcon},
    {"Copy", &SetCopyIcon},
    {"OpenExternal", &SetOpenExternalIcon},
    {"ChevronRight", &SetChevronRightIcon},
    {"ChevronLeft", &SetChevronLeftIcon},
    {"House", &SetHouseIcon},
    {"FolderExport", &SetFolderExportIcon},
    {"FolderImport", &SetFolderImportIcon},
    {"Folder", &SetFolderIcon},
    {"Add", &SetAddIcon},
    {"Equals", &SetEqualsIcon},
    {"Swap", &SetSwapIcon},
    {"ApproxEquals", &SetApproxEqualsIcon},
    {"NotEquals", &SetNotEqualsIcon},
    {"MapTo", &SetMapToIcon},
    {"FullScreen", &SetFullScreenIcon},
    {"ExitFullScreen", &SetExitFullScreenIcon},
    {"Text", &SetTextIcon},
    {"Minus", &SetMinusIcon},
    {"Plus", &SetPlusIcon},
    {"Play", &SetPlayIcon},
    {"Stop", &SetStopIcon},
    {"Image", &SetImageIcon},
    {"Pause", &SetPauseIcon},
    {"Person", &SetPersonIcon},
    {"ProjectIdea", &SetProjectIdeaIcon},
    {"ProjectPlanned", &SetProjectPlannedIcon},
    {"ProjectPaused", &SetProjectPausedIcon},
    {"ProjectDone", &SetProjectDoneIcon},
    {"ProjectClosed", &SetProjectClosedIcon},
    {"ProjectOngoing", &SetProjectOngoingIcon},
    {"Close", &SetCloseIcon},
    {"RoundCheckBoxChecked", &SetRoundCheckBoxCheckedIcon},
    {"RoundCheckBox", &SetRoundCheckBoxIcon},
    {"LargePin", &SetLargePinIcon},
    {"LargeList", &SetLargeListIcon},
    {"LargeCheck", &SetLargeCheckIcon},
};

}  // namespace

// Taken from the array's length, so it follows the table when entries are added or removed.
int NorvaneIconCount() { return static_cast<int>(std::size(kIcons)); }

// Valid indexes run from 0 to the count minus 1; others give an empty string, never null. The text
// is a string literal, so the caller must not free it.
const char* NorvaneIconName(int index) { return index >= 0 && index < NorvaneIconCount() ? kIcons[index].Name : ""; }

// An index out of range leaves the control as it was.
void SetNorvaneIcon(int index, TNorvanePathIcon* control) {
  if (index >= 0 && index < NorvaneIconCount()) kIcons[index].Set(control);
}

}  // namespace quillon
