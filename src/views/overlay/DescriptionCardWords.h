#pragma once

// The status sentences of the description cards, as styled words, from the facts each card reads
// off its row, its project and the scheduler's results. Kept apart from the widgets so that every
// sentence can be checked case by case. Dates in the program's short date format, hours in the
// card hour format. Pure functions, any thread.

#include <QString>

#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/plan/TNorvaneProjectsTypes.h"
#include "views/overlay/TQuillonStyledWordsLabel.h"

namespace quillon {

// Fixed notation, 7 significant digits: one decimal when the value is not 0 and its magnitude is
// below 1, none otherwise (0.5, 12, 0, -0.3), with the program's decimal separator.
QString CardHourText(double Hours);
// A date in the program's short date format.
QString CardDateText(TDateTime Date);

// --- Activity ---
struct TActCardFacts {
  TNorvaneActStatus Status = ACTSTATUS_NORMAL;
  bool ConnectedToPrioPoint = false;
  bool ConnectedToBeScheduled = false;
  bool DependentOfFailure = false;
  // None when the project row is missing.
  std::optional<TNorvaneProjectStatus> ProjectStatus;
  double TimeEst_P1 = 0;
  double TimeEst_P2 = 0;
  float PostReportWork = 0;
};
// The status word ("No priority", ...) and, unless completed or ongoing in an ongoing project,
// the time-left sentence.
TStyledWords ActStatusWords(const TActCardFacts& Facts);

// --- External activity ---
struct TExtActCardFacts {
  bool Ready = false;
  TDateTime StartDate = 0;
  TDateTime ReadyDate = 0;
  TDateTime DateDone_Exp = 0;
  double TimeEst_P1 = 0;
  double TimeEst_P2 = 0;
  TDateTime Now = 0;
};
TStyledWords ExtActStatusWords(const TExtActCardFacts& Facts);

// --- Milestone ---
struct TMilestoneCardFacts {
  bool Startpoint = false;
  bool Deadline = false;
  bool Tollgate = false;
  bool Priopoint = false;
  bool TollgatePassed = false;
  // First and last name of the approver ("?" placeholders when the person row is missing).
  QString ApproverName;
  TDateTime DeadlineDate = 0;
  // IsDependentOfUnfinished of the node.
  bool WaitsForUnfinished = false;
  bool Scheduled = false;
  TDateTime DateDone_Sim = 0;
  TDateTime DateDone_Exp = 0;
  TDateTime DateDone_P10 = 0;
  TDateTime DateDone_P90 = 0;
  float DeadlineProbability = -1;
  int Priority = 0;
  TDateTime Now = 0;
};
TStyledWords MilestoneStatusWords(const TMilestoneCardFacts& Facts);

// --- Discrete risk ---
struct TDiscRiskCardFacts {
  bool Resolved = false;
  // True: resolved to FAIL.
  bool Result = false;
  bool WaitsForUnfinished = false;
  TDateTime SimResolvedDate = 0;
  QString ManagerName;
  double RiskProbability = 0;
};
TStyledWords DiscRiskStatusWords(const TDiscRiskCardFacts& Facts);

// A risk update row's words: date (with "*" and bold for a scenario's update), state, comment.
TStyledWords RiskUpdateWords(TDateTime Date, bool Scenario, int NewRiskState, float NewRiskLevel, const QString& Comment);
// An activity update row's words.
TStyledWords ActUpdateWords(TDateTime Date, bool Scenario, double P1, double P2, TNorvaneActStatus NewState,
                            const QString& Comment);

// --- Activity group ---
TStyledWords GroupStatusWords(double Covariation);

// --- Project ---
struct TProjectDeputy {
  QString Initials;
  bool CurrentUser = false;
  QRgb Background = 0;
};
TStyledWords ProjectStatusWords(TNorvaneProjectStatus Status, const QString& ManagerName,
                                const std::vector<TProjectDeputy>& Deputies);

// The name shown for a person that is missing.
QString MissingPersonName();
QString MissingProjectName();

}  // namespace quillon
