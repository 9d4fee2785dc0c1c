// Times the demo's guided tour on the offscreen platform:
//   - reading the embedded tour definition into its tutorial (aim: at most 20 ms);
//   - one frame of a shown step at 1600 x 1000: the status machine advanced by a sixtieth of a
//     second and the layer painted (backdrop with its holes, the highlight's ring and glow, the
//     bubble, the hint's caption and arrow, the guide) and drawn onto the overlay (aim: at most 8 ms),
//     for a rectangle highlight with a hint and for the circled page button of a next-step step;
//   - the guide at rest for 10 s of the running event loop, resting and waving: the process's CPU
//     time over that wall time (aim: at most 1 % of a core). The first figure is a counter, not a
//     time per iteration.
//
//   guide_tour [Google Benchmark options]
//   guide_tour --render FOLDER      (shown steps at 1300 x 700 over a grey window as PNG files, to
//                                    look at the tour's drawing and compare two builds' pictures)

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

#include "demo/tour/TWuboOverlay.h"
#include "demo/tour/TWuboTutorial.h"
#include "demo/tour/WuboDefinitionSource.h"

namespace {

using namespace quillon;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const TWuboTutorial& ShippedTutorial() {
  static const TWuboTutorial tutorial(WuboEmbeddedDefinition());
  return tutorial;
}

const TWuboStep* StepById(int id) {
  for (const auto& step : ShippedTutorial().InstructionSteps())
    if (step->id == id) return step.get();
  return nullptr;
}

void BM_ReadDefinition(benchmark::State& state) {
  const std::string text = WuboEmbeddedDefinition();
  for (auto _ : state) {
    TWuboTutorial tutorial(text);
    benchmark::DoNotOptimize(tutorial.InstructionSteps().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// One frame of the step: advance, paint the layer, draw it onto the overlay's backing pixmap.
void StepFrame(benchmark::State& state, int stepId) {
  QWidget host;
  host.resize(1600, 1000);
  auto* overlay = new TWuboOverlay(&host);
  overlay->Setup(&host, &ShippedTutorial(), TWuboOverlayStatus::WUBO_IDLE, {});
  host.show();
  const TWuboStep* step = StepById(stepId);
  if (!step) {
    state.SkipWithError("no such step");
    return;
  }
  overlay->Activate(step);
  overlay->StopClock();
  overlay->StepFrame(1);
  overlay->StepFrame(0.4);
  QPixmap target(host.size());
  for (auto _ : state) {
    overlay->StepFrame(1.0 / 60);
    overlay->render(&target);
  }
}

void BM_StepFrameRectangleAndHint(benchmark::State& state) { StepFrame(state, 210); }
void BM_StepFrameCircledPageButton(benchmark::State& state) { StepFrame(state, 122); }

// The process's CPU share while the event loop runs 10 s with the guide in its corner.
void Resting(benchmark::State& state, TWuboOverlayStatus status) {
  QWidget host;
  host.resize(1600, 1000);
  auto* overlay = new TWuboOverlay(&host);
  overlay->Setup(&host, &ShippedTutorial(), TWuboOverlayStatus::WUBO_IDLE, {});
  host.show();
  overlay->Activate(status);
  for (auto _ : state) {
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.counters["cpu_percent"] = 100.0 * cpu / (static_cast<double>(wall.elapsed()) / 1000.0);
  }
}

void BM_RestingGuide(benchmark::State& state) { Resting(state, TWuboOverlayStatus::WUBO_IDLE); }
void BM_WavingGuide(benchmark::State& state) { Resting(state, TWuboOverlayStatus::WUBO_WAVING); }

BENCHMARK(BM_ReadDefinition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepFrameRectangleAndHint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepFrameCircledPageButton)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestingGuide)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WavingGuide)->Iterations(1)->Unit(benchmark::kSecond);

// Each step of the list stood for a while over a plain grey window, and the table of contents.
int Render(const QString& folder) {
  QWidget host;
  host.resize(1300, 700);
  QPalette palette = host.palette();
  palette.setColor(QPalette::Window, QColor(0xEC, 0xEE, 0xF2));
  host.setPalette(palette);
  host.setAutoFillBackground(true);
  auto* overlay = new TWuboOverlay(&host);
  overlay->Setup(&host, &ShippedTutorial(), TWuboOverlayStatus::WUBO_IDLE, {});
  host.show();
  for (const int id : {101, 120, 122, 201, 202, 210, 250, 284, 402, 604, 720, 806, 900}) {
    const TWuboStep* step = StepById(id);
    if (!step) continue;
    overlay->Activate(step);
    overlay->StopClock();
    overlay->StepFrame(1);
    overlay->StepFrame(0.4);
    overlay->StepFrame(0.75);
    QCoreApplication::processEvents();
    QPixmap picture(host.size());
    host.render(&picture);
    picture.save(folder + QStringLiteral("/step%1.png").arg(id));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 3 && std::string(argv[1]) == "--render") return Render(QString::fromLocal8Bit(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
