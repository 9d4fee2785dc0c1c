#pragma once

// Small adjustments of the platform made before and right after the first window appears: the
// command-line switch test, the graphics switches the program block sets once, the user's preferred
// language and the two-letter short day names for Swedish and English users.
//
// Main thread, except the switches, which are plain reads once set.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quillon {

// True when one of the arguments 1 .. n equals Switch exactly (letter case counts, whole
// argument); argument 0, the program, is never compared.
bool HasCommandLineSwitch(const QStringList& Arguments, const QString& Switch);
// The same over the application's arguments.
bool HasCommandLineSwitch(const QString& Switch);

// The graphics switches: "-yesraster" leaves the shader background out of the presentation view's
// styles; "-yesvulkan" changes the main window's resize handling and the presentation view. Set
// once by the program block (the demo edition's "-novulkan" clears the second again).
struct TGraphicsSwitches {
  bool RasterSwitch = false;
  bool VulkanSwitch = false;
};
const TGraphicsSwitches& GraphicsSwitches();
void SetGraphicsSwitches(const TGraphicsSwitches& Switches);
// What the program block reads from the arguments.
TGraphicsSwitches ReadGraphicsSwitches(const QStringList& Arguments, bool HonourNoVulkan = false);

// The first entry of the user's preferred languages ("sv", "en-GB", ...).
QString GetPreferredLanguage();

// The short day names, Sunday first, that the language gets: "Sö" ... "Lö" for exactly "sv",
// "Su" ... "Sa" for every language text that begins with "en" (letter case counts); none for any
// other (the platform's names stay).
std::optional<std::array<QString, 7>> ShortDayNamesOverride(const QString& Language);
// Applies the override of the preferred language to the process-wide format settings. Repeating it
// changes nothing.
void OverrideShortDayNames();
void OverrideShortDayNames(const QString& Language);

// The platform hooks: the application identifier and the call after each page change. Nothing to
// adjust on this platform; kept so that the program block and the main window read as designed.
void PlatformQuirksSetApplicationId(const QString& Id);
void PlatformQuirksPageChanged();

}  // namespace quillon
