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
//   BM_PresentationPanelRepaint/0..3  a 1500 x 900 framed page full of content repainted with its
//                                     drop shadow: 0 and 1 the whole page (as after a reload or at
//                                     a background frame), 2 and 3 a 200 x 100 part of it; 0 and 2
//                                     under Qt's drop shadow effect, 1 and 3 under the panel's own
//                                     shape shadow, to compare
//
// and then, on PostgreSQL (run it under pg_virtualenv; a database of its own is made on the server
// of the PG* variables and dropped again), the live project window following a project of 500
// activities: another workstation saves a change, and the time runs from the notification's
// arrival (the other workstation's stamp committed) to the reloaded project's page redrawn (aim:
// 300 ms). Without a server that figure is skipped with a message.
//
//   presentation_pages [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "PortfolioWriter.h"
#include "UiBenchTools.h"
#include "core/db/DatabaseError.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "presentation/elements/PresentationShapeShadowEffect.h"
#include "presentation/elements/TNorvanePresentationStyledFrameRectangle.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/window/TCoOpViewCtrl_Form.h"
#include "widgets/QtMainThreadDispatcher.h"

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

// Content that costs about what a page's does to paint: many lines of text and shapes.
class BusyContent : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    for (int y = 0; y < height(); y += 18)
      for (int x = 0; x < width(); x += 150) {
        painter.drawText(x, y + 14, QStringLiteral("Activity %1").arg(x + y));
        painter.drawRoundedRect(QRectF(x + 100, y + 3, 40, 12), 4, 4);
      }
  }
};

