// The home page's calendar column: its header (title, the personal and all-people icons, the
// person list and the date), the switch between the two calendars and their refresh.

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "views/home/HomeWidgets.h"
#include "views/home/TQuillonHomeFrame.h"
#include "views/home/TQuillon_HomeDayCalendarPopulation.h"
#include "views/home/TQuillon_HomePersonCalendarPopulation.h"
#include "widgets/DisplayDate.h"
#include "widgets/TElidedLabel.h"
#include "widgets/TNorvanePathIcon.h"

namespace quillon {
namespace {

// The day and month of a date pattern, with the year and its separator taken out: the day's field
// sits in a narrow column beside two icons, and the title above it names the whole date.
QString DayMonthFormat(const QString& Pattern)
{
  // The three removals cover a year at the end, at the start and in the middle: "dd.MM.yyyy" gives
  // "dd.MM", "yyyy-MM-dd" gives "MM-dd" and "dd/yyyy/MM" gives "dd/MM". The character classes
  // leave out d, M and the quote, so a removal stops at a day, a month or quoted text.
  QString format = Pattern;
  format.remove(QRegularExpression(QStringLiteral("[^dM']*y+[^dM']*$")));
  format.remove(QRegularExpression(QStringLiteral("^y+[^dM']*")));
  format.remove(QRegularExpression(QStringLiteral("y+[^dM']*")));
  // A pattern without both a day and a month is not usable here, so the full pattern is returned
  // instead.
  return format.contains(QLatin1Char('d')) && format.contains(QLatin1Char('M')) ? format : Pattern;
}

// Drops the time of day, so two moments of the same day compare equal as QDate.
QDate CalendarQDate(TDateTime Date)
{
  const DateTimeFields f = DecodeDateTime(Date);
  return QDate(f.year, f.month, f.day);
}

TDateTime CalendarFromQDate(QDate Date) { return EncodeDate(Date.year(), Date.month(), Date.day()); }

constexpr double kCalendarModeTimeOut = 0.0625;  // 1.5 hours

}  // namespace

// Both QDate::dayOfWeek and QLocale::dayName count from Monday as 1 to Sunday as 7, so the number
// is passed on unchanged. The day's name follows the default locale, while "Plan for" and "w" are
// fixed text.
QString TQuillonHomeFrame::MakePlanTitle(TDateTime Date)
{
  const QDate date = CalendarQDate(Date);
  return QStringLiteral("Plan for ") + DisplayDate(Date) + u' ' +
         QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(" w") +
         QString::number(IsoWeekOf(Date).week);
}

// Creates the widgets from top to bottom and connects them last. The shared scroll box takes all
// spare height. The two width animations also finish a mode switch: the one that shrinks the
// person list ends in the all-people mode, the one that shrinks the date ends in the personal
// mode.
void TQuillonHomeFrame::BuildCalendarColumn(QWidget* Parent)
{
  auto* box = new QVBoxLayout(Parent);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  auto* header = new QWidget(Parent);
  header->setObjectName(QStringLiteral("rCalendarHeaderBG"));
  header->setFixedHeight(32);
  auto* headerBox = new QHBoxLayout(header);
  headerBox->setContentsMargins(5, 0, 5, 0);
  // A title longer than the column ends in an ellipsis (its whole text is the tool tip).
  lCalendarTitle_ = new TElidedLabel(header);
  lCalendarTitle_->setText(QStringLiteral("Calendar"));
  lCalendarTitle_->setFont(HomeFont(THomeTextStyle::Title14));
  lCalendarTitle_->setObjectName(QStringLiteral("lCalendarTitle"));
  lCalendarTitle_->setCursor(Qt::PointingHandCursor);
  lCalendarTitle_->setMinimumWidth(10);
  // A label has no click signal, so this frame watches its mouse events through the event filter.
  lCalendarTitle_->installEventFilter(this);
  headerBox->addWidget(lCalendarTitle_, 1);
  box->addWidget(header);

  auto* titleRow = new QWidget(Parent);
  titleRow->setObjectName(QStringLiteral("RightTitleLayout"));
  titleRow->setFixedHeight(40);
  auto* rowBox = new QHBoxLayout(titleRow);
  rowBox->setContentsMargins(0, 0, 5, 0);
  rowBox->setSpacing(0);
  iCalendarPersonal_ = new TNorvanePathIcon(titleRow);
  iCalendarPersonal_->setObjectName(QStringLiteral("iCalendarPersonal"));
  iCalendarPersonal_->SetPicture(QStringLiteral(":/views/home/icons/calendar-personal.svg"), QColor(), QColor(),
                                 QSize(36, 36), TPathIconWrapMode::Fit);
  iCalendarPersonal_->setFixedSize(40, 40);
  iCalendarPersonal_->setCursor(Qt::PointingHandCursor);
  iCalendarPersonal_->setToolTip(QStringLiteral("Calendar of one person"));
  iCalendarPersonal_->setAccessibleName(QStringLiteral("Calendar of one person"));
  cbCalendarPerson_ = new QComboBox(titleRow);
  cbCalendarPerson_->setObjectName(QStringLiteral("cbCalendarPerson"));
  cbCalendarPerson_->setMinimumWidth(0);
  iCalendarAll_ = new TNorvanePathIcon(titleRow);
  iCalendarAll_->setObjectName(QStringLiteral("iCalendarAll"));
  iCalendarAll_->SetPicture(QStringLiteral(":/views/home/icons/calendar-all.svg"), QColor(), QColor(), QSize(36, 36),
                            TPathIconWrapMode::Fit);
  iCalendarAll_->setFixedSize(40, 40);
  iCalendarAll_->setCursor(Qt::PointingHandCursor);
  iCalendarAll_->setToolTip(QStringLiteral("Calendar of everybody on one day"));
  iCalendarAll_->setAccessibleName(QStringLiteral("Calendar of everybody on one day"));
  deCalendarDate_ = new QDateEdit(titleRow);
  deCalendarDate_->setObjectName(QStringLiteral("deCalendarDate"));
  UseCalendarPopup(*deCalendarDate_);
  // The year is missing only from the display. The field's date() still holds it, and the title
  // and the day calendar are given the whole date.
  deCalendarDate_->setDisplayFormat(DayMonthFormat(DisplayDateFormat()));
  // Set before dateChanged is connected below, so this first date does not run
  // deCalendarDateChange while the column is still being built.
  deCalendarDate_->setDate(CalendarQDate(Today()));
  deCalendarDate_->setMinimumWidth(0);
  rowBox->addWidget(iCalendarPersonal_);
  rowBox->addWidget(cbCalendarPerson_, 1);
  rowBox->addWidget(iCalendarAll_);
  rowBox->addWidget(deCalendarDate_, 0);
  box->addWidget(titleRow);
  auto* line = new QWidget(Parent);
  line->setFixedHeight(1);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(0xFF7C7C84));
  line->setPalette(palette);
  // A plain QWidget paints its palette's Window colour only with this on; without it the line
  // would not show.
  line->setAutoFillBackground(true);
  box->addWidget(line);
  calendarBox_ = new THomeScrollBox(Parent);
  calendarBox_->setObjectName(QStringLiteral("CalendarScrollBox"));
  calendarBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->addWidget(calendarBox_, 1);

