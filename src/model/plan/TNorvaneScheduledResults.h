#pragma once

// Implements INorvaneScheduledResults on top of a row base (Base is the row's data-item base, whose
// row interface extends INorvaneScheduledResults). The fields are protected so that the row can
// clear StatisticsValid when its estimate changes and its table object can fill them on a read.
// Not thread-safe by itself, like the row.

#include <type_traits>

#include "core/DateTime.h"
#include "model/plan/INorvaneScheduledResults.h"

namespace quillon {

template <class Base>
class TNorvaneScheduledResults : public Base {
  static_assert(std::is_base_of_v<INorvaneScheduledResults, Base>,
                "the row interface of a TNorvaneScheduledResults must derive from INorvaneScheduledResults");

 public:
  // --- computed by the scheduler: set StatisticsValid, no change mark ---
  void SetDateDone_Exp(TDateTime value) override { dateDone_Exp_ = value; statisticsValid_ = true; }
  void SetDateDone_P10(TDateTime value) override { dateDone_P10_ = value; statisticsValid_ = true; }
  void SetDateDone_P25(TDateTime value) override { dateDone_P25_ = value; statisticsValid_ = true; }
  void SetDateDone_P50(TDateTime value) override { dateDone_P50_ = value; statisticsValid_ = true; }
  void SetDateDone_P75(TDateTime value) override { dateDone_P75_ = value; statisticsValid_ = true; }
  void SetDateDone_P90(TDateTime value) override { dateDone_P90_ = value; statisticsValid_ = true; }
  void SetTimeLeft_Exp(double value) override { timeLeft_Exp_ = value; statisticsValid_ = true; }
  void SetTimeLeft_P10(double value) override { timeLeft_P10_ = value; statisticsValid_ = true; }
  void SetTimeLeft_P25(double value) override { timeLeft_P25_ = value; statisticsValid_ = true; }
  void SetTimeLeft_P75(double value) override { timeLeft_P75_ = value; statisticsValid_ = true; }
  void SetTimeLeft_P90(double value) override { timeLeft_P90_ = value; statisticsValid_ = true; }

  // --- plain stores ---
  void SetStatisticsValid(bool value) override { statisticsValid_ = value; }
  void SetSchedulerError(float value) override { schedulerError_ = value; }

  // --- getters ---
  double GetTimeLeft_Exp() const override { return timeLeft_Exp_; }
  TDateTime GetDateDone_Exp() const override { return dateDone_Exp_; }
  bool GetStatisticsValid() const override { return statisticsValid_; }
  double GetTimeLeft_P25() const override { return timeLeft_P25_; }
  double GetTimeLeft_P75() const override { return timeLeft_P75_; }
  double GetTimeLeft_P10() const override { return timeLeft_P10_; }
  double GetTimeLeft_P90() const override { return timeLeft_P90_; }
  TDateTime GetDateDone_P25() const override { return dateDone_P25_; }
  TDateTime GetDateDone_P50() const override { return dateDone_P50_; }
  TDateTime GetDateDone_P75() const override { return dateDone_P75_; }
  TDateTime GetDateDone_P10() const override { return dateDone_P10_; }
  TDateTime GetDateDone_P90() const override { return dateDone_P90_; }
  float GetSchedulerError() const override { return schedulerError_; }

 protected:
  TNorvaneScheduledResults() = default;

  // Copies every result of Old, StatisticsValid and the error included, without marks: for a row
  // that a reload put in Old's place (the reload rule, TNorvaneDataRegistry.h).
  void TakeScheduledResults(const TNorvaneScheduledResults& Old) {
    timeLeft_Exp_ = Old.timeLeft_Exp_;
    timeLeft_P10_ = Old.timeLeft_P10_;
    timeLeft_P25_ = Old.timeLeft_P25_;
    timeLeft_P75_ = Old.timeLeft_P75_;
    timeLeft_P90_ = Old.timeLeft_P90_;
    dateDone_Exp_ = Old.dateDone_Exp_;
    dateDone_P10_ = Old.dateDone_P10_;
    dateDone_P25_ = Old.dateDone_P25_;
    dateDone_P50_ = Old.dateDone_P50_;
    dateDone_P75_ = Old.dateDone_P75_;
    dateDone_P90_ = Old.dateDone_P90_;
    statisticsValid_ = Old.statisticsValid_;
    schedulerError_ = Old.schedulerError_;
  }

  double timeLeft_Exp_ = 0;
  double timeLeft_P10_ = 0;
  double timeLeft_P25_ = 0;
  double timeLeft_P75_ = 0;
  double timeLeft_P90_ = 0;
  TDateTime dateDone_Exp_ = 0;
  TDateTime dateDone_P10_ = 0;
  TDateTime dateDone_P25_ = 0;
  TDateTime dateDone_P50_ = 0;
  TDateTime dateDone_P75_ = 0;
  TDateTime dateDone_P90_ = 0;
  bool statisticsValid_ = false;
  float schedulerError_ = 0;
};

}  // namespace quillon
