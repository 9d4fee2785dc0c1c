#pragma once

// The two chart elements of a project report, drawn with Qt Charts from their stored content:
// - TQuillon_DataPrjReportsProgress (kind 3, "Progress"): stacked bars per report date of the work
//   done, the expected work left and the 90th-percentile work left beyond it (the three stack to
//   the 90th-percentile total), earliest date first;
// - TQuillon_DataPrjReportsPieDeveloper (kind 5, "Scheduled developers"): a pie of the work
//   scheduled per person (rounded hours, labelled with the initials), sorted by label descending.
//
// Tools (view): copy data as tab-separated text, copy image, open the graph in a window of its own;
// while editing: copy data, copy image and the default edit tools. The window is an independent
// copy owned by nobody but itself: it is deleted when closed. Exported as a heading and one picture
// of the chart. The presentation mode derives its report charts from these classes and relies on
// the constructors. Main thread only.

#include <QPointer>
#include <QStringList>

#include <vector>

#include "reports/TQuillon_DataPrjReportsPart.h"

class QChartView;

namespace quillon {

// What a chart shows, read from the stored content (pure; tests and the data copy use it).
struct TQuillon_ReportChartData {
  struct TSeries {
    QString Name;
    std::vector<double> Values;
    uint32_t Color = 0;  // ARGB; 0: the chart's own colour
  };
  QString Title;
  bool Bars = true;
  // Bars: the date labels; pie: the slice labels.
  QStringList Labels;
  std::vector<TSeries> Series;
  // Pie: one ARGB colour per label (0: the chart's own colour).
  std::vector<uint32_t> SliceColors;
};
TQuillon_ReportChartData NorvaneProjectReports_ProgressChartData(const std::string& Content);
TQuillon_ReportChartData NorvaneProjectReports_DeveloperChartData(const std::string& Content);
// The lines of the data copy: the title, a header line of the labels, one line per series with
// its values in fixed notation with 2 decimals (installed separators); fields end with a tab.
QStringList NorvaneProjectReports_ChartDataLines(const TQuillon_ReportChartData& Data, const QString& Title);
// A new chart view of the data (aligned to fill its parent), not yet placed.
QChartView* NorvaneProjectReports_MakeChartView(const TQuillon_ReportChartData& Data, QWidget* Owner);

class TQuillon_DataPrjReportsChartPart : public TQuillon_DataPrjReportsPart {
  Q_OBJECT

 public:
  void SetEditMode(bool Value) override;
  void AddContentToDocument(INorvaneBuildDocument& Document, int32_t Level) override;
  void UpdateVisual() override;

  // The chart of the stored content.
  virtual TQuillon_ReportChartData ChartData() const = 0;
  // A new chart view, not yet placed.
  QChartView* MakeChart(QWidget* Owner) const;
  // Opens the chart in a window of its own and returns it (deleted when closed). Returns at once.
  QWidget* OpenInWindow();
  void CopyData();
  void CopyImage();

  QChartView* Chart = nullptr;

 protected:
  TQuillon_DataPrjReportsChartPart(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                   std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                   TQuillon_DataPrjReportsHeader* HeaderElement,
                                   std::shared_ptr<INorvaneProjectsItem> PrjItem);
  // Builds the chart and the view tools; called by the kinds' constructors.
  void Construct();
  // "Progress graph for " / "Scheduled developers for " and "Progress for " / "Scheduled developers for ".
  virtual QString WindowCaptionStart() const = 0;
  virtual QString WindowTitleStart() const = 0;
};

class TQuillon_DataPrjReportsProgress : public TQuillon_DataPrjReportsChartPart {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsProgress(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                  std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                  TQuillon_DataPrjReportsHeader* HeaderElement,
                                  std::shared_ptr<INorvaneProjectsItem> PrjItem);
  TQuillon_ReportChartData ChartData() const override;

 protected:
  QString WindowCaptionStart() const override { return QStringLiteral("Progress graph for "); }
  QString WindowTitleStart() const override { return QStringLiteral("Progress for "); }
};

class TQuillon_DataPrjReportsPieDeveloper : public TQuillon_DataPrjReportsChartPart {
  Q_OBJECT

 public:
  TQuillon_DataPrjReportsPieDeveloper(QWidget* AOwner, std::shared_ptr<INorvaneProjectReportElementItem> ElementItem,
                                      std::shared_ptr<INorvaneProjectReportItem> ReportItem,
                                      TQuillon_DataPrjReportsHeader* HeaderElement,
                                      std::shared_ptr<INorvaneProjectsItem> PrjItem);
  TQuillon_ReportChartData ChartData() const override;

 protected:
  QString WindowCaptionStart() const override { return QStringLiteral("Scheduled developers for "); }
  QString WindowTitleStart() const override { return QStringLiteral("Scheduled developers for "); }
};

}  // namespace quillon