  connect(iCalendarPersonal_, &TNorvanePathIcon::clicked, this, [this] { iCalendarPersonalClick(); });
  connect(iCalendarAll_, &TNorvanePathIcon::clicked, this, [this] { iCalendarAllClick(); });
  connect(cbCalendarPerson_, &QComboBox::currentIndexChanged, this, [this] { cbCalendarPersonChange(); });
  connect(deCalendarDate_, &QDateEdit::dateChanged, this, [this] { deCalendarDateChange(); });

  // Animates the maximum width, because the row's layout sets the real width and never goes above
  // that limit. The finished signal comes when the animation reaches its end, not when stop()
  // breaks it off, so a restart does not trigger SetCalendarMode early.
  aniCalendarPersonWidth_ = new QVariantAnimation(this);
  aniCalendarPersonWidth_->setDuration(500);
  aniCalendarPersonWidth_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(aniCalendarPersonWidth_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { cbCalendarPerson_->setMaximumWidth(std::max(0, Value.toInt())); });
  connect(aniCalendarPersonWidth_, &QVariantAnimation::finished, this,
          [this] { SetCalendarMode(TQuillonHomeFrameCalendarMode::HFCM_All); });
  aniCalendarDateEditWidth_ = new QVariantAnimation(this);
  aniCalendarDateEditWidth_->setDuration(500);
  aniCalendarDateEditWidth_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(aniCalendarDateEditWidth_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { deCalendarDate_->setMaximumWidth(std::max(0, Value.toInt())); });
  connect(aniCalendarDateEditWidth_, &QVariantAnimation::finished, this,
          [this] { SetCalendarMode(TQuillonHomeFrameCalendarMode::HFCM_Personal); });
}

