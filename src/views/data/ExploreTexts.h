#pragma once

// Texts of the Explore view's charts and cell details: the value format and unit of hours or cost,
// the period text with the future start in brackets when the period straddles it, and the filter
// text that says which global selection and properties restrict the cells. Main thread (reads the
// system settings and the format settings).

#include <QString>
#include <QStringList>

#include "core/DateTime.h"

namespace quillon {

struct TExploreValueFormat {
  QString Format;  // "0 h", "$ 0" or "0 EUR"
  QString Unit;    // " [h]", "[$]"
};
// Hours, or cost in the currency of the system settings (before or after the amount).
TExploreValueFormat ExploreValueFormat(bool Cost);
TExploreValueFormat ExploreValueFormat(bool Cost, const QString& Currency, bool CurrencyIsPrefix);

// "start -(future start)- end" when exactly one of (FutureStarts after Start) and (FutureStarts on
// or after End) holds, else "start - end"; short dates.
QString ExplorePeriodText(TDateTime Start, TDateTime End, TDateTime FutureStarts);

// The global filter as text: persons (initials), the selection of the global tree (up to three
// names, else a count) and the checked property captions; "FILTER: " before a non-empty result.
// GlobalTypeProjects / GlobalTypeWorkTypes: which kind the global tree shows.
QString ExploreFilterText(const QStringList& PersonInitials, bool GlobalTypeProjects, bool GlobalTypeWorkTypes,
                          const QStringList& CheckedGlobalNames, const QStringList& CheckedPropertyCaptions);

}  // namespace quillon
