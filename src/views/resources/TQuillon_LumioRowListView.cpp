/*
 * Paints the visible rows of a population as bars with symbols, texts and figures, and turns mouse
 * input into calls to the population or into signals. Rows are placed in content coordinates:
 * painting shifts by the scroll position and RowAt adds the same value back, so a click meets the
 * row that is drawn there. Painting, hints and clicks also share RightSymbolX and the row's left
 * margin, and must go on doing so. Without a population only the background is painted and no row
 * is found.
 */
#include "views/resources/TQuillon_LumioRowListView.h"

#include <QLinearGradient>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <QPainterPath>
#include <QToolTip>

#include "core/config/TQuillon_StyleConfig.h"
#include "widgets/SvgPathData.h"

namespace quillon {

namespace {

constexpr float kSymbolSize = 32;
constexpr float kRightSymbolX = 370;
constexpr float kRightTextWidth = 35;

// fromRgba keeps the alpha byte, which the QColor constructor taking a plain QRgb ignores.
QColor Argb(uint32_t colour) { return QColor::fromRgba(colour); }

// Rows that are shown and reach into [top, bottom), in list order.
template <class Visit>
void ForRowsInView(const TQuillon_LumioElementList& rows, double top, double bottom, const Visit& visit) {
  for (const auto& row : rows) {
    // Skips the hidden row's descendants as well.
    if (!row->IsShown()) continue;
    // Ends the walk of this list, which relies on its rows being ordered from top to bottom.
    if (row->Top > bottom) return;
    if (row->Top + row->Height >= top) visit(*row);
    // Visited even if the row itself ends above the view, since its children lie further down and
    // may reach into it.
    if (!row->Collapsed()) ForRowsInView(row->ChildElements, top, bottom, visit);
  }
}

}  // namespace

TQuillon_LumioRowListView::TQuillon_LumioRowListView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LumioRowListView"));
  setAccessibleName(tr("Resource rows"));
  // Qt no longer clears the widget before painting, so paintEvent has to fill the whole area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TQuillon_LumioRowListView::SetPopulation(TQuillon_LumioElementPopulation* Population) {
  // Without this the old population would go on redrawing and scrolling the view, and setting the
  // same one twice would connect it twice. Null only detaches.
  if (population_) disconnect(population_, nullptr, this, nullptr);
  population_ = Population;
  if (Population) {
    connect(Population, &TQuillon_LumioElementPopulation::RedrawRequest, this, [this] { update(); });
    connect(Population, &TQuillon_LumioElementPopulation::ScrollRequest, this,
            [this](double contentY) { SetVerticalScroll(static_cast<float>(std::max(0.0, contentY))); });
  }
  update();
}

// In the widget's coordinates. At a width of 400 this gives 400 - 32 - 35 - 3 = 330; from a width
// of 440 on it stays at 370.
float TQuillon_LumioRowListView::RightSymbolX() const {
  // A list narrower than its default moves the person symbol and the figure left with its edge.
  return std::min(kRightSymbolX, static_cast<float>(width()) - kSymbolSize - kRightTextWidth - 3);
}

// Takes the value as it is; the scroll request's handler has already raised negative positions to
// 0.
void TQuillon_LumioRowListView::SetVerticalScroll(float Y) {
  scrollY_ = Y;
  update();
}

// Null when there is no population. The distance that the search also reports is not needed here.
TQuillon_LumioElement* TQuillon_LumioRowListView::RowAt(QPointF Position) const {
  if (!population_) return nullptr;
  double distance = 0;
  return population_->FindElementAt(distance, Position.y() + scrollY_);
}

void TQuillon_LumioRowListView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  if (!population_) return;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(0, -scrollY_);
  ForRowsInView(population_->LumioElements(), scrollY_, scrollY_ + height(),
                [&](const TQuillon_LumioElement& row) { PaintRow(painter, row); });
}

