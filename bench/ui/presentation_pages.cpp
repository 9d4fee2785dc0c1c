// Times the presentation window's pages over portfolios of the sizes a presentation shows:
//
//   BM_PresentationPortfolioFigures   the remaining-work figures of a portfolio list of 20 projects of
//                                     60 activities each (10000 draws a project), one after the
//                                     other on one thread; the page runs each row on a thread of
//                                     its own (aim: figures filled within 1 s)
//   BM_PresentationAvailabilityData   the availability plot's rows of 30 people over a 2048-day
//                                     horizon with 300 days of stored work each (aim: 200 ms)
//   BM_PresentationAvailabilityPaint  a repaint of that plot, 1600 x 1000, with a project
//                                     highlighted (aim: 8 ms)
//   BM_PresentationPrioSums           the work sums of a priority list of 50 points (aim: 200 ms)
//
//   presentation_pages [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/pages/availability/TPresentationModeDrawAvailability.h"
#include "presentation/pages/portfolio/PortfolioWorkFigures.h"
#include "presentation/pages/priolist/PrioListRowFigures.h"
#include "scheduling/NorvaneCalcTimeDist.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace {

using namespace quillon;

constexpr int kProjects = 20;
constexpr int kActivitiesPerProject = 60;
constexpr int kPeople = 30;
constexpr int kWorkDays = 300;

struct Portfolio {
  std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::vector<std::shared_ptr<INorvanePTNode>> Projects;
  std::vector<std::pair<std::shared_ptr<INorvanePTNode>, std::shared_ptr<INorvanePTNode>>> PrioPoints;
  TNorvaneTimeDataReferenceArray Future;
  std::vector<int32_t> PersonIds;

  Portfolio() {
    for (int p = 0; p < kPeople; ++p)
      PersonIds.push_back(Plan->AddPerson({.FirstName = "F" + std::to_string(p), .LastName = "L" + std::to_string(p)})->GetPersonID());
    auto category = Plan->AddCategory({});
    std::vector<int32_t> projectIds, milestoneIds;
    for (int i = 0; i < kProjects; ++i) {
      auto project = Plan->AddProject({.Name = "P" + std::to_string(i), .Category = category->GetCategoryId()});
      projectIds.push_back(project->GetPrjID());
      auto group = Plan->AddGroup({.Project = project->GetPrjID(), .Name = "G"});
      std::shared_ptr<TNorvaneActItem> last;
      for (int a = 0; a < kActivitiesPerProject; ++a) {
        auto act = Plan->AddAct({.Project = project->GetPrjID(), .Group = a % 2 ? group->GetActGrpId() : 0,
                                 .Name = "A" + std::to_string(a), .P1 = 4.0 + a % 7, .P70 = 10.0 + a % 11,
                                 .Developer = PersonIds[static_cast<size_t>((i + a) % kPeople)]});
        if (last) Plan->AddDependency(last, act);
        last = act;
      }
      for (int m = 0; m < 3; ++m) {
        auto milestone = Plan->AddMilestone({.Project = project->GetPrjID(), .Name = "M" + std::to_string(m), .Priopoint = true});
        Plan->AddDependency(last, milestone);
        milestoneIds.push_back(milestone->GetMilestoneId());
      }
    }
    Tree = TNorvaneProjectTree::Create(Plan);
    Tree->BuildFullTree();
    for (int32_t id : projectIds) {
      std::shared_ptr<INorvanePTNode> node;
      Tree->FindChild(id, NPTNODE_PROJECT, node);
      Projects.push_back(node);
    }
    for (size_t m = 0; m < 50 && m < milestoneIds.size(); ++m) {
      std::shared_ptr<INorvanePTNode> milestone, project;
      Tree->FindChild(milestoneIds[m], NPTNODE_MILESTONE, milestone);
      Tree->FindChild(projectIds[m / 3], NPTNODE_PROJECT, project);
      PrioPoints.emplace_back(project, milestone);
    }
    const TDateTime today = std::floor(Today());
    for (int32_t person : PersonIds)
      for (int d = 0; d < kWorkDays; ++d)
        Future.push_back({today + d, person, projectIds[static_cast<size_t>((person + d / 20) % kProjects)], 0, 0, 6});
  }
};

Portfolio& Shared() {
  static Portfolio portfolio;
  return portfolio;
}

void BM_PresentationPortfolioFigures(benchmark::State& State) {
  auto& portfolio = Shared();
  for (auto _ : State) {
    double largest = 0;
    for (const auto& project : portfolio.Projects) {
      TNorvaneCalcTimeDistProject calc(project, nullptr);
      largest = std::max(largest, double(ComputePortfolioWorkFigures(calc, 7).WorkLeftP95));
    }
    benchmark::DoNotOptimize(largest);
  }
  State.SetLabel("20 projects x 60 activities, 10000 draws each, one thread");
}
BENCHMARK(BM_PresentationPortfolioFigures)->Unit(benchmark::kMillisecond)->UseRealTime();

struct AvailabilityFixture {
  std::unique_ptr<TNorvaneScheduler_SchedulerInstance> Scheduler;
  TPresentationAvailabilityStyle Style;
  std::unique_ptr<TPresentationModeDrawAvailability> Plot;
  AvailabilityFixture() {
    auto& portfolio = Shared();
    NorvaneScheduler_SetScheduleLength(2048);
    Scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(portfolio.Plan, portfolio.Tree, std::floor(Today()));
    Plot = std::make_unique<TPresentationModeDrawAvailability>(portfolio.Plan, Scheduler.get(),
                                                               [] { return Shared().Future; }, &Style);
    Plot->HostSize = QSizeF(1600, 1000);
    Plot->ZoomToShowAll();
  }
};

void BM_PresentationAvailabilityData(benchmark::State& State) {
  AvailabilityFixture fixture;
  for (auto _ : State) fixture.Plot->Update(false);
  State.SetLabel("30 people, 2048 days, 9000 stored entries");
}
BENCHMARK(BM_PresentationAvailabilityData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresentationAvailabilityPaint(benchmark::State& State) {
  AvailabilityFixture fixture;
  QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  const int32_t highlighted = Shared().Future.front().PrjId;
  for (auto _ : State) {
    image.fill(Qt::black);
    QPainter painter(&image);
    fixture.Plot->DrawAvailability(painter, highlighted, QSizeF(1600, 1000), 1.0);
  }
  State.SetLabel("1600 x 1000, one project highlighted");
}
BENCHMARK(BM_PresentationAvailabilityPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PresentationPrioSums(benchmark::State& State) {
  auto& portfolio = Shared();
  for (auto _ : State) {
    float total = 0;
    for (const auto& [project, milestone] : portfolio.PrioPoints) {
      TPrioListWorkSums sums;
      PrioListAddExpectedTimeForChildren(*project, *milestone, sums);
      total += sums.ScheduledForMilestone;
    }
    benchmark::DoNotOptimize(total);
  }
  State.SetLabel("50 priority points");
}
BENCHMARK(BM_PresentationPrioSums)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  GlobalStyleConfig().CheckInit();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
