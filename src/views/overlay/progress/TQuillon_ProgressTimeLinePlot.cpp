/*
 * Draws a node's cumulative work as daily bars over bands of estimated total work, on a date axis
 * that can be panned and zoomed. UpdateData reads the history on the main thread, sets the axes
 * and paints what is ready, then leaves pending estimates to a detached thread whose result
 * returns through ApplyEstimates. A generation counter drops results that belong to an earlier
 * UpdateData. Mouse, keys and animation all work by changing PanOffset and PixelsPerDay in
 * baseInfo_, from which X() and paintEvent derive each horizontal position. PixelsPerDay is kept
 * from 1 to 20, so dividing by it is always possible.
 */
#include "views/overlay/progress/TQuillon_ProgressTimeLinePlot.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>
#include <thread>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWheelEvent>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/LogPrint.h"
#include "core/MainThreadDispatcher.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/reports/TNorvaneRiskReports.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvanePRNGenerator.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"
#include "widgets/timeline/QuillonTimeLine.h"

namespace quillon {

namespace {

// Serves both as the height of the date header and as the upper limit of the value scale, so the
// bars end where the header begins.
constexpr float kProgressPlotHeaderHeight = 28;
constexpr uint32_t kProgressPlotDoneColour = 0xFF68A25E;
constexpr uint32_t kProgressPlotScheduledColour = 0xFFFFFF80;

QColor ProgressPlotColour(uint32_t Argb, float Opacity = 1) {
  QColor colour = QColor::fromRgba(Argb);
  colour.setAlphaF(colour.alphaF() * Opacity);
  return colour;
}

}  // namespace

// The seed is drawn once per plot and made odd, hence never zero; each later simulation of this
// plot starts from that same seed.
TQuillon_ProgressTimeLinePlot::TQuillon_ProgressTimeLinePlot(QWidget* parent, std::shared_ptr<INorvaneDataStore> DR)
    : QWidget(parent), dr_(std::move(DR)), randomSeed_(std::random_device{}() | 1ULL) {
  setObjectName(QStringLiteral("PlotScrollBox"));
  baseInfo_.PixelsPerDay = 2.0F;
  baseInfo_.NumberOfDays = 365;
  baseInfo_.StartDate = Now() - 120;
  baseInfo_.PanOffset = 0;
  setFocusPolicy(Qt::StrongFocus);  // reached by Tab too: every key works without a mouse
  // Tracking delivers moves without a pressed button, which keeps lastKnownMousePosition_ current
  // for zooming by key.
  setMouseTracking(true);
  // Qt no longer clears the background with this attribute, so paintEvent must fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  refVal_ = static_cast<float>(SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt);
  // A zero or negative setting falls back to 40, because the value range starts from this number
  // and is used as a divisor when painting.
  if (refVal_ <= 0) refVal_ = 40;
  rangeVal_ = refVal_;
  scaleTicks_ = {refVal_};
  panAnimator_ = new QPropertyAnimation(this, "AnimationProgress", this);
  panAnimator_->setDuration(500);
  panAnimator_->setEasingCurve(QEasingCurve::OutCubic);
  panAnimator_->setStartValue(0.0F);
  panAnimator_->setEndValue(1.0F);
}

TQuillon_ProgressTimeLinePlot::~TQuillon_ProgressTimeLinePlot() = default;

// Maps a date to a widget x coordinate. A date 10 days after StartDate, at 8 pixels a day and a
// pan offset of 30, lands at 10 * 8 - 30 = 50.
float TQuillon_ProgressTimeLinePlot::X(TDateTime Date) const {
  return static_cast<float>((Date - baseInfo_.StartDate) * baseInfo_.PixelsPerDay) - baseInfo_.PanOffset;
}

// Chooses the zoom that fits StartDate to maxDate_ plus 7 spare days beside a 32 pixel axis. At a
// width of 800 and 89 days this is 768 / 96 = 8 pixels a day. A very long history, or a widget
// narrower than the axis, ends at the lower limit of 1.
float TQuillon_ProgressTimeLinePlot::DefaultPixelsPerDay() const {
  const double span = maxDate_ - baseInfo_.StartDate + 7;
  return std::clamp(static_cast<float>((width() - 32) / span), 1.0F, 20.0F);
}

// The offset that brings maxDate_ to the left edge of the 32 pixel axis, or 0 when everything
// fits. For 1000 days at 1 pixel a day in a width of 800 it is 1000 - 768 = 232.
float TQuillon_ProgressTimeLinePlot::EndPanOffset(float PixelsPerDay) const {
  const float span = static_cast<float>(maxDate_ - baseInfo_.StartDate) * PixelsPerDay;
  return span > width() - 32 ? span - static_cast<float>(width() - 32) : 0;
}

void TQuillon_ProgressTimeLinePlot::UpdateData(const std::shared_ptr<INorvanePTNode>& Node) {
  entrySumList_.clear();
  groupIndexSet_.clear();
  estPointList_.clear();
  cumulativeWorkList_.clear();
  // Raised before anything is read, so a simulation still running for the previous data finds a
  // different number and its result is discarded.
  ++generation_;
  estimating_ = false;
  TQuillon_ProgressEstimateWork estimateWork;
  try {
    rules_ = dr_->GetScheduleRulesList();
    const TNorvanePTNodeType type = Node ? Node->GetNodeType() : NPTNODE_EMPTY;
    int32_t prjId = 0;
    if (type == NPTNODE_PROJECT) {
      prjId = Node->GetNodeId();
    } else if (type == NPTNODE_ACT || type == NPTNODE_ACTGROUP) {
      const auto sub = std::dynamic_pointer_cast<INorvaneProjectsSubItem>(Node->GetNodeItem());
      prjId = sub ? sub->GetPrjId() : 0;
    }
    // Only a group fills groupIndexSet_, and CalcCumulativeWorkList below reads it, so this step
    // has to come first.
    if (type == NPTNODE_ACTGROUP) {
      CollectGroupReportProgress(*dr_, Node.get(), entrySumList_, groupIndexSet_);
    } else if (Node) {
      dr_->GetActReports()->GetReportProgress(Node->GetNodeItem(), &entrySumList_);
    }
    TNorvaneRiskReportEntryList riskList;
    if (prjId > 0) dr_->GetRiskReports()->ReadEntryData(prjId, 0, 0, &riskList);
    // Newest day first, and within one day the most recently created entry first. Comparing by
    // DateOf keeps the time of day from deciding the order within a day.
    std::stable_sort(riskList.begin(), riskList.end(), [](const auto& L, const auto& R) {
      if (DateOf(L->GetDate()) != DateOf(R->GetDate())) return L->GetDate() > R->GetDate();
      return L->GetCreationTimeStamp() > R->GetCreationTimeStamp();
    });
    estimateWork = PrepareEstimateProgress(entrySumList_, Node.get(), riskList, *dr_);
    cumulativeWorkList_ = CalcCumulativeWorkList(Node.get(), *dr_, groupIndexSet_);
  } catch (const std::exception& e) {
    LogPrint(std::string("Progress plot: reading the node's history failed: ") + e.what(), LogPrintLevel_Error);
  }
  estPointList_ = estimateWork.Ready;

  // The axes.
  if (!entrySumList_.empty() && entrySumList_.front().ActReportEntry) {
    // The axis starts a week before the earlier of the first report and the first work day. With
    // neither of them the previous StartDate stays.
    baseInfo_.StartDate = DateOf(entrySumList_.front().ActReportEntry->GetDate()) - 7;
  }
  if (!cumulativeWorkList_.empty()) {
    baseInfo_.StartDate = std::min(baseInfo_.StartDate, cumulativeWorkList_.front().Date - 7);
  }
  maxDate_ = baseInfo_.StartDate;
  // The dates of pending estimates count already, so the date axis has room for them and
  // ApplyEstimates only needs to adjust the value scale.
  for (const auto& input : estimateWork.Pending) maxDate_ = std::max(maxDate_, input.Date);
  if (!estPointList_.empty()) maxDate_ = std::max(maxDate_, estPointList_.back().Date);
  if (!cumulativeWorkList_.empty()) maxDate_ = std::max(maxDate_, cumulativeWorkList_.back().Date);
  baseInfo_.NumberOfDays = static_cast<int32_t>(std::floor(maxDate_ - baseInfo_.StartDate)) + 365;
  // DefaultPixelsPerDay reads StartDate and maxDate_, so both must be final here.
  baseInfo_.PixelsPerDay = DefaultPixelsPerDay();
  const float span = static_cast<float>(maxDate_ - baseInfo_.StartDate) * baseInfo_.PixelsPerDay;
  if (span > width() - 32) baseInfo_.PanOffset = span - static_cast<float>(width() - 32);
  UpdateMaxVal();
  update();

  if (estimateWork.Pending.empty()) return;
  // The simulations, off the main thread: everything they read travels with them.
  estimating_ = true;
  auto work = std::make_shared<const TQuillon_ProgressEstimateWork>(std::move(estimateWork));
  const uint64_t seed = randomSeed_;
  const uint64_t generation = generation_;
  QPointer<TQuillon_ProgressTimeLinePlot> guard(this);
  // The thread works on the shared copy and the seed, never on the plot's members. The guard is
  // only looked into after the return to the main thread, where widgets are destroyed. An
  // exception must not leave the thread function, as that would end the program; a failed run
  // posts an empty list instead, which still resets estimating_.
  std::thread([work, seed, generation, guard]() {
    auto points = std::make_shared<std::vector<TNorvaneCalcHistoricTimeDist_Estimate>>();
    try {
      TNorvanePRNGenerator generator(seed);
      *points = RunEstimateProgress(*work, generator);
    } catch (const std::exception& e) {
      LogPrint(std::string("Progress plot: the estimate simulation failed: ") + e.what(), LogPrintLevel_Error);
      points->clear();
    }
    PostToMainThread([guard, generation, points]() {
      TQuillon_ProgressTimeLinePlot* plot = guard.data();
      if (!plot || plot->generation_ != generation) return;  // gone, or a newer node is shown
      plot->ApplyEstimates(std::move(*points));
    });
  }).detach();
}

// Replaces the whole list, including estimates shown as ready. The order by date matters because
// paintEvent stretches each band to the date of the next point.
void TQuillon_ProgressTimeLinePlot::ApplyEstimates(std::vector<TNorvaneCalcHistoricTimeDist_Estimate> Points) {
  std::stable_sort(Points.begin(), Points.end(), [](const auto& L, const auto& R) { return L.Date < R.Date; });
  estPointList_ = std::move(Points);
  estimating_ = false;
  UpdateMaxVal();
  update();
}

void TQuillon_ProgressTimeLinePlot::UpdateMaxVal() {
  // The bands are levels of the total work: their top is P90 (never below P0). Adding P0 to P90
  // would count the certain work twice and squeeze the plot into the lower half of its height.
  for (const auto& point : estPointList_) maxVal_ = std::max({maxVal_, point.P0, point.P90});
  if (!cumulativeWorkList_.empty()) {
    maxVal_ = std::max(maxVal_, cumulativeWorkList_.back().WorkDone + cumulativeWorkList_.back().WorkScheduled);
  }
  // The first tick becomes the range, so paintEvent places it exactly at the lower edge of the
  // date header.
  scaleTicks_ = CalcScaleTicks(maxVal_, refVal_);
  rangeVal_ = scaleTicks_.front();
}

// Called for each animation step with Value running from 0 to 1; offset and zoom move together in
// proportion. From offset 100 to 300, a Value of 0.5 gives 200.
void TQuillon_ProgressTimeLinePlot::SetAnimationProgress(float Value) {
  animationProgress_ = Value;
  baseInfo_.PanOffset = startPanOffset_ + (targetPanOffset_ - startPanOffset_) * Value;
  baseInfo_.PixelsPerDay = startPixelsPerDay_ + (targetPixelsPerDay_ - startPixelsPerDay_) * Value;
  update();
}

void TQuillon_ProgressTimeLinePlot::StartAnimation(float TargetPixelsPerDay, float TargetPanOffset) {
  targetPixelsPerDay_ = TargetPixelsPerDay;
  targetPanOffset_ = TargetPanOffset;
  // The start values are the current ones, so a jump requested during a running animation
  // continues from where the plot stands. They must be set before start(), and stop() is needed
  // because starting a running animation has no effect.
  startPixelsPerDay_ = baseInfo_.PixelsPerDay;
  startPanOffset_ = baseInfo_.PanOffset;
  panAnimator_->stop();
  panAnimator_->start();
}

void TQuillon_ProgressTimeLinePlot::PanToEnd(QObject*) {
  StartAnimation(baseInfo_.PixelsPerDay, EndPanOffset(baseInfo_.PixelsPerDay));
}

void TQuillon_ProgressTimeLinePlot::PanToStart(QObject*) { StartAnimation(baseInfo_.PixelsPerDay, 0); }

void TQuillon_ProgressTimeLinePlot::ZoomDefault(QObject*) {
  // The end offset is computed for the target zoom, not the current one, since the same days take
  // a different width there.
  const float zoom = DefaultPixelsPerDay();
  StartAnimation(zoom, EndPanOffset(zoom));
}

void TQuillon_ProgressTimeLinePlot::CopyImageToClippboard(QObject*) {
  // grab() paints the widget at once, so it has to run before opacity_ is set to 0; otherwise the
  // copied image would be blank.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(grab().toImage());
  // A short blink as feedback; the timer dies with the plot.
  opacity_ = 0;
  update();
  QTimer::singleShot(50, this, [this] {
    opacity_ = 1;
    update();
  });
}

float TQuillon_ProgressTimeLinePlot::ValueAxisWidth() const {
  // The wider axis makes room for five digits: a range of 9999.4 rounds to 9999 and keeps 32
  // pixels, while 9999.5 gets 40.
  return std::round(rangeVal_) >= 10000 ? 40 : 32;
}

void TQuillon_ProgressTimeLinePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const float w = static_cast<float>(width());
  const float h = static_cast<float>(height());
  painter.fillRect(rect(), Qt::white);
  // Pixels per unit of work. At a height of 226 and a range of 40 this is 198 / 40 = 4.95, so a
  // value of 20 is drawn 99 pixels above the bottom. A range of 0 would divide by zero and keeps
  // the former scale.
  if (rangeVal_ > 0) vScale_ = (h - kProgressPlotHeaderHeight) / rangeVal_;
  // Leaves after the white fill, which is what makes the blink of CopyImageToClippboard visible.
  if (opacity_ <= 0) return;
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  style.CheckInit();
  const float ppd = baseInfo_.PixelsPerDay;

