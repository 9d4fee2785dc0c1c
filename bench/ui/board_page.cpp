// Times the planning-board page over a synthetic portfolio of 4 projects of 500 activities (2000 in
// all) on the offscreen platform, at 1600 x 1000:
//   - page shown: the page made, populated and asked for the first project, until its board is
//     painted (the event loop run until the repaint is made) - what a first click on the tab costs; aim <= 300 ms;
//   - page shown again: the refresh of a re-selection (RefreshAllAsync and its queued completion)
//     until painted;
//   - project switch: ShowProjectAndThing of another project until painted, the median of 8;
//     aim <= 100 ms;
//   - the tab click's steps: Populate, show, ShowProjectAndThing, the first paint;
//   - one repaint of the board (its viewport repainted into the backing store) at the fit zoom, and a
//     drag frame at zoom 1 (one pointer step of a dragged symbol and the repaint of what it changed);
//   - scheduler: Run Scheduler clicked, until the expected schedule is stored (progress 0), the
//     first Monte-Carlo result (a fraction) and the end of the run (999999).
// A small timing tool rather than Google Benchmark: each figure is one user action end to end.
//
//   board_page [--page-only]
//   board_page --paint-loop          (60 page repaints, for a profiler)
//   board_page --switch-loop         (40 project switches, each painted, for a profiler)
//   board_page --repaint-loop        (200 repaints of the board at the fit zoom, for a profiler)
//   board_page --drag-loop           (400 drag frames at zoom 1, for a profiler)
//   board_page --render FOLDER       (the board of the first project at the fit zoom and at zoom 1,
//                                     as fit.png and zoom1.png, to compare two builds' pictures)

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <ctime>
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
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/tree/TQuillon_ProjectTreeViewCtrl.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace {

using namespace quillon;
using quillon::bench::Ms;

// One pass of the event loop: the page's pending repaint (into its backing store) is made. (Later
// passes paint the frames of the board's selection animation, which the user sees as motion, not
// as waiting.)
void Paint(TZephraFrame&) { QApplication::processEvents(); }

// The process's processor time in milliseconds: on a machine other programs share, a frame's own
// cost apart from the time it waited for a processor.
double ProcessorMs() {
  timespec time{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// Edit mode on, zoom 1 about the board's centre, painted: the activity nearest the view's middle.
TNVisualAct* StartDragNearTheMiddle(TNVisualPlanModel& board) {
  board.SetEditMode(true);
  board.Scale = 1;
  board.ApplyView();
  board.SetVisualCenterX(board.CenterX);
  board.SetVisualCenterY(board.CenterY);
  QApplication::processEvents();
  TNVisualAct* dragged = nullptr;
  const QPointF middle = board.Host->mapToScene(board.Host->viewport()->rect().center());
  double nearest = 1e18;
  for (INVisualPlanModelObject* visual : board.Visuals()) {
    if (auto* act = dynamic_cast<TNVisualAct*>(visual)) {
      const QPointF offset = act->pos() - middle;
      const double distance = offset.x() * offset.x() + offset.y() * offset.y();
      if (distance < nearest) {
        nearest = distance;
        dragged = act;
      }
    }
  }
  return dragged;
}

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitSystemConfigDefaults();
  InstallQtMainThreadDispatcher();
  SetCurrentLogin("bench", "bench", true);

  const auto folder = std::filesystem::temp_directory_path() / ("board_page_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = (folder / "portfolio.db").string();
  bench::WritePortfolio(params, {.Projects = 4, .Activities = 500, .Persons = 30, .Chains = 8, .Seed = 7});
  auto module = TNorvaneDataModule::Create(params);
  if (!module->Connect()) return 1;
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) return 1;
  auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  NorvaneProjectTree_SortTree(tree.get());
  UpdateConnectedToPrioPoint(tree.get(), *registry);
  NorvaneCalcTimeDist_CalcAllProjects(*tree, *registry);
  std::vector<int32_t> projects;
  for (const auto& category : *tree->Children())
    for (const auto& node : *category->Children())
      if (node->GetNodeType() == NPTNODE_PROJECT) projects.push_back(node->GetNodeId());
  if (projects.size() < 2) return 1;
  auto scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(registry, tree, GetToday());

  const std::string_view mode = argc > 1 ? std::string_view(argv[1]) : std::string_view();
  QElapsedTimer timer;
  QElapsedTimer step;
  timer.start();
  step.start();
  auto page = std::make_unique<TZephraFrame>();
  page->resize(1600, 1000);
  page->Populate(module, registry, tree);
  page->SetSchedulerInstance(scheduler.get());
  const double populated = Ms(step);
  step.restart();
  page->show();
  const double showed = Ms(step);
  step.restart();
  page->ShowProjectAndThing(NPTNODE_PROJECT, projects.front());
  const double projectShown = Ms(step);
  step.restart();
  Paint(*page);
  const double firstPaint = Ms(step);
  const double shown = Ms(timer);

  TNVisualPlanModel& board = *page->Canvas()->VisualPlanModel();
  if (mode == "--render" && argc > 2) {
    const std::filesystem::path into(argv[2]);
    board.Host->viewport()->grab().save(QString::fromStdString((into / "fit.png").string()));
    board.Scale = 1;
    board.ApplyView();
    board.SetVisualCenterX(board.CenterX);
    board.SetVisualCenterY(board.CenterY);
    QApplication::processEvents();
    board.Host->viewport()->grab().save(QString::fromStdString((into / "zoom1.png").string()));
    return 0;
  }
  if (mode == "--switch-loop") {
    for (int i = 0; i < 40; ++i) {
      page->ShowProjectAndThing(NPTNODE_PROJECT, projects[size_t(i + 1) % projects.size()]);
      Paint(*page);
    }
    return 0;
  }
  if (mode == "--repaint-loop") {
    QApplication::processEvents();
    for (int i = 0; i < 200; ++i) board.Host->viewport()->repaint();
    return 0;
  }
  if (mode == "--drag-loop") {
    TNVisualAct* dragged = StartDragNearTheMiddle(board);
    if (!dragged) return 1;
    const QPointF start = dragged->pos() + QPointF(30, 30);
    board.BeginVisualDrag(dragged, start);
    for (int i = 1; i <= 400; ++i) {
      board.MoveVisualDrag(start + QPointF((i % 40) * 3, (i % 40) * 2));
      QApplication::processEvents();
    }
    board.EndVisualDrag(start, false);
    return 0;
  }
  if (mode == "--paint-loop") {
    for (int i = 0; i < 60; ++i) (void)page->grab();
    return 0;
  }

  timer.restart();
  page->RefreshAllAsync(true, false);
  while (page->IsRefreshing()) QApplication::processEvents(QEventLoop::AllEvents, 5);
  Paint(*page);
  const double shownAgain = Ms(timer);

  std::vector<double> switches;
  for (int i = 0; i < 8; ++i) {
    timer.restart();
    page->ShowProjectAndThing(NPTNODE_PROJECT, projects[size_t(i + 1) % projects.size()]);
    Paint(*page);
    switches.push_back(Ms(timer));
  }
  std::sort(switches.begin(), switches.end());

  // Where a switch goes: the tree's refresh, the board's rebuild, one paint.
  timer.restart();
  page->TreeCtrl()->RefreshTree();
  const double treeRefresh = Ms(timer);
  std::shared_ptr<INorvanePTNode> other;
  tree->FindChild(projects[1], NPTNODE_PROJECT, other);
  timer.restart();
  page->Canvas()->VisualPlanModel()->ShowProject(std::static_pointer_cast<INorvanePTProjectNode>(other));
  const double boardBuild = Ms(timer);
  QApplication::processEvents();
  timer.restart();
  (void)page->grab();
  const double paint = Ms(timer);

  // One repaint of the board at the fit zoom, into the backing store (the median of 15; the first
  // may make the rasters of what the switch's one paint drew directly).
  std::vector<double> repaints;
  std::vector<double> repaintsProcessor;
  for (int i = 0; i < 15; ++i) {
    const double processor = ProcessorMs();
    timer.restart();
    board.Host->viewport()->repaint();
    repaints.push_back(Ms(timer));
    repaintsProcessor.push_back(ProcessorMs() - processor);
  }
  std::sort(repaintsProcessor.begin(), repaintsProcessor.end());
  std::sort(repaints.begin(), repaints.end());

  // A drag frame at zoom 1 around the board's middle (the median of 40 pointer steps).
  TNVisualAct* dragged = StartDragNearTheMiddle(board);
  std::vector<double> dragFrames;
  std::vector<double> dragFramesProcessor;
  if (dragged) {
    const QPointF start = dragged->pos() + QPointF(30, 30);
    board.BeginVisualDrag(dragged, start);
    for (int i = 1; i <= 40; ++i) {
      const double processor = ProcessorMs();
      timer.restart();
      board.MoveVisualDrag(start + QPointF(i * 3, i * 2));
      QApplication::processEvents();
      dragFrames.push_back(Ms(timer));
      dragFramesProcessor.push_back(ProcessorMs() - processor);
    }
    board.EndVisualDrag(start, false);
    std::sort(dragFrames.begin(), dragFrames.end());
    std::sort(dragFramesProcessor.begin(), dragFramesProcessor.end());
  }
  board.SetEditMode(false);

  double expected = -1, firstMonteCarlo = -1, complete = -1;
  // "board_page --page-only" leaves the scheduler run out (for profiling the page).
  const bool pageOnly = mode == "--page-only";
  timer.restart();
  if (!pageOnly) page->TopButtonClick(ZephraTopButtons_RECALC);
  while (!pageOnly && complete < 0 && timer.elapsed() < 600000) {
    QApplication::processEvents(QEventLoop::AllEvents, 2);
    const float progress = page->Controller()->LastProgress();
    if (expected < 0 && progress >= 0) expected = Ms(timer);
    if (firstMonteCarlo < 0 && progress > 0 && progress < 1) firstMonteCarlo = Ms(timer);
    if (progress == kZephraRunComplete) complete = Ms(timer);
  }

  std::printf("board_page: 4 projects x 500 activities, 1600 x 1000, offscreen\n");
  std::printf("  page shown (tab click to painted board)     %8.1f ms  (aim <= 300)\n", shown);
  std::printf("    of which: Populate %.1f ms, show %.1f ms, ShowProjectAndThing %.1f ms, first paint %.1f ms\n",
              populated, showed, projectShown, firstPaint);
  std::printf("  page shown again (async refresh, painted)   %8.1f ms\n", shownAgain);
  std::printf("  project switch, median of 8 (max)           %8.1f ms  (%.1f)  (aim <= 100)\n",
              switches[switches.size() / 2], switches.back());
  std::printf("    of which: tree refresh %.1f ms, board build %.1f ms, one paint %.1f ms\n", treeRefresh,
              boardBuild, paint);
  std::printf("  board repaint at the fit zoom, median of 15 (max) %5.1f ms  (%.1f)  (aim <= 8, worst <= 16)\n",
              repaints[repaints.size() / 2], repaints.back());
  std::printf("    processor time, median (max)                %8.1f ms  (%.1f)\n", repaintsProcessor[repaintsProcessor.size() / 2],
              repaintsProcessor.back());
  if (!dragFrames.empty())
    std::printf("  drag frame at zoom 1, median of 40 (max)    %8.1f ms  (%.1f)  (aim <= 8, worst <= 16)\n",
                dragFrames[dragFrames.size() / 2], dragFrames.back());
  if (!dragFramesProcessor.empty())
    std::printf("    processor time, median (max)                %8.1f ms  (%.1f)\n",
                dragFramesProcessor[dragFramesProcessor.size() / 2], dragFramesProcessor.back());
  std::printf("  scheduler: expected schedule stored         %8.1f ms\n", expected);
  std::printf("  scheduler: first Monte-Carlo result         %8.1f ms\n", firstMonteCarlo);
  std::printf("  scheduler: run complete (999999)            %8.1f ms\n", complete);

  page.reset();
  scheduler.reset();
  tree.reset();
  registry.reset();
  module.reset();
  MainThreadDispatcher::Install(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
