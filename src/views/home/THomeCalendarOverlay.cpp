/*
 * Shows a full-size overlay for one calendar day: a flower of five petals that opens from the
 * clicked point and a card listing the day's entries. Show collects the day's rules from the model
 * store and starts the animation; its end calls FinishAnimation, which places the note labels, and
 * only then does painting add the symbols and the card. Petal presses go to the caller's
 * procedure, while clicks on notes open a dialog or an edit field. HideOverlay is the common way
 * out and saves a note still being typed. One shared overlay serves the free functions at the end,
 * which do nothing until InitHomeCalendarOverlay has created it.
 */
#include "views/home/THomeCalendarOverlay.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QTransform>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GlobalStates.h"
#include "core/LogPrint.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogElement.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "views/home/TWorkScheduleLimitedDialog.h"
#include "widgets/MessageService.h"
#include "widgets/SvgPathData.h"
#include "widgets/TNorvaneIconStore.h"

namespace quillon {
namespace {

// A fifth of a full turn, 72 degrees, so that five rotated copies of one petal close the circle.
constexpr double kPetalStep = 1.2566370614359172954;
// Indexed by petal number minus one. The order has to agree with kSymbolFiles, the ring colours
// and the petal texts in paintEvent, which refer to the same petals by position.
constexpr int32_t kPetalTypes[5] = {15, 14, 12, 16, 20};
constexpr char kOpenPetal[] =
    "m0,-16 c6.4,0 13.243303,4.9792385 15.2169036865234,11.066 l 22.825358 -7.4164071 "
    "c25.6815814971924,-50.4029426574707 1.25,-63.4164080619812 -38.042263, -27.639321 z";
// Has the same sequence of commands as the open petal (move, curve, line, curve, close), so that
// PetalPath can blend one into the other. Its second curve runs back beside the first, which
// leaves a thin sliver along the day circle.
constexpr char kClosedPetal[] =
    "m0,-16 c8,0 12.744768,3.4575477 15.2169036865234,11.066 l 0.1,-0.1 c -2.4721357, -7.608453 -7.2169037 "
    "-11.066 -15.2169036865234,-11.066 z";
constexpr char kHouse[] = "M7,1 l7,5 0,0.5 -2,0 0,5.5 -3.5,0 0,-5, -3,0 0,5 -3.5,0 0,-5.5 -2,0 0,-0.5 z";

// The pictograms of petals 1 to 4 and their ring colours (the reserved-time colour, then the
// style's green, green and orange).
constexpr const char* kSymbolFiles[4] = {":/views/home/flower/reserved.svg", ":/views/home/flower/leave.svg",
                                         ":/views/home/flower/vacation.svg", ":/views/home/flower/shortday.svg"};
constexpr uint32_t kReservedColour = 0xFF8ABEC6;
constexpr double kSymbolBox = 54;
constexpr double kSymbolRing = 26;
// The day card keeps this far from the overlay's left edge where the flower stands close to it.
constexpr double kCardLeastLeft = 10;
// The symbol's centre for petal 1, relative to the flower's centre. It lies about 36 degrees
// clockwise from straight up, the middle of the petal's 72 degrees; SymbolBox turns it for the
// other petals.
const QPointF kSymbolPoint(31, -43);

// A pictogram with the style's default green and orange (as the file has them) replaced by the
// style's own.
QSvgRenderer* LoadSymbol(const char* File, const TQuillon_StyleConfig& Style, QObject* Owner)
{
  QFile file(QString::fromLatin1(File));
  // A file that cannot be opened gives empty text, so the renderer ends up invalid and the failure
  // is logged. The caller still gets an object, which is why painting asks isValid first.
  QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  const auto hex = [](uint32_t Colour) { return QColor::fromRgba(Colour).name(QColor::HexRgb).toLatin1(); };
  // The match is on exact bytes, so the file must write these colours in capitals. The replacement
  // happens on the text, before the renderer parses it.
  text.replace("#B8D3B3", hex(Style.ColorQZK_Green));
  text.replace("#F7CA88", hex(Style.ColorQZK_Orange));
  auto* renderer = new QSvgRenderer(text, Owner);
  if (!renderer->isValid()) LogPrint(std::string("The calendar pictogram did not load: ") + File, LogPrintLevel_Error);
  return renderer;
}

QPointer<THomeCalendarOverlay>& TheOverlay()
{
  // The guarded pointer turns null when the host deletes the overlay as its child, and a later
  // InitHomeCalendarOverlay can then create a new one.
  static QPointer<THomeCalendarOverlay> overlay;
  return overlay;
}

QDate OverlayQDate(TDateTime Date)
{
  const DateTimeFields f = DecodeDateTime(Date);
  return QDate(f.year, f.month, f.day);
}

// Starts fast and settles slowly: half the time gives 1 - 0.5^3 = 0.875 of the way.
double EaseCubicOut(double t) { return 1 - std::pow(1 - t, 3); }
double EaseCubicInOut(double t) { return t < 0.5 ? std::pow(2 * t, 3) / 2 : 1 - std::pow(2 - 2 * t, 3) / 2; }

QColor WithAlpha(uint32_t Colour, int Alpha)
{
  QColor colour = QColor::fromRgba(Colour);
  colour.setAlpha(Alpha);
  return colour;
}

}  // namespace

// Keeps the flower's centre 150 from the top, right and bottom and 650 from the left, which leaves
// space for the card. In a 1920 by 1080 window the point (100, 100) becomes (650, 150). Where both
// sides cannot be kept the right and bottom margins win: a width of 700 gives x = 550. Moved
// reports whether either coordinate changed.
QPointF HomeCalendarOverlay_Clamp(QPointF Point, QSizeF Size, bool& Moved)
{
  double y = Point.y();
  if (Point.y() < 150) {
    y = 150;
    if (Size.height() - 150 < 150) y = Size.height() - 150;
  }
  if (Size.height() - Point.y() < 150) y = Size.height() - 150;
  double x = Point.x();
  if (Point.x() < 650) {
    x = 650;
    if (Size.width() - 650 < 150) x = Size.width() - 150;
  }
  if (Size.width() - Point.x() < 150) x = Size.width() - 150;
  Moved = x != Point.x() || y != Point.y();
  return {x, y};
}

double HomeCalendarOverlay_CardHeight(size_t Items, bool WorkFromHomeNote)
{
  // The working-from-home note takes one row of the pool, so one item fewer can be shown beside
  // it.
  const size_t shown = std::min<size_t>(Items, size_t(THomeCalendarOverlay::kNotePool) - (WorkFromHomeNote ? 1 : 0));
  // The base height of 360 has room for two rows, and each further one adds 36. Four items that
  // fit the pool plus the note give 360 + 72 + 36 = 468. The test for more than two also keeps the
  // unsigned subtraction from wrapping around.
  double extra = 36.0 * double(shown > 2 ? shown - 2 : 0);
  if (WorkFromHomeNote) extra += 36;
  return 360 + extra;
}

int32_t HomeCalendarOverlay_PetalType(int Petal) { return Petal >= 1 && Petal <= 5 ? kPetalTypes[Petal - 1] : 0; }

THomeCalendarOverlay::THomeCalendarOverlay(QWidget* Host, std::shared_ptr<INorvaneModelStore> DR)
    : QWidget(Host), dr_(std::move(DR)), animation_(new QVariantAnimation(this))
{
  setObjectName(QStringLiteral("HomeCalendarOverlay"));
  // A reload of the model's rows must reach the overlay, since it holds on to rule objects between
  // Show and a later click.
  if (dr_ != nullptr) rowsReplaced_ = dr_->SubscribeRowsReplaced([this] { RowsReplaced(); });
  // Without tracking, move events come only while a button is down and the cursor would not change
  // over a petal.
  setMouseTracking(true);
  // Takes the keys while it shows, so that Escape closes it.
  setFocusPolicy(Qt::StrongFocus);
  if (Host != nullptr) setGeometry(Host->rect());
  // An explicit hide keeps the overlay from appearing together with its host; Show is what brings
  // it up.
  hide();
  animation_->setDuration(400);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    progress_ = Value.toDouble();
    update();
  });
  connect(animation_, &QVariantAnimation::finished, this, [this] { FinishAnimation(); });
  const QPainterPath open = SvgPathToPainterPath(QString::fromLatin1(kOpenPetal));
  const QPainterPath closed = SvgPathToPainterPath(QString::fromLatin1(kClosedPetal));
  for (int i = 0; i < 5; ++i) {
    QTransform rotation;
    // The petals are rotated once here, about the origin; PetalPath then only has to scale and
    // move them.
    rotation.rotateRadians(i * kPetalStep);
    petalOpen_[size_t(i)] = rotation.map(open);
    petalClosed_[size_t(i)] = rotation.map(closed);
  }
  // The style's colours must be loaded before LoadSymbol writes them into the pictograms.
  GlobalStyleConfig().CheckInit();
  for (size_t i = 0; i < symbols_.size(); ++i) symbols_[i] = LoadSymbol(kSymbolFiles[i], GlobalStyleConfig(), this);
  QFont noteFont = font();
  noteFont.setPointSizeF(12);
  // A fixed pool of labels and icons is created once and reused for each day. Index i in labels_,
  // icons_ and noteRules_ refers to the same row of the card. The filter is needed because these
  // children receive the mouse before the overlay does.
  for (int i = 0; i < kNotePool; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("NoteLabel%1").arg(i));
    label->setFont(noteFont);
    label->setFixedSize(308, 22);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    label->hide();
    labels_[size_t(i)] = label;
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("NoteIcon%1").arg(i));
    icon->setFixedSize(32, 32);
    icon->setCursor(Qt::PointingHandCursor);
    icon->installEventFilter(this);
    icon->hide();
    icons_[size_t(i)] = icon;
  }
  overflow_ = new QLabel(this);
  overflow_->setObjectName(QStringLiteral("NoteOverflow"));
  overflow_->setFont(noteFont);
  overflow_->setFixedSize(308, 22);
  overflow_->hide();
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("NoteEdit"));
  edit_->hide();
  connect(edit_, &QLineEdit::editingFinished, this, [this] { EditChange(); });
}

