/*
 * Paints one row of the project tree from left to right: colour band, priority symbol, name, text
 * columns and, unless the view has a single column, the bar plot. PaintProjectTreeRow moves the
 * origin to the row's corner and carries a running x through the columns to the start of the plot.
 * It stores that start in the shared plot state, where the wheel zoom reads it. The bar helpers
 * share one geometry record and turn hours into pixels with the common scale. Symbols are paths
 * parsed from the style, and their filled pictures are kept in Qt's pixmap cache.
 */
#include "views/tree/QuillonProjectTreeRowPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTransform>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "views/tree/TQuillon_ProjectTreeViewItem.h"
#include "widgets/SvgPathData.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

// One line of text in Rect, cut with an ellipsis where it does not fit (a row keeps its height).
void DrawElidedText(QPainter& Painter, const QRectF& Rect, Qt::Alignment Align, const QString& Text) {
  const QString shown = QFontMetricsF(Painter.font()).elidedText(Text, Qt::ElideRight, Rect.width());
  Painter.drawText(Rect, Align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// These are 0xAARRGGBB values, all fully opaque.
constexpr QRgb DoneBarColour = 0xFF91AC8C;
constexpr QRgb ExpectedBarColour = 0xFFF7CA88;
constexpr QRgb SelectedPlotColour = 0xFFE9D8EE;
constexpr QRgb PlotColour = 0xFFFFFFFF;
constexpr QRgb LineColour = 0xFF000000;

// Fills Target with Path scaled to fit it (aspect kept, centred).
void FillFittedDirect(QPainter& Painter, const QPainterPath& Path, const QRectF& Bounds, const QRectF& Target,
                      const QColor& Colour) {
  // The smaller ratio fits both directions: a path of 20 × 10 in a target of 16 × 16 gives
  // min(0.8, 1.6) = 0.8 and is drawn as 16 × 8. Bounds must have a width and height above 0.
  const double scale = std::min(Target.width() / Bounds.width(), Target.height() / Bounds.height());
  Painter.save();
  // The transforms reach the path in reverse order: its centre goes to the origin, then it is
  // scaled, then it moves to the centre of the target.
  Painter.translate(Target.center());
  Painter.scale(scale, scale);
  Painter.translate(-Bounds.center());
  Painter.fillPath(Path, Colour);
  Painter.restore();
}

// Path fills it into Target, centred, keeping its proportions. The same few symbols are drawn on
// thousands of rows: under a plain translation they come from a pixmap cache, so a scrolled frame
// does not flatten their curves again for every row.
void FillFitted(QPainter& Painter, const QPainterPath& Path, const QRectF& Target, const QColor& Colour) {
  const QRectF bounds = Path.boundingRect();
  // Keeps the divisions in FillFittedDirect from meeting a zero width or height; such a shape
  // draws nothing.
  if (Path.isEmpty() || bounds.width() <= 0 || bounds.height() <= 0) return;
  const QTransform& transform = Painter.transform();
  // A stored picture fits only where the painter does no more than move. Under scaling or rotation
  // it would be resampled, so the path is filled directly.
  if (transform.type() > QTransform::TxTranslate || Painter.device() == nullptr) {
    FillFittedDirect(Painter, Path, bounds, Target, Colour);
    return;
  }
  const qreal ratio = Painter.device()->devicePixelRatioF();
  const QSize pixels = (Target.size() * ratio).toSize();
  if (pixels.isEmpty()) return;
  // Where the target starts inside its device pixel, so that the cached picture lands exactly where
  // the direct fill would.
  const QPointF origin = transform.map(Target.topLeft()) * ratio;
  // An origin of 10.25 device pixels gives a phase of 0.25. Rounding down instead of cutting off
  // the fraction keeps the phase within 0 to 1 for negative positions too: -0.25 gives 0.75.
  const QPointF phase(origin.x() - std::floor(origin.x()), origin.y() - std::floor(origin.y()));
  // The shape enters the key by its element count and bounds, not by its points, followed by
  // target size, colour, pixel ratio and phase. The phase is rounded to hundredths so that rows
  // with nearly the same offset share a picture. Anything new that changes the picture has to be
  // added here, or a stored one would be drawn in its place.
  const QString key = QStringLiteral("qzk-tree-symbol-%1-%2-%3-%4-%5-%6-%7-%8-%9")
                          .arg(Path.elementCount())
                          .arg(bounds.x())
                          .arg(bounds.y())
                          .arg(bounds.width())
                          .arg(bounds.height())
                          .arg(QString::number(Target.width()) + 'x' + QString::number(Target.height()))
                          .arg(Colour.rgba(), 8, 16)
                          .arg(ratio)
                          .arg(QString::number(phase.x(), 'f', 2) + ',' + QString::number(phase.y(), 'f', 2));
  QPixmap picture;
  if (!QPixmapCache::find(key, &picture)) {
    // The phase moves the shape right and down by up to one device pixel, which the extra row and
    // column take up.
    picture = QPixmap(pixels + QSize(1, 1));
    // From here on painting into the picture uses logical units, which is why the phase is divided
    // by the ratio below.
    picture.setDevicePixelRatio(ratio);
    // A new pixmap starts with undefined content.
    picture.fill(Qt::transparent);
    QPainter cache(&picture);
    cache.setRenderHints(Painter.renderHints());
    FillFittedDirect(cache, Path, bounds, QRectF(phase / ratio, Target.size()), Colour);
    // Painting must have ended before the pixmap is copied into the cache.
    cache.end();
    QPixmapCache::insert(key, picture);
  }
  // Stepping back by the phase puts the picture's corner on a whole device pixel, so it is copied
  // without blurring.
  Painter.drawPixmap(Target.topLeft() - phase / ratio, picture);
}

// The project a row's plot belongs to; 0 for rows of no project.
int32_t PlotProjectId(const TQuillon_ProjectTreeViewItem& Row) {
  const auto& node = Row.Node();
  if (!node) return 0;
  switch (node->GetNodeType()) {
    case NPTNODE_PROJECT: {
      const auto& project = static_cast<const INorvanePTProjectNode&>(*node).GetProjectItem();
      return project ? project->GetPrjID() : 0;
    }
    case NPTNODE_ACTGROUP:
    case NPTNODE_ACT:
    case NPTNODE_MILESTONE:
    case NPTNODE_EXTACT:
    case NPTNODE_DISCRISK: {
      // The cast also gives null for a node without an item, which then counts as belonging to no
      // project.
      const auto* item = dynamic_cast<const INorvaneProjectsSubItem*>(node->GetNodeItem().get());
      return item != nullptr ? item->GetPrjId() : 0;
    }
    default: return 0;
  }
}

// Positions are in the row's own coordinates, so W is also the x of the right edge. For a row 24
// high, M is 12 and B is 7, which centres the 10-pixel box on the line.
struct TPlotGeometry {
  double X0;  // plot start
  double W;   // row width
  double S;   // pixels per hour
  double M;   // bar centre line
  double B;   // box top
};

// Draws the done hours and, directly after them, the expected hours. With X0 = 500 and S = 4, 10
// hours done and 5 expected give bars from 500 to 540 and from 540 to 560. Each length is capped
// at the row width, so very large hour totals do not make huge rectangles.
void DrawWorkBars(QPainter& Painter, const TPlotGeometry& G, double Done, double Expected) {
  double e1 = G.X0 + std::min(G.W, Done * G.S);
  // A done bar of half a pixel or less is left out, and e1 returns to the plot start so that the
  // expected bar begins there without a gap.
  if (e1 - G.X0 > 0.5)
    Painter.fillRect(QRectF(QPointF(G.X0, G.M - 3), QPointF(e1, G.M + 3)), QColor::fromRgba(DoneBarColour));
  else
    e1 = G.X0;
  const double e2 = G.X0 + std::min(G.W, (Done + Expected) * G.S);
  if (e2 - e1 > 0.5)
    Painter.fillRect(QRectF(QPointF(e1, G.M - 3), QPointF(e2, G.M + 3)), QColor::fromRgba(ExpectedBarColour));
}

// Draws a box from P25 to P75 with lines out to P10 and P90, each closed by an upright stroke.
// Start is already a pixel position while the percentiles are hours counted from it: with Start =
// 540 and S = 4, a P10 of 2 hours stands at 548. The lines use whatever pen the painter holds.
void DrawBoxPlot(QPainter& Painter, const TPlotGeometry& G, double Start, double P10, double P25, double P75,
                 double P90) {
  const double top = G.B;
  const double bottom = G.B + 10;
  const double middle = G.B + 5;
  const auto at = [&](double hours) { return Start + hours * G.S; };
  Painter.drawLine(QPointF(at(P10), top), QPointF(at(P10), bottom));
  Painter.drawLine(QPointF(at(P10), middle), QPointF(at(P25), middle));
  Painter.drawLine(QPointF(at(P25), top), QPointF(at(P25), bottom));
  Painter.drawLine(QPointF(at(P75), top), QPointF(at(P75), bottom));
  Painter.drawLine(QPointF(at(P25), top), QPointF(at(P75), top));
  Painter.drawLine(QPointF(at(P25), bottom), QPointF(at(P75), bottom));
  Painter.drawLine(QPointF(at(P75), middle), QPointF(at(P90), middle));
  Painter.drawLine(QPointF(at(P90), top), QPointF(at(P90), bottom));
}

void DrawDistBoxPlot(QPainter& Painter, const TPlotGeometry& G, double Start,
                     const TNorvaneModelInterfaceDistArray& Dist) {
  // Index n of the array stands for the percentile 5 × n, so 2, 5, 15 and 18 are P10, P25, P75 and
  // P90, and 10 is the median. Index 0 is the exception: DrawBars reads it as the expected hours.
  DrawBoxPlot(Painter, G, Start, Dist[2], Dist[5], Dist[15], Dist[18]);
  const double median = Start + Dist[10] * G.S;
  const double middle = G.B + 5;
  // The median stroke reaches one pixel beyond the box above and below, which sets it apart from
  // the box's sides.
  Painter.drawLine(QPointF(median, middle - 6), QPointF(median, middle + 6));
}

void DrawBars(QPainter& Painter, const TPlotGeometry& G, const TQuillon_ProjectTreeViewItem& Row,
              const TQuillon_ProjectTreePlotState& Plot) {
  const auto& node = Row.Node();
  if (!node) return;
  // Used as a factor: 0 removes the done bar and at the same time pulls the expected bar and the
  // box back to the plot start.
  const double showDone = Plot.PlotShowWorkDone ? 1.0 : 0.0;
  switch (node->GetNodeType()) {
    case NPTNODE_ACT: {
      const auto& act = static_cast<const INorvanePTActNode&>(*node).GetActItem();
      if (!act) return;
      const TNorvaneActStatus s = act->GetStatus();
      const double done = showDone * act->GetWorkDone();
      // Only these statuses show time left; an activity in another status shows its done bar at
      // most.
      if (s == ACTSTATUS_NORMAL || s == ACTSTATUS_COMPLEBUTRISK || s == ACTSTATUS_ONGOING) {
        DrawWorkBars(Painter, G, done, act->GetTimeLeft_Exp());
        // The percentiles count time left, so the box starts where the done hours end.
        DrawBoxPlot(Painter, G, G.X0 + done * G.S, act->GetTimeLeft_P10(), act->GetTimeLeft_P25(),
                    act->GetTimeLeft_P75(), act->GetTimeLeft_P90());
      } else if (Plot.PlotShowWorkDone) {
        DrawWorkBars(Painter, G, act->GetWorkDone(), 0);
      }
      return;
    }
    case NPTNODE_PROJECT: {
      const auto& project = static_cast<const INorvanePTProjectNode&>(*node).GetProjectItem();
      if (!project) return;
      // The done hours come from the row, not from the project item, so AlreadyDone must be filled
      // before the row is painted.
      const double done = showDone * Row.AlreadyDone;
      const TNorvaneProjectStatus status = project->GetPrjStatus();
      // A finished project has no time left to plot and keeps only its done bar.
      if (status == PRJSTATUS_DONE || status == PRJSTATUS_CLOSED) {
        DrawWorkBars(Painter, G, done, 0);
        return;
      }
      const TNorvaneModelInterfaceDistArray dist = project->GetTimeLeftDist();
      DrawWorkBars(Painter, G, done, dist[0]);
      DrawDistBoxPlot(Painter, G, G.X0 + done * G.S, dist);
      return;
    }
    case NPTNODE_ACTGROUP: {
      const auto& group = static_cast<const INorvanePTActGroupNode&>(*node).GetActGroupItem();
      if (!group) return;
      const double done = showDone * Row.AlreadyDone;
      const TNorvaneModelInterfaceDistArray dist = group->GetTimeLeftDist();
      DrawWorkBars(Painter, G, done, dist[0]);
      DrawDistBoxPlot(Painter, G, G.X0 + done * G.S, dist);
      return;
    }
    case NPTNODE_DISCRISK: {
      const auto& risk = static_cast<const INorvanePTDiscRiskNode&>(*node).GetDiscRiskItem();
      if (!risk) return;
      const bool resolved = risk->GetRiskResolved();
      const bool failed = risk->GetRiskResult();
      // A risk that was resolved without failing adds no work, so its plot stays empty.
      if (resolved && !failed) return;
      TNorvaneModelInterfaceDistArray dist{};
      risk->GetTimeLeftDist(dist);
      const double done = showDone * Row.AlreadyDone;
      // An open risk shows only the spread of its possible hours; the expected bar appears once
      // the risk has failed.
      DrawWorkBars(Painter, G, done, resolved ? dist[0] : 0);
      DrawDistBoxPlot(Painter, G, G.X0 + done * G.S, dist);
      return;
    }
    default: return;
  }
}

}  // namespace

// Parses all five path texts on each call, so keep the result and hand it over through
// Options.Shapes instead of calling this for each row.
TQuillon_ProjectTreeSymbolShapes TQuillon_ProjectTreeSymbolShapes::FromStyle() {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  const auto parse = [](const std::string& data) { return SvgPathToPainterPath(QString::fromStdString(data)); };
  // Values are matched to the members by position alone; swapping two of them compiles and draws
  // the wrong symbols.
  return TQuillon_ProjectTreeSymbolShapes{parse(style.PersonShape), parse(style.TeamPersonShape),
                                          parse(style.ImaginaryPersonShape), parse(style.UnassignedPersonShape),
                                          parse(style.MilestonePrioPointShape)};
}

bool ProjectTreeRowPlotDimmed(const TQuillon_ProjectTreeViewItem& Row, const TQuillon_ProjectTreePlotState& Plot) {
  if (!Plot.PlotHighlightSelectedProject) return false;
  const int32_t project = PlotProjectId(Row);
  // A row of no project is dimmed even while SelectedProjectId is still 0; without the first test
  // the two zeros would count as a match.
  return project == 0 || project != Plot.SelectedProjectId;
}

void PaintProjectTreeRow(QPainter& Painter, const QRectF& Rect, const TQuillon_ProjectTreeViewItem& Row,
                         const TQuillon_ProjectTreeRowPaintOptions& Options, TQuillon_ProjectTreePlotState& Plot) {
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  const QColor textColour = QColor::fromRgba(style.ColorQZK_Text);
  const double W = Rect.width();
  const double H = Rect.height();
  const int depth = Row.Depth();
  const double c = Options.Indentation;

  Painter.save();
  Painter.translate(Rect.topLeft());
  QFont font = Painter.font();
  font.setPointSizeF(12);
  Painter.setFont(font);

  // Shifts the columns left by one indentation for each level below the first: with FirstColumnX =
  // 300, an indentation of 20 and depth 3, the first column starts at 260. Columns line up across
  // levels as long as Rect starts that much further right on deeper rows.
  double x0 = Options.FirstColumnX - (depth - 1) * c;
  // Room for a check box moves the band and the name only; the columns are placed from
  // FirstColumnX.
  const double k = Options.CheckBoxes ? 20 : 0;

  // The group's colour band, fading out to the right.
  if (Row.GroupColor != 0) {
    const QColor colour = QColor::fromRgba(static_cast<QRgb>(Row.GroupColor & 0xFFFFFFFFu));
    // Both ends share the same hue and differ only in alpha, so the band fades without changing
    // colour.
    QColor clear = colour;
    clear.setAlpha(0);
    const QRectF band(QPointF(k + 42, 1), QPointF(2 * H + 42, H));
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, clear);
    Painter.fillRect(band, gradient);
  }
  // The priority-point symbol.
  if (Row.PrioPoint && Options.Shapes != nullptr)
    FillFitted(Painter, Options.Shapes->PrioPointShape, QRectF(QPointF(c - 2, 0), QPointF(c - 2 + H, H)),
               QColor::fromRgba(style.MilestonePrioPointColor));
  // The name.
  Painter.setPen(textColour);
  // The name ends where the first column begins, so deeper rows cut it sooner.
  DrawElidedText(Painter, QRectF(QPointF(k + 42, 0), QPointF(x0, H)), Qt::AlignLeft,
                 QString::fromStdString(Row.NodeName));

  // The six columns.
  for (size_t n = 0; n < Options.ColumnType.size(); ++n) {
    const TQuillon_ProjectTreeColumnType type = Options.ColumnType[n];
    const double w = ProjectTreeColumnWidth(type);
    // ColumnText is read in step with ColumnType and needs at least as many entries.
    const QString text = QString::fromStdString(Row.ColumnText[n]);
    // A person column without a person is drawn as plain text by the other branch.
    if (type == QZK_PTCT_PERSON && Row.PersonItem) {
      const INorvanePersonsItem& person = *Row.PersonItem;
      // Brush, opacity and antialiasing set for the badge must not carry over to the text and the
      // plot.
      Painter.save();
      Painter.setRenderHint(QPainter::Antialiasing);
      Painter.setPen(Qt::NoPen);
      // Made pale: a colour index comes back at half opacity; a stored full colour passes through
      // opaque, so it is halved here too, or the initials would stand on a dark fill.
      QColor pale = QColor::fromRgba(ColorFromIndex(person.GetColor(), 0, 0.3, 0.5));
      if (pale.alpha() == 255) pale.setAlphaF(0.5f);
      Painter.setBrush(pale);
      Painter.drawRoundedRect(QRectF(QPointF(x0, 1), QPointF(x0 + w - 16, H)), 10, 10);
      if (Options.Shapes != nullptr) {
        // The order settles which symbol wins when several flags are set: vacant before team
        // before imaginary.
        const QPainterPath& shape = person.GetVacant()      ? Options.Shapes->PersonShapeUnassigned
                                    : person.GetTeam()      ? Options.Shapes->PersonShapeTeam
                                    : person.GetImaginary() ? Options.Shapes->PersonShapeImaginary
                                                            : Options.Shapes->PersonShape;
        Painter.setOpacity(0.5);
        FillFitted(Painter, shape, QRectF(QPointF(x0, 1), QPointF(x0 + H - 1, H)), textColour);
      }
      // Has to come before the text, which would otherwise be drawn at half opacity.
      Painter.restore();
      Painter.setPen(textColour);
      Painter.drawText(QRectF(QPointF(x0 + 25, 0), QPointF(x0 + w, H)), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
      const Qt::Alignment align =
          ProjectTreeColumnAlign(type) == TQuillon_ProjectTreeColumnAlign::Trailing ? Qt::AlignRight : Qt::AlignLeft;
      Painter.setPen(textColour);
      DrawElidedText(Painter, QRectF(QPointF(x0, 0), QPointF(x0 + w - 10, H)), align, text);
    }
    // After the last column x0 is the start of the plot.
    x0 += w;
  }

  // The bar plot.
  if (Options.ViewMode != QZK_PTVM_ONECOL) {
    // Stored before the width test, so the wheel zoom has the right limit even when the columns
    // fill the row. A single-column view leaves the old value standing.
    Plot.PlotAreaStartX = static_cast<float>(x0);
    if (x0 < W) {
      const TPlotGeometry G{x0, W, Plot.ScaleHoursToPixels, H / 2, (H - 10) / 2};
      const bool dimmed = ProjectTreeRowPlotDimmed(Row, Plot);
      double g = static_cast<double>(Plot.MarkHours) * G.S;
      // A step of 0 would keep the loop below from ending and a tiny one would make it very long;
      // one cell then spans the whole plot.
      if (g < 0.5) g = 1000000;
      // Selection outranks dimming, so a selected row keeps its colour whichever project it
      // belongs to.
      const QColor cellColour = Options.Selected ? QColor::fromRgba(SelectedPlotColour)
                                : dimmed         ? QColor::fromRgba(style.ColorPrioListMonthBGJanuary)
                                                 : QColor::fromRgba(PlotColour);
      const QColor tickColour = QColor::fromRgba(style.ColorPrioListMonthBGOdd);
      for (double x = x0; x < W; x += g) {
        const double right = std::min(W, x + g);
        Painter.fillRect(QRectF(QPointF(x, 0), QPointF(right, H)), cellColour);
        // The tick covers the last 2 pixels of the cell just filled: at 8 h and 4 pixels per hour,
        // 30 pixels of cell colour and 2 of tick.
        Painter.fillRect(QRectF(QPointF(right - 2, 0), QPointF(right, H)), tickColour);
      }
      // This pen also serves the box plots, since DrawBars and its helpers set none of their own.
      Painter.setPen(QPen(QColor::fromRgba(LineColour), Painter.pen().widthF()));
      Painter.drawLine(QPointF(x0, 0), QPointF(x0, H));
      // Comes after the cells, whose fill would otherwise cover the bars.
      DrawBars(Painter, G, Row, Plot);
    }
  }
  Painter.restore();
}

}  // namespace quillon
