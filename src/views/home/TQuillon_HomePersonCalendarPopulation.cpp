/*
 * Fills a scroll host with one painted row per calendar day for a single person. Update collects
 * the stored future work, lets HomePersonCalendar_BuildDays turn it into day records and moves one
 * record into each new row, which then paints and answers the mouse from it. Painting, cursor and
 * clicks repeat the same pixel geometry as plain numbers, so a shape moved in paintEvent has to
 * move in mouseMoveEvent and mousePressEvent too. MainSlot and SlotOfLine translate between text
 * lines and activity slots. Clicks lead on to the description overlay, the calendar overlay or the
 * work schedule dialog.
 */
#include "views/home/TQuillon_HomePersonCalendarPopulation.h"

#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneFutureData.h"
#include "views/home/HomeWidgets.h"
#include "views/home/THomeCalendarOverlay.h"
#include "views/home/TQuillonHomeServices.h"
#include "views/home/TWorkScheduleLimitedDialog.h"
#include "widgets/SvgPathData.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {
namespace {

const TQuillon_StyleConfig& PcStyle()
{
  // Called on each access, so no caller here has to know whether the style was initialised before.
  GlobalStyleConfig().CheckInit();
  return GlobalStyleConfig();
}

// Changes the painter's font and pen and leaves them changed; a caller that draws text itself
// afterwards has to set both again. Text wider than Rect is cut with an ellipsis, and Align
// chooses the horizontal side only, as vertical centring is added here.
void PcText(QPainter& Painter, const QRectF& Rect, const QString& Text, int Pixels, bool Bold, QColor Colour,
            Qt::Alignment Align = Qt::AlignLeft)
{
  QFont font = Painter.font();
  font.setPixelSize(Pixels);
  font.setBold(Bold);
  Painter.setFont(font);
  Painter.setPen(Colour);
  Painter.drawText(Rect, int(Align | Qt::AlignVCenter), QFontMetrics(font).elidedText(Text, Qt::ElideRight, int(Rect.width())));
}

// A day's name (a holiday, a free day) in the strip under the date circle: its line stands on the
// day's separator at Bottom, the text ends in an ellipsis at the column and nothing of it is drawn
// outside its day.
void PcDayName(QPainter& Painter, const QString& Text, int Width, int Bottom)
{
  QFont font = Painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  const QFontMetricsF metrics(font);
  // The text column starts at x 5 and is at most 245 wide: a row 200 wide gives 190, one 400 wide
  // gives 245. The outer max keeps the width at 0 instead of negative in a row narrower than 10.
  const QRectF cell(5, 46, std::max(0.0, std::min(245.0, Width - 10.0)), Bottom - 46);
  Painter.save();
  Painter.setClipRect(QRectF(0, 0, Width, Bottom));
  Painter.setFont(font);
  Painter.setPen(Qt::black);
  // Rounded down so that the descenders end at or above Bottom: with Bottom 59 and a descent of
  // 2.6 the baseline is 56, not 56.4.
  const qreal baseline = std::floor(Bottom - metrics.descent());
  Painter.drawText(QPointF(cell.left(), baseline), metrics.elidedText(Text, Qt::ElideRight, cell.width()));
  Painter.restore();
}

QString PcActName(const std::shared_ptr<INorvanePTActNode>& Node)
{
  return Node && Node->GetActItem() ? QString::fromStdString(Node->GetActItem()->GetActName()) : QString();
}

QDate PcDate(TDateTime Date)
{
  const DateTimeFields f = DecodeDateTime(Date);
  return QDate(f.year, f.month, f.day);
}

// Scales a shape evenly to the largest size that fits Box and centres it there. A shape without
// width or height gives an empty path, which also avoids a division by zero.
QPainterPath PcFitted(const std::string& Data, const QRectF& Box)
{
  const QPainterPath path = SvgPathToPainterPath(QString::fromStdString(Data));
  const QRectF bounds = path.boundingRect();
  if (bounds.width() <= 0 || bounds.height() <= 0) return {};
  const double scale = std::min(Box.width() / bounds.width(), Box.height() / bounds.height());
  // QTransform applies the last call first: the shape's centre goes to the origin, is scaled there
  // and then moves to the centre of the box. In another order the scaling would also shift the
  // shape.
  QTransform t;
  t.translate(Box.center().x(), Box.center().y());
  t.scale(scale, scale);
  t.translate(-bounds.center().x(), -bounds.center().y());
  return t.map(path);
}

// The outline is 14 wide and 11 high, so in the 14 by 14 box of paintEvent it keeps its size
// (scale 1) and is centred vertically.
constexpr char kPcHouse[] = "M7,1 l7,5 0,0.5 -2,0 0,5.5 -3.5,0 0,-5, -3,0 0,5 -3.5,0 0,-5.5 -2,0 0,-0.5 z";

}  // namespace