// Gives a petal's outline at Weight, from 0 (closed, at the clicked point) to 1 (open, at the
// flower's centre). Both shapes get the same scale, so a petal is 1.5 times its drawn size when
// fully open.
QPainterPath THomeCalendarOverlay::PetalPath(int Index, double Weight) const
{
  const double scale = 1 + Weight / 2;
  QTransform atStart;
  atStart.translate(start_.x(), start_.y());
  atStart.scale(scale, scale);
  QTransform atEnd;
  bool moved = false;
  // While the animation runs the target is worked out from the clicked point; afterwards centre_
  // holds the final place.
  const QPointF end = animation_->state() == QAbstractAnimation::Running
                          ? HomeCalendarOverlay_Clamp(start_, size(), moved)
                          : centre_;
  atEnd.translate(end.x(), end.y());
  atEnd.scale(scale, scale);
  const QPainterPath from = atStart.map(petalClosed_[size_t(Index)]);
  const QPainterPath to = atEnd.map(petalOpen_[size_t(Index)]);
  // If the two outlines cannot be blended, the petal jumps from the closed to the open shape
  // halfway.
  if (auto path = InterpolatePaths(from, to, Weight)) return *path;
  return Weight < 0.5 ? from : to;
}

void THomeCalendarOverlay::Show(int32_t PersonId, uint32_t DayColour, bool WorkFromHome,
                                THomeCalendarPetalProcedure UpdateOnChange, TDateTime Date, QPointF WindowPoint)
{
  // The whole part of a date value is the day; dropping the time lets it be compared directly with
  // the floored rule dates below.
  clickedDate_ = std::floor(Date);
  personId_ = PersonId;
  dayColour_ = DayColour;
  workFromHomeActive_ = WorkFromHome;
  updateOnChange_ = std::move(UpdateOnChange);
  // The host may have changed size since the last time, and the clamp below works on the overlay's
  // current size.
  if (parentWidget() != nullptr) setGeometry(parentWidget()->rect());
  start_ = WindowPoint;
  bool moved = false;
  centre_ = HomeCalendarOverlay_Clamp(WindowPoint, size(), moved);
  userHasAccess_ = HomeMayEditSchedule(PersonId);

  const QDate date = OverlayQDate(clickedDate_);
  const QLocale locale;
  month_ = locale.monthName(date.month(), QLocale::LongFormat).toUpper() + u' ' + QString::number(date.year());
  dateNumber_ = QString::number(date.day());
  QString weekday = locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral("  w") +
                    QString::number(IsoWeekOf(clickedDate_).week);
  // Some locales write weekday names in lower case; the card starts them with a capital.
  if (!weekday.isEmpty()) weekday[0] = weekday[0].toUpper();
  weekday_ = weekday;
  // The overlay is reused, so what the previous day left behind has to go before the rules are
  // read.
  dateSpecial_.clear();
  workFromHome_.clear();
  items_.clear();
  workFromHomeItem_.reset();
  typesForDay_.clear();
  if (dr_ != nullptr) {
    for (const auto& rule : dr_->GetScheduleRulesList()) {
      if (rule == nullptr || rule->GetIsDeleted()) continue;
      const int32_t type = rule->GetRuleType();
      // Rules of types 5 to 7 apply to the date whoever is shown, while type 20 must belong to the
      // person. If several match, the last one in the list is kept.
      if (std::floor(rule->GetConditionDateA()) == clickedDate_) {
        if (type >= 5 && type <= 7)
          dateSpecial_ = QString::fromStdString(rule->GetName());
        else if (rule->GetPersonId() == PersonId && type == 20)
          workFromHomeItem_ = rule;
      }
      // Takes the person's rules whose span touches the day. The 0.99999 admits one that starts
      // later on that day: for day 45000, a rule from 45000.5 to 45002 matches because 45000.5 is
      // below 45000.99999.
      if (rule->GetPersonId() == PersonId && PersonId > 0 && type >= 9 && type <= 17 &&
          rule->GetConditionDateA() <= clickedDate_ + 0.99999 && clickedDate_ <= rule->GetConditionDateB())
        items_.push_back(rule);
    }
    if (workFromHomeItem_ != nullptr) workFromHome_ = QString::fromStdString(workFromHomeItem_->GetName());
  }
  // Only types 9 to 17 get in here, so petal 5 with type 20 is not filled as present; the house in
  // its place shows that state.
  for (const auto& item : items_) typesForDay_.push_back(item->GetRuleType());
  edit_->hide();
  for (QLabel* label : labels_) label->hide();
  for (QLabel* icon : icons_) icon->hide();
  overflow_->hide();
  progress_ = 0;
  // Remembered only when the overlay was closed. On a repeated Show the focus may already be
  // inside it, and storing that would lose the widget to return to.
  if (!isVisible()) focusBefore_ = QApplication::focusWidget();
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
  // start() does nothing on a running animation, so without the stop a second Show could not begin
  // again from the closed flower.
  animation_->stop();
  animation_->start();
}

