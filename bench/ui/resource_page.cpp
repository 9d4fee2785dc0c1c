// Times the resource page (tab 4) over synthetic portfolios of 2000 activities (4 projects of 500,
// 30 people) and 10 000 activities (20 projects of 500, 150 people) on the offscreen platform, at
// 1600 x 1000:
//   - tab click: the page made and Init called, until the background build's rows are placed and
//     painted; aim <= 500 ms at 10 000 activities;
//   - the longest the main thread was held at once meanwhile (Init itself, then every pass of the
//     event loop, the hand-over and the paint included); aim <= 50 ms;
//   - a scheduler run (Ctrl+S) until the expected schedule is shown (progress 0) and until its end;
//   - a grouping switch (by person, then by project) with planned work, until placed and painted;
//   - a zoom step: one wheel turn over the timeline and its repaint, the median of 20; aim <= 16 ms.
// A small timing tool rather than Google Benchmark: each figure is one user action end to end.
//
//   resource_page [--small-only]

#include <QApplication>
#include <QElapsedTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "PortfolioWriter.h"
#include "UiBenchTools.h"
#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/resources/TLumioFrame.h"
#include "views/resources/TLumioPageController.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "views/resources/TQuillon_LumioTimelineView.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace {

using namespace quillon;
using quillon::bench::Ms;
using quillon::bench::PumpUntil;

bool Placed(const TLumioFrame& Page)
{
  return Page.Population() != nullptr && !Page.Population()->IsLoading() && !Page.Population()->LumioElements().empty();
}

int RunShape(const char* Name, const bench::PortfolioShape& Shape)
{
  const auto folder = std::filesystem::temp_directory_path() /
                      ("resource_page_" + std::string(Name) + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = (folder / "portfolio.db").string();
  bench::WritePortfolio(params, Shape);
  auto module = TNorvaneDataModule::Create(params);
  if (!module->Connect()) return 1;
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) return 1;
  auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  NorvaneProjectTree_SortTree(tree.get());
  UpdateConnectedToPrioPoint(tree.get(), *registry);
  NorvaneCalcTimeDist_CalcAllProjects(*tree, *registry);
  auto scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(registry, tree, GetToday());

  QElapsedTimer timer;
  double longest = 0;
  timer.start();
  auto page = std::make_unique<TLumioFrame>();
  page->resize(1600, 1000);
  page->show();
  QElapsedTimer init;
  init.start();
  page->Init(scheduler.get(), registry, tree);
  longest = Ms(init);
  if (!PumpUntil([&] { return Placed(*page); }, longest)) return 2;
  page->repaint();
  const double shown = Ms(timer);
  const size_t rows = page->Population()->LumioElements().size();
  std::printf("%s: tab click to painted rows %.1f ms (%zu top rows); longest main-thread hold %.1f ms\n", Name, shown,
              rows, longest);

  // A run from the page: the expected schedule, then the end.
  TLumioPageController* controller = page->Controller();
  timer.restart();
  page->HandleShortCut(QStringLiteral("Ctrl+S"));
  double runLongest = 0;
  if (!PumpUntil([&] { return controller->LastProgress() >= 0; }, runLongest, 600000)) return 3;
  const double expected = Ms(timer);
  if (!PumpUntil([&] { return controller->LastProgress() == kLumioRunComplete; }, runLongest, 600000)) return 3;
  std::printf("%s: run: expected schedule shown %.1f ms, run complete %.1f ms (longest main-thread hold %.1f ms)\n", Name,
              expected, Ms(timer), runLongest);

  for (int tag : {1, 2, 0}) {
    double switchLongest = 0;
    timer.restart();
    QElapsedTimer call;
    call.start();
    page->TypeSelectorChanged(tag);
    switchLongest = Ms(call);
    if (!PumpUntil([&] { return Placed(*page); }, switchLongest)) return 4;
    page->repaint();
    std::printf("%s: grouping %d switch to painted rows %.1f ms (%zu top rows; longest main-thread hold %.1f ms)\n",
                Name, tag, Ms(timer), page->Population()->LumioElements().size(), switchLongest);
  }

  std::vector<double> steps;
  QWidget* timeline = page->Timeline();
  for (int i = 0; i < 20; ++i) {
    QWheelEvent wheel(QPointF(100, 100), timeline->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, i % 2 == 0 ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    timer.restart();
    QApplication::sendEvent(timeline, &wheel);
    timeline->repaint();
    steps.push_back(Ms(timer));
  }
  std::sort(steps.begin(), steps.end());
  std::printf("%s: zoom step with repaint: median %.2f ms, worst %.2f ms\n", Name, steps[steps.size() / 2], steps.back());
  page.reset();
  scheduler.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitSystemConfigDefaults();
  InstallQtMainThreadDispatcher();
  SetCurrentLogin("bench", "bench", true);
  const bool smallOnly = argc > 1 && std::string_view(argv[1]) == "--small-only";
  if (int rc = RunShape("2000", {.Projects = 4, .Activities = 500, .Persons = 30, .Chains = 8, .Seed = 7}); rc != 0)
    return rc;
  if (smallOnly) return 0;
  return RunShape("10000", {.Projects = 20, .Activities = 500, .Persons = 150, .Chains = 8, .Seed = 7});
}
