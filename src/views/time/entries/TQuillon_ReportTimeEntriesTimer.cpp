/*
 * Keeps one running timing as a few numbers (start time, base hours, hours last counted, hours
 * last stored) and works out the current hours from them at each tick. ClickTimer fills these
 * numbers and starts the QTimer, whose timeout runs UpdateNow; that splits on entry_, which is set
 * while the rows are attached and null while the timing goes on by id. A store is due when the
 * counted hours exceed the stored ones, and it goes through a copy of save_. Slot 0 of the
 * decoration arrays belongs to the day row and slot 1 to the week row. After a rebuild Attach has
 * to come before AttachWeek, because it clears the week pointers and sets the entry_ that
 * AttachWeek tests.
 */
#include "views/time/entries/TQuillon_ReportTimeEntriesTimer.h"

#include <QTimer>
#include <QVariantAnimation>

#include "core/FormatSettings.h"
#include "views/time/entries/TNorvaneEditR.h"
#include "views/time/entries/TTimeEntryGlyph.h"
#include "views/time/entries/TimeReportWeek.h"

namespace quillon {

TQuillon_ReportTimeEntriesTimer::TQuillon_ReportTimeEntriesTimer(TServices Services, QObject* Parent)
    : QObject(Parent), services_(std::move(Services))
{
  timer_ = new QTimer(this);
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, [this] { UpdateNow(); });
  for (size_t i = 0; i < 2; ++i) {
    glowAni_[i] = new QVariantAnimation(this);
    // The glow starts and ends at 0 with its peak halfway, so an endless loop joins without a
    // jump.
    glowAni_[i]->setStartValue(0.0);
    glowAni_[i]->setKeyValueAt(0.5, 1.0);
    glowAni_[i]->setEndValue(0.0);
    glowAni_[i]->setDuration(1000);
    glowAni_[i]->setEasingCurve(QEasingCurve::InOutSine);
    connect(glowAni_[i], &QVariantAnimation::valueChanged, this, [this, i](const QVariant& V) {
      // decorated_ is a QPointer and turns null when a row is destroyed, so a frame arriving after
      // that is dropped.
      if (decorated_[i]) decorated_[i]->SetGlow(V.toDouble());
    });
    clockAni_[i] = new QVariantAnimation(this);
    clockAni_[i]->setStartValue(0.0);
    clockAni_[i]->setEndValue(1.0);
    clockAni_[i]->setDuration(3000);
    connect(clockAni_[i], &QVariantAnimation::valueChanged, this, [this, i](const QVariant& V) {
      if (decorated_[i]) decorated_[i]->SetHandProgress(V.toDouble());
    });
  }
}

// Nothing is stored on destruction, so hours still open must go through StoreNow before. The timer
// and the animations are children and are deleted by QObject.
TQuillon_ReportTimeEntriesTimer::~TQuillon_ReportTimeEntriesTimer() = default;

bool TQuillon_ReportTimeEntriesTimer::IsRunning() const { return timer_->isActive(); }

// Gives 0 as soon as the QTimer is stopped, even while Stop still holds entryId_ for its last
// store.
int32_t TQuillon_ReportTimeEntriesTimer::GetActiveTimeEntryId() const { return IsRunning() ? entryId_ : 0; }

// TDateTime counts days, hence the factor 24. With base hours of 1.5 and a start 45 minutes ago,
// the difference is 0.03125 days, so the result is 0.75 + 1.5 = 2.25 hours.
double TQuillon_ReportTimeEntriesTimer::Elapsed(TDateTime Now) const { return (Now - startTime_) * 24 + baseVal_; }

// Puts the glyph in its slot and restarts both animations from the beginning. A null glyph leaves
// the slot as it was, so callers may pass a missing symbol without testing it.
void TQuillon_ReportTimeEntriesTimer::Decorate(int Index, TTimeEntryGlyph* Glyph)
{
  if (Glyph == nullptr || Index < 0 || Index > 1) return;
  const auto i = size_t(Index);
  // The glyph that held the slot before is put back to rest, or it would stay frozen at its last
  // frame. The -1 lies outside the 0 to 1 that the animation sends.
  if (decorated_[i] && decorated_[i] != Glyph) {
    decorated_[i]->SetGlow(0);
    decorated_[i]->SetHandProgress(-1);
  }
  decorated_[i] = Glyph;
  const bool pulseOff = services_.PulseOff && services_.PulseOff();
  glowAni_[i]->stop();
  // A loop count of -1 repeats until stop(); with the pulse off the glow and the hand run once and
  // then stay still.
  glowAni_[i]->setLoopCount(pulseOff ? 1 : -1);
  glowAni_[i]->start();
  clockAni_[i]->stop();
  clockAni_[i]->setLoopCount(pulseOff ? 1 : -1);
  clockAni_[i]->start();
  Glyph->setToolTip(QStringLiteral("Timer started ") +
                    QString::fromStdString(FormatDateTime(GetFormatSettings()->longTimeFormat, startTime_,
                                                          *GetFormatSettings())));
}

