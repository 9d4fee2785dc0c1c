/*
 * Shows reported working hours, as five week figures and a "not committed" figure in a title bar
 * and as one row per person below. ReadData fetches the entries and touches no member; SetData
 * stores them, and Update then sums them into the labels, so SetData has to come before Update for
 * new figures to appear. Update first fixes the start date of each week in the title bar figures,
 * and the person rows are summed over those same dates. The sums, texts and week starts come from
 * the HomeReportedTime rules; widgets are only built and filled here.
 */
#include "views/home/TQuillon_HomeReportedTimePopulation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "core/FormatSettings.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/home/rules/HomeAttentionRules.h"
#include "views/home/rules/HomeReportedTimeRules.h"
#include "views/home/HomeWidgets.h"
#include "widgets/DisplayDate.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

const TQuillon_StyleConfig& Style()
{
  GlobalStyleConfig().CheckInit();
  return GlobalStyleConfig();
}

QString ShortDate(TDateTime Date) { return DisplayDate(Date); }

// Dates count in days, so adding 6 gives the last day of the week: a week starting on the 3rd
// reads as the 3rd to the 9th.
QString WeekHint(TDateTime WeekStart) { return ShortDate(WeekStart) + QStringLiteral(" - ") + ShortDate(WeekStart + 6); }

}  // namespace

TQuillon_HomeReportedTimeWeekSum::TQuillon_HomeReportedTimeWeekSum(QWidget* Parent) : QWidget(Parent)
{
  setFixedWidth(60);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 2, 0, 5);
  box->setSpacing(0);
  lWeekNo = HomeLabel(this, QStringLiteral("w00"), THomeTextStyle::Small10, Style().ColorQZK_Grey, Qt::AlignCenter);
  lWeekNo->setObjectName(QStringLiteral("lWeekNo"));
  lTime = HomeLabel(this, QStringLiteral("00.0 h"), THomeTextStyle::Regular12, Style().ColorPrioListFont, Qt::AlignCenter);
  lTime->setObjectName(QStringLiteral("lTime"));
  box->addWidget(lWeekNo);
  box->addWidget(lTime);
  // Clicks go on to the container (the page toggles the panel).
  lWeekNo->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// Turns an ordinary week figure into the "not committed" one. Update writes only the hours of this
// figure, so the caption and the hint set here stay.
void TQuillon_HomeReportedTimeWeekSum::MakeTotalUncommitted()
{
  IsTotalUncommitted = true;
  setFixedWidth(80);
  setContentsMargins(20, 0, 0, 0);
  // This width is the one that holds: 20 pixels of margin on the left set the figure apart from
  // the weeks, and 80 are left for the text.
  setFixedWidth(100);
  lWeekNo->setText(QStringLiteral("Not Commited"));
  lWeekNo->setToolTip(QStringLiteral("Reported but not commited time, excluding today."));
  lTime->setFont(HomeFont(THomeTextStyle::Regular12, true));
  SetLabelColour(lTime, Style().ColorPrioListWeekDateSunday);
}

TQuillon_HomeReportedTimeRow::TQuillon_HomeReportedTimeRow(QWidget* Parent) : QWidget(Parent)
{
  setFixedHeight(32);
  setMinimumWidth(600);
  auto* box = new QHBoxLayout(this);
  // The columns have to line up with AddBodyHeaders: margin 5, symbol 28 and spacing 7 make the 40
  // pixels the headings start with. After that both use 180 for the name, 10 of spacing, 80 for
  // the date and 5 + 60 for each week.
  box->setContentsMargins(5, 2, 0, 2);
  box->setSpacing(0);
  MainSymbol = new THomePathSymbol(this);
  MainSymbol->setFixedWidth(28);
  box->addWidget(MainSymbol);
  box->addSpacing(7);
  Name = HomeLabel(this, {}, THomeTextStyle::Regular12);
  Name->setObjectName(QStringLiteral("Name"));
  Name->setFixedWidth(180);
  box->addWidget(Name);
  box->addSpacing(10);
  Date = HomeLabel(this, {}, THomeTextStyle::Regular12);
  Date->setObjectName(QStringLiteral("Date"));
  Date->setFixedWidth(80);
  box->addWidget(Date);
  for (size_t i = 0; i < WeekSums.size(); ++i) {
    box->addSpacing(5);
    WeekSums[i] = HomeLabel(this, QStringLiteral("00.0 h"), THomeTextStyle::Regular12);
    WeekSums[i]->setObjectName(QStringLiteral("WeekSum%1").arg(i));
    WeekSums[i]->setFixedWidth(60);
    box->addWidget(WeekSums[i]);
  }
  box->addStretch(1);
}

