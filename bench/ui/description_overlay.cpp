// Times the description overlay over a synthetic project of 500 activities with two years of status
// reports (eight per activity), on the offscreen platform at 1600 x 1000:
//   - open: ShowNode on the project, an activity, the milestone, until the first frame is painted
//     (the dimmed window and the panel starting to grow) - what the user waits for after the right
//     click; aim <= 100 ms;
//   - card switch: from the open card to another node's card (ShowNode again), until painted, and
//     the "Show project info" side panel, until painted; aim <= 30 ms each;
//   - the project card's team and statistics tables, filled 450 ms after it opened.
// Each figure is the median of 9 runs. A small timing tool rather than Google Benchmark: each figure
// is one user action end to end.
//
//   description_overlay

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "PortfolioWriter.h"
#include "UiBenchTools.h"
#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/reports/TNorvaneActReports.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/overlay/TQuillon_DescriptionContent_Project.h"
#include "widgets/QtMainThreadDispatcher.h"

namespace {

using namespace quillon;
using quillon::bench::Ms;
using quillon::bench::Median;

double Measure(const std::function<void()>& Prepare, const std::function<void()>& Action)
{
  std::vector<double> times;
  for (int i = 0; i < 9; ++i) {
    Prepare();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    Action();
    QApplication::processEvents();
    times.push_back(Ms(timer));
  }
  return Median(times);
}

std::shared_ptr<INorvanePTNode> FirstOfKind(INorvanePTNode& Node, TNorvanePTNodeType Type)
{
  TNorvanePTNodeList* children = Node.Children();
  if (children == nullptr) return nullptr;
  for (const auto& child : *children) {
    if (child->GetNodeType() == Type) return child;
    if (auto found = FirstOfKind(*child, Type)) return found;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitSystemConfigDefaults();
  InstallQtMainThreadDispatcher();
  SetCurrentLogin("bench", "bench", true);

  const auto folder = std::filesystem::temp_directory_path() / ("description_overlay_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  db::ConnectionParams params;
  params.dialect = db::Dialect::SQLite;
  params.file = (folder / "portfolio.db").string();
  bench::WritePortfolio(params, {.Projects = 1, .Activities = 500, .Persons = 20, .Chains = 8, .Seed = 11});
  auto module = TNorvaneDataModule::Create(params);
  if (!module->Connect()) return 1;
  auto registry = TNorvaneDataRegistry::Create(module);
  if (!registry->UpdateFromStorage(false)) return 1;

  // Two years of status reports: eight per activity, spread over the last 730 days.
  const TDateTime today = Today();
  TNorvaneActReportEntryList reports;
  const auto store = registry->GetActReports();
  int n = 0;
  for (const auto& act : registry->GetActList()) {
    for (int r = 0; r < 8; ++r, ++n)
      reports.push_back(store->MakeNewEntry(today - 730 + (n * 37 + r * 91) % 730, act->GetActId(), act->GetDeveloperId(),
                                            act->GetPrjId(), 0, 0, float(act->GetTimeEst_P1()),
                                            float(act->GetTimeEst_P2()), 0, 0));
  }
  if (!store->SaveEntries(reports, false, true)) return 1;

  auto tree = TNorvaneProjectTree::Create(registry);
  tree->BuildFullTree();
  NorvaneProjectTree_SortTree(tree.get());
  UpdateConnectedToPrioPoint(tree.get(), *registry);
  NorvaneCalcTimeDist_CalcAllProjects(*tree, *registry);
  const auto project = FirstOfKind(*tree, NPTNODE_PROJECT);
  const auto act = FirstOfKind(*tree, NPTNODE_ACT);
  const auto milestone = FirstOfKind(*tree, NPTNODE_MILESTONE);
  if (!project || !act || !milestone) return 1;

  QWidget host;
  host.resize(1600, 1000);
  host.show();
  TDescriptionOverlay overlay(&host, registry, tree);
  QApplication::processEvents();
  const auto close = [&] { overlay.CloseOverlay(); };
  const auto settle = [&] {
    while (overlay.OverlayStatus() != DOS_Single) QApplication::processEvents(QEventLoop::AllEvents, 5);
  };

  const double openProject = Measure(close, [&] { overlay.ShowNode(project, {}, QPointF(300, 300)); });
  const double openAct = Measure(close, [&] { overlay.ShowNode(act, {}, QPointF(300, 300)); });
  const double openMilestone = Measure(close, [&] { overlay.ShowNode(milestone, {}, QPointF(300, 300)); });
  const double switchCard = Measure(
      [&] {
        overlay.ShowNode(act, {}, QPointF(300, 300));
        settle();
      },
      [&] { overlay.ShowNode(milestone, {}, QPointF(300, 300)); });
  const double projectInfo = Measure(
      [&] {
        overlay.ShowNode(act, {}, QPointF(300, 300));
        settle();
      },
      [&] { overlay.ShowProjectInfo(true); });
  const double tables = Measure([&] { overlay.ShowNode(project, {}, QPointF(300, 300)); },
                                [&] { static_cast<TQuillon_DescriptionContent_Project*>(overlay.Card())->DelayedUpdate(); });

  std::printf("description overlay, 1 project of 500 activities, %d status reports, 1600 x 1000\n", n);
  std::printf("  open on the project       %8.1f ms  (aim <= 100)\n", openProject);
  std::printf("  open on an activity       %8.1f ms  (aim <= 100)\n", openAct);
  std::printf("  open on the milestone     %8.1f ms  (aim <= 100)\n", openMilestone);
  std::printf("  card switch               %8.1f ms  (aim <= 30)\n", switchCard);
  std::printf("  show project info         %8.1f ms  (aim <= 30)\n", projectInfo);
  std::printf("  project team and figures  %8.1f ms  (450 ms after opening)\n", tables);
  std::filesystem::remove_all(folder);
  return 0;
}
