/*
 * Turns the Explore view's numbers, dates and filter choices into display text. The shorter
 * ExploreValueFormat reads the currency and its position from the system settings and passes them
 * to the longer one, which formats without touching those settings. The period and filter
 * functions work from their arguments, with dates going through DisplayDate.
 */
#include "views/data/ExploreTexts.h"

#include "core/settings/NorvaneSystemConfig.h"
#include "widgets/DisplayDate.h"

namespace quillon {

TExploreValueFormat ExploreValueFormat(bool Cost, const QString& Currency, bool CurrencyIsPrefix)
{
  if (!Cost) return {QStringLiteral("0 h"), QStringLiteral(" [h]")};
  TExploreValueFormat format;
  format.Format = CurrencyIsPrefix ? Currency + QStringLiteral(" 0") : QStringLiteral("0 ") + Currency;
  format.Unit = QStringLiteral("[") + Currency + QStringLiteral("]");
  return format;
}

TExploreValueFormat ExploreValueFormat(bool Cost)
{
  return ExploreValueFormat(Cost, QString::fromStdString(SystemConfigValue(NSCV_Currency).Value),
                            SystemConfigValue(NSCV_CurrencyAsPrefix).ValueAsBoolean);
}

// For a period of 1 to 31 March, a future start of 15 March makes the two tests differ (true and
// false), so the bracketed date is added. With 10 April both are true and with 20 February both
// are false, which leaves the plain form.
QString ExplorePeriodText(TDateTime Start, TDateTime End, TDateTime FutureStarts)
{
  QString text = DisplayDate(Start) + QLatin1Char(' ');
  const bool afterStart = FutureStarts > Start;
  const bool onOrAfterEnd = FutureStarts >= End;
  if (afterStart != onOrAfterEnd) text += QStringLiteral("-(") + DisplayDate(FutureStarts) + QStringLiteral(")");
  text += QStringLiteral("- ") + DisplayDate(End);
  return text;
}

QString ExploreFilterText(const QStringList& PersonInitials, bool GlobalTypeProjects, bool GlobalTypeWorkTypes,
                          const QStringList& CheckedGlobalNames, const QStringList& CheckedPropertyCaptions)
{
  QString text;
  if (!PersonInitials.isEmpty()) {
    text += QStringLiteral(" Developer = [ ");
    for (const QString& initials : PersonInitials) text += initials + QLatin1Char(' ');
    text += QStringLiteral("] ");
  }
  const auto selection = [&](const QString& Many, const QString& Few) {
    // Four names give the count with Many. One to three give Few, which opens the bracket, then
    // the quoted names. With none checked nothing is added.
    const qsizetype n = CheckedGlobalNames.size();
    if (n > 3) {
      text += QLatin1Char(' ') + QString::number(n) + Many;
    } else if (n > 0) {
      text += Few;
      for (const QString& name : CheckedGlobalNames) text += QStringLiteral(" \"") + name + QStringLiteral("\" ");
      text += QStringLiteral("] ");
    }
  };
  if (GlobalTypeWorkTypes) selection(QStringLiteral(" Work types selected "), QStringLiteral(" Work type selection = [ "));
  if (GlobalTypeProjects)
    selection(QStringLiteral(" Project tree items selected "), QStringLiteral(" Project tree selection = [ "));
  for (const QString& caption : CheckedPropertyCaptions) text += caption + QLatin1Char(' ');
  // The prefix goes on last, so an unfiltered view yields an empty string and not a bare "FILTER:
  // ".
  if (!text.isEmpty()) text.prepend(QStringLiteral("FILTER: "));
  return text;
}

}  // namespace quillon
