/*
 * Builds a right-aligned row of week tiles and fills each with the sums of one person's committed
 * and open hours. Update picks the source of the entries: the list kept from the last read, a read
 * on the calling thread, or a detached thread that posts its result back. Past its opening checks,
 * these paths meet in ApplyEntries, which sorts the entries into weeks, refreshes the tiles and
 * clears running_ so that the next Update is accepted. A click on a tile hands its WeekStart to
 * the select callback.
 */
#include "views/time/entries/TQuillon_ReportTimePreviousWeeksPopulation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>
#include <thread>

#include "core/FormatSettings.h"
#include "core/LogPrint.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/time/entries/TimeReportWeek.h"
#include "widgets/DisplayDate.h"

namespace quillon {

TQuillon_ReportTimePreviousWeek::TQuillon_ReportTimePreviousWeek(QWidget* Parent) : QFrame(Parent)
{
  setObjectName(QStringLiteral("PreviousWeek"));
  setFixedSize(50, 32);
  setCursor(Qt::PointingHandCursor);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 1, 0, 2);
  box->setSpacing(0);
  const QColor grey = QColor::fromRgba(GlobalStyleConfig().ColorQZK_Grey);
  // Both labels get the same setup through pointers to the members. They let mouse events through,
  // so a click on the text still reaches the tile's own mouseReleaseEvent.
  for (QLabel** label : {&lWeekNo, &lSumTime}) {
    *label = new QLabel(this);
    (*label)->setAlignment(Qt::AlignCenter);
    (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = (*label)->font();
    f.setPointSizeF(10 * 0.75);
    (*label)->setFont(f);
    QPalette palette = (*label)->palette();
    palette.setColor(QPalette::WindowText, grey);
    (*label)->setPalette(palette);
    box->addWidget(*label);
  }
  // Placeholder texts until the first Update.
  lWeekNo->setText(QStringLiteral("w00"));
  lSumTime->setText(QStringLiteral("0.0 h"));
}

void TQuillon_ReportTimePreviousWeek::Update(bool IsSelected, TDateTime Start, int32_t DayShift, float Committed,
                                             float Open)
{
  // WeekStart is also what the strip passes on when this tile is clicked.
  WeekStart = Start;
  CommittedTime = Committed;
  Uncommitted = Open;
  Selected = IsSelected;
  if (Open <= 0)
    setToolTip(QStringLiteral("Click to show week of ") + DisplayDate(Start));
  else
    setToolTip(QStringLiteral("There is ") + QString::fromStdString(FormatHours1(Open)) +
               QStringLiteral(" h of uncomitted work in this week."));
  lSumTime->setText(QString::fromStdString(FormatHours1(Committed)) + QStringLiteral(" h"));
  // DayShift is -1 for Sunday weeks, so this looks up the day after Start, the Monday. ISO weeks
  // end on Sunday: Sunday 5 January 2025 is still in week 1, while Monday 6 January gives the
  // wanted w2.
  lWeekNo->setText(QStringLiteral("w") + QString::number(IsoWeekOf(IncDay(Start, -DayShift)).week));
  const auto& style = GlobalStyleConfig();
  QFont f = lSumTime->font();
  // Weight and colour are set in both cases because a tile is reused: a week whose open hours have
  // since been committed must lose its highlight.
  f.setBold(Open > 0);
  lSumTime->setFont(f);
  QPalette palette = lSumTime->palette();
  palette.setColor(QPalette::WindowText,
                   QColor::fromRgba(Open > 0 ? style.ColorPrioListWeekDateSunday : style.ColorQZK_Grey));
  lSumTime->setPalette(palette);
  update();
}

void TQuillon_ReportTimePreviousWeek::paintEvent(QPaintEvent*)
{
  if (!Selected) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(GlobalStyleConfig().ColorQZK_Green), 2));
  // Inset by one pixel so that the outline, two pixels wide, is not cut off at the tile's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
}

void TQuillon_ReportTimePreviousWeek::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton) emit clicked(this);
}

TQuillon_ReportTimePreviousWeeksPopulation::TQuillon_ReportTimePreviousWeeksPopulation(
    QWidget* Host, std::function<void(TDateTime)> SelectCallback, int NumberOfWeeks, TServices Services)
    : QObject(Host), host_(Host), selectCallback_(std::move(SelectCallback)), services_(std::move(Services)),
      self_(std::make_shared<TQuillon_ReportTimePreviousWeeksPopulation*>(this))
{
  // A count outside 1 to 10 falls back to 5 and is not clamped: 12 gives 5 tiles, not 10.
  if (NumberOfWeeks < 1 || NumberOfWeeks > 10) NumberOfWeeks = 5;
  auto* box = new QHBoxLayout(Host);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(8);
  // Tiles that do not fit are hidden (ResizeHandler): the strip asks for no width of its own.
  box->setSizeConstraint(QLayout::SetNoConstraint);
  Host->setMinimumWidth(0);
  // The stretch comes first and takes up the spare width, which pushes the tiles to the right.
  box->addStretch(1);
  for (int i = 0; i < NumberOfWeeks; ++i) {
    auto* tile = new TQuillon_ReportTimePreviousWeek(Host);
    tile->WeekStart = services_.Now();
    // WeekStart is read at the moment of the click, so the callback gets the week from the latest
    // Update.
    connect(tile, &TQuillon_ReportTimePreviousWeek::clicked, this, [this](TQuillon_ReportTimePreviousWeek* Tile) {
      if (selectCallback_) selectCallback_(Tile->WeekStart);
    });
    weekArray_.push_back(tile);
  }
  // Right-aligned: tile 0, the most recent week, is the rightmost.
  for (auto it = weekArray_.rbegin(); it != weekArray_.rend(); ++it) box->addWidget(*it);
  // The host's resize events are the trigger for ResizeHandler between updates.
  Host->installEventFilter(this);
}