// Services is kept by reference and has to outlive the row; the day record is the row's own copy.
TQuillon_HomePersonCalendarRow::TQuillon_HomePersonCalendarRow(const TQuillonHomeServices& Services,
                                                               THomePersonCalendarDay Day, int32_t PersonId,
                                                               std::shared_ptr<INorvaneDataStore> DR, QWidget* Parent)
    : QWidget(Parent), services_(Services), day_(std::move(Day)), personId_(PersonId), dr_(std::move(DR))
{
  setFixedHeight(day_.Height);
  setMinimumWidth(250);
  // Without tracking, Qt reports moves only while a button is held, and the cursor would not
  // change on hovering.
  setMouseTracking(true);
}

bool TQuillon_HomePersonCalendarRow::MayEdit() const { return personId_ > 0 && HomeMayEditSchedule(personId_); }

// The slot shown on the main line, or -1 when slot 0 is empty. Today it is slot 0; on other days
// it is the one with the most work, and a tie keeps the lower slot: work of 2, 5, 5 gives slot 1.
int TQuillon_HomePersonCalendarRow::MainSlot() const
{
  if (day_.Node[0] == nullptr) return -1;
  if (day_.IsToday) return 0;
  int best = 0;
  for (int k = 1; k < 5; ++k) {
    if (day_.Node[size_t(k)] != nullptr && day_.NodeWork[size_t(k)] > day_.NodeWork[size_t(best)]) best = k;
  }
  return best;
}

int TQuillon_HomePersonCalendarRow::SlotOfLine(int Line) const
{
  if (Line == 0) return MainSlot();
  if (!day_.IsToday || Line < 0) return -1;
  const int slot = HomeCalendar_IsLeaveOrReserved(day_.PersonalRule.get()) ? Line - 1 : Line;
  if (slot < 1 || slot > 4) return -1;
  // Painting stops at the first empty slot, so a slot behind a gap is not on screen and must not
  // be hit.
  for (int k = 1; k <= slot; ++k) {
    if (day_.Node[size_t(k)] == nullptr) return -1;
  }
  return slot;
}

