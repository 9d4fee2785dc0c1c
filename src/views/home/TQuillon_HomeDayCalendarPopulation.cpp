/*
 * Shows one calendar day as a list of rows, one for each entry that HomeDayCalendar_BuildRows
 * returns. The population object keeps its data sources and scroll box between calls, and each
 * update replaces the rows in the box. A row paints the person, the personal schedule rule and up
 * to five activities at fixed coordinates, and its mouse handlers test against fixed areas of that
 * same layout, so drawing and hit-testing have to change together. Clicks open an activity's
 * description or, for those who may edit, change the person's schedule for the row's date.
 */
#include "views/home/TQuillon_HomeDayCalendarPopulation.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "core/GlobalStates.h"
#include "core/ScenarioMode.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneActItem.h"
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
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

const TQuillon_StyleConfig& DcStyle()
{
  GlobalStyleConfig().CheckInit();
  return GlobalStyleConfig();
}

void DcText(QPainter& Painter, const QRectF& Rect, const QString& Text, int Pixels, bool Bold, QColor Colour)
{
  // Starts from the painter's current font and changes size and weight. The text is shortened with
  // the metrics of that same font, so what is drawn fits the rectangle's width.
  QFont font = Painter.font();
  font.setPixelSize(Pixels);
  font.setBold(Bold);
  Painter.setFont(font);
  Painter.setPen(Colour);
  Painter.drawText(Rect, int(Qt::AlignLeft | Qt::AlignVCenter),
                   QFontMetrics(font).elidedText(Text, Qt::ElideRight, int(Rect.width())));
}

QPainterPath DcFitted(const std::string& Data, const QRectF& Box)
{
  const QPainterPath path = SvgPathToPainterPath(QString::fromStdString(Data));
  const QRectF bounds = path.boundingRect();
  // A path without width or height would cause a division by zero in the scale; an empty path is
  // returned and nothing is painted.
  if (bounds.width() <= 0 || bounds.height() <= 0) return {};
  // The smaller ratio keeps the proportions and fits both sides: a 10 by 20 path in a 32 by 32 box
  // is scaled by 1.6 to 16 by 32.
  const double scale = std::min(Box.width() / bounds.width(), Box.height() / bounds.height());
  QTransform t;
  // QTransform applies the last call first: the path's centre moves to the origin, is scaled there
  // and then moves to the centre of the box.
  t.translate(Box.center().x(), Box.center().y());
  t.scale(scale, scale);
  t.translate(-bounds.center().x(), -bounds.center().y());
  return t.map(path);
}

constexpr char kDcHouse[] = "M7,1 l7,5 0,0.5 -2,0 0,5.5 -3.5,0 0,-5, -3,0 0,5 -3.5,0 0,-5.5 -2,0 0,-0.5 z";

}  // namespace

TQuillon_HomeDayCalendarRow::TQuillon_HomeDayCalendarRow(const TQuillonHomeServices& Services, THomeDayCalendarRow Row,
                                                         TDateTime RowDate, std::shared_ptr<INorvaneDataStore> DR,
                                                         QWidget* Parent)
    : QWidget(Parent), services_(Services), row_(std::move(Row)), rowDate_(RowDate), dr_(std::move(DR))
{
  // The drawing relies on this height: symbol and activities lie between 14 and 46, the rule's
  // strip between 48 and 59, and the separator on the last pixel row.
  setFixedHeight(60);
  setMinimumWidth(250);
  // Without tracking, Qt sends move events only while a button is held, and the cursor would not
  // change on hovering.
  setMouseTracking(true);
}

bool TQuillon_HomeDayCalendarRow::MayEdit() const
{
  // The permission is asked only for a person with a positive id, and the null test has to come
  // first.
  return row_.Person != nullptr && row_.Person->GetPersonID() > 0 && HomeMayEditSchedule(row_.Person->GetPersonID());
}

uint32_t TQuillon_HomeDayCalendarRow::PersonColour() const
{
  return row_.Person ? ColorFromIndex(row_.Person->GetColor(), 0, 0.3, 0.5) : 0xFFBABABA;
}

int TQuillon_HomeDayCalendarRow::SlotOfColumn(int Column) const
{
  // A leave or reserved rule occupies column 0, so the activities move one column to the right:
  // column 1 then holds slot 0. Column 0 in that case, a miss of -1 and an empty slot all give -1.
  const int slot = HomeCalendar_IsLeaveOrReserved(row_.PersonalRule.get()) ? Column - 1 : Column;
  if (slot < 0 || slot > 4) return -1;
  return row_.Node[size_t(slot)] != nullptr ? slot : -1;
}

int TQuillon_HomeDayCalendarRow::ColumnAt(QPointF P) const
{
  // The band matches the two text lines of an activity, the path from 14 to 26 and the name from
  // 26 to 46.
  if (P.y() < 14 || P.y() >= 46) return -1;
  if (P.x() > 120 && P.x() < 250) return 0;
  for (int c = 1; c < 5; ++c) {
    // Columns are 180 apart, as in paintEvent: column 1 runs from 305 up to but not including 485,
    // so x = 310 gives 1 and x = 485 gives 2.
    if (P.x() >= 125 + 180 * c && P.x() < 305 + 180 * c) return c;
  }
  return -1;
}

