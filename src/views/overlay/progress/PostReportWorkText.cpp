/*
 * Builds the sentence about hours reported since the last status update, leaving out the date when
 * there was none.
 */
#include "views/overlay/progress/PostReportWorkText.h"

#include "widgets/DisplayDate.h"

namespace quillon {

QString PostReportWorkText(const QString& Hours, TDateTime ReportDate)
{
  if (!(ReportDate >= 1)) return Hours + QStringLiteral(" hours of work done");
  return Hours + QStringLiteral(" hours of work done since last update ") + DisplayDate(ReportDate);
}

}  // namespace quillon
