// The project drawing's rasters (dependency lines, activity bodies, labels) never show an old state:
// after each change a user can make (zoom, pan, drag, rebuild, style, board mode, hover highlight)
// a drawing that has painted before paints what a drawing made fresh in the new state paints. The
// images are compared in 4 x 4 blocks, since a moved raster may sit up to half a pixel from where a
// fresh drawing puts its shape; a stale raster is off by a whole move or a colour.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/Clock.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/drawing/TPresentationDrawProject.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

namespace quillon {
namespace {

// Monday 2 March 2026.
const TDateTime kCacheToday = EncodeDate(2026, 3, 2);
const QSizeF kCacheHost(480, 320);
using TDrawMode = TPresentationDrawProject_Mode;

QImage BoardFrame(TPresentationDrawProject& Drawing, TDrawMode View, bool FullClip = false) {
  QImage Image(kCacheHost.toSize(), QImage::Format_ARGB32_Premultiplied);
  QPainter Painter(&Image);
  Painter.setCompositionMode(QPainter::CompositionMode_Source);
  Painter.fillRect(Image.rect(), Qt::black);
  Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A clip over everything changes no pixel but keeps the dependency lines out of their raster.
  if (FullClip) Painter.setClipRect(Image.rect());
  Drawing.DrawProject(View, Painter, 1, kCacheHost);
  return Image;
}

// The largest channel difference between the 4 x 4 block means of two images.
int BlockDifference(const QImage& A, const QImage& B) {
  int Worst = 0;
  for (int Y = 0; Y + 4 <= A.height(); Y += 4) {
    for (int X = 0; X + 4 <= A.width(); X += 4) {
      for (const int Shift : {0, 8, 16, 24}) {
        int SumA = 0;
        int SumB = 0;
        for (int Dy = 0; Dy < 4; ++Dy) {
          for (int Dx = 0; Dx < 4; ++Dx) {
            SumA += static_cast<int>((A.pixel(X + Dx, Y + Dy) >> Shift) & 0xFF);
            SumB += static_cast<int>((B.pixel(X + Dx, Y + Dy) >> Shift) & 0xFF);
          }
        }
        Worst = std::max(Worst, std::abs(SumA - SumB) / 16);
      }
    }
  }
  return Worst;
}

// A board of six activities in two rows, each joined to the one before.
struct TCacheBoard {
  TPlanFixture Plan;
  TNVisualPlanModelStyle Visual;
  TPresentationDrawProject_StyleSettings Style;
  std::int32_t PrjId = 0;
  std::shared_ptr<TNorvaneProjectTree> Tree;
  std::vector<std::shared_ptr<TNorvaneActItem>> Acts;

  TCacheBoard() {
    Visual.ReadDefaults();
    Visual.ReadStyle("Wide");
    // Opaque lines: their pixels show a stale raster plainly.
    Style.DependencyColor = 0xFFE0C020;
    Style.TextColor = 0xFFFFFFFF;
    const auto Category = Plan.AddCategory({.Name = "Products"});
    PrjId = Plan.AddProject({.Name = "Board", .Category = Category->GetCategoryId()})->GetPrjID();
    std::shared_ptr<TNorvaneActItem> Previous;
    for (int I = 0; I < 6; ++I) {
      auto Act = Plan.AddAct({.Project = PrjId, .Name = "Step " + std::to_string(I), .X = (I % 3) * 260.0,
                              .Y = (I / 3) * 220.0});
      Act->SetDateDone_Exp(kCacheToday + 3 + 2 * I);
      Acts.push_back(Act);
      if (Previous) Plan.AddDependency(Previous, Act);
      Previous = Act;
    }
    Tree = TNorvaneProjectTree::Create(Plan.Store());
    Tree->BuildFullTree();
  }

  std::unique_ptr<TPresentationDrawProject> Make() {
    std::shared_ptr<INorvanePTNode> Node;
    EXPECT_TRUE(NorvaneProjectTree_Find(PrjId, NPTNODE_PROJECT, Tree.get(), Node));
    return std::make_unique<TPresentationDrawProject>(std::dynamic_pointer_cast<INorvanePTProjectNode>(Node),
                                                      *Plan.Store(), Style, kCacheHost, Visual,
                                                      [] { return TNorvaneTimeDataReferenceArray(); }, kCacheToday);
  }

  // A drawing that never painted, in the view state of Old.
  std::unique_ptr<TPresentationDrawProject> FreshLike(const TPresentationDrawProject& Old) {
    auto Fresh = Make();
    Fresh->ZephraPanX = Old.ZephraPanX;
    Fresh->ZephraPanY = Old.ZephraPanY;
    Fresh->ZephraZoom = Old.ZephraZoom;
    Fresh->ZephraDelta = Old.ZephraDelta;
    Fresh->ZephraMode = Old.ZephraMode;
    Fresh->ColorMode = Old.ColorMode;
    Fresh->Update(false);
    return Fresh;
  }
};

class PresentationDrawCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(std::make_shared<FixedClock>(kCacheToday + 0.5)); }
  void TearDown() override {
    ZephraSymbolHighlight().Clear();
    SetClock(nullptr);
  }
};