// Person has to be set first. Without one only the name label changes, and the symbol keeps what
// it had.
void TQuillon_HomeReportedTimeRow::UpdateView()
{
  if (Person == nullptr) {
    Name->setText(QStringLiteral("ERROR"));
    return;
  }
  Name->setText(QString::fromStdString(Person->GetFirstName() + " " + Person->GetLastName() + " (" +
                                       Person->GetInitials() + ")"));
  MainSymbol->SetFill(ColorFromIndex(Person->GetColor(), 0, 0.3, 0.5));
  MainSymbol->SetPathData(Person->GetTeam() ? Style().TeamPersonShape : Style().PersonShape);
}

TQuillon_HomeReportedTimePopulation::TQuillon_HomeReportedTimePopulation(QObject* Owner, int32_t UsedFirstDayOfWeek)
    : QObject(Owner), firstDayOfWeek_(UsedFirstDayOfWeek)
{
  // The figures have no parent yet; they get one when AddReportedTimeWeekSum puts them into a
  // layout. They exist from here on, so Update may fill them before that.
  for (auto& figure : header_) figure = new TQuillon_HomeReportedTimeWeekSum();
  uncommitted_ = new TQuillon_HomeReportedTimeWeekSum();
  uncommitted_->setObjectName(QStringLiteral("HeaderTimeTotalUncommitted"));
  uncommitted_->MakeTotalUncommitted();
}

void TQuillon_HomeReportedTimePopulation::AddReportedTimeWeekSum(QWidget* Layout)
{
  // An existing box layout is reused and the figures are appended to it; a widget without a layout
  // gets a horizontal one.
  auto* box = qobject_cast<QBoxLayout*>(Layout->layout());
  if (box == nullptr) box = new QHBoxLayout(Layout);
  for (size_t i = 0; i < header_.size(); ++i) {
    header_[i]->setObjectName(QStringLiteral("HeaderTimeWeekSum%1").arg(i));
    box->addWidget(header_[i]);
  }
  box->addWidget(uncommitted_);
  box->addStretch(1);
}

void TQuillon_HomeReportedTimePopulation::AddBodyHeaders(QWidget* Container)
{
  auto* box = qobject_cast<QBoxLayout*>(Container->layout());
  if (box == nullptr) {
    box = new QHBoxLayout(Container);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
  }
  const uint32_t colour = Style().ColorQZK_Text;
  box->addSpacing(40);
  auto* name = HomeLabel(Container, QStringLiteral("Name"), THomeTextStyle::Small10, colour);
  name->setFixedWidth(180);
  box->addWidget(name);
  box->addSpacing(10);
  auto* commit = HomeLabel(Container, QStringLiteral("Last commit"), THomeTextStyle::Small10, colour);
  commit->setFixedWidth(80);
  commit->setToolTip(QStringLiteral("Date when the Commit button was last clicked."));
  box->addWidget(commit);
  // These labels are kept because Update writes the week numbers into them. Until this method has
  // run they are null, which Update checks.
  for (size_t i = 0; i < bodyHeaderWeekNums_.size(); ++i) {
    box->addSpacing(5);
    bodyHeaderWeekNums_[i] = HomeLabel(Container, QStringLiteral("w00"), THomeTextStyle::Small10, colour);
    bodyHeaderWeekNums_[i]->setFixedWidth(60);
    box->addWidget(bodyHeaderWeekNums_[i]);
  }
  box->addStretch(1);
}

THomeReportedTimeData TQuillon_HomeReportedTimePopulation::ReadData(TNorvaneReportedData& Store, db::Query* Q,
                                                                    TDateTime Today, TDateTime Now,
                                                                    int32_t UsedFirstDayOfWeek, int32_t Person)
{
  THomeReportedTimeData data;
  // Week 4 counts back from the current week 0 and matches the last of the five title bar figures.
  // Showing more weeks would need an earlier start here.
  const TDateTime from = HomeReportedTime_WeekStart(Today, UsedFirstDayOfWeek, 4);
  auto committed = Store.GetNewEntryList();
  // The upper end is the later of the two, so entries with a time of day are included: with Today
  // at 45000.0 and Now at 45000.6 the range ends at 45000.6.
  Store.GetEntryData(0, 0, 0, 0, committed, from, std::max(Now, Today), false, Q);
  auto all = Store.GetNewEntryList();
  // This list ends yesterday and holds committed entries as well, so it gives everything reported,
  // not just what is still open.
  Store.GetEntryData(0, Person, 0, 0, all, from, Today - 1, true, Q);
  data.TimeEntryList = std::move(*committed);
  data.UncommitedEntryList = std::move(*all);
  return data;
}

// LastEntry is handed through to the rule; the calls in Update pass a variable set to 0 for each
// week and combine the results themselves.
float TQuillon_HomeReportedTimePopulation::CalcSum(TDateTime WeekStart, int32_t PersonId, TDateTime& LastEntry) const
{
  return HomeReportedTime_CalcSum(data_.TimeEntryList, WeekStart, PersonId, LastEntry);
}