// Index is not range-checked here as it is in Decorate, so it must be 0 or 1. The animations stop
// first, so that no later frame overwrites the rest state. Calling it on an empty slot does no
// harm.
void TQuillon_ReportTimeEntriesTimer::Undecorate(int Index)
{
  const auto i = size_t(Index);
  glowAni_[i]->stop();
  clockAni_[i]->stop();
  if (decorated_[i]) {
    decorated_[i]->SetGlow(0);
    decorated_[i]->SetHandProgress(-1);
  }
  decorated_[i] = nullptr;
}

// The QTimer stops before the store, so no tick can run inside the save procedure, while entryId_
// is cleared last because that procedure needs it. save_ and the row pointers are kept; the caller
// decides whether to replace them.
void TQuillon_ReportTimeEntriesTimer::Stop(int ImageIndex, bool SaveFirst)
{
  // What the last tick counted and was not stored yet is stored before the timing ends.
  timer_->stop();
  // Attached ticks raise lastTickHours_ but leave lastSavedHours_ alone, so the comparison covers
  // everything counted since the last store. Equal values mean there is nothing new to write.
  if (SaveFirst && entryId_ > 0 && save_ && lastTickHours_ > lastSavedHours_) {
    lastSavedHours_ = lastTickHours_;
    const auto save = save_;
    save(entryId_, lastTickHours_, true);
  }
  Undecorate(0);
  Undecorate(1);
  const QString hint = QStringLiteral("Timer stopped ") +
                       QString::fromStdString(FormatDateTime(GetFormatSettings()->longTimeFormat,
                                                             services_.Now(), *GetFormatSettings()));
  for (TTimeEntryGlyph* glyph : {lineSymbol_.data(), weekSymbol_.data()}) {
    if (glyph == nullptr) continue;
    glyph->SetImageIndex(ImageIndex);
    glyph->setToolTip(hint);
  }
  for (TNorvaneEditR* edit : {lineEdit_.data(), weekEdit_.data()})
    if (edit) edit->SetReadOnly(false);
  entry_.reset();
  entryId_ = 0;
}

// Idle with an entry starts a timing; running with the same entry only stops it; running with
// another entry stops the old one and starts the new one; a null entry just stops.
void TQuillon_ReportTimeEntriesTimer::ClickTimer(const std::shared_ptr<INorvaneTimeReportEntry>& Entry,
                                                 TTimeEntryGlyph* LineSymbol, TNorvaneEditR* LineEdit,
                                                 TTimeEntryGlyph* WeekSymbol, TNorvaneEditR* WeekEdit,
                                                 TQuillon_ReportTimeEntriesTimerSaveCallback Save, int ImageIndex)
{
  // Decided before Stop runs, because Stop clears entryId_ and the running state that this test
  // reads.
  const bool newTiming = Entry && (!IsRunning() || Entry->GetTimeReportId() != entryId_);
  const bool wasRunning = IsRunning();
  // A click falls between ticks, so the hours are counted once more here; otherwise up to 9
  // seconds would be missing from the store.
  if (wasRunning) {
    // The running timing ends; its hours up to now are stored with the old procedure first.
    lastTickHours_ = Elapsed(services_.Now());
    Stop(ImageIndex, true);
  }
  save_ = std::move(Save);
  if (newTiming) {
    startTime_ = services_.Now();
    entry_ = Entry;
    entryId_ = Entry->GetTimeReportId();
    // The date is kept apart from the entry, so that UpdateNow and StoreNow can still see a day
    // change after Detach has dropped entry_.
    entryDate_ = DateOf(Entry->GetDate());
    lineSymbol_ = LineSymbol;
    lineEdit_ = LineEdit;
    weekSymbol_ = WeekSymbol;
    weekEdit_ = WeekEdit;
    // Hours already reported are the base the timing adds to. Setting the counted and stored hours
    // to the same value means that stopping at once stores nothing unless time has passed.
    baseVal_ = Entry->GetTime();
    lastTickHours_ = baseVal_;
    lastSavedHours_ = baseVal_;
    lastSaveTime_ = startTime_;
    for (TTimeEntryGlyph* glyph : {LineSymbol, WeekSymbol})
      if (glyph) glyph->SetImageIndex(ImageIndex + 1);
    Decorate(0, LineSymbol);
    Decorate(1, WeekSymbol);
    for (TNorvaneEditR* edit : {LineEdit, WeekEdit})
      if (edit) edit->SetReadOnly(true);
    timer_->start();
  }
  // Reported once, at the end, so switching from one entry to another does not announce an idle
  // state in between.
  if (services_.SetTimerActive) services_.SetTimerActive(IsRunning());
}