void THomeCalendarOverlay::FinishAnimation()
{
  if (animation_->state() == QAbstractAnimation::Running) animation_->stop();
  progress_ = 1;
  bool moved = false;
  // Must be settled before PlaceNotes, because the card's position is derived from it.
  centre_ = HomeCalendarOverlay_Clamp(centre_, size(), moved);
  PlaceNotes();
  update();
}

QRectF THomeCalendarOverlay::CardRect() const
{
  // 600 to the flower's left; in a window too narrow for that the card keeps inside it instead (the
  // clamp rule then puts the flower 150 from the right edge).
  const double left = std::max(kCardLeastLeft, centre_.x() - 600);
  // With the flower at x = 650 the card runs from 50 to 410. With it at 550 the difference would
  // be -50, so the card starts at 10 and ends at 370.
  return QRectF(left, 50, 360, HomeCalendarOverlay_CardHeight(items_.size(), !workFromHome_.isEmpty()));
}

// Fills the card's rows from top to bottom: first the working-from-home note, then the day's
// items. It only shows labels and never hides any, so it relies on Show having hidden the pool
// beforehand.
void THomeCalendarOverlay::PlaceNotes()
{
  const QRectF card = CardRect();
  const double y0 = card.top() + 290;
  int row = 0;
  noteRules_.fill(nullptr);
  if (!workFromHome_.isEmpty()) {
    QLabel* label = labels_[0];
    label->setText(workFromHome_);
    // eventFilter and NoteClick read this property to tell what kind of row was clicked.
    label->setProperty("ruleType", 20);
    label->move(int(card.left() + 50), int(y0));
    label->show();
    // This row gets no icon label; paintEvent draws a small house in that place.
    noteRules_[0] = workFromHomeItem_;
    ++row;
  }
  const size_t room = size_t(kNotePool - row);
  const bool overflows = items_.size() > room;
  // When the items do not fit, the last row is given up for the count. With room for 8 and 10
  // items, 7 are listed and the line reads "+ 3 more".
  const size_t shown = overflows ? room - 1 : items_.size();
  for (size_t k = 0; k < shown; ++k, ++row) {
    const auto& item = items_[k];
    QLabel* label = labels_[size_t(row)];
    label->setText(QString::fromStdString(item->GetName()));
    label->setProperty("ruleType", item->GetRuleType());
    label->move(int(card.left() + 50), int(y0 + 36 * row));
    label->show();
    QLabel* icon = icons_[size_t(row)];
    icon->setPixmap(TNorvaneIconStore::Instance().Pixmap(QStringLiteral("WorkTypeIcons"), item->GetRuleType(),
                                                         QSize(32, 32), devicePixelRatioF()));
    icon->setProperty("ruleType", item->GetRuleType());
    // Raising the 32 high icon by 4 puts its middle at 12 below the row's start, next to the
    // middle of the 22 high label at 11.
    icon->move(int(card.left() + 12), int(y0 + 36 * row - 4));
    icon->show();
    noteRules_[size_t(row)] = item;
  }
  if (overflows) {
    // The pool is full: the rest is counted, not dropped silently.
    overflow_->setText(QStringLiteral("+ %1 more").arg(items_.size() - shown));
    overflow_->move(int(card.left() + 50), int(y0 + 36 * row));
    overflow_->show();
  }
}

