#pragma once

// One row of the status event list: a piece of reported work, an activity status update or a
// discrete-risk status report. Rows are plain objects, not widgets: the list's view
// (TQuillon_ReportActStatusEventListView) lays them out one below the other, paints the visible
// ones through Paint and hands mouse releases and hovering to the list's controller
// (TQuillon_ReportActStatusEventPopulation), which owns the rows.
//
// Geometry: a row is drawn in its rectangle (the view keeps 2 pixels above it and to its left and
// right); x positions in the painters count from the rectangle's left edge, in logical pixels.
// Painting costs a handful of texts and one path per row and allocates only the texts.
//
// Threads: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <QPainterPath>
#include <QRectF>

#include "core/DateTime.h"

class QPainter;

namespace quillon {

// The three kinds of row.
enum class TQuillon_ReportActStatusEventKind : uint8_t { Work, Report, Risk };

class TQuillon_ReportActStatusEventItem {
 public:
  virtual ~TQuillon_ReportActStatusEventItem() = default;

  virtual TQuillon_ReportActStatusEventKind Kind() const = 0;
  // The row's height in logical pixels (26 unless the kind says otherwise).
  virtual float Height() const { return 26; }
  // Draws the row in Rect, its fill and outline by the selection flags first.
  virtual void Paint(QPainter& Painter, const QRectF& Rect) const = 0;
  // Hours of a work row; 0 for the other kinds.
  virtual float Hours() const { return 0; }

  bool IsReport = false;  // true only for status-update rows
  TDateTime EntryDate = 0;
  bool Selected = false;        // member of the selection
  bool ActiveSelected = false;  // the most recently clicked selected row (the anchor)
  std::string DeveloperInitials;  // empty for a reporter the registry does not know
  uint32_t DeveloperColor = 0;    // ARGB
  std::string Comment;
  std::string ActName;  // the row's name in lists over several activities; empty otherwise
  QPainterPath PersonShape;  // the reporter badge's symbol, in its own coordinates
  // Set on rows of lists built by ShowListForByAfter: the controller reports entering and leaving.
  bool ReportsMouseOver = false;

 protected:
  // The rounded rectangle (radii 13) in Fill, outlined in Outline when DrawOutline.
  static void PaintFrame(QPainter& Painter, const QRectF& Rect, uint32_t Fill, uint32_t Outline, bool DrawOutline);
  // The date in x 26-106 and the reporter badge (pill x 158-218, initials from x 180 to
  // InitialsRight) on the line from Top to Top + LineHeight.
  void PaintDateAndBadge(QPainter& Painter, const QRectF& Rect, float Top, float LineHeight,
                         float InitialsRight) const;
  // One line of text in [Left, Right] x [Top, Bottom], left-aligned, vertically centred, elided.
  static void PaintLine(QPainter& Painter, const QRectF& Rect, float Left, float Right, float Top, float Bottom,
                        const QString& Text, bool Bold);
  // Icon Index of the list's icons (0 work, 1 status update) in (2, 2)-(24, 24).
  static void PaintIcon(QPainter& Painter, const QRectF& Rect, int Index);
  static uint32_t TextColour();
};

// The list's number format for hours: one decimal.
QString StatusEventHoursText(double Hours);
// The list's date format: the locale's short date.
QString StatusEventDateText(TDateTime Date);

}  // namespace quillon