void TQuillon_HomeDayCalendarRow::paintEvent(QPaintEvent*)
{
  const TQuillon_StyleConfig& style = DcStyle();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
  // A row without a person shows only the white background and the separator line.
  if (row_.Person == nullptr) return;
  const auto& person = *row_.Person;
  painter.fillPath(DcFitted(style.PersonShape, QRectF(5, 14, 32, 32)), QColor::fromRgba(PersonColour()));
  DcText(painter, QRectF(5, 2, 115, 12), QString::fromStdString(person.GetFirstName() + " " + person.GetLastName()), 10,
         false, Qt::black);
  DcText(painter, QRectF(42, 14, 78, 32), QString::fromStdString(person.GetInitials()), 14, true, Qt::black);
  const auto& rule = row_.PersonalRule;
  const bool leave = HomeCalendar_IsLeaveOrReserved(rule.get());
  if (leave) {
    painter.drawPixmap(QPointF(120, 14), TNorvaneIconStore::Instance().Pixmap(QStringLiteral("WorkTypeIcons"),
                                                                              rule->GetRuleType(), QSize(30, 30),
                                                                              devicePixelRatioF()));
    DcText(painter, QRectF(154, 18, 146, 24), QString::fromStdString(rule->GetName()), 12, true, Qt::black);
  } else if (rule != nullptr && (rule->GetRuleType() == 16 || rule->GetRuleType() == 17)) {
    painter.fillRect(QRectF(1, 48, 299, 11),
                     QColor::fromRgba(rule->GetRuleType() == 16 ? style.ColorTimelineBGShort : style.ColorTimelineOvertime));
    DcText(painter, QRectF(5, 48, 295, 11), QString::fromStdString(rule->GetName()), 10, false, Qt::black);
  } else if (rule != nullptr && (rule->GetRuleType() == 18 || rule->GetRuleType() == 19)) {
    painter.fillRect(QRectF(1, 48, 299, 11), Qt::black);
    DcText(painter, QRectF(5, 48, 295, 11),
           rule->GetRuleType() == 18 ? QStringLiteral("Not started") : QStringLiteral("Not working"), 10, false, Qt::white);
  }
  // Slots are read up to the first empty one, so a node behind a gap would not be drawn.
  for (int k = 0; k < 5 && row_.Node[size_t(k)] != nullptr; ++k) {
    const int c = leave ? k + 1 : k;
    // With a leave in column 0 the fifth node would land in column 5, which does not exist, so
    // only four are shown. Columns that start beyond the right edge are skipped as well.
    if (c >= 5) break;
    const double x0 = 125 + 180.0 * c;
    if (x0 > width()) break;
    const auto& node = row_.Node[size_t(k)];
    const auto& act = node->GetActItem();
    DcText(painter, QRectF(x0, 26, 175, 20), act ? QString::fromStdString(act->GetActName()) : QString(), 12, true,
           Qt::black);
    DcText(painter, QRectF(x0, 14, 175, 12), QString::fromStdString(node->GetNamePath(false)), 10, false,
           QColor::fromRgba(style.ColorQZK_Grey));
  }
  // Painted last because the house overlaps the lower right of the person symbol.
  if (row_.WorkFromHome) painter.fillPath(DcFitted(kDcHouse, QRectF(26, 30, 14, 14)), QColor::fromRgba(style.ColorQZK_Dark));
}

void TQuillon_HomeDayCalendarRow::mouseMoveEvent(QMouseEvent* Event)
{
  const QPointF p = Event->position();
  // Activities are tested first, in the same order as on a press, so the cursor announces what a
  // click would do.
  if (SlotOfColumn(ColumnAt(p)) >= 0) {
    setCursor(Qt::WhatsThisCursor);
    return;
  }
  setCursor(Qt::ArrowCursor);
  const bool leave = HomeCalendar_IsLeaveOrReserved(row_.PersonalRule.get());
  // The circles of radius 16 lie over the person symbol, centred at (21, 30), and over the leave
  // icon, which reacts only when a leave is shown.
  if (MayEdit() && (QLineF(p, QPointF(21, 30)).length() <= 16 || (leave && QLineF(p, QPointF(136, 30)).length() <= 16)))
    setCursor(Qt::PointingHandCursor);
}

void TQuillon_HomeDayCalendarRow::PetalProcedure(int32_t RuleType)
{
  // Type 20 switches working from home: the row flips its own flag and repaints, so the house
  // appears or goes without waiting for a rebuild. Other types leave the row's data alone here.
  if (RuleType == 20) {
    row_.WorkFromHome = !row_.WorkFromHome;
    update();
  }
  HomeCalendarOverlay_ApplyRuleType(RuleType, row_.Person ? row_.Person->GetPersonID() : 0, rowDate_);
}