TQuillon_ReportTimePreviousWeeksPopulation::~TQuillon_ReportTimePreviousWeeksPopulation() { *self_ = nullptr; }

bool TQuillon_ReportTimePreviousWeeksPopulation::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == host_ && Event->type() == QEvent::Resize) ResizeHandler();
  return QObject::eventFilter(Watched, Event);
}

void TQuillon_ReportTimePreviousWeeksPopulation::ResizeHandler()
{
  if (!host_) return;
  const int width = host_->width();
  // A tile takes 58 pixels, 50 for itself and 8 for spacing. At a width of 200, tiles 0 to 2 show
  // (174 is less than 200) and tile 3 is hidden, as it would need more than 232.
  for (size_t i = 0; i < weekArray_.size(); ++i) weekArray_[i]->setVisible(width > int(i + 1) * 58);
}

void TQuillon_ReportTimePreviousWeeksPopulation::Update(const std::shared_ptr<INorvaneDataStore>& DR,
                                                        const std::shared_ptr<TNorvaneDataModule_ConnectionPool>& Pool,
                                                        bool ReadFromDatabase, TDateTime SelectedDate)
{
  if (ignoreUpdate_ || running_ || !host_) return;
  // Stays set until ApplyEntries ends, so every path below must reach that call or the strip
  // accepts no further update.
  running_ = true;
  const int32_t shift = TimeReportDayShift(services_.SundayWeeks());
  const TDateTime now = services_.Now();
  // First day of the oldest tile's week: with 5 tiles, 35 days before the current week starts.
  const TDateTime first = IncDay(TimeReportWeekStart(now, shift), -7 * int(weekArray_.size()));
  const bool person = !services_.ServiceLogin();
  const int32_t personId = services_.PersonId();
  const bool read = ReadFromDatabase && person && DR;
  if (!read) {
    // Without a read, the kept list is summed again, which lets the selection move without a
    // query. A service login passes null and gets zero hours in all tiles.
    ApplyEntries(person ? &timeEntryList_ : nullptr, SelectedDate);
    return;
  }
  auto store = DR->GetReportedData();
  if (!Pool) {
    auto list = store->GetNewEntryList();
    try {
      store->GetEntryData(0, personId, 0, 0, list, first, now, true);
      // Reached only when the read did not throw; otherwise the earlier list stays and is applied
      // again.
      timeEntryList_ = std::move(*list);
    } catch (const std::exception& e) {
      LogPrint(std::string("Reading the previous weeks failed: ") + e.what(), LogPrintLevel_Error);
    }
    ApplyEntries(&timeEntryList_, SelectedDate);
    return;
  }
  // The thread gets copies and this weak pointer, never the strip itself, which may be destroyed
  // while the query runs.
  std::weak_ptr<TQuillon_ReportTimePreviousWeeksPopulation*> weak = self_;
  std::thread([store, Pool, personId, first, now, weak, SelectedDate] {
    auto list = store->GetNewEntryList();
    bool ok = false;
    try {
      auto q = Pool->GetFreeQuery();
      try {
        ok = store->GetEntryData(0, personId, 0, 0, list, first, now, true, q.get());
      } catch (...) {
        // The query goes back to the pool on failure too; the rethrow then leads to the logging
        // handler outside.
        Pool->ReturnQuery(q);
        throw;
      }
      Pool->ReturnQuery(q);
    } catch (const std::exception& e) {
      LogPrint(std::string("Reading the previous weeks failed: ") + e.what(), LogPrintLevel_Error);
    }
    // Posted even after a failed read, since ApplyEntries must still clear running_. The
    // application object is the receiver because the strip may no longer exist; the step looks for
    // it on the main thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak, list, ok, SelectedDate] {
          const auto self = weak.lock();
          if (!self || *self == nullptr) return;
          if (ok) (*self)->timeEntryList_ = std::move(*list);
          (*self)->ApplyEntries(&(*self)->timeEntryList_, SelectedDate);
        },
        Qt::QueuedConnection);
  }).detach();
}

void TQuillon_ReportTimePreviousWeeksPopulation::ApplyEntries(const TNorvaneTimeReportEntryList* Entries,
                                                              TDateTime SelectedDate)
{
  const int32_t shift = TimeReportDayShift(services_.SundayWeeks());
  // The current week's first day as the page computes it.
  const TDateTime current = TimeReportWeekStart(services_.Now(), shift);
  // Painting is held back so that the tiles change together.
  if (host_) host_->setUpdatesEnabled(false);
  for (size_t i = 0; i < weekArray_.size(); ++i) {
    const TDateTime start = IncDay(current, -7 * int(i + 1));
    const TDateTime end = IncDay(start, 7);
    float committed = 0;
    float open = 0;
    if (Entries)
      for (const auto& entry : *Entries) {
        // The end day is excluded, so an entry counts in one week at most. If the current week
        // starts on Monday 16 June, tile 0 takes the 9th up to but not including the 16th, and
        // entries from the 16th on fall in no tile.
        if (entry->GetDate() < start || entry->GetDate() >= end) continue;
        (entry->GetComitted() ? committed : open) += entry->GetTime();
      }
    weekArray_[i]->Update(SelectedDate >= start && SelectedDate < end, start, shift, committed, open);
  }
  if (host_) host_->setUpdatesEnabled(true);
  ResizeHandler();
  running_ = false;
}

}  // namespace quillon