// Works in content coordinates, as paintEvent has already shifted the painter. Later parts are
// painted over earlier ones: bar, main symbol, arrow, warning, right symbol, texts.
void TQuillon_LumioRowListView::PaintRow(QPainter& painter, const TQuillon_LumioElement& row) const {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  const float left = row.LeftMargin();
  const QRectF bar(left, row.Top, width() - left, row.Height);
  // Rounded on the left only: the bar runs on into the timeline.
  QPainterPath shape;
  shape.moveTo(bar.right(), bar.top());
  shape.lineTo(bar.left() + 16, bar.top());
  // From the top (90 degrees) counter-clockwise through the left to the bottom of a 32 pixel box,
  // which is a half circle of radius 16.
  shape.arcTo(QRectF(bar.left(), bar.top(), 32, 32), 90, 180);
  shape.lineTo(bar.right(), bar.bottom());
  shape.closeSubpath();
  // Selection comes first: a selected row does not show its analysis tint.
  if (row.Selected()) {
    painter.fillPath(shape, QColor(233, 216, 238));
    painter.setPen(QPen(Argb(style.ColorQZK_Pink), 1));
    painter.drawPath(shape);
  } else if (row.AnalysisColour != 0) {
    // Only the right end is tinted by the analysis.
    QLinearGradient tint(bar.left() + bar.width() * 0.91, 0, bar.left() + bar.width() * 0.96, 0);
    // On a bar 1000 wide the row's own colour holds up to 910, blends until 960 and is the
    // analysis colour from there on.
    tint.setColorAt(0, Argb(row.Fill));
    tint.setColorAt(1, Argb(row.AnalysisColour));
    painter.fillPath(shape, tint);
  } else {
    painter.fillPath(shape, Argb(row.Fill));
  }

  const QRectF symbol(left, row.Top, kSymbolSize, kSymbolSize);
  // Drops the outline pen that a selected bar leaves behind, so the fallback shapes below are
  // filled without a border.
  painter.setPen(Qt::NoPen);
  if (!FillShape(painter, row.MainSymbolPath, symbol.adjusted(2, 2, -2, -2), row.MainSymbolFill)) {
    painter.setBrush(Argb(row.MainSymbolFill));
    painter.drawEllipse(symbol.adjusted(4, 4, -4, -4));
  }
  if (row.ExpandArrowVisible) {
    const QRectF arrowBox = QRectF(symbol.center() - QPointF(6, 6), QSizeF(12, 12));
    // FillShape returns false when there is no usable path, and a plain triangle takes its place.
    // The warning and person symbols work the same way.
    if (!FillShape(painter, &style.SmallArrowExpandShape, arrowBox, style.SmallArrowExpandColor)) {
      painter.setBrush(Argb(style.SmallArrowExpandColor));
      const QPointF c = symbol.center();
      const QPointF arrow[3] = {c + QPointF(-5, -3), c + QPointF(5, -3), c + QPointF(0, 4)};
      painter.drawPolygon(arrow, 3);
    }
  }
  if (row.WarningTriangleVisible) {
    const QRectF triangleBox(symbol.left() + 3, symbol.top() + 2, 12, 10);
    if (!FillShape(painter, &style.WarningTriangleShape, triangleBox, style.WarningColor)) {
      painter.setBrush(Argb(style.WarningColor));
      const QPointF tip(symbol.left() + 3 + 6, symbol.top() + 2);
      const QPointF triangle[3] = {tip, tip + QPointF(6, 10), tip + QPointF(-6, 10)};
      painter.drawPolygon(triangle, 3);
    }
  }

  // Not moved by the row's left margin, so the right symbols of all levels stand in one column.
  const float rightX = RightSymbolX();  // the row's x of its right symbol, in the control
  if (row.Kind() == LET_ACT && row.PersonItem) {
    const QRectF person = QRectF(rightX, row.Top, kSymbolSize, kSymbolSize).adjusted(4, 4, -4, -4);
    if (!FillShape(painter, row.RightSymbolPath, person, row.RightSymbolFill)) {
      painter.setBrush(Argb(row.RightSymbolFill));
      painter.drawEllipse(person.adjusted(2, 2, -2, -2));
    }
  } else if (row.Kind() != LET_ACT && row.RightSymbolPath) {
    // A deadline's or a start point's own symbol.
    FillShape(painter, row.RightSymbolPath, QRectF(rightX, row.Top, kSymbolSize, kSymbolSize).adjusted(4, 4, -4, -4),
              row.RightSymbolFill);
  }
  QFont font = painter.font();
  // Set for each row, not only for top-level ones, because one painter serves all rows and would
  // keep the previous row's bold type.
  font.setBold(row.Level == 0);
  painter.setFont(font);
  painter.setPen(palette().color(QPalette::Text));
  // The width is held at 0 or more, since in a very narrow list the right symbol can lie left of
  // the text's start.
  const QRectF mainText(symbol.right() + 8, row.Top, std::max<qreal>(0, rightX - symbol.right() - 8), kSymbolSize);
  painter.drawText(mainText, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   painter.fontMetrics().elidedText(QString::fromStdString(row.MainText), Qt::ElideRight,
                                                    static_cast<int>(mainText.width())));
  // A figure wider than its 35 pixels is still drawn in full. An analysis text, if there is one,
  // replaces the normal figure.
  painter.drawText(QRectF(rightX + kSymbolSize, row.Top, kRightTextWidth, kSymbolSize),
                   Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromStdString(row.AnalysisText.empty() ? row.RightText : row.AnalysisText));
}