  // The date header (the shared painter would shade the whole height: the plot keeps white below).
  // Its month names stay whole within the days left of the value axis, which is drawn over the
  // plot's right edge.
  {
    painter.save();
    painter.setClipRect(QRectF(0, 0, w, kProgressPlotHeaderHeight));
    QPainterTimeLineCanvas canvas(painter, QSizeF(w - ValueAxisWidth(), h));
    PaintTimeLineHeader(canvas, QPointF(baseInfo_.PanOffset, 0), rules_, baseInfo_.StartDate, ppd,
                        *GetFormatSettings(), MonthLabelPlace::Visible);
    painter.restore();
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Today.
  const float today = X(Today());
  painter.fillRect(QRectF(today, 24, ppd, h - 24), ProgressPlotColour(style.ColorQZK_Pink));

  // The estimate bands.
  const auto y = [this, h](float Value) { return h - Value * vScale_; };
  // Lies one plot width beyond NumberOfDays, so even at the drag limit of mouseMoveEvent the last
  // band and the last plateau still reach the right edge.
  const TDateTime end = baseInfo_.StartDate + baseInfo_.NumberOfDays + w / ppd;
  for (size_t i = 0; i < estPointList_.size(); ++i) {
    const auto& p = estPointList_[i];
    const float x0 = X(p.Date);
    const float x1 = X(i + 1 < estPointList_.size() ? estPointList_[i + 1].Date : end);
    if (x1 < 0 || x0 > w) continue;
    // Fills the strip between two levels and skips it when they coincide. The strips are stacked
    // rather than overlaid, so each opacity shows as given, fading towards P90.
    const auto band = [&](float From, float To, uint32_t Colour, float Opacity) {
      if (To > From) painter.fillRect(QRectF(QPointF(x0, y(To)), QPointF(x1, y(From))), ProgressPlotColour(Colour, Opacity));
    };
    band(0, p.P0, style.ColorQZK_Green, 0.5F);
    band(p.P0, p.P25, style.ColorQZK_Orange, 0.7F);
    band(p.P25, p.P50, style.ColorQZK_Orange, 0.6F);
    band(p.P50, p.P70, style.ColorQZK_Orange, 0.4F);
    band(p.P70, p.P90, style.ColorQZK_Orange, 0.15F);
  }

  // The cumulative work: a bar per day, plateaus over days without work.
  const float gap = 0.2F * ppd < 0.7F ? 0 : 0.2F * ppd;
  const auto step = [&](const TQuillon_ProgressTimeLine_CumulativeWork& Prev,
                        const TQuillon_ProgressTimeLine_CumulativeWork& Point) {
    const float x = X(Point.Date);
    const float prevTotal = Prev.WorkDone + Prev.WorkScheduled;
    // Neighbouring days differ by 1 and need no plateau; 1.1 leaves a margin for rounding. The
    // line runs from the right edge of the previous bar to the left edge of this one, at the level
    // of done plus scheduled work.
    if (Point.Date - Prev.Date > 1.1 && prevTotal > 0) {
      const float from = X(Prev.Date) + ppd - gap;
      const float to = x + gap;
      if (to > 0 && from < w) {
        painter.fillRect(QRectF(from, y(prevTotal) - 1, to - from, 2),
                         ProgressPlotColour(Prev.WorkScheduled > 0 ? kProgressPlotScheduledColour : kProgressPlotDoneColour, 0.8F));
      }
    }
    // This check follows the plateau because a bar outside the view can still have a visible line
    // leading to it.
    if (x + ppd < 0 || x > w) return;
    const QRectF bar(QPointF(x + gap, y(Point.WorkDone)), QPointF(x + ppd - gap, h));
    painter.fillRect(bar, ProgressPlotColour(kProgressPlotDoneColour));
    if (Point.WorkScheduled > 0) {
      painter.fillRect(QRectF(QPointF(x + gap, y(Point.WorkDone + Point.WorkScheduled)),
                              QPointF(x + ppd - gap, y(Point.WorkDone))),
                       ProgressPlotColour(kProgressPlotScheduledColour));
    }
  };
  TQuillon_ProgressTimeLine_CumulativeWork previous;
  // Taking the first point's own date makes the distance to it 0, so no plateau is drawn before
  // the first bar.
  previous.Date = cumulativeWorkList_.empty() ? 0 : cumulativeWorkList_.front().Date;
  for (const auto& point : cumulativeWorkList_) {
    step(previous, point);
    previous = point;
  }
  if (!cumulativeWorkList_.empty()) {
    TQuillon_ProgressTimeLine_CumulativeWork last = cumulativeWorkList_.back();
    // A copy of the last point moved to the end date carries the final level on as a plateau.
    last.Date = end;
    step(cumulativeWorkList_.back(), last);
  }

  // The marked day.
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (IndicateDate > 0) {
    // DateOf drops the time of day, and half a day's width centres the mark on its column. The
    // triangle points down from the header, with its tip 1 pixel below the header line.
    const float mid = X(DateOf(IndicateDate)) + ppd / 2;
    const QPointF triangle[] = {{mid, 29}, {mid - 6, 20}, {mid + 6, 20}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(ProgressPlotColour(style.ColorQZK_Green));
    painter.drawPolygon(triangle, 3);
  }

  // The value axis.
  painter.setRenderHint(QPainter::Antialiasing, false);
  const float axisWidth = ValueAxisWidth();
  const float axisX = w - axisWidth;
  // Painted last on a white ground, because bands, bars and the mark may run beneath the axis.
  painter.fillRect(QRectF(axisX, 1, axisWidth, h - 1), Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(QPointF(axisX, 0), QPointF(axisX, h));
  painter.drawLine(QPointF(0, kProgressPlotHeaderHeight), QPointF(axisX, kProgressPlotHeaderHeight));
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  for (float tick : scaleTicks_) {
    const float ty = y(tick);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(axisX, ty), QPointF(axisX + 3, ty));
    painter.setPen(ProgressPlotColour(style.ColorQZK_Text));
    painter.drawText(QRectF(axisX + 5, ty - 6, w - axisX - 5, 12), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(std::lround(tick)));
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(0, 0, w - 1, h - 1));
}

void TQuillon_ProgressTimeLinePlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    clearFocus();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) {
    isPaning_ = true;
    paningStart_ = event->position();
  }
}

