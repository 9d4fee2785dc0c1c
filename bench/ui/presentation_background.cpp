// Times the presentation window's animated backgrounds as the window draws them: each frame is the
// background's own paint of a 1600 x 1000 window (the shader evaluated at its reduced size and
// stretched over the window), in an offscreen window of that size.
//   BM_BackgroundFrame/0..1         one frame: 0 weave, 1 aurora
//   BM_BackgroundAnimationSecond/B/R
//                                   one second of animation of background B (0 weave, 1 aurora)
//                                   at R frames a second: the background's rate while the window is
//                                   used (30) and once it is idle (12), each frame painted;
//                                   "cpu_ms_per_s" is the process's CPU time for that second
//                                   (goal for the idle rate: ≤ 150 ms, 15 % of one core, for the
//                                   whole idle window, so the background's share well below it)
//
// "CPU" is the CPU time of the benchmark's own thread (the window's main thread); "cpu_ms_per_s"
// counts the whole process, with the helper threads Qt's raster engine stretches the frame on.
//
//   QT_QPA_PLATFORM=offscreen presentation_background [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <ctime>

#include "presentation/background/TNorvaneShaderBackground.h"

namespace {

using namespace quillon;

const QSize kWindow(1600, 1000);

double ProcessCpuMs() {
  timespec Time{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Time);
  return static_cast<double>(Time.tv_sec) * 1000.0 + static_cast<double>(Time.tv_nsec) / 1e6;
}

// A window of the benchmark's size with a running background of the given shader.
struct Window {
  explicit Window(bool Aurora) {
    Form.resize(kWindow);
    Background = new TNorvaneShaderBackground(&Form);
    Background->setGeometry(QRect(QPoint(), kWindow));
    Background->LoadShaderResource(Aurora ? QStringLiteral("aurora_sksl") : QString(), true);
    // The timer is not run here: the benchmark asks for the frames itself.
    Background->StopAnimation();
  }
  QWidget Form;
  TNorvaneShaderBackground* Background = nullptr;
  QImage Target{kWindow, QImage::Format_RGB32};
};

void BM_BackgroundFrame(benchmark::State& State) {
  Window W(State.range(0) == 1);
  float Seconds = 7.0f;
  for (auto _ : State) {
    QPainter Painter(&W.Target);
    W.Background->PaintFrame(Painter, QRectF(QPointF(), QSizeF(kWindow)), Seconds);
    Seconds += 0.04f;
  }
}
BENCHMARK(BM_BackgroundFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BackgroundAnimationSecond(benchmark::State& State) {
  Window W(State.range(0) == 1);
  const int Frames = static_cast<int>(State.range(1));
  double CpuMs = 0;
  float Second = 7.0f;
  for (auto _ : State) {
    const double Started = ProcessCpuMs();
    for (int Frame = 0; Frame < Frames; ++Frame) {
      QPainter Painter(&W.Target);
      W.Background->PaintFrame(Painter, QRectF(QPointF(), QSizeF(kWindow)),
                               Second + static_cast<float>(Frame) / static_cast<float>(Frames));
    }
    CpuMs += ProcessCpuMs() - Started;
    Second += 1.0f;
  }
  State.counters["cpu_ms_per_s"] = CpuMs / static_cast<double>(State.iterations());
}
BENCHMARK(BM_BackgroundAnimationSecond)
    ->ArgsProduct({{0, 1},
                   {TNorvaneShaderBackground::kActiveFramesPerSecond, TNorvaneShaderBackground::kIdleFramesPerSecond}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
