// Times the presentation window's drawing work, each figure one frame or one action:
//   BM_ProjectFrame/0..4      a 500-activity project (with dependencies and planned days) painted
//                             into a 1600 x 1000 image: 0 board, 1 timeline, 2 board morph after a
//                             rebuild, 3 the change from board to timeline, 4 the board while dragged
//                             (the pan moves before each frame, so nothing of the frame before can be
//                             reused; the drag update itself is not in this figure) (goal: ≤ 8 ms of
//                             main-thread CPU a frame: the "main_cpu_ms" counter)
//   BM_ProjectDragUpdate      one drag step on the board: the delta set and Update(true) (goal ≤ 4 ms)
//   BM_ProjectMakeSVG         the board as SVG lines (goal ≤ 50 ms)
//   BM_ProjectPeakMemoryAtLargestZoom
//                             the same project on the board at the page's largest zoom (10), panned
//                             window by window over the whole board, one frame each: "peak_rss_mb" is
//                             the process's peak resident memory during the pass above what it held
//                             before (the kernel's high-water mark, reset first), "rasters_mb" the
//                             label and symbol rasters the drawing keeps at the end and
//                             "rasters_peak_mb" the most they held after a frame (goal: rasters
//                             within the raster budget, 64 MB; the peak that and a few frames more)
//   BM_CurveArt/0..1          the curve-art background at 2400 x 1600 pixels (goal ≤ 250 ms of wall
//                             time): 0 its passes spread over helper threads as the worker draws it,
//                             1 all on one thread, to compare
//   BM_ShaderFrameCpp/0..1    one background shader frame evaluated in C++ at the background's
//                             reduced size of a 1600 x 1000 window: 0 weave, 1 aurora (reported;
//                             the OpenGL path needs a display and is not timed here)
//
// "Time" is wall time; "CPU" and "main_cpu_ms" are the CPU time of the benchmark's own thread (the
// window's main thread), without the helper threads Qt's raster engine or the curve art may use.
// Each frame figure starts after one untimed frame, so the caches a first paint fills are full;
// "layer_renders" counts how often the board's dependency-line raster was made (1: it was reused
// by every timed frame, the dragged ones included).
//
//   presentation_drawing [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <ctime>
#include <fstream>
#include <string>
#include <string_view>

#include <memory>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/background/NorvaneAuroraShader.h"
#include "presentation/background/NorvaneWeaveShader.h"
#include "presentation/curveart/NorvaneCurveArtRender.h"
#include "presentation/drawing/PresentationLabelCache.h"
#include "presentation/drawing/TPresentationDrawProject.h"
#include "presentation/pages/project/PresentationProjectNavigation.h"
#include "widgets/SvgPathData.h"

namespace {

using namespace quillon;

constexpr int kActivities = 500;
const TDateTime kToday = EncodeDate(2026, 3, 2);
const QSizeF kHost(1600, 1000);

struct Project {
  TPlanFixture Plan;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  TNVisualPlanModelStyle Visual;
  TPresentationDrawProject_StyleSettings Style;
  TNorvaneTimeDataReferenceArray Future;
  std::unique_ptr<TPresentationDrawProject> Drawing;

  Project() {
    SetClock(std::make_shared<FixedClock>(kToday + 0.5));
    Visual.ReadDefaults();
    Visual.ReadStyle("Wide");
    const auto Category = Plan.AddCategory({.Name = "Products"});
    const auto Prj = Plan.AddProject({.Name = "Large", .Category = Category->GetCategoryId()});
    std::shared_ptr<TNorvaneActItem> Previous;
    for (int I = 0; I < kActivities; ++I) {
      auto Act = Plan.AddAct({.Project = Prj->GetPrjID(), .Name = "Activity number " + std::to_string(I),
                              .X = (I % 25) * 120.0, .Y = (I / 25) * 110.0});
      Act->SetDateDone_Exp(kToday + 5 + I % 200);
      for (int Day = 0; Day < 5; ++Day) Future.push_back({kToday + I % 200 + Day, 1, Prj->GetPrjID(), Act->GetActId()});
      if (Previous && I % 3 != 0) Plan.AddDependency(Previous, Act);
      Previous = Act;
    }
    Tree = TNorvaneProjectTree::Create(Plan.Store());
    Tree->BuildFullTree();
    std::shared_ptr<INorvanePTNode> Node;
    NorvaneProjectTree_Find(Prj->GetPrjID(), NPTNODE_PROJECT, Tree.get(), Node);
    Drawing = std::make_unique<TPresentationDrawProject>(std::dynamic_pointer_cast<INorvanePTProjectNode>(Node),
                                                         *Plan.Store(), Style, kHost, Visual,
                                                         [this] { return Future; }, kToday);
    Drawing->ZoomToShowAll(true);
  }
};

// CPU time of the calling thread, milliseconds.
double ThreadCpuMs() {
  timespec Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) * 1e3 + static_cast<double>(Now.tv_nsec) / 1e6;
}