void TQuillon_HomeDayCalendarRow::mousePressEvent(QMouseEvent* Event)
{
  const QPointF p = Event->position();
  const int slot = SlotOfColumn(ColumnAt(p));
  // Handled before the editing check, so descriptions also open for users who may not change the
  // schedule. The empty callback means that closing the overlay triggers nothing in this row.
  if (slot >= 0) {
    if (services_.ShowDescriptionOverlay)
      services_.ShowDescriptionOverlay(row_.Node[size_t(slot)], {}, HomeWindowPoint(this, p));
    return;
  }
  if (!MayEdit()) return;
  const int32_t personId = row_.Person->GetPersonID();
  if (QLineF(p, QPointF(21, 30)).length() <= 16) {
    // Holding Ctrl switches working from home directly and skips the overlay.
    if (Event->modifiers() & Qt::ControlModifier) {
      HomeCalendarOverlay_ApplyRuleType(20, personId, rowDate_);
      row_.WorkFromHome = !row_.WorkFromHome;
      update();
    } else {
      // The overlay may call back after an update has replaced this row; the guarded pointer then
      // makes the choice do nothing.
      const QPointer<TQuillon_HomeDayCalendarRow> self(this);
      HomeCalendarOverlay_Show(personId, PersonColour(), row_.WorkFromHome,
                               [self](int32_t Type) {
                                 if (self) self->PetalProcedure(Type);
                               },
                               rowDate_, HomeWindowPoint(this, QPointF(21, 30)));
    }
    return;
  }
  const auto& rule = row_.PersonalRule;
  // The dialog needs the data store, so without one a click on the leave icon is ignored.
  if (HomeCalendar_IsLeaveOrReserved(rule.get()) && QLineF(p, QPointF(136, 30)).length() <= 16 && dr_ != nullptr) {
    const int result = RunWorkScheduleLimitedDialog(window(), dr_, rule->GetRuleType(), rowDate_, personId, rule);
    // A cancelled dialog changes nothing, and after another result the update runs only while the
    // recalculation state is set. No member of the row is read after the dialog.
    if (result != kLimitedDialogCancel && GetGlobalState(NorvaneGlobalState_RECALC)) HomeCalendarOverlay_AfterChangeUpdate();
  }
}

TQuillon_HomeDayCalendarPopulation::TQuillon_HomeDayCalendarPopulation(QObject* Owner, const TQuillonHomeServices& Services)
    : QObject(Owner), services_(Services)
{
}

void TQuillon_HomeDayCalendarPopulation::Update(TDateTime Date, const std::shared_ptr<INorvaneDataStore>& DR,
                                                THomeScrollBox* Host, const std::shared_ptr<TNorvaneProjectTree>& Tree)
{
  // A null argument keeps the value from an earlier call, so later updates can pass only a new
  // date. The store and the scroll box are required; the tree may stay null and is passed on as it
  // is.
  if (DR != nullptr) dr_ = DR;
  if (Host != nullptr) host_ = Host;
  if (Tree != nullptr) tree_ = Tree;
  if (dr_ == nullptr || host_ == nullptr) return;
  TNorvaneTimeDataReferenceArray future;
  if (const auto store = dr_->GetFutureData()) {
    try {
      store->GetReferenceArray(GetScenarioLevel(), future);
    } catch (const std::exception&) {
      // A failed read may leave the array partly filled; it is emptied so that the rows are built
      // without future data instead of with a fragment.
      future.clear();
    }
  }
  // The new data is ready before the old rows are cleared.
  auto rows = HomeDayCalendar_BuildRows(*dr_, tree_.get(), future, Date);
  host_->BeginUpdate();
  host_->ClearRows();
  // Cleared together with the scroll box, so the list does not keep entries for rows that are no
  // longer shown.
  rows_.clear();
  for (auto& data : rows) {
    // Only the whole day is stored: 45000.75 becomes 45000, and the row's edits are applied to
    // that date.
    auto* row = new TQuillon_HomeDayCalendarRow(services_, std::move(data), std::floor(Date), dr_);
    rows_.push_back(row);
    host_->AddRow(row);
  }
  host_->EndUpdate();
}

std::vector<TQuillon_HomeDayCalendarRow*> TQuillon_HomeDayCalendarPopulation::Rows() const
{
  std::vector<TQuillon_HomeDayCalendarRow*> rows;
  for (const auto& row : rows_) {
    // Rows that have been destroyed or taken out of their parent are left out, so the result can
    // be shorter than the list built by Update.
    if (row != nullptr && row->parentWidget() != nullptr) rows.push_back(row.data());
  }
  return rows;
}

// Empties the list but keeps the data sources and the scroll box, so a later Update can fill it
// again with null arguments.
void TQuillon_HomeDayCalendarPopulation::Clear()
{
  if (host_ == nullptr) return;
  host_->BeginUpdate();
  host_->ClearRows();
  rows_.clear();
  host_->EndUpdate();
}

}  // namespace quillon
