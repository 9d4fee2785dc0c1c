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
#include "presentation/drawing/PresentationLabelCache.h"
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
  // Deps[i] joins Acts[i] to Acts[i + 1].
  std::vector<std::shared_ptr<TNorvaneDependenciesItem>> Deps;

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
      if (Previous) Deps.push_back(Plan.AddDependency(Previous, Act));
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

// A rebuild takes over the labels and rasters of the elements whose nodes it drew before; whatever a
// reload changed, the rebuilt drawing is the drawing made fresh from the new data: the same elements
// in the same order, the same outlines and labels (its SVG), and the same frames on the board and
// on the timeline.
TEST_F(PresentationDrawCacheTest, ARebuildDrawsWhatAFreshDrawingDraws) {
  struct Case {
    const char* Name;
    std::function<void(TCacheBoard&)> Setup;
    std::function<void(TCacheBoard&)> Change;
    // The change shows on the board (false: nothing changed, the frames before stay exact).
    bool Shows;
  };
  const auto None = [](TCacheBoard&) {};
  std::shared_ptr<TNorvaneMilestonesItem> Gate;
  const Case Cases[] = {
      {"nothing changed", None, None, false},
      {"an activity renamed", None, [](TCacheBoard& T) { T.Acts[1]->SetActName("Renamed step with a longer name"); },
       true},
      {"two activities swap their names",
       [](TCacheBoard& T) {
         T.Acts[0]->SetActName("Harbour");
         T.Acts[4]->SetActName("Lighthouse keeper's cottage");
       },
       [](TCacheBoard& T) {
         const std::string First = T.Acts[0]->GetActName();
         T.Acts[0]->SetActName(T.Acts[4]->GetActName());
         T.Acts[4]->SetActName(First);
       },
       true},
      {"an activity removed", None, [](TCacheBoard& T) { T.Plan.DeleteActItem(T.Acts[2]); }, true},
      {"an activity added", None,
       [](TCacheBoard& T) {
         auto Added = T.Plan.AddAct({.Project = T.PrjId, .Name = "Added step", .X = 780, .Y = 110});
         Added->SetDateDone_Exp(kCacheToday + 20);
         T.Plan.AddDependency(T.Acts[5], Added);
       },
       true},
      {"a dependency moved to another activity", None,
       [](TCacheBoard& T) {
         T.Plan.DeleteDependenciesItem(T.Deps[0]);
         T.Plan.AddDependency(T.Acts[0], T.Acts[4]);
       },
       true},
      {"an activity moved and its finish date changed", None,
       [](TCacheBoard& T) {
         T.Acts[3]->SetPositionY(T.Acts[3]->GetPositionY() - 120);
         T.Acts[3]->SetDateDone_Exp(kCacheToday + 40);
       },
       true},
      {"a milestone renamed",
       [&Gate](TCacheBoard& T) {
         Gate = T.Plan.AddMilestone({.Project = T.PrjId, .Name = "Gate", .X = 260, .Y = 110});
         Gate->SetDateDone_Exp(kCacheToday + 9);
       },
       [&Gate](TCacheBoard&) { Gate->SetMilestoneName("Gate passed by the whole team"); }, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TCacheBoard Board;
    C.Setup(Board);
    Board.Tree->UpdateFrom(*Board.Plan.Store(), {});
    auto Drawing = Board.Make();
    Drawing->ZoomToShowAll(true);
    // Every label laid out and rasterised in both views before the reload.
    const QImage BoardBefore = BoardFrame(*Drawing, TDrawMode::pdpZephra);
    const QImage TimelineBefore = BoardFrame(*Drawing, TDrawMode::pdpLumio);

    // What the page does after a reload.
    C.Change(Board);
    Board.Tree->UpdateFrom(*Board.Plan.Store(), {});
    Drawing->SetZephraViewMode(Drawing->ZephraMode);
    Drawing->ZoomToShowAll(false);
    Drawing->RecreateElements();

    auto Fresh = Board.Make();
    Fresh->ZoomToShowAll(true);
    // The page fits the view before it rebuilds, so the timeline keeps the day width of the data
    // before; the fresh drawing takes it over.
    Fresh->SetLumioScale(Drawing->LumioScale());
    Fresh->Update(false);
    ASSERT_EQ(Drawing->Elements().size(), Fresh->Elements().size());
    for (std::size_t I = 0; I < Fresh->Elements().size(); ++I) {
      const auto& Rebuilt = *Drawing->Elements()[I];
      const auto& Made = *Fresh->Elements()[I];
      SCOPED_TRACE(I);
      EXPECT_EQ(Rebuilt.GetNode()->GetNodeType(), Made.GetNode()->GetNodeType());
      EXPECT_EQ(Rebuilt.GetNode()->GetNodeId(), Made.GetNode()->GetNodeId());
      EXPECT_EQ(Rebuilt.GetLumioLineNumber(), Made.GetLumioLineNumber());
      EXPECT_EQ(Rebuilt.ZephraBaseShape().Path, Made.ZephraBaseShape().Path);
    }
    ASSERT_EQ(Drawing->DependencyElements().size(), Fresh->DependencyElements().size());
    QStringList RebuiltSvg;
    QStringList FreshSvg;
    Drawing->MakeSVG(TDrawMode::pdpZephra, RebuiltSvg, kCacheHost);
    Fresh->MakeSVG(TDrawMode::pdpZephra, FreshSvg, kCacheHost);
    EXPECT_EQ(RebuiltSvg, FreshSvg);

    const QImage BoardAfter = BoardFrame(*Drawing, TDrawMode::pdpZephra);
    const QImage TimelineAfter = BoardFrame(*Drawing, TDrawMode::pdpLumio);
    const QImage BoardExpected = BoardFrame(*Fresh, TDrawMode::pdpZephra);
    const QImage TimelineExpected = BoardFrame(*Fresh, TDrawMode::pdpLumio);
    if (C.Shows) {
      EXPECT_GT(BlockDifference(BoardBefore, BoardExpected), 60) << "the change must show";
      EXPECT_LE(BlockDifference(BoardAfter, BoardExpected), 40);
      EXPECT_LE(BlockDifference(TimelineAfter, TimelineExpected), 40);
    } else {
      EXPECT_EQ(BoardAfter, BoardBefore);
      EXPECT_EQ(TimelineAfter, TimelineBefore);
      EXPECT_EQ(BoardAfter, BoardExpected);
      EXPECT_EQ(TimelineAfter, TimelineExpected);
    }
  }
}

// The raster budget's limit for one test, put back after it.
class TRasterLimit {
 public:
  explicit TRasterLimit(std::size_t Bytes) : Previous_(PresentationRasterBudget().Limit()) {
    PresentationRasterBudget().SetLimit(Bytes);
  }
  ~TRasterLimit() { PresentationRasterBudget().SetLimit(Previous_); }

 private:
  std::size_t Previous_;
};

// Bounding the rasters changes no picture: a drawing whose rasters may take any memory and one
// allowed none (every raster made for its frame only) or a little paint the same pixels, in every
// view and at the largest zoom, where most elements lie off screen and the on-screen ones are large.
TEST_F(PresentationDrawCacheTest, BoundedRastersPaintWhatUnboundedOnesPaint) {
  struct Case {
    const char* Name;
    TDrawMode View;
    float Zoom;
    std::size_t Limit;
  } const Cases[] = {
      {"board, no rasters kept", TDrawMode::pdpZephra, 1, 0},
      {"board at zoom 10, no rasters kept", TDrawMode::pdpZephra, 10, 0},
      {"board at zoom 10, 300 kB kept", TDrawMode::pdpZephra, 10, 300'000},
      {"timeline, no rasters kept", TDrawMode::pdpLumio, 1, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TCacheBoard Board;
    auto Place = [&](TPresentationDrawProject& D) {
      D.ZoomToShowAll(false);
      D.ZephraZoom = C.Zoom;
      // Zoomed about the first activity.
      D.ZephraPanX = 0;
      D.ZephraPanY = 0;
      D.Update(false);
    };
    auto Unbounded = Board.Make();
    Place(*Unbounded);
    QImage Expected;
    {
      TRasterLimit Limit(std::size_t{1} << 40);
      BoardFrame(*Unbounded, C.View);
      // The second frame is drawn from the kept rasters.
      Expected = BoardFrame(*Unbounded, C.View);
    }
    Unbounded.reset();
    auto Bounded = Board.Make();
    Place(*Bounded);
    TRasterLimit Limit(C.Limit);
    BoardFrame(*Bounded, C.View);
    const QImage Drawn = BoardFrame(*Bounded, C.View);
    EXPECT_LE(PresentationRasterBudget().UsedBytes(), C.Limit);
    EXPECT_EQ(Drawn, Expected);
  }
}

// A raster is kept only for what shows: an element scrolled out of the window lets its rasters go,
// so the memory follows the window, not the zoom and the project's size.
TEST_F(PresentationDrawCacheTest, OffScreenElementsKeepNoRaster) {
  TCacheBoard Board;
  auto Drawing = Board.Make();
  Drawing->ZoomToShowAll(false);
  Drawing->ZephraZoom = 10;
  Drawing->ZephraPanX = 0;
  Drawing->ZephraPanY = 0;
  Drawing->Update(false);
  const std::size_t Before = PresentationRasterBudget().UsedBytes();
  BoardFrame(*Drawing, TDrawMode::pdpZephra);
  const std::size_t Shown = PresentationRasterBudget().UsedBytes();
  EXPECT_GT(Shown, Before);
  EXPECT_LE(Shown, PresentationRasterBudget().Limit());
  // Far away from every element: the next frame draws nothing and keeps nothing of this drawing.
  Drawing->ZephraPanX = 1e6;
  Drawing->Update(false);
  BoardFrame(*Drawing, TDrawMode::pdpZephra);
  EXPECT_EQ(PresentationRasterBudget().UsedBytes(), Before);
}

// Paints a drawing's board as the project page does, over black.
class TBoardWidget final : public QWidget {
 public:
  TBoardWidget(QWidget* Parent, TPresentationDrawProject& Drawing) : QWidget(Parent), Drawing_(Drawing) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::black);
    Drawing_.DrawProject(TDrawMode::pdpZephra, Painter, 1, kCacheHost);
  }

 private:
  TPresentationDrawProject& Drawing_;
};

// A page away from its window's top left corner paints into the window at an offset the drawing's
// own coordinates do not show: every element on the page is still drawn, as into an image.
TEST_F(PresentationDrawCacheTest, APageAwayFromTheWindowsCornerDrawsEveryElement) {
  TCacheBoard Board;
  auto Drawing = Board.Make();
  Drawing->ZoomToShowAll(true);
  QImage Expected(kCacheHost.toSize(), QImage::Format_ARGB32_Premultiplied);
  {
    auto Fresh = Board.Make();
    Fresh->ZoomToShowAll(true);
    Expected = BoardFrame(*Fresh, TDrawMode::pdpZephra);
  }
  QWidget Window;
  Window.resize(kCacheHost.toSize() + QSize(500, 400));
  TBoardWidget Page(&Window, *Drawing);
  Page.setGeometry(QRect(QPoint(500, 400), kCacheHost.toSize()));
  Window.show();
  const QImage Shown = Window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_LE(BlockDifference(Shown.copy(QRect(QPoint(500, 400), kCacheHost.toSize())), Expected), 8);
}

}  // namespace
}  // namespace quillon
