#pragma once

// The format settings of a locale: separators, the short date and long time patterns, the first
// day of the week and the day and month names, copied from QLocale into the core's record. The
// program block installs the user's locale once at start-up; the main window's first step then
// applies the short day-name override (PlatformQuirks.h).
//
// Main thread.

class QLocale;

namespace quillon {

struct FormatSettings;

FormatSettings FormatSettingsFromLocale(const QLocale& Locale);
// Installs the record of the system locale for the whole process.
void InstallLocaleFormatSettings();

}  // namespace quillon