bool TQuillon_LumioRowListView::FillShape(QPainter& painter, const std::string* PathData, const QRectF& Box,
                                          uint32_t Colour) const {
  if (!PathData || PathData->empty()) return false;
  // Parsed paths are kept by their text, so each distinct path is converted once and not on every
  // repaint.
  auto found = shapes_.find(*PathData);
  if (found == shapes_.end())
    found = shapes_.emplace(*PathData, SvgPathToPainterPath(QString::fromStdString(*PathData))).first;
  const QPainterPath& path = found->second;
  const QRectF bounds = path.boundingRect();
  if (path.isEmpty() || bounds.width() <= 0 || bounds.height() <= 0) return false;
  // The smaller ratio fits the whole shape without distortion: a path of 100 by 50 in a box of 28
  // by 28 is scaled by 0.28 and drawn 28 by 14, centred.
  const qreal fit = std::min(Box.width() / bounds.width(), Box.height() / bounds.height());
  painter.save();
  // The steps act on the path in reverse order: its centre goes to the origin, it is scaled there,
  // then moved to the middle of the box.
  painter.translate(Box.center());
  painter.scale(fit, fit);
  painter.translate(-bounds.center());
  painter.fillPath(path, Argb(Colour));
  painter.restore();
  return true;
}

QString TQuillon_LumioRowListView::HintAt(QPointF Position) const {
  const TQuillon_LumioElement* row = RowAt(Position);
  if (!row) return {};
  const double x = Position.x() - row->LeftMargin();
  // The same range as the symbol's click area in mousePressEvent. The right hint covers everything
  // from the right symbol to the edge, so it includes the figure.
  if (x >= -3 && x < 39) return QString::fromStdString(row->MainHint);
  if (Position.x() >= RightSymbolX())
    return QString::fromStdString(row->AnalysisHint.empty() ? row->RightHint : row->AnalysisHint);
  return {};
}

bool TQuillon_LumioRowListView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const QString hint = HintAt(help->pos());
  if (hint.isEmpty()) {
    QToolTip::hideText();
    // Leaves the event unaccepted, so a parent widget may still show a tooltip of its own.
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), hint, this);
  }
  return true;
}

void TQuillon_LumioRowListView::mousePressEvent(QMouseEvent* event) {
  TQuillon_LumioElement* row = RowAt(event->position());
  if (!row || !population_) {
    QWidget::mousePressEvent(event);
    return;
  }
  if (event->button() == Qt::RightButton) {
    // A person's own row has no description; the rows of its work have theirs.
    if (row->Kind() != LET_PERSON) emit RowContextRequested(row, event->globalPosition().toPoint());
    // Accepted for a person's row too, although nothing is emitted for it. A right click does not
    // change the selection.
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // The symbol's click circle reaches 3 pixels beyond it to the left and top, 42 wide.
  const double x = event->position().x() - row->LeftMargin();
  const double rightSymbolX = RightSymbolX() - row->LeftMargin();
  if (x >= -3 && x < 39) {
    population_->SymbolClick(row);
  } else if (row->Kind() == LET_ACT && x >= rightSymbolX && x < rightSymbolX + kSymbolSize) {
    // An already selected row gets no RowClick, so a selection of several rows is left as it is
    // before the signal goes out.
    if (!row->Selected()) population_->RowClick(row, false, false);
    emit RightSymbolClicked(row);
  } else {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    population_->RowClick(row, modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
  }
  event->accept();
}

// Qt delivers this in place of the second press, so the first press has already done its click.
// Without a row, or with another button, the base class passes the event on to mousePressEvent as
// an ordinary press.
void TQuillon_LumioRowListView::mouseDoubleClickEvent(QMouseEvent* event) {
  TQuillon_LumioElement* row = event->button() == Qt::LeftButton ? RowAt(event->position()) : nullptr;
  if (!row) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  emit RowDoubleClicked(row);
  event->accept();
}

}  // namespace quillon