// Puts the header into its final state for Mode without animation: one field hidden at width 0,
// the other shown without a limit, the inactive icon dimmed. Both mode fields are set to Mode,
// which marks the switch as complete. It does not build a calendar; the callers do that through
// the Update methods.
void TQuillonHomeFrame::SetCalendarMode(TQuillonHomeFrameCalendarMode Mode)
{
  if (Mode == TQuillonHomeFrameCalendarMode::HFCM_Personal) {
    deCalendarDate_->setMaximumWidth(0);
    deCalendarDate_->hide();
    // Lifts the limit of 0 left by the other mode or by the width animation; show() alone would
    // leave the list without any width.
    cbCalendarPerson_->setMaximumWidth(QWIDGETSIZE_MAX);
    cbCalendarPerson_->show();
    iCalendarPersonal_->SetOpacity(1);
    iCalendarAll_->SetOpacity(0.45);
    const auto person = dr_ ? dr_->GetPersonsItem(ChosenPerson(cbCalendarPerson_)) : nullptr;
    lCalendarTitle_->setText(person ? QStringLiteral("Calendar for ") +
                                          QString::fromStdString(person->GetFirstName() + " " + person->GetLastName())
                                    : QStringLiteral("Calendar"));
  } else if (Mode == TQuillonHomeFrameCalendarMode::HFCM_All) {
    cbCalendarPerson_->setMaximumWidth(0);
    cbCalendarPerson_->hide();
    deCalendarDate_->setMaximumWidth(QWIDGETSIZE_MAX);
    deCalendarDate_->show();
    iCalendarPersonal_->SetOpacity(0.45);
    iCalendarAll_->SetOpacity(1);
    lCalendarTitle_->setText(MakePlanTitle(CalendarFromQDate(deCalendarDate_->date())));
  }
  lCalendarTitle_->setToolTip(lCalendarTitle_->text());
  calendarMode_ = Mode;
  calendarTarget_ = Mode;
}

// Starts the switch and returns while it is still running. Until the animation's end calls
// SetCalendarMode, calendarMode_ keeps the old mode and calendarTarget_ already has the new one,
// so code that must know which calendar to build has to ask calendarTarget_.
void TQuillonHomeFrame::StartCalendarModeChange(TQuillonHomeFrameCalendarMode Mode)
{
  // The calendar of the new mode is built at once; refreshes during the animation build it too.
  calendarTarget_ = Mode;
  if (Mode == calendarMode_) return;
  if (Mode == TQuillonHomeFrameCalendarMode::HFCM_Personal) {
    // The shrinking date field takes no input; the branch for the all-people mode enables it
    // again.
    deCalendarDate_->setEnabled(false);
    cbCalendarPerson_->show();
    aniCalendarDateEditWidth_->stop();
    // Starts from the width on screen. The field's maximum is QWIDGETSIZE_MAX at this point, and
    // an animation from there would show no shrinking until its very last moments.
    aniCalendarDateEditWidth_->setStartValue(deCalendarDate_->width());
    aniCalendarDateEditWidth_->setEndValue(0);
    aniCalendarDateEditWidth_->start();
  } else {
    deCalendarDate_->setEnabled(true);
    deCalendarDate_->show();
    aniCalendarPersonWidth_->stop();
    aniCalendarPersonWidth_->setStartValue(cbCalendarPerson_->width());
    aniCalendarPersonWidth_->setEndValue(0);
    aniCalendarPersonWidth_->start();
  }
}