void TQuillon_ProgressTimeLinePlot::mouseReleaseEvent(QMouseEvent*) { isPaning_ = false; }

void TQuillon_ProgressTimeLinePlot::mouseMoveEvent(QMouseEvent* event) {
  if (isPaning_) {
    const float limit = static_cast<float>(baseInfo_.NumberOfDays) * baseInfo_.PixelsPerDay;
    // Dragging left from x 200 to 185 adds 15 to the offset and brings later days into view.
    // Resetting paningStart_ on each move makes the drag respond at once when it turns back from a
    // limit.
    baseInfo_.PanOffset = std::clamp(baseInfo_.PanOffset + static_cast<float>(paningStart_.x() - event->position().x()),
                                     0.0F, limit);
    paningStart_ = event->position();
    update();
  }
  lastKnownMousePosition_ = event->position();
}

void TQuillon_ProgressTimeLinePlot::leaveEvent(QEvent* event) {
  isPaning_ = false;
  QWidget::leaveEvent(event);
}

// Keeps the day under the mouse in place. With the mouse at 100, an offset of 300 and 4 pixels a
// day, that is day 100; zooming in gives about 4.21 pixels and an offset of 421 - 100 = 321. The
// two factors are reciprocal, so a step in and a step out cancel unless a limit intervenes.
void TQuillon_ProgressTimeLinePlot::Zoom(bool In) {
  const float x = static_cast<float>(lastKnownMousePosition_.x());
  const float day = std::max(0.0F, (x + baseInfo_.PanOffset) / baseInfo_.PixelsPerDay);
  baseInfo_.PixelsPerDay = std::clamp(baseInfo_.PixelsPerDay * (In ? 1.052631579F : 0.95F), 1.0F, 20.0F);
  baseInfo_.PanOffset = std::max(0.0F, day * baseInfo_.PixelsPerDay - x);
  update();
}