TEST_F(PresentationDrawCacheTest, EveryChangeShowsInTheNextFrame) {
  struct Case {
    const char* Name;
    std::function<void(TCacheBoard&, TPresentationDrawProject&)> Change;
    // The dependency raster must be made again (false: the old one moves along).
    bool NewLineRaster;
  };
  const Case Cases[] = {
      {"zoom", [](TCacheBoard&, TPresentationDrawProject& D) { D.ZephraZoom *= 1.25f; D.Update(false); }, true},
      {"zoom far in (lines reach far beyond the window)",
       [](TCacheBoard&, TPresentationDrawProject& D) { D.ZephraZoom *= 6; D.ZephraPanX *= 6; D.ZephraPanY *= 6; D.Update(false); },
       true},
      {"pan by a fraction of a pixel",
       [](TCacheBoard&, TPresentationDrawProject& D) { D.ZephraPanX += 37.5f; D.ZephraPanY -= 21.25f; D.Update(false); },
       true},
      {"drag by whole pixels", [](TCacheBoard&, TPresentationDrawProject& D) { D.ZephraDelta = QPointF(23, -11); D.Update(true); },
       false},
      {"rebuild after a move and a rename",
       [](TCacheBoard& T, TPresentationDrawProject& D) {
         T.Acts[4]->SetPositionX(T.Acts[4]->GetPositionX() + 90);
         T.Acts[1]->SetActName("Renamed step with a longer name");
         T.Tree->UpdateFrom(*T.Plan.Store(), {});
         D.SetZephraViewMode(D.ZephraMode);
         D.RecreateElements();
       },
       true},
      {"style colours",
       [](TCacheBoard& T, TPresentationDrawProject& D) {
         T.Style.DependencyColor = 0xFF20C0E0;
         T.Style.TextColor = 0xFFFF8000;
         D.Update(false);
       },
       true},
      {"board mode", [](TCacheBoard&, TPresentationDrawProject& D) { D.SetZephraViewMode(TPresentationDrawProject_ZephraMode::pdpPIE); },
       false},
      {"hover highlight", [](TCacheBoard& T, TPresentationDrawProject&) { ZephraSymbolHighlight().SetHighlightItem(T.Acts[2]); },
       false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ZephraSymbolHighlight().Clear();
    TCacheBoard Board;
    auto Drawing = Board.Make();
    Drawing->ZoomToShowAll(true);
    const QImage Before = BoardFrame(*Drawing, TDrawMode::pdpZephra);
    EXPECT_EQ(BoardFrame(*Drawing, TDrawMode::pdpZephra), Before) << "a second frame of the same state";
    const int Renders = Drawing->DependencyLayer().Renders();
    EXPECT_EQ(Renders, 1);

    C.Change(Board, *Drawing);
    const QImage After = BoardFrame(*Drawing, TDrawMode::pdpZephra);
    EXPECT_EQ(Drawing->DependencyLayer().Renders(), C.NewLineRaster ? Renders + 1 : Renders);
    auto Fresh = Board.FreshLike(*Drawing);
    const QImage Expected = BoardFrame(*Fresh, TDrawMode::pdpZephra);
    EXPECT_GT(BlockDifference(Before, Expected), 60) << "the change must show";
    EXPECT_LE(BlockDifference(After, Expected), 40);
    // The lines from their raster are the lines drawn one by one.
    EXPECT_LE(BlockDifference(After, BoardFrame(*Drawing, TDrawMode::pdpZephra, true)), 2);
  }
}

// While a rebuild animates, the lines that move are drawn over the raster of the still ones; each
// frame equals the lines drawn one by one.
TEST_F(PresentationDrawCacheTest, RebuildAnimationDrawsMovingLinesOverTheStillOnes) {
  TCacheBoard Board;
  auto Drawing = Board.Make();
  Drawing->ZoomToShowAll(true);
  BoardFrame(*Drawing, TDrawMode::pdpZephra);
  Board.Acts[5]->SetPositionY(Board.Acts[5]->GetPositionY() + 60);
  Board.Tree->UpdateFrom(*Board.Plan.Store(), {});
  Drawing->SetZephraViewMode(Drawing->ZephraMode);
  Drawing->RecreateElements();
  for (const double Progress : {0.0, 0.3, 0.7}) {
    SCOPED_TRACE(Progress);
    auto Draw = [&](bool FullClip) {
      QImage Image(kCacheHost.toSize(), QImage::Format_ARGB32_Premultiplied);
      Image.fill(Qt::black);
      QPainter Painter(&Image);
      if (FullClip) Painter.setClipRect(Image.rect());
      Drawing->DrawProject(TDrawMode::pdpZephraAnimate, Painter, Progress, kCacheHost);
      return Image;
    };
    EXPECT_LE(BlockDifference(Draw(false), Draw(true)), 2);
  }
}

// A widget's painter reaches the window's pixels through an offset; the raster lands where the lines
// drawn one by one land.
TEST_F(PresentationDrawCacheTest, RasterLinesLandInPlaceInAWidget) {
  class TBoardWidget final : public QWidget {
   public:
    explicit TBoardWidget(QWidget* Parent) : QWidget(Parent) {}
    TPresentationDrawProject* Drawing = nullptr;
    bool FullClip = false;

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter Painter(this);
      Painter.setCompositionMode(QPainter::CompositionMode_Source);
      Painter.fillRect(rect(), Qt::black);
      Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      if (FullClip) Painter.setClipRect(rect());
      Drawing->DrawProject(TDrawMode::pdpZephra, Painter, 1, kCacheHost);
    }
  };
  TCacheBoard Board;
  auto Drawing = Board.Make();
  Drawing->ZoomToShowAll(true);
  QWidget Window;
  Window.resize(kCacheHost.toSize() + QSize(40, 30));
  auto* View = new TBoardWidget(&Window);
  View->Drawing = Drawing.get();
  View->setGeometry(QRect(QPoint(13, 7), kCacheHost.toSize()));
  const QImage Layered = Window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(Drawing->DependencyLayer().Renders(), 1);
  View->FullClip = true;
  const QImage Direct = Window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage Empty(Layered.size(), Layered.format());
  Empty.fill(Qt::black);
  EXPECT_GT(BlockDifference(Layered, Empty), 60) << "the board must show";
  EXPECT_LE(BlockDifference(Layered, Direct), 2);
}

}  // namespace
}  // namespace quillon
