#pragma once

// The control that shows an activity information plot (QuillonReportTimeInfoPlot.h): it owns the
// plot's data record, which its host fills, and paints the hours plot, or the dates plot when the
// record's PlotAsDates is set. The dates plot starts today (the program's clock) and shows the
// general holidays of the rules the host hands in. UI thread only.

#include <memory>
#include <vector>

#include <QWidget>

#include "core/FormatSettings.h"
#include "widgets/timeline/QuillonReportTimeInfoPlot.h"

namespace quillon {

class INorvaneScheduleRuleItem;

class QuillonReportTimeInfoPlotWidget final : public QWidget {
  Q_OBJECT

 public:
  explicit QuillonReportTimeInfoPlotWidget(QWidget* parent = nullptr);

  // The record to fill; call update() after changing it.
  TQuillonReportTimeInfoPlotData& Data() { return data_; }
  const TQuillonReportTimeInfoPlotData& Data() const { return data_; }
  // The schedule rules of the dates plot (the registry's GetScheduleRulesList).
  void SetRules(std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> rules) { rules_ = std::move(rules); }
  // Numbers and dates of the legend; the program's format settings unless set.
  void SetFormatSettings(std::shared_ptr<const FormatSettings> format) { format_ = std::move(format); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TQuillonReportTimeInfoPlotData data_;
  std::vector<std::shared_ptr<INorvaneScheduleRuleItem>> rules_;
  std::shared_ptr<const FormatSettings> format_;
};

}  // namespace quillon
