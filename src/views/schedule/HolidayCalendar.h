#pragma once

// The holiday calendar of the maker's web service, and its import as general work-schedule rules.
//
// The list document ("/holidays/holidays.json") is a JSON array of countries ("country", "years");
// a year has "year" (text) and "dates"; a day has "date" (YYYY-MM-DD), "name" and "type" ("holiday"
// for a public holiday, anything else for a work-free day). Other members are ignored.
//
// An import happens in two steps so that a bad document changes nothing: PrepareHolidayImport
// reads and checks every day of the chosen years first (any date that is no valid YYYY-MM-DD stops
// it with a message naming the day); only then ApplyHolidayImport replaces, day by day in document
// order, the holiday and free-day rules (types 5 and 6, of anyone) on each date with one new general
// rule, and saves. A database failure while applying is reported; the registry keeps the rows it
// could not save marked for the next save.
//
// Main thread (the registry); the parsing functions are pure and thread-safe.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "core/DateTime.h"

namespace quillon {

class INorvaneModelStore;

// Bodies larger than these are refused before they are parsed.
inline constexpr qint64 kHolidayListMaxBytes = 4 * 1024 * 1024;
inline constexpr qint64 kHolidayInfoMaxBytes = 256 * 1024;

struct THolidayDay {
    QString DateText;
    QString Name;
    bool PublicHoliday = false;
};

struct THolidayYear {
    QString Year;
    std::vector<THolidayDay> Days;
};

struct THolidayCountry {
    QString Country;
    std::vector<THolidayYear> Years;
};

// Parses the list document. False, with Error set, when it is too large, no JSON or no array; an
// element without a "country" text is left out. The countries keep document order.
bool ParseHolidayCalendar(const QByteArray& Json, std::vector<THolidayCountry>& Countries, QString& Error);
// The countries in list order: ordinal, case-sensitive comparison of the names.
QStringList SortedCountryNames(const std::vector<THolidayCountry>& Countries);
// The first country (in the given order) whose name begins with Key, ignoring case; -1 for none.
int CountryIndexForKey(const QStringList& Names, QChar Key);

struct THolidayImportDay {
    TDateTime Date = 0;
    std::string Name;
    bool PublicHoliday = false;
};

// The days of the ticked years of Country, in document order. False, with Error naming the first
// bad day, when a date is not a valid YYYY-MM-DD.
bool PrepareHolidayImport(const THolidayCountry& Country, const QStringList& TickedYears,
                          std::vector<THolidayImportDay>& Days, QString& Error);
// Replaces the holiday and free-day rules on each day with a general rule of type 5 (public
// holiday, comment "is a work free holiday.") or 6 ("is a work free day.") named after the day,
// then saves and waits for the save. False, with Error, when the database refused a step.
bool ApplyHolidayImport(INorvaneModelStore& DR, const std::vector<THolidayImportDay>& Days, QString& Error);

}  // namespace quillon