// Both calendars are given the same calendarBox_ as their host, which is why the code that changes
// from one to the other clears the old one before it updates the new one.
void TQuillonHomeFrame::UpdatePersonCalendar(int32_t PersonId)
{
  if (personCalendar_ != nullptr) personCalendar_->Update(dr_, calendarBox_, apTree_, PersonId);
}

void TQuillonHomeFrame::UpdateDayCalendar()
{
  if (dayCalendar_ != nullptr) dayCalendar_->Update(CalendarFromQDate(deCalendarDate_->date()), dr_, calendarBox_, apTree_);
}

void TQuillonHomeFrame::iCalendarPersonalClick()
{
  StartCalendarModeChange(TQuillonHomeFrameCalendarMode::HFCM_Personal);
  if (dayCalendar_ != nullptr) dayCalendar_->Clear();
  // A filled list can still have no selection, since FillPeople selects nothing when the logged-in
  // user is not in it. That case passes -1, where ChosenPerson would give 0.
  if (cbCalendarPerson_->count() > 0)
    UpdatePersonCalendar(cbCalendarPerson_->currentIndex() >= 0 ? ChosenPerson(cbCalendarPerson_) : -1);
}

// Switches to the all-people calendar and decides whether the date field keeps its day or returns
// to today. With an empty person list it stops after the clearing, and neither the date nor the
// day calendar is touched.
void TQuillonHomeFrame::iCalendarAllClick()
{
  const bool cameFromOther = calendarMode_ != TQuillonHomeFrameCalendarMode::HFCM_All;
  StartCalendarModeChange(TQuillonHomeFrameCalendarMode::HFCM_All);
  if (personCalendar_ != nullptr) personCalendar_->Clear();
  if (cbCalendarPerson_->count() == 0) return;
  const TDateTime now = services_.Now ? services_.Now() : Today();
  const QDate today = CalendarQDate(Today());
  // A past day always returns to today. A later day does so only when coming from another mode
  // after more than 1.5 hours: 0.07 days since the last date change or click (about 1 h 41 min)
  // exceeds 0.0625 and resets it, 0.05 days (1 h 12 min) keeps it.
  const bool back = deCalendarDate_->date() < today || (now - calendarModeTimer_ > kCalendarModeTimeOut && cameFromOther);
  // setDate sends dateChanged only when the date really changes. When it would stay the same, the
  // handler is called directly, so the day calendar is built once in either case.
  if (back && deCalendarDate_->date() != today)
    deCalendarDate_->setDate(today);  // its change handler rebuilds the day calendar
  else
    deCalendarDateChange();
  calendarModeTimer_ = now;
}

void TQuillonHomeFrame::deCalendarDateChange()
{
  // While the person list is still shrinking, calendarMode_ is not yet the all-people mode, so the
  // running animation is checked as well. That lets iCalendarAllClick, which starts the animation
  // first, get the new title at once.
  if (calendarMode_ == TQuillonHomeFrameCalendarMode::HFCM_All ||
      aniCalendarPersonWidth_->state() == QAbstractAnimation::Running)
    lCalendarTitle_->setText(MakePlanTitle(CalendarFromQDate(deCalendarDate_->date())));
  UpdateDayCalendar();
  calendarModeTimer_ = services_.Now ? services_.Now() : Today();
}