// Gives the petal under Point as 1 to 5, or 0 for none. It tests the fully open outlines, even
// while the flower is still opening.
int THomeCalendarOverlay::PetalAt(QPointF Point) const
{
  for (int i = 0; i < 5; ++i) {
    if (PetalPath(i, 1).contains(Point)) return i + 1;
  }
  return 0;
}

void THomeCalendarOverlay::paintEvent(QPaintEvent*)
{
  GlobalStyleConfig().CheckInit();
  const TQuillon_StyleConfig& style = GlobalStyleConfig();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double p = progress_;
  // The backdrop and the day circle finish in the first half of the animation; at a progress of
  // 0.25 the circle has covered 0.875 of its way.
  const double e1 = EaseCubicOut(std::min(1.0, 2 * p));
  painter.fillRect(rect(), QColor(0, 0, 2, int(std::lround(std::min(1.0, 2 * p) * 192))));
  // The petals start at a progress of 0.25 and are fully open at 0.75, so they follow the circle.
  const double e2 = EaseCubicInOut(std::min(1.0, std::max(0.0, 2 * p - 0.5)));
  const QPen outline(QColor::fromRgba(dayColour_), e1 + 2);
  for (int i = 0; i < 5; ++i) {
    const QPainterPath petal = PetalPath(i, e2);
    const bool present = std::find(typesForDay_.begin(), typesForDay_.end(), kPetalTypes[i]) != typesForDay_.end();
    const QColor fill = !userHasAccess_ && p >= 1 ? WithAlpha(style.ColorQZK_Cyan, 0xC0)
                                                  : WithAlpha(present ? style.ColorQZK_Peach : style.ColorQZK_Cyan, 0xC0);
    painter.strokePath(petal, QPen(QColor(255, 255, 255, 120), 4));
    painter.fillPath(petal, fill);
    painter.strokePath(petal, outline);
  }
  // The day circle.
  bool moved = false;
  const QPointF end = HomeCalendarOverlay_Clamp(start_, size(), moved);
  const QPointF circleCentre = start_ + (end - start_) * e1;
  // Grows from 16 to 24. The petals' inner edge lies on a radius of 16 and is scaled by 1.5 to 24,
  // so it meets the circle's rim when the flower is open.
  const double radius = (32 + 16 * e1) / 2;
  painter.setPen(outline);
  painter.setBrush(Qt::white);
  painter.drawEllipse(circleCentre, radius, radius);
  QFont dayFont = font();
  dayFont.setBold(true);
  dayFont.setPixelSize(int(14 + 7 * e1));
  painter.setFont(dayFont);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(circleCentre.x() - radius, circleCentre.y() - radius, 2 * radius, 2 * radius),
                   Qt::AlignCenter, dateNumber_);
  // The rest depends on the final centre_ and on the labels that FinishAnimation places, so it
  // waits for the end of the animation.
  if (p < 1) return;

  // The house: outlined while working from home, filled otherwise.
  QTransform houseAt;
  // The house is 14 units wide and reaches from 1 to 12 in height. Tripled, it covers -53 to -11
  // across and -64 to -31 down from the centre, which is over petal 5, the one without a
  // pictogram.
  houseAt.translate(centre_.x() - 53, centre_.y() - 67);
  houseAt.scale(3, 3);
  const QPainterPath house = houseAt.map(SvgPathToPainterPath(QString::fromLatin1(kHouse)));
  if (workFromHomeActive_)
    painter.strokePath(house, QPen(Qt::black, 2));
  else
    painter.fillPath(house, Qt::black);
  // The symbols of petals 1 to 4, each on a white disc inside a ring of its colour.
  const uint32_t ringColours[4] = {kReservedColour, style.ColorQZK_Green, style.ColorQZK_Green, style.ColorQZK_Orange};
  for (int i = 0; i < 4; ++i) {
    const QRectF box = SymbolBox(i + 1);
    painter.setPen(QPen(QColor::fromRgba(ringColours[i]), 3));
    painter.setBrush(Qt::white);
    painter.drawEllipse(box.center(), kSymbolRing, kSymbolRing);
    if (symbols_[size_t(i)]->isValid()) symbols_[size_t(i)]->render(&painter, box);
  }
  if (userHasAccess_) {
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    painter.setPen(Qt::white);
    struct TPetalLabel {
      int Petal;
      QPointF At;
      const char* Text;
    };
    // Positions are relative to the flower's centre. A null text stands for the line that reads
    // Edit when the day already has an entry of the petal's type and Add when it has none.
    const TPetalLabel texts[] = {{1, {57, -130}, nullptr}, {1, {57, -120}, "Reserved"}, {1, {57, -110}, "for Work"},
                                 {2, {125, -5}, nullptr},  {2, {125, 5}, "Leave"},      {3, {0, 125}, nullptr},
                                 {3, {0, 135}, "Vacation"}, {4, {-125, -10}, nullptr},  {4, {-125, 0}, "Short"},
                                 {4, {-125, 10}, "Day"},    {5, {-57, -130}, "Toggle"}, {5, {-57, -120}, "Working from Home"},
                                 {5, {-57, -110}, "[CTRL-Click]"}};
    for (const auto& text : texts) {
      QString line = text.Text != nullptr ? QLatin1String(text.Text) : QString();
      if (text.Text == nullptr) {
        const bool present = std::find(typesForDay_.begin(), typesForDay_.end(), kPetalTypes[text.Petal - 1]) !=
                             typesForDay_.end();
        line = present ? QStringLiteral("Edit") : QStringLiteral("Add");
      }
      const QPointF at = centre_ + text.At;
      painter.drawText(QRectF(at.x() - 60, at.y() - 7, 120, 14), Qt::AlignCenter, line);
    }
  }
  // The day card.
  const QRectF card = CardRect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  painter.drawRect(card.translated(6, 6));
  painter.setBrush(Qt::white);
  painter.drawRect(card);
  painter.setBrush(QColor::fromRgba(dayColour_));
  painter.drawRect(QRectF(card.left(), card.top(), 360, 50));
  auto centred = [&](const QString& Text, QPointF At, int Pixels, bool Bold, QColor Colour) {
    QFont textFont = font();
    textFont.setPixelSize(Pixels);
    textFont.setBold(Bold);
    painter.setFont(textFont);
    painter.setPen(Colour);
    painter.drawText(QRectF(At.x() - 180, At.y() - Pixels, 360, 2 * Pixels), Qt::AlignCenter, Text);
  };
  const double l = card.left();
  const double t = card.top();
  centred(dateNumber_, {l + 180, t + 160}, 150, true, Qt::black);
  centred(month_, {l + 180, t + 25}, 38, true, Qt::white);
  centred(weekday_, {l + 180, t + 250}, 38, true, Qt::black);
  if (!dateSpecial_.isEmpty()) centred(dateSpecial_, {l + 180, t + 75}, 24, false, Qt::black);
  painter.setPen(QPen(QColor::fromRgba(0xFF000010), 0.2));
  const double y0 = t + 290;
  int rows = 0;
  // Counts the labels PlaceNotes has shown, so the ruled lines match the rows without repeating
  // its overflow rule.
  for (QLabel* label : labels_) rows += label->isVisible() ? 1 : 0;
  // Each line lies 24 below its row's start, just under the 22 high label. The 36 and the offset
  // of 290 above must stay equal to those in PlaceNotes.
  for (int k = 0; k < rows; ++k) painter.drawLine(QPointF(l + 50, y0 + 36 * k + 24), QPointF(l + 310, y0 + 36 * k + 24));
  if (!workFromHome_.isEmpty()) {
    QTransform small;
    small.translate(l + 15, y0);
    small.scale(2, 2);
    painter.fillPath(small.map(SvgPathToPainterPath(QString::fromLatin1(kHouse))), Qt::black);
  }
}

