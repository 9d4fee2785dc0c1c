#pragma once

// A row of reported work in the status event list: icon, date, hours, reporter badge and initials,
// then the row's name (lists over several activities) and the comment. 26 pixels high; filled
// light purple while selected, outlined in pink while it is the selection's anchor.

#include <memory>

#include "views/overlay/progress/TQuillon_ReportActStatusEventItem.h"

namespace quillon {

class INorvaneTimeReportEntry;

class TQuillon_ReportActStatusWorkEvent final : public TQuillon_ReportActStatusEventItem {
 public:
  // Entry must not be null; EntryDate and Comment are taken from it.
  explicit TQuillon_ReportActStatusWorkEvent(std::shared_ptr<INorvaneTimeReportEntry> Entry);

  TQuillon_ReportActStatusEventKind Kind() const override { return TQuillon_ReportActStatusEventKind::Work; }
  void Paint(QPainter& Painter, const QRectF& Rect) const override;
  float Hours() const override;

  std::shared_ptr<INorvaneTimeReportEntry> WorkEntry;
};

}  // namespace quillon