void TQuillonHomeFrame::cbCalendarPersonChange()
{
  // None: the list is being filled. A switch to the day calendar (running or done) wants none of it.
  if (calendarMode_ == TQuillonHomeFrameCalendarMode::HFCM_None ||
      calendarTarget_ != TQuillonHomeFrameCalendarMode::HFCM_Personal)
    return;
  const auto person = dr_ && cbCalendarPerson_->currentIndex() >= 0 ? dr_->GetPersonsItem(ChosenPerson(cbCalendarPerson_))
                                                                     : nullptr;
  lCalendarTitle_->setText(person ? QStringLiteral("Calendar for ") +
                                        QString::fromStdString(person->GetFirstName() + " " + person->GetLastName())
                                  : QStringLiteral("Calendar"));
  if (cbCalendarPerson_->count() == 0) return;
  // Set only after the early returns above, because the queued call below is what clears it again.
  // That call clears it even when it skips the update.
  SetGlobalState(NorvaneGlobalState_LOADING, true);
  // After the list's own change event has finished, and only while the personal calendar is still
  // the one shown: a switch to the day calendar meanwhile has taken the host.
  QTimer::singleShot(0, this, [this] {
    // Reads the selection when the call runs, not when it was queued, so after several quick
    // changes the latest person is used.
    if (calendarTarget_ == TQuillonHomeFrameCalendarMode::HFCM_Personal) UpdatePersonCalendar(ChosenPerson(cbCalendarPerson_));
    SetGlobalState(NorvaneGlobalState_LOADING, false);
  });
}

// Rebuilds the contents only; the title, the date and the person list stay as they are. It goes by
// calendarTarget_, and a target of None gets the day calendar.
void TQuillonHomeFrame::RefreshCalendar()
{
  if (calendarTarget_ != TQuillonHomeFrameCalendarMode::HFCM_Personal)
    UpdateDayCalendar();
  else
    UpdatePersonCalendar(ChosenPerson(cbCalendarPerson_));
}

// Animates rightLayout_ to the width that is left after tripletLayout_, the splitter and 1100 for
// the notes, but to no less than 300. With w = 1920, t = 400 and s = 10 the end value is 410; with
// w = 1500 the sum is -10, so it is 300.
void TQuillonHomeFrame::lCalendarTitleClick()
{
  const int w = width();
  const int t = tripletLayout_->width();
  const int s = splitterLayout_->width();
  const int n = notesLayout_->width();
  const int r = rightLayout_->width();
  if (n >= 1100 && r > 300) return;
  rightLayoutWidthAni_->stop();
  rightLayoutWidthAni_->setStartValue(r);
  rightLayoutWidthAni_->setEndValue(std::max(w - t - 1100 - s, 300));
  // Holds the end value from the start, not the widths in between.
  rightWidthWanted_ = rightLayoutWidthAni_->endValue().toInt();
  rightLayoutWidthAni_->start();
}

void TQuillonHomeFrame::CalendarRefreshStep()
{
  // A missing hook counts as Monday, as does any value other than 7.
  const bool sundayFirst = services_.UsedFirstDayOfWeek && services_.UsedFirstDayOfWeek() == 7;
  deCalendarDate_->calendarWidget();  // made on demand; the first day applies to it
  if (auto* calendar = deCalendarDate_->calendarWidget())
    calendar->setFirstDayOfWeek(sundayFirst ? Qt::Sunday : Qt::Monday);
  if (calendarTarget_ == TQuillonHomeFrameCalendarMode::HFCM_Personal) {
    if (dayCalendar_ != nullptr) dayCalendar_->Clear();
    // The list is refilled with its signals blocked, so the change handler has to be called by
    // hand afterwards to set the title and build the calendar.
    PopulateCalendarPeople();
    cbCalendarPersonChange();
  } else {
    if (personCalendar_ != nullptr) personCalendar_->Clear();
    lCalendarTitle_->setText(MakePlanTitle(CalendarFromQDate(deCalendarDate_->date())));
    UpdateDayCalendar();
  }
}

// Refills the list without starting a calendar update. The mode is None meanwhile, which makes
// cbCalendarPersonChange return at once, and afterwards the saved mode is put back, whichever it
// was. calendarTarget_ is not touched, so a running switch keeps its goal.
void TQuillonHomeFrame::PopulateCalendarPeople()
{
  const TQuillonHomeFrameCalendarMode mode = calendarMode_;
  calendarMode_ = TQuillonHomeFrameCalendarMode::HFCM_None;
  {
    const QSignalBlocker blocker(cbCalendarPerson_);
    FillPeople(cbCalendarPerson_);
  }
  calendarMode_ = mode;
}

}  // namespace quillon
