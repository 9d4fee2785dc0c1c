// Times the resource timeline's rows over a large portfolio: 150 people, 20 projects and 10 000
// activities over a year (five days of planned work each, 50 000 entries), one priority point per
// project at the end of a chain through its groups.
//
//   BM_ResourceRowsBuild/<grouping>   a synchronous build of the rows (0 per priority point, 1 per
//                                     person, 2 per project), with figures and texts (aim: 200 ms)
//   BM_ResourceRowsBuildAsync         the person grouping built on a background thread and placed
//                                     by the main thread, start to hand-over
//   BM_ResourceRowsRepaint/<mode>     a full repaint of the person grouping's timeline, 1600 x 1000
//                                     at 8 pixels a day: 0 painted straight, 1 through the frame
//                                     cache with nothing changed, 2 through the cache while the
//                                     rows scroll by one row and back, 3 through the cache while
//                                     the axis pans by a day every frame, so every band is painted
//                                     again (aim: 8 ms wall)
//
//   resource_rows [Google Benchmark options]
//
// With QUILLON_DIALOG_SHOTS naming a folder, the program instead paints the person grouping's row
// list and timeline side by side, 1600 x 1000, into <folder>/resource-rows.png, to look at.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <random>
#include <vector>

#include "core/DateTime.h"
#include "core/MainThreadDispatcher.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "views/resources/TQuillon_LumioRowListView.h"
#include "views/resources/TQuillon_LumioTimelineView.h"
#include "widgets/timeline/QuillonTimeLine.h"
#include "widgets/timeline/TimeLinePaintCache.h"

namespace {

using namespace quillon;

constexpr int kPeople = 150;
constexpr int kProjects = 20;
constexpr int kActivities = 10000;
constexpr int kDays = 365;
const TDateTime kStart = EncodeDate(2025, 1, 6);  // a Monday

struct Portfolio {
  std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> Tree;
  TNorvaneTimeDataReferenceArray Entries;

  Portfolio() {
    std::mt19937 random(20251217);
    Plan->AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 5});
    Plan->AddScheduleRule({.RuleType = static_cast<int32_t>(TNWS_DOWFFREE), .ConditionDoW = 6});
    std::vector<int32_t> people;
    for (int p = 0; p < kPeople; ++p) {
      const std::string n = std::to_string(p);
      people.push_back(
          Plan->AddPerson({.Initials = "P" + n, .FirstName = "First" + n, .LastName = "Last" + n})->GetPersonID());
    }
    const auto category = Plan->AddCategory({.Name = "Portfolio"});
    for (int j = 0; j < kProjects; ++j) {
      const auto project = Plan->AddProject({.Name = "Project " + std::to_string(j),
                                             .Category = category->GetCategoryId(),
                                             .Administrator = people[static_cast<size_t>(j)]});
      const auto milestone = Plan->AddMilestone(
          {.Project = project->GetPrjID(), .Name = "Done " + std::to_string(j), .Priopoint = true, .Priority = j + 1});
      milestone->SetIsConnectedToBeScheduled(true);
      std::shared_ptr<TNorvaneActItem> previous;
      for (int g = 0; g < 10; ++g) {
        const auto group = Plan->AddGroup({.Project = project->GetPrjID(), .Name = "Group " + std::to_string(g)});
        for (int a = 0; a < kActivities / kProjects / 10; ++a) {
          const auto act =
              Plan->AddAct({.Project = project->GetPrjID(),
                            .Group = group->GetActGrpId(),
                            .Name = "Act " + std::to_string(j) + "." + std::to_string(g) + "." + std::to_string(a),
                            .Developer = people[random() % kPeople]});
          act->SetIsConnectedToBeScheduled(true);
          act->SetDateDone_Exp(kStart + static_cast<double>(random() % kDays));
          // A chain every tenth activity, ending in the priority point.
          if (a % 10 == 0) {
            if (previous) Plan->AddDependency(previous, act);
            previous = act;
          }
          const int first = static_cast<int>(random() % (kDays - 7));
          for (int d = 0; d < 5; ++d)
            Entries.push_back({.Date = kStart + first + d,
                               .PersonId = act->GetDeveloperId(),
                               .PrjId = project->GetPrjID(),
                               .ActId = act->GetActId(),
                               .WorkTypeId = 1,
                               .Work = 2.0f + static_cast<float>(random() % 6)});
        }
      }
      if (previous) Plan->AddDependency(previous, milestone);
    }
    std::stable_sort(Entries.begin(), Entries.end(), [](const auto& a, const auto& b) { return a.Date < b.Date; });
    Tree = TNorvaneProjectTree::Create(Plan->Store());
    Tree->BuildFullTree();
  }
};

const Portfolio& ThePortfolio() {
  static const Portfolio portfolio;
  return portfolio;
}

std::unique_ptr<TQuillon_LumioElementPopulation> MakePopulation(const Portfolio& portfolio) {
  auto population =
      std::make_unique<TQuillon_LumioElementPopulation>(portfolio.Plan->Store(), portfolio.Tree, kStart, kDays);
  population->UpdateFutureArray(portfolio.Entries);
  return population;
}