void TQuillon_ProgressTimeLinePlot::wheelEvent(QWheelEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Stored before zooming, since Zoom takes its fixed point from this position.
  lastKnownMousePosition_ = event->position();
  Zoom(event->angleDelta().y() > 0);
  event->accept();
}

// Letters are compared as lower-case text, so they work with Shift or Caps Lock too. The event is
// accepted up front, so even an unknown key, answered with a beep, does not travel on to the
// parent widget.
void TQuillon_ProgressTimeLinePlot::keyPressEvent(QKeyEvent* event) {
  event->accept();
  const int key = event->key();
  const QString text = event->text().toLower();
  if (key == Qt::Key_C && event->modifiers().testFlag(Qt::ControlModifier)) {
    CopyImageToClippboard(this);
  } else if (key == Qt::Key_Home) {
    ZoomDefault(this);
  } else if (key == Qt::Key_PageDown || text == QStringLiteral("e")) {
    PanToEnd(this);
  } else if (key == Qt::Key_PageUp || text == QStringLiteral("q")) {
    PanToStart(this);
  } else if (key == Qt::Key_Left || text == QStringLiteral("a")) {
    baseInfo_.PanOffset = std::max(0.0F, baseInfo_.PanOffset - 20);
    update();
  } else if (key == Qt::Key_Right || text == QStringLiteral("d")) {
    baseInfo_.PanOffset += 20;
    update();
  } else if (key == Qt::Key_Plus || key == Qt::Key_Up || text == QStringLiteral("+") || text == QStringLiteral("w")) {
    Zoom(true);
  } else if (key == Qt::Key_Minus || key == Qt::Key_Down || text == QStringLiteral("-") || text == QStringLiteral("s")) {
    Zoom(false);
  } else {
    QApplication::beep();
  }
}

}  // namespace quillon