Project& Shared() {
  static Project Instance;
  return Instance;
}

void BM_ProjectFrame(benchmark::State& State) {
  Project& P = Shared();
  const bool Dragged = State.range(0) == 4;
  const auto Mode = std::array{TPresentationDrawProject_Mode::pdpZephra, TPresentationDrawProject_Mode::pdpLumio,
                               TPresentationDrawProject_Mode::pdpZephraAnimate,
                               TPresentationDrawProject_Mode::pdpToLumio,
                               TPresentationDrawProject_Mode::pdpZephra}[static_cast<std::size_t>(State.range(0))];
  if (Mode == TPresentationDrawProject_Mode::pdpZephraAnimate) {
    P.Drawing->SetZephraViewMode(P.Drawing->ZephraMode);
    P.Drawing->RecreateElements();
  }
  QImage Image(kHost.toSize(), QImage::Format_ARGB32_Premultiplied);
  double Progress = 0;
  auto Frame = [&] {
    QPainter Painter(&Image);
    // As the window's background under the page: a plain fill (QImage::fill would hand a full
    // image to helper threads, which no window paint does).
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.fillRect(Image.rect(), Qt::black);
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    P.Drawing->DrawProject(Mode, Painter, Progress, kHost, QPen(Qt::gray));
  };
  Frame();
  int Step = 0;
  double MainCpu = 0;
  for (auto _ : State) {
    if (Dragged) {
      State.PauseTiming();
      P.Drawing->ZephraDelta = QPointF(Step % 40, Step % 25);
      P.Drawing->Update(true);
      ++Step;
      State.ResumeTiming();
    }
    const double Start = ThreadCpuMs();
    Frame();
    MainCpu += ThreadCpuMs() - Start;
    Progress = Progress >= 1 ? 0 : Progress + 0.05;
  }
  State.counters["main_cpu_ms"] = benchmark::Counter(MainCpu, benchmark::Counter::kAvgIterations);
  State.counters["layer_renders"] = P.Drawing->DependencyLayer().Renders();
  if (Dragged) {
    P.Drawing->ZephraDelta = QPointF();
    P.Drawing->Update(true);
  }
  P.Drawing->ViewMode = TPresentationDrawProject_Mode::pdpZephra;
}
BENCHMARK(BM_ProjectFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ProjectDragUpdate(benchmark::State& State) {
  Project& P = Shared();
  P.Drawing->ViewMode = TPresentationDrawProject_Mode::pdpZephra;
  int Step = 0;
  const double Start = ThreadCpuMs();
  for (auto _ : State) {
    P.Drawing->ZephraDelta = QPointF(Step % 40, Step % 25);
    P.Drawing->Update(true);
    ++Step;
  }
  State.counters["main_cpu_ms"] = benchmark::Counter(ThreadCpuMs() - Start, benchmark::Counter::kAvgIterations);
  P.Drawing->ZephraDelta = QPointF();
}
BENCHMARK(BM_ProjectDragUpdate)->Unit(benchmark::kMillisecond);

void BM_ProjectMakeSVG(benchmark::State& State) {
  Project& P = Shared();
  for (auto _ : State) {
    QStringList Svg;
    P.Drawing->MakeSVG(TPresentationDrawProject_Mode::pdpZephra, Svg, kHost);
    benchmark::DoNotOptimize(Svg.size());
  }
}
BENCHMARK(BM_ProjectMakeSVG)->Unit(benchmark::kMillisecond);

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 where the kernel gives none.
double ProcStatusMiB(std::string_view Field) {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line)) {
    if (Line.rfind(std::string(Field) + ":", 0) == 0) return std::stod(Line.substr(Field.size() + 1)) / 1024.0;
  }
  return 0;
}

