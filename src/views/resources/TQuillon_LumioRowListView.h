#pragma once

// The left part of the resource view: the rows of a population as rounded bars with their kind's
// symbol, name, right-hand figure and person, stacked as the population laid them out. A click on
// the symbol collapses or expands the row, a click elsewhere selects it (Shift or Control add to the
// selection); the timeline beside it shows the selected rows' dependency lines. What opens a dialog
// or an overlay goes to the page as a signal: a double click on a row (its edit dialog), a click on
// an activity's person symbol (the reassign dialog), the right button (the description overlay,
// except in the person grouping).
//
// The rows are records (TQuillon_LumioElement.h), painted here rather than made into widgets, so a
// list of ten thousand rows costs only the rows in view. The page scrolls the list and the timeline
// together with SetVerticalScroll and reads the content's height from the population.
//
// Threads: the main thread. The population is held by QPointer: a population that is gone shows an
// empty list.

#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <map>
#include <string>

#include "views/resources/TQuillon_LumioElementPopulation.h"

namespace quillon {

class TQuillon_LumioRowListView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDefaultWidth = 440;

  explicit TQuillon_LumioRowListView(QWidget* parent = nullptr);

  void SetPopulation(TQuillon_LumioElementPopulation* Population);
  void SetVerticalScroll(float Y);
  float VerticalScroll() const { return scrollY_; }
  // The row under a point of the control, or nullptr.
  TQuillon_LumioElement* RowAt(QPointF Position) const;
  // The hint at a point of the list: over a row's kind symbol its kind, over its right end the
  // right label's hint (the analysis' while the row is tinted); empty elsewhere.
  QString HintAt(QPointF Position) const;

  QSize sizeHint() const override { return {kDefaultWidth, 400}; }

 signals:
  void RowDoubleClicked(TQuillon_LumioElement* Row);
  // The activity row is selected before the signal.
  void RightSymbolClicked(TQuillon_LumioElement* Row);
  // GlobalPosition: where the overlay should open.
  void RowContextRequested(TQuillon_LumioElement* Row, QPoint GlobalPosition);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void PaintRow(QPainter& painter, const TQuillon_LumioElement& row) const;
  // Where the activity rows' person symbol starts: 370, or less in a narrower list.
  float RightSymbolX() const;
  // Fills the style shape PathData fitted into Box (its proportions kept); false when the shape is
  // missing or empty, so the caller draws a plain stand-in.
  bool FillShape(QPainter& painter, const std::string* PathData, const QRectF& Box, uint32_t Colour) const;

  QPointer<TQuillon_LumioElementPopulation> population_;
  // Parsed style shapes by their path data: a handful of kinds, parsed once each.
  mutable std::map<std::string, QPainterPath> shapes_;
  float scrollY_ = 0;
};

}  // namespace quillon
