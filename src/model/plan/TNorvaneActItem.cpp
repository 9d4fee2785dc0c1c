/*
 * Implements the parts of an activity row that do more than store a value: carrying results over a
 * reload, deriving remaining time from the estimate, applying a status report and judging how far
 * the reported work covers the estimate. They share the statistics flag, which estimate changes
 * clear and a fresh remaining-time calculation sets, so the estimate has to be stored before the
 * remaining time is derived from it.
 */
#include "model/plan/TNorvaneActItem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "model/plan/NorvaneHypoExpDist.h"

namespace quillon {

void TNorvaneActItem::TakeComputedValues(const TNorvaneActItem& Old) {
  cashedHourCost_ = Old.cashedHourCost_;
  actReportCommentForChange_ = Old.actReportCommentForChange_;
  // The doubles are compared exactly: both rows hold stored values, and the smallest edit must
  // count as a new estimate. Reported work is included because remaining time depends on it.
  const bool sameSchedule = timeEst_Type_ == Old.timeEst_Type_ && timeEst_P1_ == Old.timeEst_P1_ &&
                            timeEst_P2_ == Old.timeEst_P2_ && timeEst_P3_ == Old.timeEst_P3_ &&
                            status_ == Old.status_ && developerId_ == Old.developerId_ &&
                            scenarioId_ == Old.scenarioId_ && replacesId_ == Old.replacesId_ &&
                            postReportWork_ == Old.postReportWork_;
  if (!sameSchedule) {
    // The read's own remaining time stays; no run has computed anything for this estimate yet.
    statisticsValid_ = false;
    return;
  }
  TakeScheduledResults(Old);
  scheduled_ = Old.scheduled_;
  isConnectedToPrioPoint_ = Old.isConnectedToPrioPoint_;
  isConnectedToBeScheduled_ = Old.isConnectedToBeScheduled_;
}

std::shared_ptr<TNorvaneActItem> TNorvaneActItem::CreateDummy() {
  auto row = std::make_shared<TNorvaneActItem>(0);
  row->SetTimeEst_Type(ACTRISKTYPE_GAMMA);
  row->SetTimeEst_P1(8.0);
  row->SetTimeEst_P2(16.0);
  row->SetTimeEst_P3(24.0);
  row->prefixNo_ = 0;
  // The estimate setters have already cleared this flag; the line states the wanted result
  // outright.
  row->statisticsValid_ = false;
  row->actName_ = "Activity";
  row->billable_ = false;
  row->workTypeId_ = 1;
  row->schedulerError_ = 0;
  return row;
}

void TNorvaneActItem::SetScheduled(bool value) {
  // The comparison has to come before the assignment, or no change would ever be noticed. Clearing
  // Scheduled invalidates the statistics, but setting it never makes invalid ones valid.
  if (value != scheduled_) MarkDataChanged();
  statisticsValid_ = statisticsValid_ && value;
  scheduled_ = value;
}

void TNorvaneActItem::SetTimeLeftFromEstimate(float work) {
  float p10 = 0;
  float p25 = 0;
  float p50 = 0;
  float p75 = 0;
  float p90 = 0;
  const float expected = NorvaneHypoExpDist_Quantiles(static_cast<float>(timeEst_P1_), static_cast<float>(timeEst_P2_),
                                                      p10, p25, p50, p75, p90);
  // Clamped at 0 when more was worked than the quantile: with a quantile of 10 hours, 4 hours of
  // work leave 6 and 12 hours leave 0.
  auto left = [work](float quantile) { return std::max(0.0, static_cast<double>(quantile) - static_cast<double>(work)); };
  SetTimeLeft_Exp(left(expected));
  SetTimeLeft_P10(left(p10));
  SetTimeLeft_P25(left(p25));
  SetTimeLeft_P75(left(p75));
  SetTimeLeft_P90(left(p90));
}

void TNorvaneActItem::ApplyReportData(TDateTime reportDate, float postReportWork, double p1, double p2) {
  // Checked before anything is stored, so a row with another estimate type is left unchanged when
  // this throws.
  if (timeEst_Type_ != ACTRISKTYPE_GAMMA) {
    throw std::runtime_error("Unhandled TimeEst_Type in TNorvaneActItem.ApplyReportData");
  }
  SetTimeEst_P1(p1);
  SetTimeEst_P2(p2);
  reportDate_ = reportDate;
  postReportWork_ = postReportWork;
  // Must come last: the two estimate setters clear the statistics flag and this call sets it
  // again, from the new estimate.
  SetTimeLeftFromEstimate(postReportWork);
}

float TNorvaneActItem::CalcProbabilityLevel() const {
  const bool done = status_ == ACTSTATUS_COMPLETED || status_ == ACTSTATUS_HIDDEN;
  // Extended precision on the single-precision values, as the estimate routines work.
  const long double work = postReportWork_;
  // Narrowed to float so that equal hours compare as equal: 0.7 as a double is slightly above 0.7
  // as a float, and reported work of 0.7 would otherwise fall short of a minimum of 0.7.
  const long double minimum = static_cast<float>(timeEst_P1_);
  switch (timeEst_Type_) {
    case ACTRISKTYPE_GAMMA: {
      if (done) return 1.0F;
      if (minimum > work) return 0.0F;
      const float mean = NorvaneHypoExpDist_ExcessFromP70(static_cast<float>(timeEst_P1_), static_cast<float>(timeEst_P2_));
      return NorvaneHypoExpDist_ExpCDF(mean, postReportWork_);
    }
    case ACTRISKTYPE_CERTAIN:
      if (done) return 1.0F;
      // Certain work is a step: with 8 hours estimated, 7.5 reported hours give 0 and 8 give 1.
      return minimum <= work ? 1.0F : 0.0F;
    default:
      throw std::runtime_error("Unhandled TimeEst_Type in TNorvaneActItem.CalcProbabilityLevel");
  }
}

}  // namespace quillon
