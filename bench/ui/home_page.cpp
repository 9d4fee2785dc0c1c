// Times the home page (tab 0) over a synthetic portfolio of 2000 activities (4 projects of 500, 30
// people) with two years of reported time (every person, every weekday, committed) and a status
// report on every activity, on the offscreen platform at 1600 x 1000:
//   - first show: the page made, Populate called and painted; aim <= 200 ms (the figures come
//     later, from the background refresh);
//   - filled: until the refresh's last step ran (the reported-time read off the main thread, then
//     the panels and the calendar on the main thread);
//   - the longest the main thread was held at once meanwhile;
//   - refresh (Ctrl+R's refresh without the reload: AsyncDelayedUpdate(10)) until filled again.
// A small timing tool rather than Google Benchmark: each figure is one user action end to end.
//
//   home_page

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "PortfolioWriter.h"
#include "UiBenchTools.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneReportedData.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/home/TQuillonHomeFrame.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace {

using namespace quillon;
using quillon::bench::Ms;
using quillon::bench::PumpUntil;

// Two years of committed time, 7 hours a weekday for everybody, and one status report per activity.
void WriteReports(TNorvaneDataRegistry& Registry)
{
  const TDateTime today = GetToday();
  auto reported = Registry.GetReportedData();
  auto list = reported->GetNewEntryList();
  std::vector<int32_t> people;
  for (const auto& person : Registry.GetPersonsList()) {
    if (person->GetDeveloper()) people.push_back(person->GetPersonID());
  }
  const auto acts = Registry.GetActList();
  size_t n = 0;
  for (int day = 730; day >= 1; --day) {
    const TDateTime date = today - day;
    if (IsoWeekday(date) >= 6) continue;
    for (int32_t person : people) {
      const auto& act = acts[n++ % acts.size()];
      auto entry = reported->GetNewEntry(person, act->GetActId(), 1, date);
      entry->SetTime(7);
      entry->SetPrjId(act->GetPrjId());
      entry->SetComitted(true);
      list->push_back(entry);
    }
  }
  reported->SaveEntries(list, nullptr);
  auto reports = Registry.GetActReports();
  TNorvaneActReportEntryList entries;
  for (size_t i = 0; i < acts.size(); ++i) {
    const auto& act = acts[i];
    entries.push_back(reports->MakeNewEntry(today - double(i % 90), act->GetActId(), act->GetDeveloperId(), act->GetPrjId(),
                                            0, 0, 4, 8, 12, 0));
  }
  reports->SaveEntries(entries, false, true);
}

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitSystemConfigDefaults();
  InstallQtMainThreadDispatcher();
  const auto folder = std::filesystem::temp_directory_path() / ("home_page_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = (folder / "portfolio.db").string();
  bench::WritePortfolio(params, {.Projects = 4, .Activities = 500, .Persons = 30, .Chains = 8, .Seed = 7});
  auto module = TNorvaneDataModule::Create(params);
  if (!module->Connect()) return 1;
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) return 1;
  QElapsedTimer writing;
  writing.start();
  WriteReports(*registry);
  std::printf("reports written in %.0f ms\n", Ms(writing));
  // The logged-in person: the first developer, who administers every project.
  std::shared_ptr<INorvanePersonsItem> user;
  for (const auto& person : registry->GetPersonsList()) {
    if (person->GetDeveloper()) {
      user = person;
      break;
    }
  }
  SetCurrentLogin("bench", "bench", false);
  SetCurrentUser(user);
  auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  NorvaneProjectTree_SortTree(tree.get());
  UpdateConnectedToPrioPoint(tree.get(), *registry);
  NorvaneCalcTimeDist_CalcAllProjects(*tree, *registry);
  auto scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(registry, tree, GetToday());

  QElapsedTimer timer;
  timer.start();
  auto page = std::make_unique<TQuillonHomeFrame>();
  page->resize(1600, 1000);
  page->show();
  double longest = 0;
  QElapsedTimer call;
  call.start();
  page->Populate(registry, tree, scheduler.get(), module->GetConnectionPool());
  page->repaint();
  longest = Ms(call);
  const double shown = Ms(timer);
  if (!PumpUntil([&] { return page->CompletedRefreshes() >= 1; }, longest)) return 2;
  page->repaint();
  std::printf("first show (painted, figures pending) %.1f ms; filled %.1f ms; longest main-thread hold %.1f ms\n", shown,
              Ms(timer), longest);

  for (int i = 0; i < 3; ++i) {
    double refreshLongest = 0;
    const int before = page->CompletedRefreshes();
    timer.restart();
    page->AsyncDelayedUpdate(10);
    if (!PumpUntil([&] { return page->CompletedRefreshes() > before; }, refreshLongest)) return 3;
    page->repaint();
    std::printf("refresh %d: filled again %.1f ms (longest main-thread hold %.1f ms)\n", i + 1, Ms(timer), refreshLongest);
  }
  page.reset();
  scheduler.reset();
  SetCurrentUser(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
