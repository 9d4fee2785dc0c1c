// Times the planning board's scene of one project of 500 activities in 8 chains of dependencies
// (about 560 dependency bars), laid out on a grid of 90 board units, in a 1600 x 1000 viewport on
// the offscreen platform:
//   - BuildScene: ShowProject (every item made and drawn once, the fit zoom applied);
//   - RepaintFitZoom: a full repaint of the viewport at the fit zoom;
//   - RepaintAfterZoomStep: one wheel step (alternately in and out) and the repaint it causes;
//   - DragFrame: one pointer step of a live drag of one symbol and the repaint of what it changed.
// Frames are painted by the view into an image of the viewport's size (the platform's copy to the
// screen is not timed). The CPU column is the main thread's time per iteration. Goals: build <= 100 ms, a repaint <= 8 ms,
// a dragged symbol's frame <= 4 ms.
//
//   board_scene [Google Benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "PortfolioWriter.h"
#include "core/MainThreadDispatcher.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"

namespace {

using namespace quillon;

constexpr int kActivities = 500;
constexpr int kChains = 8;

struct Board {
  std::filesystem::path Folder;
  std::shared_ptr<TNorvaneDataModule> Module;
  std::shared_ptr<TNorvaneDataRegistry> Registry;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::shared_ptr<INorvanePTProjectNode> Project;
  std::unique_ptr<TNVisualPlanHost> Host;
  TNVisualPlanModel* Model = nullptr;

  Board() {
    Folder = std::filesystem::temp_directory_path() / ("board_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    db::ConnectionParams params;
    params.dialect = db::Dialect::SQLite;
    params.file = (Folder / "portfolio.db").string();
    bench::WritePortfolio(params, {.Projects = 1, .Activities = kActivities, .Persons = 30, .Chains = kChains, .Seed = 7});
    Module = TNorvaneDataModule::Create(params);
    if (!Module->Connect()) throw std::runtime_error("cannot open the portfolio");
    Registry = TNorvaneDataRegistry::Create(Module);
    if (!Registry->UpdateFromStorage(false)) throw std::runtime_error("cannot read the portfolio");
    Tree = TNorvaneProjectTree::Create(Registry);
    Tree->BuildFullTree();
    NorvaneProjectTree_SortTree(Tree.get());
    UpdateConnectedToPrioPoint(Tree.get(), *Registry);
    for (const auto& category : *Tree->Children()) {
      for (const auto& node : *category->Children()) {
        if (node->GetNodeType() == NPTNODE_PROJECT) Project = std::static_pointer_cast<INorvanePTProjectNode>(node);
      }
    }
    if (!Project) throw std::runtime_error("no project");
    // Chain k in row k, one column per step along the chains, centred on the paper.
    int index = 0;
    for (const auto& child : *Project->Children()) {
      if (child->GetNodeType() == NPTNODE_ACT) {
        const auto& row = static_cast<INorvanePTActNode&>(*child).GetActItem();
        row->SetPositionX((index / kChains) * 90.0 - (kActivities / kChains) * 45.0);
        row->SetPositionY((index % kChains) * 90.0 - kChains * 45.0);
        ++index;
      } else if (child->GetNodeType() == NPTNODE_MILESTONE) {
        const auto& row = static_cast<INorvanePTMilestoneNode&>(*child).GetMilestoneItem();
        row->SetPositionX((kActivities / kChains) * 45.0 + 120);
        row->SetPositionY(0);
      }
    }
    Host = std::make_unique<TNVisualPlanHost>();
    Host->resize(1600, 1000);
    Host->show();
    Model = new TNVisualPlanModel(Host.get(), Registry);
    Model->ShowProject(Project);
    QApplication::processEvents();
  }
  ~Board() {
    Host.reset();
    Tree.reset();
    Registry.reset();
    Module.reset();
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }

  // The view paints itself into an image of the viewport's size, as it paints into its backing
  // store; the platform's copy to the screen is not timed (it depends on the display).
  void Repaint() {
    QPainter painter(&Frame);
    Host->render(&painter, QRectF(Frame.rect()), Host->viewport()->rect());
  }
  void Repaint(const QRect& Region) {
    QPainter painter(&Frame);
    Host->render(&painter, QRectF(Region), Region);
  }
  QImage Frame{1600, 1000, QImage::Format_ARGB32_Premultiplied};
};

Board& TheBoard() {
  static Board board;
  return board;
}

void BuildScene(benchmark::State& state) {
  Board& board = TheBoard();
  for (auto _ : state) {
    board.Model->ShowProject(board.Project);
    // The event loop runs between two builds, as in the program (the scene polishes its new items
    // there; without it every removal would search the growing list of unpolished items).
    state.PauseTiming();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(board.Model->Visuals().size());
  state.counters["zoom"] = board.Model->Scale;
  QApplication::processEvents();
}
BENCHMARK(BuildScene)->Unit(benchmark::kMillisecond)->Iterations(20);

void RepaintFitZoom(benchmark::State& state) {
  Board& board = TheBoard();
  board.Model->ShowProject(board.Project);
  QApplication::processEvents();
  for (auto _ : state) board.Repaint();
}
BENCHMARK(RepaintFitZoom)->Unit(benchmark::kMillisecond);

void RepaintAfterZoomStep(benchmark::State& state) {
  Board& board = TheBoard();
  board.Model->ShowProject(board.Project);
  board.Model->LastKnownMousePosX = static_cast<float>(board.Model->CenterX);
  board.Model->LastKnownMousePosY = static_cast<float>(board.Model->CenterY);
  QApplication::processEvents();
  bool in = true;
  for (auto _ : state) {
    board.Model->Zoom(in);
    in = !in;
    board.Repaint();
  }
}
BENCHMARK(RepaintAfterZoomStep)->Unit(benchmark::kMillisecond);

void DragFrame(benchmark::State& state) {
  Board& board = TheBoard();
  board.Model->ShowProject(board.Project);
  board.Model->SetEditMode(true);
  // Zoom 1 around the middle, where the symbols are readable.
  board.Model->Scale = 1;
  board.Model->ApplyView();
  board.Model->SetVisualCenterX(board.Model->CenterX);
  board.Model->SetVisualCenterY(board.Model->CenterY);
  TNVisualAct* dragged = nullptr;
  for (INVisualPlanModelObject* visual : board.Model->Visuals()) {
    if (auto* act = dynamic_cast<TNVisualAct*>(visual)) {
      const QPointF at = act->pos();
      if (std::abs(at.x() - board.Model->CenterX) < 100 && std::abs(at.y() - board.Model->CenterY) < 100) dragged = act;
    }
  }
  if (!dragged) {
    state.SkipWithError("no symbol in the middle");
    return;
  }
  QApplication::processEvents();
  const QPointF start = dragged->pos() + QPointF(30, 30);
  board.Model->BeginVisualDrag(dragged, start);
  double step = 0;
  for (auto _ : state) {
    step += 1;
    board.Model->MoveVisualDrag(start + QPointF(std::fmod(step, 200.0), std::fmod(step, 120.0)));
    // What the view repaints: the dragged symbol's old and new places and its bars (about 300 x 300
    // pixels at zoom 1).
    board.Repaint(board.Host->viewport()->rect().intersected(
        board.Host->mapFromScene(dragged->sceneBoundingRect().adjusted(-120, -120, 120, 120)).boundingRect()));
  }
  board.Model->EndVisualDrag(start, true);
}
BENCHMARK(DragFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitSystemConfigDefaults();
  MainThreadDispatcher::Install(std::make_shared<ManualDispatcher>());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