// Needs the lists from SetData. A null DR keeps the earlier store. Without a Host, or as long as
// no store is known, only the title bar and the column headings are refreshed and the rows stay as
// they are.
void TQuillon_HomeReportedTimePopulation::Update(const std::shared_ptr<INorvaneModelStore>& DR, THomeScrollBox* Host,
                                                 TDateTime Today, int32_t Person)
{
  if (DR != nullptr) dr_ = DR;
  // 1: the title bar.
  double total = 0;
  for (size_t i = 0; i < header_.size(); ++i) {
    TQuillon_HomeReportedTimeWeekSum& figure = *header_[i];
    // Stored in the figure because the person rows below are summed over the same dates; the title
    // bar therefore has to be done first.
    figure.DateInWeek = HomeReportedTime_WeekStart(Today, firstDayOfWeek_, int(i));
    const QString weekNo = QStringLiteral("w") + QString::number(HomeReportedTime_WeekNumber(figure.DateInWeek));
    const QString hint = WeekHint(figure.DateInWeek);
    figure.lWeekNo->setText(weekNo);
    figure.lWeekNo->setToolTip(hint);
    TDateTime last = 0;
    const float hours = CalcSum(figure.DateInWeek, Person, last);
    figure.lTime->setText(HomeReportedTime_FormatHours(hours));
    total += hours;
    if (bodyHeaderWeekNums_[i] != nullptr) {
      bodyHeaderWeekNums_[i]->setText(weekNo);
      bodyHeaderWeekNums_[i]->setToolTip(hint);
    }
  }
  // 2: not committed.
  double reported = 0;
  // Adds up everything reported. The committed total goes along with it into
  // HomeReportedTime_NotCommittedText, which returns the text and whether to highlight it.
  for (const auto& entry : data_.UncommitedEntryList) {
    if (entry != nullptr) reported += entry->GetTime();
  }
  bool highlighted = false;
  uncommitted_->lTime->setText(HomeReportedTime_NotCommittedText(reported, total, highlighted));
  SetLabelColour(uncommitted_->lTime, highlighted ? Style().ColorPrioListWeekDateSunday : Style().ColorQZK_Text);

  // 3-5: the rows.
  if (Host == nullptr || dr_ == nullptr) return;
  Host->BeginUpdate();
  Host->ClearRows();
  // The list holds plain pointers to rows the host has just cleared, so it is emptied together
  // with the host. Pointers from PersonRows do not outlast the next Update.
  rows_.clear();
  for (const auto& person : dr_->GetPersonsList()) {
    // Skipping null persons here is also what lets the sorting and the gap below read Person
    // without a test.
    if (person == nullptr || person->GetIsDeleted() || person->GetImaginary() || person->GetVacant()) continue;
    auto* row = new TQuillon_HomeReportedTimeRow();
    row->Person = person;
    row->UpdateView();
    TDateTime lastCommit = 0;
    for (size_t i = 0; i < header_.size(); ++i) {
      TDateTime last = 0;
      row->WeekSums[i]->setText(HomeReportedTime_FormatHours(CalcSum(header_[i]->DateInWeek, person->GetPersonID(), last)));
      // The latest commit within the five weeks read; a person whose last commit is older shows
      // "-".
      lastCommit = std::max(lastCommit, last);
    }
    row->Date->setText(lastCommit > 0 ? ShortDate(lastCommit) : QStringLiteral("-"));
    rows_.push_back(row);
  }
  // Sorted before the rows go to the host, as they are added in this order. Regular staff come
  // first, then last name, first name and initials decide; a comparison of 0 falls through to the
  // next. The id at the end gives people of the same name a fixed order.
  std::stable_sort(rows_.begin(), rows_.end(), [](const TQuillon_HomeReportedTimeRow* a, const TQuillon_HomeReportedTimeRow* b) {
    const auto& p = *a->Person;
    const auto& q = *b->Person;
    if (p.GetRegular() != q.GetRegular()) return p.GetRegular();
    if (const int c = HomeCompareNamesAZ(p.GetLastName(), q.GetLastName())) return c < 0;
    if (const int c = HomeCompareNamesAZ(p.GetFirstName(), q.GetFirstName())) return c < 0;
    if (const int c = HomeCompareNamesAZ(p.GetInitials(), q.GetInitials())) return c < 0;
    return p.GetPersonID() < q.GetPersonID();
  });
  bool gapDone = false;
  for (auto* row : rows_) {
    if (!gapDone && !row->Person->GetRegular()) {
      row->setContentsMargins(0, 10, 0, 0);
      // 32 for the row plus the 10 pixels of margin above it, so the content keeps its height.
      // Only the first person who is not regular gets the gap.
      row->setFixedHeight(42);
      gapDone = true;
    }
    Host->AddRow(row);
  }
  Host->EndUpdate();
}

}  // namespace quillon