void TQuillon_HomePersonCalendarRow::paintEvent(QPaintEvent*)
{
  const TQuillon_StyleConfig& style = PcStyle();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor::fromRgba(day_.Fill));
  const int separator = day_.IsLastDayOfWeek ? 2 : 1;
  const int separatorTop = height() - separator;
  painter.setPen(QPen(QColor::fromRgba(0xFF7C7C84), separator));
  // A pen is centred on its line, so half its width is taken off: in a row 60 high a separator of
  // 2 is centred at 59 and covers 58 to 60.
  painter.drawLine(QPointF(0, height() - 0.5 * separator), QPointF(width(), height() - 0.5 * separator));
  // Ties the strip of the personal entry to the bottom edge, however high the row is: at height
  // 92, b is 32 and the strip runs from y 80 to 91.
  const double b = height() - 60;
  const QDate date = PcDate(day_.RowDate);
  // 1-4: the date circle and labels.
  painter.setPen(QPen(QColor::fromRgba(day_.DayColour), 2));
  painter.setBrush(Qt::NoBrush);
  // Centre (21, 30) with radius 16, the same circle the mouse handlers test.
  painter.drawEllipse(QRectF(5, 14, 32, 32));
  if (day_.WorkFromHome) painter.fillPath(PcFitted(kPcHouse, QRectF(26, 30, 14, 14)), QColor::fromRgba(style.ColorQZK_Dark));
  PcText(painter, QRectF(5, 2, 32, 10), QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat), 11, true, Qt::black,
         Qt::AlignHCenter);
  if (day_.CalendarRule != nullptr)
    PcDayName(painter, QString::fromStdString(day_.CalendarRule->GetName()), width(), separatorTop);
  // The week is taken from the day after the row's date. In a Sunday-first week the Sunday still
  // belongs to the ISO week that ends, while Sunday + 1 is the Monday of the week shown; for a
  // Monday, the Tuesday gives the same week.
  if (day_.IsFirstDayOfWeek)
    PcText(painter, QRectF(250, 1, 30, 12), QStringLiteral("w") + QString::number(IsoWeekOf(day_.RowDate + 1).week), 11,
           true, Qt::black, Qt::AlignHCenter);
  if (date.day() == 1)
    PcText(painter, QRectF(47, 1, 203, 12), QLocale().monthName(date.month(), QLocale::LongFormat).toUpper(), 11, true,
           Qt::black, Qt::AlignHCenter);
  PcText(painter, QRectF(5, 14, 32, 32), QString::number(date.day()), 14, true, Qt::black, Qt::AlignHCenter);
  // 5: the personal entry.
  const auto& rule = day_.PersonalRule;
  const bool leave = HomeCalendar_IsLeaveOrReserved(rule.get());
  // The branch reads rule without a null test, so it relies on HomeCalendar_IsLeaveOrReserved
  // answering false when there is no entry.
  if (leave) {
    painter.drawPixmap(QPointF(45, 14), TNorvaneIconStore::Instance().Pixmap(QStringLiteral("WorkTypeIcons"),
                                                                             rule->GetRuleType(), QSize(30, 30),
                                                                             devicePixelRatioF()));
    PcText(painter, QRectF(80, 18, 170, 24), QString::fromStdString(rule->GetName()), 12, true, Qt::black);
  } else if (rule != nullptr && (rule->GetRuleType() == 16 || rule->GetRuleType() == 17)) {
    painter.fillRect(QRectF(1, b + 48, 279, 11),
                     QColor::fromRgba(rule->GetRuleType() == 16 ? style.ColorTimelineBGShort : style.ColorTimelineBGOvertime));
    PcText(painter, QRectF(5, b + 48, 275, 11), QString::fromStdString(rule->GetName()), 10, false, Qt::black);
  } else if (rule != nullptr && (rule->GetRuleType() == 18 || rule->GetRuleType() == 19)) {
    painter.fillRect(QRectF(1, b + 48, 279, 11), Qt::black);
    PcText(painter, QRectF(5, b + 48, 275, 11),
           rule->GetRuleType() == 18 ? QStringLiteral("First Day") : QStringLiteral("Last Day"), 10, false, Qt::white);
  }
  // 6-7: activities.
  const double s = leave ? 100 : 0;
  const int main = MainSlot();
  if (main >= 0) {
    const auto& node = day_.Node[size_t(main)];
    PcText(painter, QRectF(48 + s, 26, 202 - (leave ? 0 : 0), 20), PcActName(node), 12, true, Qt::black);
    PcText(painter, QRectF(48 + s, 14, 202, 12), QString::fromStdString(node->GetNamePath(false)), 10, false,
           QColor::fromRgba(style.ColorQZK_Grey));
  }
  if (day_.IsToday) {
    for (int j = 1; j < 5 && day_.Node[size_t(j)] != nullptr; ++j) {
      const int k = leave ? j + 1 : j;
      PcText(painter, QRectF(48, 32 * k + 26, 202, 20), PcActName(day_.Node[size_t(j)]), 12, true, Qt::black);
      PcText(painter, QRectF(48, 32 * k + 14, 202, 12), QString::fromStdString(day_.Node[size_t(j)]->GetNamePath(false)),
             10, false, QColor::fromRgba(style.ColorQZK_Grey));
    }
  }
  // 8: deadlines.
  if (day_.Deadline[0] != nullptr) {
    painter.fillPath(PcFitted(style.MilestoneShape, QRectF(250, 16, 28, 28)), QColor::fromRgba(style.DeadlineColor));
    for (int k = 0; k < 5 && day_.Deadline[size_t(k)] != nullptr; ++k) {
      // Columns of 180 pixels with a gap of 5: the third deadline (k = 2) starts at 652. Those
      // starting beyond the right edge are skipped.
      const double x0 = 282 + 185.0 * k;
      if (x0 > width()) break;
      const auto& item = day_.Deadline[size_t(k)]->GetMilestoneItem();
      PcText(painter, QRectF(x0, 26, 180, 20), item ? QString::fromStdString(item->GetMilestoneName()) : QString(), 12,
             true, Qt::black);
      PcText(painter, QRectF(x0, 14, 180, 12), QString::fromStdString(day_.Deadline[size_t(k)]->GetNamePath(false)), 10,
             false, QColor::fromRgba(style.ColorQZK_Grey));
    }
  }
}

