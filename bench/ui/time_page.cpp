// Times the report-time page (tab 1) for one person with 40 activities of their own shown in the
// week list (as favourites) and a year of reported work (three entries a working day), over a
// synthetic portfolio in SQLite on the offscreen platform, at 1600 x 1000:
//   - open: the page made and populated on the current week, until painted;
//   - week switch: the previous-week button, its week read and both lists rebuilt and painted, the
//     median of 20 switches back and forth; aim <= 50 ms;
//   - keystroke: one key typed into a week day cell and the cell painted (the time-text help
//     follows the text), the median of 40 keys; aim <= 4 ms;
//   - entry: a typed time confirmed with Return, stored, and the week list rebuilt and painted.
// A small timing tool rather than Google Benchmark: each figure is one user action end to end.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "PortfolioWriter.h"
#include "UiBenchTools.h"
#include "core/Clock.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/plan/INorvaneActItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesPopulation.h"
#include "views/time/entries/TQuillon_ReportTimePreviousWeeksPopulation.h"
#include "views/time/entries/TQuillon_ReportTimeEntries_Rows.h"
#include "views/time/entries/TQuillon_TextToTimeHelper.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace {

using namespace quillon;
using quillon::bench::Ms;
using quillon::bench::Median;

void Settle()
{
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitSystemConfigDefaults();
  InstallQtMainThreadDispatcher();
  const TDateTime today = EncodeDate(2026, 3, 11);
  SetClock(std::make_shared<FixedClock>(today + 10.0 / 24));

  const auto folder = std::filesystem::temp_directory_path() / ("time_page_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = (folder / "portfolio.db").string();
  bench::WritePortfolio(params, {.Projects = 8, .Activities = 60, .Persons = 12, .Chains = 4, .Seed = 11});
  auto module = TNorvaneDataModule::Create(params);
  if (!module->Connect()) return 1;
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) return 1;

  // The person: the developer with the most activities; 40 of them become favourites.
  std::map<int32_t, std::vector<std::shared_ptr<INorvaneActItem>>> byPerson;
  for (const auto& act : registry->GetActList()) byPerson[act->GetDeveloperId()].push_back(act);
  auto most = std::max_element(byPerson.begin(), byPerson.end(),
                               [](const auto& A, const auto& B) { return A.second.size() < B.second.size(); });
  auto person = registry->GetPersonsItem(most->first);
  person->SetDeveloper(true);
  SetCurrentLogin("bench", "bench", false);
  SetCurrentUser(person);
  const auto& acts = most->second;
  const size_t favourites = std::min<size_t>(40, acts.size());
  for (size_t i = 0; i < favourites; ++i) registry->AddNewFavouriteAct(person->GetPersonID(), acts[i]->GetActId());

  // A year of reported work: three entries each working day.
  auto store = registry->GetReportedData();
  auto list = store->GetNewEntryList();
  for (int d = 1; d <= 365; ++d) {
    const TDateTime day = IncDay(today, -d);
    if (IsoWeekday(day) >= 6) continue;
    for (int k = 0; k < 3; ++k) {
      const auto& act = acts[size_t(d * 3 + k) % acts.size()];
      auto entry = store->GetNewEntry(person->GetPersonID(), act->GetActId(), act->GetWorkTypeId(), day);
      entry->SetPrjId(act->GetPrjId());
      entry->SetTime(2.5F);
      entry->SetTimeStamp(day + 0.7 + k * 0.01);
      entry->SetComment("Work on " + act->GetActName());
      entry->SetComitted(d > 7);
      list->push_back(entry);
    }
  }
  store->SaveEntries(list, nullptr);
  std::printf("person %d: %zu favourites, %zu entries over a year\n", person->GetPersonID(), favourites, list->size());

  auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  NorvaneProjectTree_SortTree(tree.get());

  TTimeReportServices services;
  services.SundayWeeks = [] { return false; };
  services.ServiceLogin = [] { return false; };
  services.CurrentUser = [person] { return person; };
  QElapsedTimer timer;
  timer.start();
  auto page = std::make_unique<TQuillonReportTimeFrame>(nullptr, services);
  page->resize(1600, 1000);
  page->Populate(nullptr, registry, tree, nullptr);
  page->show();
  Settle();
  page->repaint();
  std::printf("open: %.1f ms (%zu week rows, %zu day rows)\n", Ms(timer), page->Population()->WeekElements().size(),
              page->Population()->ListElements().size());

  std::vector<double> switches;
  for (int i = 0; i < 20; ++i) {
    timer.restart();
    if (i % 2 == 0)
      page->PreviousWeekClick();
    else
      page->NextWeekClick();
    page->repaint();
    switches.push_back(Ms(timer));
  }
  {
    QElapsedTimer part;
    part.start();
    page->Population()->LoadWeekFrom(0);
    std::printf("  of which the population's load and rebuild: %.1f ms\n", Ms(part));
    part.restart();
    page->PreviousWeeks()->Update(registry, nullptr, true, today);
    std::printf("  of which the previous weeks: %.1f ms\n", Ms(part));
    part.restart();
    page->Population()->MakeWeekSummaryList();
    std::printf("  of which the week list: %.1f ms\n", Ms(part));
  }
  std::printf("week switch: median %.1f ms, worst %.1f ms (aim <= 50 ms)\n", Median(switches),
              *std::max_element(switches.begin(), switches.end()));

  // Keys into an empty day cell of the first favourite in the current week.
  auto* row = page->Population()->WeekElements()[1];
  auto* edit = row->TimeEdits[6]->TimeEdit;
  edit->SetFocus();
  std::vector<double> keys;
  const QString text = QStringLiteral("8:00-12:00 13:00-17:00 - 0:30 + 1,25 ");
  for (int i = 0; i < 40; ++i) {
    timer.restart();
    const QChar c = text[i % text.size()];
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit->Edit(), &press);
    edit->repaint();
    page->Population()->TextToTimeHelper()->repaint();
    keys.push_back(Ms(timer));
  }
  std::printf("  the cell reads \"%s\"\n", qPrintable(edit->Text()));
  std::printf("keystroke in a day cell: median %.2f ms, worst %.2f ms (aim <= 4 ms)\n", Median(keys),
              *std::max_element(keys.begin(), keys.end()));
  timer.restart();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit->Edit(), &enter);
  Settle();
  page->repaint();
  std::printf("entry stored and lists rebuilt: %.1f ms\n", Ms(timer));

  page.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