void BM_ResourceRowsBuild(benchmark::State& state) {
  const Portfolio& portfolio = ThePortfolio();
  auto population = MakePopulation(portfolio);
  const auto type = static_cast<TQuillon_LumioPopulationType>(state.range(0));
  for (auto _ : state) {
    switch (type) {
      case POPTYPE_PRIO:
        population->MakePrioPointPopulation(false);
        break;
      case POPTYPE_DEVELOPER:
        population->MakeDeveloperPopulation(false);
        break;
      case POPTYPE_PROJECT:
        population->MakeProjectPopulation(false);
        break;
    }
    benchmark::DoNotOptimize(population->CountElements());
  }
  state.counters["rows"] = population->CountElements();
  state.counters["entries"] = static_cast<double>(portfolio.Entries.size());
}
BENCHMARK(BM_ResourceRowsBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ResourceRowsBuildAsync(benchmark::State& state) {
  const Portfolio& portfolio = ThePortfolio();
  auto dispatcher = std::make_shared<ManualDispatcher>();
  MainThreadDispatcher::Install(dispatcher);
  auto population = MakePopulation(portfolio);
  // The asynchronous builder reads the store's planned work, which the in-memory plan does not
  // keep: its rows carry the plan's figures only. The time is the build's and the hand-over's.
  for (auto _ : state) {
    bool placed = false;
    population->MakePopulationAsync(POPTYPE_DEVELOPER, [&placed] { placed = true; });
    dispatcher->PumpUntil([&placed] { return placed; }, 60000);
  }
  state.counters["rows"] = population->CountElements();
  population.reset();
  dispatcher->PumpUntil([] { return false; }, 50);
  MainThreadDispatcher::Install(nullptr);
}
BENCHMARK(BM_ResourceRowsBuildAsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResourceRowsRepaint(benchmark::State& state) {
  const Portfolio& portfolio = ThePortfolio();
  auto population = MakePopulation(portfolio);
  population->MakeDeveloperPopulation(false);
  const auto rules = portfolio.Plan->GetScheduleRulesList();
  const int mode = static_cast<int>(state.range(0));
  TimeLinePaintCache cache(mode == 0 ? TimeLinePaintCache::Mode::Direct : TimeLinePaintCache::Mode::Cached);
  QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  constexpr float kPixelsPerDay = 8;
  const double middle = kPixelsPerDay * kDays / 2 - image.width() / 2.0;
  const float rowsTop = static_cast<float>(population->ContentHeight()) / 3;  // somewhere in the middle
  int64_t frame = 0;
  int64_t layers = 0;
  auto paint = [&](float scrollY, double scrollX) {
    QPainter painter(&image);
    const QPointF scroll(scrollX, scrollY);
    const TimeLineAxisKey axis{scrollX, kPixelsPerDay, kStart, 1};
    cache.BeginFrame(painter, QRectF(0, 0, image.width(), image.height()), Qt::white, axis,
                     [&](ITimeLineCanvas& canvas) {
                       PaintTimeLineBackground(canvas, scroll, rules, 0, kStart, kPixelsPerDay, kStart + kDays);
                     });
    population->DrawBands(cache, scroll, kStart, kPixelsPerDay, rules);
    cache.EndFrame();
  };
  paint(rowsTop, middle);
  for (auto _ : state) {
    ++frame;
    paint(mode == 2 && frame % 2 == 1 ? rowsTop + 34 : rowsTop,
          mode == 3 ? middle + static_cast<double>(frame % 30) * kPixelsPerDay : middle);
    layers += cache.LayersPaintedInLastFrame();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["rows"] = population->CountElements();
  state.counters["layers/frame"] = frame > 0 ? static_cast<double>(layers) / static_cast<double>(frame) : 0;
}
BENCHMARK(BM_ResourceRowsRepaint)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int SaveShots(const QString& folder) {
  const Portfolio& portfolio = ThePortfolio();
  auto population = MakePopulation(portfolio);
  population->MakeDeveloperPopulation(false);
  population->RowClick(population->LumioElements()[1]->ChildElements[0].get(), false, false);
  TQuillon_LumioRowListView list;
  TQuillon_LumioTimelineView timeline;
  list.resize(TQuillon_LumioRowListView::kDefaultWidth, 1000);
  timeline.resize(1600 - TQuillon_LumioRowListView::kDefaultWidth, 1000);
  list.SetPopulation(population.get());
  timeline.SetPopulation(population.get());
  timeline.SetTimeLine({.StartDate = kStart, .NumberOfDays = kDays, .PixelsPerDay = 8, .PanOffset = 600});
  timeline.SetRules(portfolio.Plan->GetScheduleRulesList(), 1);
  QImage shot(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::white);
  QPainter painter(&shot);
  painter.drawImage(0, 0, list.grab().toImage());
  painter.drawImage(TQuillon_LumioRowListView::kDefaultWidth, 0, timeline.grab().toImage());
  painter.end();
  return shot.save(folder + QStringLiteral("/resource-rows.png")) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  GlobalStyleConfig().CheckInit();
  if (const QString folder = qEnvironmentVariable("QUILLON_DIALOG_SHOTS"); !folder.isEmpty()) return SaveShots(folder);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