void TQuillon_HomePersonCalendarRow::mouseMoveEvent(QMouseEvent* Event)
{
  const QPointF p = Event->position();
  const bool leave = HomeCalendar_IsLeaveOrReserved(day_.PersonalRule.get());
  const double xmin = leave ? 148 : 48;
  const int line = p.y() >= 14 ? (int(std::lround(p.y())) - 14) / 32 : -1;
  if ((p.x() > xmin && p.x() < 250 && SlotOfLine(line) >= 0) ||
      (day_.Deadline[0] != nullptr && p.x() > 242 && p.x() < 286 && p.y() > 8 && p.y() < 52)) {
    setCursor(Qt::WhatsThisCursor);
    return;
  }
  setCursor(Qt::ArrowCursor);
  if (MayEdit() && (QLineF(p, QPointF(21, 30)).length() <= 16 || (leave && QLineF(p, QPointF(61, 30)).length() <= 16)))
    setCursor(Qt::PointingHandCursor);
}

// Type 20 flips the flag in this row's own record, so the house appears or goes with the next
// paint. For other types the record stays as it is, and the change shows once a new row is built.
void TQuillon_HomePersonCalendarRow::PetalProcedure(int32_t RuleType)
{
  if (RuleType == 20) {
    day_.WorkFromHome = !day_.WorkFromHome;
    update();
  }
  HomeCalendarOverlay_ApplyRuleType(RuleType, personId_, day_.RowDate);
}

// The areas are tested in order and the first hit wins. The activity area ends at x 250 and the
// deadline shape's starts at 242, so a click at x 245 on a drawn activity line opens the activity,
// not the deadline.
void TQuillon_HomePersonCalendarRow::mousePressEvent(QMouseEvent* Event)
{
  const QPointF p = Event->position();
  const bool leave = HomeCalendar_IsLeaveOrReserved(day_.PersonalRule.get());
  const double xmin = leave ? 148 : 48;
  const QPointF windowPoint = HomeWindowPoint(this, p);
  // 1: the leave or reserved entry's icon.
  if (leave && QLineF(p, QPointF(61, 30)).length() <= 16 && MayEdit() && dr_ != nullptr) {
    const int result = RunWorkScheduleLimitedDialog(window(), dr_, day_.PersonalRule->GetRuleType(), day_.RowDate,
                                                    personId_, day_.PersonalRule);
    // Cancel changes nothing. Otherwise the dialog has set RECALC if it deleted the entry or saved
    // a change of type, dates or hours, and that state decides whether the calendars are updated.
    if (result != kLimitedDialogCancel && GetGlobalState(NorvaneGlobalState_RECALC)) HomeCalendarOverlay_AfterChangeUpdate();
    return;
  }
  // 2: an activity.
  const int line = p.y() >= 14 ? (int(std::lround(p.y())) - 14) / 32 : -1;
  const int slot = SlotOfLine(line);
  if (p.x() > xmin && p.x() < 250 && slot >= 0) {
    if (services_.ShowDescriptionOverlay) services_.ShowDescriptionOverlay(day_.Node[size_t(slot)], {}, windowPoint);
    return;
  }
  // 3: the deadline shape.
  if (day_.Deadline[0] != nullptr && p.x() > 242 && p.x() < 286 && p.y() > 8 && p.y() < 52) {
    if (services_.ShowDescriptionOverlay) services_.ShowDescriptionOverlay(day_.Deadline[0], {}, windowPoint);
    return;
  }
  // 4: the date circle.
  if (QLineF(p, QPointF(21, 30)).length() <= 16) {
    if (!MayEdit()) return;
    if (Event->modifiers() & Qt::ControlModifier) {
      HomeCalendarOverlay_ApplyRuleType(20, personId_, day_.RowDate);
      day_.WorkFromHome = !day_.WorkFromHome;
      update();
    } else {
      // The overlay calls back later, when an Update may already have replaced this row; the
      // QPointer is null by then and the choice is not passed to a deleted widget.
      const QPointer<TQuillon_HomePersonCalendarRow> self(this);
      HomeCalendarOverlay_Show(personId_, day_.DayColour, day_.WorkFromHome,
                               [self](int32_t Type) {
                                 if (self) self->PetalProcedure(Type);
                               },
                               day_.RowDate, HomeWindowPoint(this, QPointF(21, 30)));
    }
    return;
  }
  // 5: a deadline text.
  for (int k = 0; k < 5 && day_.Deadline[size_t(k)] != nullptr; ++k) {
    const double x0 = 282 + 185.0 * k;
    if (QRectF(x0, 14, 180, 32).contains(p)) {
      if (services_.ShowDescriptionOverlay) services_.ShowDescriptionOverlay(day_.Deadline[size_t(k)], {}, windowPoint);
      return;
    }
  }
}

