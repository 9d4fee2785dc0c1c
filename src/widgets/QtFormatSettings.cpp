/*
 * Copies the separators, patterns and names of a QLocale into the core's FormatSettings as UTF-8
 * text, and can install the system locale's copy for the whole process. Installing passes on a
 * freshly built record, so adjustments made to an earlier one are not carried over.
 */
#include "widgets/QtFormatSettings.h"

#include <QLocale>

#include "core/FormatSettings.h"

namespace quillon {

FormatSettings FormatSettingsFromLocale(const QLocale& Locale)
{
    FormatSettings settings;
    settings.decimalSeparator = Locale.decimalPoint().toStdString();
    settings.thousandSeparator = Locale.groupSeparator().toStdString();
    settings.shortDateFormat = Locale.dateFormat(QLocale::ShortFormat).toStdString();
    settings.longTimeFormat = Locale.timeFormat(QLocale::LongFormat).toStdString();
    // The cast keeps Qt's number (Monday 1 to Sunday 7), so it relies on Weekday numbering the
    // days the same way.
    settings.firstDayOfWeek = static_cast<Weekday>(static_cast<int>(Locale.firstDayOfWeek()));
    // Qt counts days from 1 for Monday, so index 0 holds Monday and index 6 Sunday.
    for (int day = 1; day <= 7; ++day) {
        settings.shortDayNames[size_t(day - 1)] = Locale.dayName(day, QLocale::ShortFormat).toStdString();
        settings.longDayNames[size_t(day - 1)] = Locale.dayName(day, QLocale::LongFormat).toStdString();
    }
    for (int month = 1; month <= 12; ++month) {
        settings.shortMonthNames[size_t(month - 1)] = Locale.monthName(month, QLocale::ShortFormat).toStdString();
        settings.longMonthNames[size_t(month - 1)] = Locale.monthName(month, QLocale::LongFormat).toStdString();
    }
    settings.amText = Locale.amText().toStdString();
    settings.pmText = Locale.pmText().toStdString();
    return settings;
}

void InstallLocaleFormatSettings()
{
    SetFormatSettings(FormatSettingsFromLocale(QLocale::system()));
}

}  // namespace quillon
