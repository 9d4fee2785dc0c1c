// Times the data page (tab 6) over a synthetic portfolio of 2000 activities (20 projects of 100,
// 30 people) written by the program's own registry, on the offscreen platform at 1600 x 1000:
//   - first selection: the page made and Init called (Project Reports shown), then painted;
//   - Explore shown: the sub-page's first showing (trees built, matrix loaded and computed),
//     then painted; aim <= 300 ms;
//   - Follow Up shown the same way.
// A small timing tool: each figure is one user action end to end. The portfolio holds no reported
// work (the writer makes plans only); the matrix's own cost with two years of reports is timed by
// data_page.
//
//   data_page_tab

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "PortfolioWriter.h"
#include "UiBenchTools.h"
#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/data/TQuillonDataFrame.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace {

using namespace quillon;
using quillon::bench::Ms;

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallQtMainThreadDispatcher();
  const auto folder = std::filesystem::temp_directory_path() / ("data_page_tab_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = (folder / "portfolio.db").string();
  bench::WritePortfolio(params, bench::PortfolioShape{.Projects = 20, .Activities = 100, .Persons = 30});
  auto module = TNorvaneDataModule::Create(params);
  if (!module->Connect()) return 1;
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) return 1;
  auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  auto scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(registry, tree, GetToday());

  QElapsedTimer timer;
  timer.start();
  auto page = std::make_unique<TQuillonDataFrame>();
  page->resize(1600, 1000);
  page->show();
  page->Init(scheduler.get(), registry, tree);
  page->repaint();
  std::printf("first selection (Project Reports) %.1f ms\n", Ms(timer));
  timer.restart();
  page->ShowTab(DataFrameTabs_Explore);
  page->repaint();
  std::printf("Explore shown %.1f ms (aim 300 ms)\n", Ms(timer));
  timer.restart();
  page->ShowTab(DataFrameTabs_FollowUp);
  page->repaint();
  std::printf("Follow Up shown %.1f ms\n", Ms(timer));
  timer.restart();
  page->ShowTab(DataFrameTabs_Explore);
  page->repaint();
  std::printf("Explore shown again %.1f ms\n", Ms(timer));
  page.reset();
  scheduler.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