void BM_PresentationPanelRepaint(benchmark::State& State) {
  const bool qtEffect = State.range(0) % 2 == 0;
  const bool part = State.range(0) >= 2;
  QWidget window;
  window.resize(1600, 1000);
  auto* page = new TNorvanePresentationStyledFrameRectangle(&window);
  page->setGeometry(50, 50, 1500, 900);
  page->ApplyPresentationStyle(QJsonObject{{"ShadowDistance", 3}, {"ShadowSoftness", 0.3}, {"ShadowOpacity", 0.6}}, {});
  auto* content = new BusyContent(page);
  content->setGeometry(10, 10, 1480, 880);
  if (qtEffect) {
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setColor(page->Shadow()->Color());
    effect->setOffset(page->Shadow()->Offset());
    effect->setBlurRadius(page->Shadow()->BlurRadius());
    page->setGraphicsEffect(effect);
  }
  window.show();
  QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
  const QRegion region = part ? QRegion(700, 500, 200, 100) : QRegion();
  window.render(&image, QPoint(), region);
  for (auto _ : State) window.render(&image, QPoint(), region);
  State.SetLabel(std::string(qtEffect ? "Qt drop shadow, " : "shape shadow, ") + (part ? "200 x 100 part" : "whole page"));
}
BENCHMARK(BM_PresentationPanelRepaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A database of its own on the server of the PG* variables, dropped at the end.
class BenchDatabase {
 public:
  BenchDatabase() {
    Params.dialect = db::Dialect::PostgreSQL;
    Params.applicationName = "presentation_pages";
    Params.connectTimeoutSeconds = 5;
    Server = Params;
    Server.database = "postgres";
    Params.database = "quillon_live_bench_" + std::to_string(::getpid());
    auto server = db::Connection::Create(Server);
    server->Open();
    server->ExecuteScript("CREATE DATABASE " + server->QuoteIdentifier(Params.database) + ";");
  }
  ~BenchDatabase() {
    try {
      auto server = db::Connection::Create(Server);
      server->Open();
      server->ExecuteScript("DROP DATABASE IF EXISTS " + server->QuoteIdentifier(Params.database) + " WITH (FORCE);");
    } catch (const std::exception&) {
      // A database left on a throw-away server harms nothing.
    }
  }
  db::ConnectionParams Params;
  db::ConnectionParams Server;
};

std::shared_ptr<TNorvaneDataModule> ConnectedModule(const db::ConnectionParams& Params) {
  auto module = TNorvaneDataModule::Create(Params);
  module->GetConnectionPool()->SetSetPath([](db::Query& q) { NorvaneTableVersions_SetSearchPath(q); });
  if (!module->Connect()) throw std::runtime_error("cannot connect: " + module->ConnectionErrorMsg());
  NorvaneTableVersions_SetSearchPath(module->GetQuery());
  return module;
}

// The live window over a project of 500 activities; each round another workstation renames an
// activity and saves, and the round's time runs from its stamp's commit (the notification is on
// its way) until the live window has reloaded the project and its page is painted again.
void MeasureLiveReload() {
  std::unique_ptr<BenchDatabase> database;
  try {
    database = std::make_unique<BenchDatabase>();
    bench::WritePortfolio(database->Params, {.Projects = 1, .Activities = 500, .Persons = 12, .Chains = 8, .Seed = 7});
  } catch (const std::exception& e) {
    std::printf("live reload: no PostgreSQL server to write to (%s); not measured\n", e.what());
    return;
  }
  InstallQtMainThreadDispatcher();
  auto viewer = ConnectedModule(database->Params);
  auto writerModule = ConnectedModule(database->Params);
  auto writer = TNorvaneDataRegistry::Create(writerModule);
  if (!writer->UpdateFromStorage(true)) {
    std::printf("live reload: the portfolio could not be read; not measured\n");
    return;
  }
  writer->Tables().NorvaneWriteLogData->PrepareUpdate(2, 12);
  std::shared_ptr<INorvaneProjectsItem> project;
  for (const auto& each : writer->GetProjectsList())
    if (!each->GetIsDeleted() && (!project || each->GetPrjID() > project->GetPrjID())) project = each;
  std::vector<std::shared_ptr<INorvaneActItem>> acts;
  for (const auto& act : writer->GetActList())
    if (project && act->GetPrjId() == project->GetPrjID()) acts.push_back(act);
  if (!project || acts.size() < 500) {
    std::printf("live reload: the project of 500 activities is missing; not measured\n");
    return;
  }

  QWidget owner;
  owner.setGeometry(0, 0, 1600, 1000);
  CoOpViewCtrl_CreateNewWindow(&owner, nullptr, viewer, project->GetPrjID());
  TCoOpViewCtrl_Form* live = CoOpViewCtrl_Window();
  double longest = 0;
  if (!live || !bench::PumpUntil([&] { return live->LoadsDone == 1; }, longest) ||
      live->Ctrl().ShowProjectFrame() == nullptr) {
    std::printf("live reload: the live window did not load the project; not measured\n");
    return;
  }
  TPresentationModeShowProject& page = *live->Ctrl().ShowProjectFrame();
  std::vector<double> rounds, reloads;
  for (int round = 0; round < 8; ++round) {
    // The page at rest, so the notification reloads at once.
    if (!bench::PumpUntil([&] { return !page.IsProjectAnimationRunning(); }, longest)) break;
    const int before = live->ProjectReloads;
    acts[static_cast<size_t>(round * 37) % acts.size()]->SetActName("Renamed " + std::to_string(round));
    if (!writer->SaveToStorage()) break;
    writerModule->GetConnectionPool()->WaitForBackgroundWork(30000);
    QElapsedTimer timer;
    timer.start();
    if (!bench::PumpUntil([&] { return live->ProjectReloads > before; }, longest, 30000)) break;
    const double reloaded = bench::Ms(timer);
    const QImage frame = page.grab().toImage();
    // The first round also reads the project for the first time; it is not counted.
    if (round > 0 && !frame.isNull()) {
      rounds.push_back(bench::Ms(timer));
      reloads.push_back(reloaded);
    }
  }
  if (rounds.empty()) {
    std::printf("live reload: no reload arrived; not measured\n");
  } else {
    std::printf("live reload, 500 activities, notification to redrawn page: median %.1f ms, worst %.1f ms over %zu "
                "(aim <= 300); of it rows read, tree, page and panel rebuilt: median %.1f ms\n",
                bench::Median(rounds), *std::max_element(rounds.begin(), rounds.end()), rounds.size(),
                bench::Median(reloads));
  }
  delete live;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  GlobalStyleConfig().CheckInit();
  // As the program starts: a tree's update ends with the projects' time distributions, which the
  // live reload pays for too.
  NorvaneCalcTimeDist_InstallTreeHook();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  MeasureLiveReload();
  return 0;
}