// Resets the peak resident size to the current one (Linux 4.0 and later).
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ProjectPeakMemoryAtLargestZoom(benchmark::State& State) {
  Project& P = Shared();
  TPresentationDrawProject& D = *P.Drawing;
  D.ViewMode = TPresentationDrawProject_Mode::pdpZephra;
  QImage Image(kHost.toSize(), QImage::Format_ARGB32_Premultiplied);
  // The board's extent in board units, from the activities' positions (and half a label more).
  const QRectF Board(-150, -150, 24 * 120.0 + 300, 19 * 110.0 + 300);
  const double Zoom = kPresentationPlanZoomMax;
  double PeakMiB = 0;
  std::size_t PeakRasters = 0;
  int Frames = 0;
  for (auto _ : State) {
    const double Base = ProcStatusMiB("VmRSS");
    ResetPeakRss();
    for (double Y = Board.top() * Zoom; Y < Board.bottom() * Zoom; Y += kHost.height()) {
      for (double X = Board.left() * Zoom; X < Board.right() * Zoom; X += kHost.width()) {
        D.ZephraZoom = static_cast<float>(Zoom);
        D.ZephraPanX = static_cast<float>(-X - kHost.width() / 2);
        D.ZephraPanY = static_cast<float>(-Y - kHost.height() / 2);
        D.Update(true);
        QPainter Painter(&Image);
        Painter.setCompositionMode(QPainter::CompositionMode_Source);
        Painter.fillRect(Image.rect(), Qt::black);
        Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        D.DrawProject(TPresentationDrawProject_Mode::pdpZephra, Painter, 1, kHost);
        PeakRasters = std::max(PeakRasters, PresentationRasterBudget().UsedBytes());
        ++Frames;
      }
    }
    PeakMiB = std::max(PeakMiB, ProcStatusMiB("VmHWM") - Base);
  }
  State.counters["peak_rss_mb"] = PeakMiB;
  State.counters["rasters_mb"] = static_cast<double>(PresentationRasterBudget().UsedBytes()) / (1 << 20);
  State.counters["rasters_peak_mb"] = static_cast<double>(PeakRasters) / (1 << 20);
  State.counters["frames"] = Frames;
  D.ZoomToShowAll(true);
}
BENCHMARK(BM_ProjectPeakMemoryAtLargestZoom)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CurveArt(benchmark::State& State) {
  TNorvaneCurveArtSettings Settings;
  Settings.StartPath = SvgPathToPainterPath(QStringLiteral("M0,82 c15,10 -12,-92 40,-25 s-19,20 29,26 s18,-10 31,-58"));
  Settings.EndPath = SvgPathToPainterPath(QStringLiteral("M0,36 c20,10 30,-20 40,-30 s20,20 30,47 s10,-10 30,-1"));
  Settings.InterpolationCount = CurveInterpolationCount(Settings.InterpolationCountRatio, 800, 8, 128);
  const double Start = ThreadCpuMs();
  for (auto _ : State) {
    const QImage Image = RenderCurveArt(Settings, QSize(2400, 1600), static_cast<int>(State.range(0)));
    benchmark::DoNotOptimize(Image.constBits());
  }
  State.counters["main_cpu_ms"] = benchmark::Counter(ThreadCpuMs() - Start, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CurveArt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_ShaderFrameCpp(benchmark::State& State) {
  const QSize Reduced(200, 125);
  const std::array<float, 4> Color{0.1015625f, 0.26171875f, 0.8125f, 0.99609375f};
  float Seconds = 0;
  for (auto _ : State) {
    const QImage Frame = State.range(0) == 0 ? RenderWeaveShader(Reduced, Seconds, Color)
                                             : RenderAuroraShader(Reduced, Seconds, Color);
    benchmark::DoNotOptimize(Frame.constBits());
    Seconds += 0.033f;
  }
}
BENCHMARK(BM_ShaderFrameCpp)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  GlobalStyleConfig().CheckInit();
  // "--single-thread-painting": Qt's raster engine without its helper threads, to compare.
  for (int I = 1; I < argc; ++I) {
    if (std::string_view(argv[I]) == "--single-thread-painting") {
      QThreadPool::globalInstance()->setMaxThreadCount(1);
      argv[I] = argv[--argc];
      break;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
