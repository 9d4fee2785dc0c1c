#pragma once

// A status update (activity status report) in the status event list: 80 pixels high, white, with
// a green outline (pink while it is the selection's anchor). It shows the date, the reporter, the
// new state, the person assigned and the estimate of the work left beside the comment; in lists
// over several activities (paint style 3) the activity's name heads the comment.
//
// WorkDone and InfoPlotData are filled by the list after its date sort (the work reported on the
// days before the update), for hosts that draw the update's information plot.

#include <cstdint>
#include <memory>
#include <string>

#include "views/overlay/progress/TQuillon_ReportActStatusEventItem.h"
#include "widgets/timeline/QuillonReportTimeInfoPlot.h"

namespace quillon {

class INorvaneActReportEntry;

class TQuillon_ReportActStatusReportEvent final : public TQuillon_ReportActStatusEventItem {
 public:
  // Entry must not be null; EntryDate and Comment are taken from it. PaintStyle 2 for a list of one
  // activity, 3 for lists over several.
  TQuillon_ReportActStatusReportEvent(std::shared_ptr<INorvaneActReportEntry> Entry, int32_t PaintStyle);

  TQuillon_ReportActStatusEventKind Kind() const override { return TQuillon_ReportActStatusEventKind::Report; }
  float Height() const override { return 80; }
  void Paint(QPainter& Painter, const QRectF& Rect) const override;

  std::shared_ptr<INorvaneActReportEntry> ReportEntry;
  float WorkDone = 0;  // hours reported on the activity on the days before the update
  TQuillonReportTimeInfoPlotData InfoPlotData;
  int32_t UsePaintStyle = 2;
  std::string AssignedInitials;  // initials of the person the update assigns the work to
};

}  // namespace quillon
