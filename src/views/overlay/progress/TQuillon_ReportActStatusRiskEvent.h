#pragma once

// A discrete-risk status report in the status event list: 44 pixels high, white, green outline
// (pink while it is the selection's anchor); the risk symbol, date, reporter and the risk's name on
// the first line, the outcome ("Risk resolved to OK", "Risk resolved to FAIL" or the new level)
// and the comment on the second.

#include <memory>

#include "views/overlay/progress/TQuillon_ReportActStatusEventItem.h"

namespace quillon {

class INorvaneRiskReportEntry;

class TQuillon_ReportActStatusRiskEvent final : public TQuillon_ReportActStatusEventItem {
 public:
  // Entry must not be null; EntryDate and Comment are taken from it.
  explicit TQuillon_ReportActStatusRiskEvent(std::shared_ptr<INorvaneRiskReportEntry> Entry);

  TQuillon_ReportActStatusEventKind Kind() const override { return TQuillon_ReportActStatusEventKind::Risk; }
  float Height() const override { return 44; }
  void Paint(QPainter& Painter, const QRectF& Rect) const override;
  // "Risk resolved to FAIL", "Risk resolved to OK" or "Risk " + level + "%".
  QString StatusText() const;

  std::shared_ptr<INorvaneRiskReportEntry> RiskReportEntry;
  QPainterPath SymbolShape;  // the style record's discrete-risk circle
};

}  // namespace quillon
