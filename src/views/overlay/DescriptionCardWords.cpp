/*
 * Puts the status sentences of the description cards together as lists of styled words. Each
 * builder reads a plain record of facts, picks the sentence by testing the conditions in a fixed
 * order, and returns as soon as the rest no longer applies. Small helpers keep numbers, dates and
 * column widths uniform across the cards. The trailing spaces and line breaks inside the words are
 * part of the layout, since the words are joined as they stand.
 */
#include "views/overlay/DescriptionCardWords.h"

#include <cmath>

#include "core/FormatSettings.h"
#include "dialogs/activity/NorvaneActivityStatusTexts.h"
#include "dialogs/plan/NorvaneProjectDialog.h"
#include "widgets/DisplayDate.h"

namespace quillon {
namespace {

// Without digit grouping, so that large numbers carry no separators and padded columns keep their
// width.
QString CardFixed(double Value, int Decimals)
{
  return QString::fromStdString(FormatFloat(Value, Decimals, DigitGrouping::None));
}

TStyledWord CardHeavyWord(const QString& Text, int Size, QRgb Colour = kWordBlack)
{
  TStyledWord word = RegularWord(Text, Size);
  word.Weight = QFont::Black;
  word.Colour = Colour;
  return word;
}

// Text longer than Width is returned uncut.
QString CardPadLeft(const QString& Text, int Width)
{
  return Text.size() >= Width ? Text : QString(Width - Text.size(), QChar(u' ')) + Text;
}

}  // namespace

QString CardHourText(double Hours)
{
  // Hours strictly between -1 and 1, except 0, keep one decimal, so 0.4 does not turn into 0. 12
  // and 0 show none.
  const bool oneDecimal = Hours != 0 && std::fabs(Hours) < 1;
  return CardFixed(Hours, oneDecimal ? 1 : 0);
}

QString CardDateText(TDateTime Date)
{
  return DisplayDate(Date);
}

QString MissingPersonName()
{
  return QStringLiteral("(unknown person)");
}

QString MissingProjectName()
{
  return QStringLiteral("(unknown project)");
}

TStyledWords ActStatusWords(const TActCardFacts& Facts)
{
  QString status = NorvaneActivityDialog_ActStatusText(Facts.Status);
  const bool projectActiveOrOngoing =
      Facts.ProjectStatus && (*Facts.ProjectStatus == PRJSTATUS_ACTIVE || *Facts.ProjectStatus == PRJSTATUS_ONGOING);
  // Only a normal activity gets its status refined. The checks run from the most basic obstacle
  // onwards and the first that applies wins: an activity without a priority point reads "No
  // priority" even if it also depends on a failure. When none applies, the dialog's own text
  // stays.
  if (Facts.Status == ACTSTATUS_NORMAL) {
    if (!Facts.ConnectedToPrioPoint)
      status = QStringLiteral("No priority");
    else if (!Facts.ConnectedToBeScheduled)
      status = QStringLiteral("Not scheduled");
    else if (Facts.DependentOfFailure)
      status = QStringLiteral("Scheduled on risk fail");
    else if (!projectActiveOrOngoing)
      status = QStringLiteral("Schedulable work");
  }
  TStyledWords words{BoldWord(status + QStringLiteral(". "))};
  // An empty ProjectStatus compares unequal, so this needs no separate test for a value.
  const bool ongoingInOngoing =
      Facts.ProjectStatus == PRJSTATUS_ONGOING && Facts.Status == ACTSTATUS_ONGOING;
  // These two cases end after the status word; the others go on to the time estimate.
  if (Facts.Status == ACTSTATUS_COMPLETED || ongoingInOngoing)
    return words;

  // PostReportWork comes off both estimates: 10 and 20 with 4 reported leave 6 and 16. The upper
  // figure does not fall below 0.
  const float low = float(Facts.TimeEst_P1) - Facts.PostReportWork;
  const float high = std::max(0.0f, float(Facts.TimeEst_P2) - Facts.PostReportWork);
  const bool normal = Facts.Status == ACTSTATUS_NORMAL;
  words.push_back(RegularWord(QStringLiteral("Time left: at least  ")));
  // ACTSTATUS_COMPLEBUTRISK shows a plain 0 whatever the estimate says. Red marks less than half
  // an hour left, here for normal activities only; the upper figure below also turns red for
  // ACTSTATUS_COMPLEBUTRISK.
  words.push_back(CardHeavyWord(Facts.Status == ACTSTATUS_COMPLEBUTRISK ? QStringLiteral("0") : CardHourText(low), 24,
                            low < 0.5f && normal ? kWordRed : kWordBlack));
  words.push_back(RegularWord(QStringLiteral("  and less than  ")));
  words.push_back(CardHeavyWord(CardHourText(high), 24,
                            high < 0.5f && (normal || Facts.Status == ACTSTATUS_COMPLEBUTRISK) ? kWordRed : kWordBlack));
  words.push_back(RegularWord(QStringLiteral("  hours with reasonable certainty.")));
  return words;
}

TStyledWords ExtActStatusWords(const TExtActCardFacts& Facts)
{
  if (Facts.Ready)
    return {RegularWord(QStringLiteral("This externa activity is  ")), BoldWord(QStringLiteral("Completed. "))};
  // A StartDate of 0 means no start, so such an activity gets the hour range at the end instead of
  // a date.
  const bool started = Facts.StartDate > 0 && Facts.StartDate < Facts.Now;
  if (started && Facts.Now > Facts.DateDone_Exp)
    return {RegularWord(QStringLiteral("This externa activity was expected to be completed ")),
            BoldWord(CardDateText(Facts.ReadyDate), 14, kWordRed)};
  if (started)
    return {RegularWord(QStringLiteral("This externa activity is expected to be completed ")),
            BoldWord(CardDateText(Facts.ReadyDate))};
  return {RegularWord(QStringLiteral("This externa activity is expected to take at least  ")),
          CardHeavyWord(CardHourText(Facts.TimeEst_P1), 24), RegularWord(QStringLiteral("  and less than  ")),
          CardHeavyWord(CardHourText(Facts.TimeEst_P2), 24),
          RegularWord(QStringLiteral("  hours with reasonable certainty."))};
}

// Startpoints are handled first and return on their own. For the rest the sentence grows in parts:
// the kind, then reached or not scheduled (both return), the date, the deadline, the spread and
// finally the priority.
TStyledWords MilestoneStatusWords(const TMilestoneCardFacts& Facts)
{
  const QString lineEnd = QStringLiteral(".\n");
  // A date the card cannot name (none, or beyond the plan's horizon) leaves no hole in a sentence.
  const auto named = [](TDateTime Date) { return Date >= 1 && Date < kDisplayDateBeyondHorizon; };
  if (Facts.Startpoint) {
    if (!named(Facts.DeadlineDate))
      return {RegularWord(QStringLiteral("This startpoint has no release date."))};
    if (Facts.Now > Facts.DeadlineDate)
      return {RegularWord(QStringLiteral("This startpoint was set to ")),
              BoldWord(CardDateText(Facts.DeadlineDate) + QStringLiteral("."))};
    return {RegularWord(QStringLiteral("This startpoint is set to release on ")),
            BoldWord(CardDateText(Facts.DeadlineDate) + QStringLiteral("."))};
  }
  // Several flags may be set at once; the first in this order names the milestone. The later parts
  // test the flags themselves, so a deadline that is also a tollgate reads "This deadline has been
  // reached and approved."
  const QString kind = Facts.Deadline   ? QStringLiteral("deadline")
                       : Facts.Tollgate ? QStringLiteral("tollgate")
                       : Facts.Priopoint ? QStringLiteral("priopoint")
                                         : QStringLiteral("milestone");
  TStyledWords words{RegularWord(QStringLiteral("This ") + kind + QStringLiteral(" "))};
  QString tail = QStringLiteral(".");
  // Used only when the milestone has been reached; the other branches end their sentences
  // themselves.
  if (Facts.Tollgate)
    tail = Facts.TollgatePassed ? QStringLiteral(" and approved.")
                                : QStringLiteral(" but not approved by ") + Facts.ApproverName + QStringLiteral(" yet.");
  if (!Facts.WaitsForUnfinished) {
    words.push_back(RegularWord(QStringLiteral("has been reached") + tail));
    return words;
  }
  if (!Facts.Scheduled) {
    words.push_back(RegularWord(QStringLiteral("is not sheduled")));
    return words;
  }
  // A date beyond the plan's horizon is no date to be reached on: the sentence says so instead.
  const auto beyond = [](TDateTime Date) { return Date >= kDisplayDateBeyondHorizon; };
  // DateDone_Sim takes precedence whenever it is above 0. If it lies beyond the horizon the
  // sentence says so and DateDone_Exp is not consulted.
  if (Facts.DateDone_Sim > 0 && beyond(Facts.DateDone_Sim)) {
    words.push_back(RegularWord(QStringLiteral("is not sheduled to be reached within the plan's horizon") + lineEnd));
  } else if (Facts.DateDone_Sim > 0) {
    words.push_back(RegularWord(QStringLiteral("is sheduled to be reached ")));
    words.push_back(BoldWord(CardDateText(Facts.DateDone_Sim) + lineEnd));
  } else if (Facts.DateDone_Exp > 0 && beyond(Facts.DateDone_Exp)) {
    words.push_back(RegularWord(QStringLiteral("is not expected to be reached within the plan's horizon") + lineEnd));
  } else if (Facts.DateDone_Exp > 0) {
    words.push_back(RegularWord(QStringLiteral("is expected to be reached ")));
    words.push_back(BoldWord(CardDateText(Facts.DateDone_Exp) + lineEnd));
  } else {
    words.push_back(RegularWord(QStringLiteral("has no expected date yet") + lineEnd));
  }
  // Without a date that can be named, the probability is still given, just without the date. A
  // negative DeadlineProbability means there is no figure to show.
  if (Facts.Deadline && !named(Facts.DeadlineDate)) {
    if (Facts.DeadlineProbability >= 0)
      words.push_back(RegularWord(QStringLiteral("Probability of reaching the deadline is ") +
                                  CardFixed(double(Facts.DeadlineProbability) * 100, 0) + QStringLiteral("%.\n")));
    else
      words.push_back(RegularWord(QStringLiteral("The deadline has no date.\n")));
  } else if (Facts.Deadline) {
    if (Facts.DeadlineProbability >= 0) {
      // Red when the chance is below 0.005, which would print as 0%, or when the deadline has
      // already passed. The probability is a fraction: 0.42 prints as 42%.
      const bool late = Facts.DeadlineProbability < 0.005f || Facts.Now > Facts.DeadlineDate;
      words.push_back(RegularWord(QStringLiteral("Probability of reaching deadline on or before ")));
      words.push_back(BoldWord(CardDateText(Facts.DeadlineDate) + QStringLiteral(" is ") +
                                   CardFixed(double(Facts.DeadlineProbability) * 100, 0) + QStringLiteral("%.\n"),
                               14, late ? kWordRed : kWordBlack));
    } else {
      words.push_back(RegularWord(QStringLiteral("Deadline set to ")));
      words.push_back(BoldWord(CardDateText(Facts.DeadlineDate) + lineEnd));
    }
  }
  // A P90 date that is missing or not later than the expected date leaves this part out.
  if (Facts.DateDone_Exp > 0 && Facts.DateDone_P90 > Facts.DateDone_Exp) {
    // The branches depend on one another's order. The first two handle a missing P10, with P90
    // inside and beyond the horizon. Next comes a P10 beyond the horizon, then a P10 inside with
    // P90 beyond, and last both dates inside. No branch prints a date past the horizon or an
    // absent one.
    if (!named(Facts.DateDone_P10) && !beyond(Facts.DateDone_P10) && !beyond(Facts.DateDone_P90))
      words.push_back(RegularWord(QStringLiteral("There is 90 % probability this milestone will be reached before or on ") +
                                  CardDateText(Facts.DateDone_P90) + lineEnd));
    else if (!named(Facts.DateDone_P10) && !beyond(Facts.DateDone_P10))
      words.push_back(RegularWord(
          QStringLiteral("There is less than 90 % probability this milestone will be reached within the plan's horizon") +
          lineEnd));
    else if (beyond(Facts.DateDone_P10))
      words.push_back(RegularWord(
          QStringLiteral("There is less than 10% probability this milestone will be reached within the plan's horizon") +
          lineEnd));
    else if (beyond(Facts.DateDone_P90))
      words.push_back(RegularWord(QStringLiteral("There is 10% probability this milestone will be reached on or before ") +
                                  CardDateText(Facts.DateDone_P10) +
                                  QStringLiteral(", and less than 90 % probability within the plan's horizon") + lineEnd));
    else
      words.push_back(RegularWord(QStringLiteral("There is 10% probability this milestone will be reached on or before ") +
                                  CardDateText(Facts.DateDone_P10) + QStringLiteral(" and 90 % probability before or on ") +
                                  CardDateText(Facts.DateDone_P90) + lineEnd));
  }
  if (Facts.Priopoint) {
    words.push_back(RegularWord(QStringLiteral("Scheduling priority set to ")));
    words.push_back(BoldWord(QString::number(Facts.Priority) + QStringLiteral(".")));
  }
  return words;
}

// The resolved cases come first, so a resolved risk says nothing of manager, date or probability.
// Result true means the risk failed.
TStyledWords DiscRiskStatusWords(const TDiscRiskCardFacts& Facts)
{
  if (Facts.Resolved && !Facts.Result)
    return {RegularWord(QStringLiteral("This discrete risk has been resolved as ")), BoldWord(QStringLiteral("OK."))};
  if (Facts.Resolved)
    return {RegularWord(QStringLiteral("This discrete risk has been resolved to a ")), BoldWord(QStringLiteral("FAIL."))};
  // Nothing unfinished is left before the risk, so the sentence names who has to resolve it.
  if (!Facts.WaitsForUnfinished)
    return {RegularWord(QStringLiteral("This discrete risk is waiting to be resolved by ")),
            BoldWord(Facts.ManagerName + QStringLiteral("."))};
  TStyledWords words;
  if (Facts.SimResolvedDate > 0) {
    words.push_back(RegularWord(QStringLiteral("This discrete risk scheduled to be resolved by ")));
    words.push_back(BoldWord(CardDateText(Facts.SimResolvedDate) + QStringLiteral(".\n")));
  }
  words.push_back(RegularWord(QStringLiteral("The risk manager is ") + Facts.ManagerName + QStringLiteral(".\n")));
  words.push_back(RegularWord(QStringLiteral("The risk is estimated to ")));
  // RiskProbability is already a percentage and is not multiplied by 100, unlike
  // DeadlineProbability and the group covariation.
  words.push_back(BoldWord(CardFixed(Facts.RiskProbability, 0) + QStringLiteral("%.\n"), 16));
  return words;
}

namespace {

TStyledWord CardDateColumnWord(TDateTime Date, bool Scenario)
{
  // The star and the space are equally wide in the mono font, so dates line up whether or not a
  // row belongs to a scenario.
  const QString text = (Scenario ? QStringLiteral("*") : QStringLiteral(" ")) + CardDateText(Date) + QStringLiteral(" ");
  return MonoWord(text, 12, Scenario ? QFont::Bold : QFont::Normal);
}

}  // namespace

TStyledWords RiskUpdateWords(TDateTime Date, bool Scenario, int NewRiskState, float NewRiskLevel, const QString& Comment)
{
  QString state;
  // NewRiskLevel matters only for state 0. An unknown state leaves the middle word empty, and the
  // date and comment still appear.
  switch (NewRiskState) {
  case 0: state = QStringLiteral("Risk ") + CardFixed(NewRiskLevel, 0) + QStringLiteral("%"); break;
  case 1: state = QStringLiteral("Risk resolved to OK"); break;
  case 2: state = QStringLiteral("Risk resolved to FAIL"); break;
  default: break;
  }
  return {CardDateColumnWord(Date, Scenario), MonoWord(state, 12), RegularWord(QStringLiteral(" ") + Comment, 12)};
}

TStyledWords ActUpdateWords(TDateTime Date, bool Scenario, double P1, double P2, TNorvaneActStatus NewState,
                            const QString& Comment)
{
  // Both figures are padded to four characters so that the rows form columns: 8 and 12 give "   8
  // -   12 h ".
  TStyledWords words{CardDateColumnWord(Date, Scenario),
                     MonoWord(CardPadLeft(CardHourText(P1), 4) + QStringLiteral(" - ") + CardPadLeft(CardHourText(P2), 4) +
                                  QStringLiteral(" h "),
                              12)};
  // Only these two states are spelled out; for others the row goes straight from the hours to the
  // comment.
  if (NewState == ACTSTATUS_COMPLETED || NewState == ACTSTATUS_COMPLEBUTRISK)
    words.push_back(RegularWord(NorvaneActivityDialog_ActStatusText(NewState), 12));
  words.push_back(RegularWord(QStringLiteral(" ") + Comment, 14));
  return words;
}

TStyledWords GroupStatusWords(double Covariation)
{
  // Covariation is a fraction, so 0.25 shows as 25 %.
  return {RegularWord(QStringLiteral("Group covariance ") + CardFixed(Covariation * 100, 0) + QStringLiteral(" %"))};
}

// Without deputies the text ends at the manager's name. Otherwise a bracketed list follows, such
// as " + [AB, CD] ".
TStyledWords ProjectStatusWords(TNorvaneProjectStatus Status, const QString& ManagerName,
                                const std::vector<TProjectDeputy>& Deputies)
{
  TStyledWords words{MonoWord(QStringLiteral("Project status: "), 14),
                     BoldWord(NorvaneProjectDialog_ProjectStatusText(Status), 16), RegularWord(QStringLiteral("\n")),
                     MonoWord(QStringLiteral("Project manager: "), 14), BoldWord(ManagerName, 16)};
  if (Deputies.empty())
    return words;
  words.push_back(RegularWord(QStringLiteral(" + [")));
  for (size_t i = 0; i < Deputies.size(); ++i) {
    // The separator belongs to the word after it, so the highlight of the current user also covers
    // the comma and space before the initials, except for the first deputy.
    TStyledWord word = RegularWord((i == 0 ? QString() : QStringLiteral(", ")) + Deputies[i].Initials);
    if (Deputies[i].CurrentUser) {
      word.Weight = QFont::Bold;
      word.Background = Deputies[i].Background;
    }
    words.push_back(word);
  }
  words.push_back(RegularWord(QStringLiteral("] ")));
  return words;
}

}  // namespace quillon
