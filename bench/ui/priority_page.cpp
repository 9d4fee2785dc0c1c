// Times the priority page's list with 40 priority points (ten projects of four milestones each,
// chained within their project, each with a deadline and simulated dates): building the rows
// (Refresh, MarkScheduledByDependents and UpdateVisual, as Init does them), and a full repaint of
// the Timeline sub-page (background and the 40 box plots) and of the Dates sub-page into a
// 1000 x 1400 image, as the page's paint handler does it. The time per iteration is the time per
// build or frame (goals: rows built in 200 ms at most, a full repaint in 8 ms).
//
//   priority_page [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "core/DateTime.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/priority/TPrioPageController.h"
#include "views/priority/TQuillon_PrioListPopulation.h"
#include "widgets/timeline/QPainterTimeLineCanvas.h"
#include "widgets/timeline/QuillonTimeLine.h"

namespace {

using namespace quillon;

constexpr int kProjects = 10;
constexpr int kMilestonesPerProject = 4;
const TDateTime kStart = EncodeDate(2026, 12, 14);  // a Monday

// Builds the plan, the schedule data and the laid-out list once, so that the benchmarks only build
// rows or paint. The member order matters: the controller holds a raw pointer to the scheduler and
// the list is given one to the controller. As members are destroyed in reverse order, Host goes
// first, then Controller, then Scheduler.
struct PriorityPortfolio {
    std::shared_ptr<TPlanFixture> Plan = TPlanFixture::Create();
    std::shared_ptr<TNorvaneProjectTree> Tree;
    std::unique_ptr<TNorvaneScheduler_SchedulerInstance> Scheduler;
    std::unique_ptr<TPrioPageController> Controller;
    QWidget Host;
    TQuillon_PrioListPopulation* List = nullptr;