QRectF THomeCalendarOverlay::SymbolBox(int Petal) const
{
  // Petal 1 is not turned and has its symbol at (31, -43) from the centre; each following petal
  // adds another 72 degrees.
  const QPointF at = centre_ + QTransform().rotateRadians((Petal - 1) * kPetalStep).map(kSymbolPoint);
  return QRectF(at.x() - kSymbolBox / 2, at.y() - kSymbolBox / 2, kSymbolBox, kSymbolBox);
}

bool THomeCalendarOverlay::HasSymbol(int Petal) const
{
  // Petal 5 has no pictogram, and the range is checked first so that the index stays inside the
  // array.
  return Petal >= 1 && Petal <= int(symbols_.size()) && symbols_[size_t(Petal - 1)]->isValid();
}

void THomeCalendarOverlay::mouseMoveEvent(QMouseEvent* Event)
{
  setCursor(PetalAt(Event->position()) > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void THomeCalendarOverlay::mousePressEvent(QMouseEvent* Event)
{
  const int petal = PetalAt(Event->position());
  // A petal acts on the press, and only once the flower is fully open. The release that follows is
  // handled separately and closes the overlay.
  if (petal > 0 && updateOnChange_ && progress_ >= 1) updateOnChange_(kPetalTypes[petal - 1]);
  Event->accept();
}

void THomeCalendarOverlay::mouseReleaseEvent(QMouseEvent* Event)
{
  Event->accept();
  // A release during the opening is swallowed; afterwards one on a petal, on the card or beside
  // them closes the overlay.
  if (animation_->state() == QAbstractAnimation::Running) return;
  HideOverlay();
}

void THomeCalendarOverlay::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  // The centre and the card were worked out for the old size, so the overlay closes instead of
  // moving them.
  if (isVisible()) HideOverlay();
}

bool THomeCalendarOverlay::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < kNotePool; ++i) {
      if (Watched == labels_[size_t(i)] || Watched == icons_[size_t(i)]) {
        NoteClick(i);
        // Consumed here, because a release passed on to the overlay would close it.
        return true;
      }
    }
  }
  if (Event->type() == QEvent::Enter) {
    for (int i = 0; i < kNotePool; ++i) {
      if (Watched == labels_[size_t(i)])
        labels_[size_t(i)]->setCursor(labels_[size_t(i)]->property("ruleType").toInt() == 20 ? Qt::IBeamCursor
                                                                                               : Qt::PointingHandCursor);
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void THomeCalendarOverlay::NoteClick(int Index)
{
  // Without the right to edit, the notes can be read but a click on them does nothing.
  if (!userHasAccess_) return;
  QLabel* label = labels_[size_t(Index)];
  const int32_t type = label->property("ruleType").toInt();
  if (type == 20) {
    // Filling the field is not an edit by the user, so its signals are held back until it is
    // ready.
    const QSignalBlocker blocker(edit_);
    edit_->setGeometry(label->geometry());
    edit_->setText(label->text());
    edit_->show();
    edit_->setFocus();
    return;
  }
  const auto rule = noteRules_[size_t(Index)];
  // Show also lists type 9, but a click opens the dialog only for types 10 to 17. The rule is null
  // when a reload has emptied noteRules_.
  if (type < 10 || type > 17 || rule == nullptr) return;
  const int result = RunWorkScheduleLimitedDialog(window(), dr_, type, clickedDate_, 0, rule);
  if (result != kLimitedDialogCancel) {
    HideOverlay();
    if (GetGlobalState(NorvaneGlobalState_RECALC)) AfterChangeUpdate();
  }
}

void THomeCalendarOverlay::EditChange()
{
  // A line edit reports the end of editing when it loses focus as well as on Return, and
  // HideOverlay calls this directly too. Once the field is hidden, further calls return here, so
  // one edit is not saved twice.
  if (!edit_->isVisible()) return;
  const QString text = edit_->text();
  edit_->hide();
  if (workFromHomeItem_ != nullptr && userHasAccess_ && dr_ != nullptr) {
    const std::string before = workFromHomeItem_->GetName();
    workFromHomeItem_->SetName(text.toStdString());
    if (!dr_->SaveToStorage()) {
      // The refused name leaves no trace: the row and the label keep what is stored.
      workFromHomeItem_->SetName(before);
      LogPrint("Saving the working-from-home note failed", LogPrintLevel_Error);
      ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("The note could not be saved. Please try again."), this);
      return;
    }
  }
  workFromHome_ = text;
  labels_[0]->setText(text);
}

void THomeCalendarOverlay::RowsReplaced()
{
  // The day's entries are no longer the registry's rows: nothing may be written into them.
  const bool typing = edit_->isVisible();
  edit_->hide();
  items_.clear();
  workFromHomeItem_.reset();
  noteRules_.fill(nullptr);
  if (!isVisible()) return;
  LogPrint("Home calendar overlay: the rows were reloaded while it was open; closed", LogPrintLevel_Event);
  HideOverlay();
  if (typing) TNorvaneObjectDialog::TellClosedByReload();
}

void THomeCalendarOverlay::HideOverlay()
{
  // Must come before hide(): once the overlay is hidden its field no longer counts as visible, and
  // EditChange would drop the typed text.
  EditChange();
  animation_->stop();
  // Taken before hide(), which moves the focus away. If the focus was somewhere else it is left
  // there.
  const bool hadFocus = hasFocus() || isAncestorOf(QApplication::focusWidget());
  hide();
  unsetCursor();
  // The keys go back where they went before the overlay opened.
  if (hadFocus && focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
  focusBefore_.clear();
}

void THomeCalendarOverlay::keyPressEvent(QKeyEvent* Event)
{
  // Escape closes the overlay as a click beside the flower does, also from the note being typed.
  if (Event->key() == Qt::Key_Escape) {
    Event->accept();
    // Closing this way keeps a note being typed, since HideOverlay saves it first; Escape does not
    // discard it.
    HideOverlay();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void THomeCalendarOverlay::ApplyRuleType(int32_t RuleType, int32_t PersonId, TDateTime Date)
{
  // The overlay checks the right itself: a petal or a Ctrl-click reaches it from several places.
  if (!HomeMayEditSchedule(PersonId)) return;
  if (dr_ == nullptr) {
    QApplication::beep();
    return;
  }
  if (RuleType == 20) {
    // Type 20 is a plain switch for the day and needs no dialog, so the overlay is not closed
    // here.
    NorvaneWorkSchedule_ToggleWorkFromHome(*dr_, PersonId, std::floor(Date));
    return;
  }
  std::shared_ptr<INorvaneScheduleRuleItem> existing;
  // Looks for an entry of this type among those Show collected, to edit it instead of adding
  // another. The last match is taken, and none leaves existing null. The shared pointer keeps the
  // entry alive while the dialog runs.
  for (const auto& item : items_) {
    if (item->GetRuleType() == RuleType && !item->GetIsDeleted()) existing = item;
  }
  HideOverlay();
  const int result = RunWorkScheduleLimitedDialog(window(), dr_, RuleType, std::floor(Date), PersonId, existing);
  // The page is refreshed only if the dialog was not cancelled and the global recalculation flag
  // is set.
  if (result != kLimitedDialogCancel && GetGlobalState(NorvaneGlobalState_RECALC)) AfterChangeUpdate();
}

void THomeCalendarOverlay::AfterChangeUpdate()
{
  if (!afterChangeCallback_) return;
  // Runs from the event loop after the current handler has returned, so the callback may rebuild
  // the page the click came from. With the overlay as context, the call is dropped if the overlay
  // is destroyed first. The callback is copied, so replacing it meanwhile does not affect a call
  // already queued.
  QTimer::singleShot(0, this, [callback = afterChangeCallback_] { callback(); });
}

void InitHomeCalendarOverlay(QWidget* Host, std::shared_ptr<INorvaneModelStore> DR, const std::shared_ptr<INorvanePTNode>&,
                             std::function<void()> AfterChange)
{
  auto& overlay = TheOverlay();
  // An overlay that already exists keeps its host and model; a repeated call only replaces the
  // callback. Without a host none is created.
  if (overlay == nullptr && Host != nullptr) overlay = new THomeCalendarOverlay(Host, std::move(DR));
  if (overlay != nullptr) overlay->SetAfterChangeCallback(std::move(AfterChange));
}

THomeCalendarOverlay* HomeCalendarOverlay() { return TheOverlay().data(); }

void HomeCalendarOverlay_Show(int32_t PersonId, uint32_t DayColour, bool WorkFromHome,
                              THomeCalendarPetalProcedure UpdateOnChange, TDateTime Date, QPointF WindowPoint)
{
  if (auto* overlay = HomeCalendarOverlay())
    overlay->Show(PersonId, DayColour, WorkFromHome, std::move(UpdateOnChange), Date, WindowPoint);
}

void HomeCalendarOverlay_ApplyRuleType(int32_t RuleType, int32_t PersonId, TDateTime Date)
{
  if (auto* overlay = HomeCalendarOverlay()) overlay->ApplyRuleType(RuleType, PersonId, Date);
}

void HomeCalendarOverlay_AfterChangeUpdate()
{
  if (auto* overlay = HomeCalendarOverlay()) overlay->AfterChangeUpdate();
}

}  // namespace quillon
