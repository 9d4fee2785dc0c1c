#pragma once

// The info element (kind 0, "Info"): the report's key figures as four tiles: work done and work
// left, each with its change since the previous report, the remaining-work percentiles, and the
// project's priority (or its status when it is not running). The previous report's figures are
// the element's stored content ("FromDate", "LastReportId", "LastWork", "LastEstTotal"), written by
// the report functions; content that does not parse shows the figures without changes.
//
// A project without open priority points shows "none" (a stored priority of 0, or of 99999 and
// more). Exported as a heading and one picture of the tiles. Main thread only.

#include "reports/TQuillon_DataPrjReportsPart.h"

namespace quillon {

class TQuillon_DataPrjReportsInfo final : public TQuillon_DataPrjReportsPart {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsInfo(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                              std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                              TQuillon_DataPrjReportsHeader* HeaderElement, std::shared_ptr<INorvaneProjectsItem> PrjItem);

  void SetEditMode(bool Value) override;
  void AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) override;
  void UpdateVisual() override;

  QFrame* WorkDoneLayout = nullptr;
  QLabel* lWorkDoneVal = nullptr;
  QLabel* lWorkDoneDesc = nullptr;
  QFrame* WorkLeftLayout = nullptr;
  QLabel* lWorkLeftVal = nullptr;
  QLabel* lWorkLeftDesc = nullptr;
  QFrame* StatLayout = nullptr;
  QLabel* lStatP50Val = nullptr;
  QLabel* lStatP75Val = nullptr;
  QLabel* lStatP90Val = nullptr;
  QFrame* PrioLayout = nullptr;
  QLabel* lPrioVal = nullptr;
  QLabel* lPrioDesc = nullptr;

  // The priority-point symbol of the priority tile (the style record's colour at first).
  void SetPrioPointSymbolColor(const QColor& Color);
  QColor PrioPointSymbolColor() const;
  QWidget* PrioPointSymbol() const { return prioSymbol_; }

 private:
  QWidget* prioSymbol_ = nullptr;
  void UpdateTexts();
  TDateTime FromDate = 0;
  int32_t LastReportId = 0;
  float LastWork = 0;
  float LastEstTotal = 0;
};

// A number of hours as the info tiles show it: fixed, no decimals, the installed separators.
QString NorvaneProjectReports_Hours(double Value);

}  // namespace quillon