    PriorityPortfolio()
    {
        // The fixed seed gives the same dates in every run, so timings stay comparable. The
        // standard fixes the output of mt19937, and the plain % below avoids the library
        // distributions, whose results differ between implementations.
        std::mt19937 random(20261217);
        auto person = Plan->AddPerson({.Initials = "AB"});
        auto category = Plan->AddCategory({.Name = "Products"});
        // Counts on across the projects and is never reset, so priorities run from 1 to 40 without
        // duplicates: the second milestone (m = 1) of the third project (p = 2) gets 4 * 2 + 1 + 1
        // = 10.
        int priority = 1;
        for (int p = 0; p < kProjects; ++p) {
            auto project = Plan->AddProject({.Name = "Project " + std::to_string(p + 1), .Category = category->GetCategoryId()});
            auto group = Plan->AddGroup({.Project = project->GetPrjID(), .Name = "Stage"});
            std::shared_ptr<TNorvaneMilestonesItem> previous;
            for (int m = 0; m < kMilestonesPerProject; ++m) {
                auto act = Plan->AddAct({.Project = project->GetPrjID(), .Group = group->GetActGrpId(),
                                         .Name = "Work " + std::to_string(m), .Developer = person->GetPersonID()});
                // Deadlines fall 30, 50, 70 and 90 days after kStart, the same four in each
                // project.
                auto milestone = Plan->AddMilestone({.Project = project->GetPrjID(), .Group = group->GetActGrpId(),
                                                     .Name = "Milestone " + std::to_string(m + 1), .Priopoint = true,
                                                     .Priority = priority++, .Deadline = true,
                                                     .DeadlineDate = kStart + 30 + 20 * m});
                // Together with the link from the previous milestone this gives work 0, milestone
                // 1, work 1, milestone 2 and so on: seven links per project. Since previous starts
                // out null for each project, no chain crosses into the next one.
                Plan->AddDependency(act, milestone);
                if (previous)
                    Plan->AddDependency(previous, act);
                previous = milestone;
            }
        }
        // The tree and the scheduler are made from the store, so the plan has to be complete by
        // here.
        Tree = TNorvaneProjectTree::Create(Plan->Store());
        Tree->BuildFullTree();
        Scheduler = std::make_unique<TNorvaneScheduler_SchedulerInstance>(Plan->Store(), Tree, kStart);
        TPrioPageServices services;
        services.Rights = [] { return TPrioReorderRights{false, true, false}; };
        services.ScenarioLevel = [] { return 0; };
        services.StartRuns = false;
        Controller = std::make_unique<TPrioPageController>(TPrioDragReorder::NeedsRight, services);
        Controller->SetModel(Scheduler.get(), nullptr, Tree);
        Controller->PreparePrioPoints();
        // The simulated dates are written by hand, as this constructor starts no scheduler run
        // itself. With a PrioPointCount of 0 the loop would set nothing and report no error.
        for (int i = 0; i < Scheduler->PrioPointCount; ++i) {
            auto& m = *Scheduler->PrioPoints[size_t(i)].MilestoneItem;
            // A whole number of days from 10 to 209. A draw of 437 gives 437 % 200 = 37, so base
            // is 47 and P10, P25, P50, P75 and P90 lie 39, 44, 48, 53 and 67 days after kStart.
            // The fixed offsets keep the percentiles ascending, and even the smallest base leaves
            // P10 two days after kStart.
            const double base = 10 + double(random() % 200);
            m.SetDateDone_Exp(kStart + base);
            m.SetDateDone_P10(kStart + base - 8);
            m.SetDateDone_P25(kStart + base - 3);
            m.SetDateDone_P50(kStart + base + 1);
            m.SetDateDone_P75(kStart + base + 6);
            m.SetDateDone_P90(kStart + base + 20);
            // Gives 0.00 to 0.99 in steps of 0.01; the float divisor prevents an integer division,
            // which would always yield 0.
            m.SetDeadlineProbability(float(random() % 100) / 100.0F);
        }
        Host.resize(600, 1400);
        List = new TQuillon_PrioListPopulation(&Host, Controller.get());
        List->MarkScheduledByDependents();
        List->UpdateVisual();
        // Showing the host and handling its events lays out the rows here, so the paint benchmarks
        // also work when a filter leaves out BM_BuildRows.
        Host.show();
        QApplication::processEvents();
    }
};

PriorityPortfolio& Portfolio()
{
    // Built on the first call, which must come after the QApplication exists because Host is a
    // widget. The benchmarks call this before their timed loop, so the setup is not measured, and
    // they all share the one list.
    static PriorityPortfolio portfolio;
    return portfolio;
}

void BM_BuildRows(benchmark::State& state)
{
    PriorityPortfolio& p = Portfolio();
    for (auto _ : state) {
        p.List->Refresh();
        p.List->MarkScheduledByDependents();
        p.List->UpdateVisual();
        // The rows are placed when the host lays them out.
        QApplication::processEvents();
    }
    // Read after the loop, so it costs no measured time; it shows in the results whether the list
    // really had rows.
    state.counters["rows"] = double(p.List->Rows().size());
}
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintTimeline(benchmark::State& state)
{
    PriorityPortfolio& p = Portfolio();
    QImage image(1000, 1400, QImage::Format_ARGB32_Premultiplied);
    const auto rules = p.Plan->GetScheduleRulesList();
    const float pixelsPerDay = float(state.range(0));
    for (auto _ : state) {
        // Part of the measured frame: it wipes the previous iteration's drawing, while the image
        // itself is allocated once outside the loop.
        image.fill(Qt::white);
        QPainter painter(&image);
        QPainterTimeLineCanvas canvas(painter, QSizeF(image.size()));
        PaintTimeLineBackground(canvas, QPointF(0, 0), rules, 1, kStart, pixelsPerDay, kStart + 1024);
        p.List->DrawBoxPlot(canvas, QPointF(0, 0), kStart, pixelsPerDay);
    }
}
// The argument is the pixels per day. The 1000 pixel width covers 500 days at 2, 200 days at 5 and
// 50 days at 20, so the scale changes how many of the plots fall inside the image.
BENCHMARK(BM_RepaintTimeline)->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// A repaint as the page makes it while the axis stands still (selection, run progress): the
// background from the page's cache, then the box plots.
void BM_RepaintTimelineCachedBackground(benchmark::State& state)
{
    PriorityPortfolio& p = Portfolio();
    QImage image(1000, 1400, QImage::Format_ARGB32_Premultiplied);
    const float pixelsPerDay = float(state.range(0));
    QPixmap background(image.size());
    background.fill(Qt::white);
    {
        // The inner block ends this painter before the pixmap is used as a source in the loop.
        QPainter painter(&background);
        QPainterTimeLineCanvas canvas(painter, QSizeF(image.size()));
        PaintTimeLineBackground(canvas, QPointF(0, 0), p.Plan->GetScheduleRulesList(), 1, kStart, pixelsPerDay,
                                kStart + 1024);
    }
    for (auto _ : state) {
        QPainter painter(&image);
        // No fill is needed first: the pixmap is opaque and as large as the image, so it replaces
        // the whole previous frame.
        painter.drawPixmap(0, 0, background);
        QPainterTimeLineCanvas canvas(painter, QSizeF(image.size()));
        p.List->DrawBoxPlot(canvas, QPointF(0, 0), kStart, pixelsPerDay);
    }
}
BENCHMARK(BM_RepaintTimelineCachedBackground)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The box plots alone, without the shared background painter.
void BM_RepaintBoxPlotsOnly(benchmark::State& state)
{
    PriorityPortfolio& p = Portfolio();
    QImage image(1000, 1400, QImage::Format_ARGB32_Premultiplied);
    const float pixelsPerDay = float(state.range(0));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QPainterTimeLineCanvas canvas(painter, QSizeF(image.size()));
        p.List->DrawBoxPlot(canvas, QPointF(0, 0), kStart, pixelsPerDay);
    }
}
// Uses scales that BM_RepaintTimeline also runs, so the difference between the two at 5 or 20 is
// roughly the cost of the background.
BENCHMARK(BM_RepaintBoxPlotsOnly)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintDates(benchmark::State& state)
{
    PriorityPortfolio& p = Portfolio();
    QImage image(1000, 1400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QPainterTimeLineCanvas canvas(painter, QSizeF(image.size()));
        p.List->DrawDates(canvas, QPointF(0, 0));
    }
}
BENCHMARK(BM_RepaintDates)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Has to happen before the QApplication is constructed, which is when Qt picks its platform. A
    // value already set in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    GlobalStyleConfig().CheckInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