TQuillon_HomePersonCalendarPopulation::TQuillon_HomePersonCalendarPopulation(QObject* Owner,
                                                                             const TQuillonHomeServices& Services)
    : QObject(Owner), services_(Services)
{
}

// A null DR, Host or Tree keeps the one from the last call, so a refresh can pass nulls; PersonId
// is not remembered and has to be given each time. Until a store and a host are known nothing
// happens. The host is kept as a plain pointer and must still exist when Update or Clear runs.
void TQuillon_HomePersonCalendarPopulation::Update(const std::shared_ptr<INorvaneDataStore>& DR, THomeScrollBox* Host,
                                                   const std::shared_ptr<TNorvaneProjectTree>& Tree, int32_t PersonId)
{
  if (DR != nullptr) dr_ = DR;
  if (Host != nullptr) host_ = Host;
  if (Tree != nullptr) tree_ = Tree;
  if (dr_ == nullptr || host_ == nullptr) return;
  TNorvaneTimeDataReferenceArray future;
  if (const auto store = dr_->GetFutureData()) {
    try {
      store->GetReferenceArray(GetScenarioLevel(), future);
    } catch (const std::exception&) {
      future.clear();  // the calendar still shows the rules; the read's failure is the store's to log
    }
  }
  const TDateTime today = services_.Today ? services_.Today() : 0;
  const int32_t firstDay = services_.UsedFirstDayOfWeek ? services_.UsedFirstDayOfWeek() : 0;
  // Built before the host is emptied: should this throw, the old rows are still in place.
  auto days = HomePersonCalendar_BuildDays(*dr_, tree_.get(), future, PersonId, today, firstDay);
  host_->BeginUpdate();
  host_->ClearRows();
  rows_.clear();
  for (auto& day : days) {
    // Created without a parent, since the host takes the row over in AddRow. The day is moved out,
    // so days must not be read after the loop.
    auto* row = new TQuillon_HomePersonCalendarRow(services_, std::move(day), PersonId, dr_);
    rows_.push_back(row);
    host_->AddRow(row);
  }
  host_->EndUpdate();
}

std::vector<TQuillon_HomePersonCalendarRow*> TQuillon_HomePersonCalendarPopulation::Rows() const
{
  std::vector<TQuillon_HomePersonCalendarRow*> rows;
  for (const auto& row : rows_) {
    // A row the host deleted has turned its QPointer null, and one merely taken out has no parent;
    // neither counts as shown.
    if (row != nullptr && row->parentWidget() != nullptr) rows.push_back(row.data());
  }
  return rows;
}

// Empties the host but keeps the store, the tree and the host itself, so a later Update with nulls
// can fill it again.
void TQuillon_HomePersonCalendarPopulation::Clear()
{
  if (host_ == nullptr) return;
  host_->BeginUpdate();
  host_->ClearRows();
  rows_.clear();
  host_->EndUpdate();
}

}  // namespace quillon