// Takes up a running timing again after its rows were rebuilt; the start time and base hours stay.
// The entry's id is not compared with entryId_, so the caller has to pass the entry being timed.
// With a null entry the timing goes on detached.
void TQuillon_ReportTimeEntriesTimer::Attach(const std::shared_ptr<INorvaneTimeReportEntry>& Entry,
                                             TTimeEntryGlyph* LineSymbol, TNorvaneEditR* LineEdit,
                                             TQuillon_ReportTimeEntriesTimerSaveCallback Save, int ImageIndex)
{
  // An empty Save keeps the procedure already held, so a running timing does not lose its way to
  // store.
  if (Save) save_ = std::move(Save);
  if (!IsRunning()) return;
  entry_ = Entry;
  lineSymbol_ = LineSymbol;
  lineEdit_ = LineEdit;
  weekSymbol_ = nullptr;
  weekEdit_ = nullptr;
  if (Entry) {
    if (LineSymbol) LineSymbol->SetImageIndex(ImageIndex + 1);
    Decorate(0, LineSymbol);
    if (LineEdit) LineEdit->SetReadOnly(true);
  }
}

void TQuillon_ReportTimeEntriesTimer::AttachWeek(TTimeEntryGlyph* WeekSymbol, TNorvaneEditR* WeekEdit, int ImageIndex)
{
  if (!IsRunning()) return;
  weekSymbol_ = WeekSymbol;
  weekEdit_ = WeekEdit;
  if (entry_) {
    if (WeekSymbol) WeekSymbol->SetImageIndex(ImageIndex + 1);
    Decorate(1, WeekSymbol);
    if (WeekEdit) WeekEdit->SetReadOnly(true);
  }
}

// Lets go of the rows but not of the timing: the QTimer, entryId_, entryDate_ and base hours stay,
// and the next tick takes the detached path in UpdateNow.
void TQuillon_ReportTimeEntriesTimer::Detach()
{
  Undecorate(0);
  Undecorate(1);
  entry_.reset();
  lineSymbol_ = nullptr;
  lineEdit_ = nullptr;
  weekSymbol_ = nullptr;
  weekEdit_ = nullptr;
}

// entry_ stays, so the timing remains attached through its day row and keeps only counting.
void TQuillon_ReportTimeEntriesTimer::DetachWeek()
{
  Undecorate(1);
  weekSymbol_ = nullptr;
  weekEdit_ = nullptr;
}

void TQuillon_ReportTimeEntriesTimer::UpdateNow()
{
  if (!IsRunning() || entryId_ <= 0) return;
  const TDateTime now = services_.Now();
  const TDateTime date = entry_ ? DateOf(entry_->GetDate()) : entryDate_;
  if (date != DateOf(now) || (services_.ScenarioMode && services_.ScenarioMode())) {
    // Stop stores lastTickHours_, not the hours as of now, so time after midnight is not booked on
    // the old day. With ticks at 23:59:55 and 00:00:04, the hours up to 23:59:55 are stored.
    Stop(7, true);
    save_ = nullptr;
    if (services_.SetTimerActive) services_.SetTimerActive(false);
    return;
  }
  const double hours = Elapsed(now);
  lastTickHours_ = hours;
  if (entry_) {
    // Counting only: a write every tick would stamp the change log every 9 s, and a refused one
    // would come back every 9 s.
    entry_->SetTime(float(hours));
    if (lineEdit_) lineEdit_->SetText(QString::fromStdString(FormatHours2(hours)));
    if (weekEdit_) weekEdit_->SetText(QString::fromStdString(FormatHours2(hours)));
    // Nothing was stored here; moving the time forward makes the two minutes of a detached timing
    // count from its last attached tick.
    lastSaveTime_ = now;
    return;
  }
  if (services_.EntryExists && !services_.EntryExists(entryId_)) {
    // The entry went elsewhere: the timing ends with nothing to store.
    timer_->stop();
    Undecorate(0);
    Undecorate(1);
    entryId_ = 0;
    if (services_.SetTimerActive) services_.SetTimerActive(false);
    return;
  }
  // At 9 s a tick, 13 ticks make 117 s and 14 make 126 s, so the store usually falls on the 14th.
  // Both marks are set before the call, so ticks that run inside the procedure's event loop see a
  // fresh interval and do not store again.
  if (now - lastSaveTime_ > kDetachedSaveDays && save_) {
    lastSavedHours_ = hours;
    lastSaveTime_ = now;
    const auto save = save_;
    save(entryId_, hours, false);
  }
}

void TQuillon_ReportTimeEntriesTimer::StoreNow()
{
  if (!IsRunning() || entryId_ <= 0 || !save_) return;
  const TDateTime now = services_.Now();
  const TDateTime date = entry_ ? DateOf(entry_->GetDate()) : entryDate_;
  if (date != DateOf(now)) {
    UpdateNow();  // the day changed: the timing stops with the last tick's hours stored
    return;
  }
  const double hours = Elapsed(now);
  lastTickHours_ = hours;
  if (entry_) entry_->SetTime(float(hours));
  // Hours can fail to grow when the clock was set back or two calls come together; then there is
  // nothing to write.
  if (hours <= lastSavedHours_) return;
  lastSavedHours_ = hours;
  lastSaveTime_ = now;
  // The procedure may show a message with its own event loop: the copy stays valid if a click
  // inside it replaces save_.
  const auto save = save_;
  save(entryId_, hours, false);
}

}  // namespace quillon
