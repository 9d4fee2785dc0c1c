#pragma once

// The rules of the hour-cost tab as plain functions: the row order, the "Assigned to" text and the
// reading of a typed amount. Pure; any thread.

#include <string>
#include <vector>

#include <QLocale>
#include <QString>

namespace quillon {

// Row order: by amount ascending; equal amounts by designation, comparing the letters a to z
// without regard to their case (other characters by code).
bool HourCostRowLess(double AmountA, const std::string& DesignationA, double AmountB, const std::string& DesignationB);

// The initials sorted without regard to case and joined with " ," between them ("AB ,CD").
QString JoinAssignedInitials(std::vector<QString> Initials);

// The typed amount in the given locale (the C locale is tried as well, so "123.45" reads anywhere);
// 0 when it is not a number; never negative. Kept as a double: 123.45 stays 123.45.
double ParseHourCostAmount(const QString& Text, const QLocale& Locale = QLocale());

}  // namespace quillon
