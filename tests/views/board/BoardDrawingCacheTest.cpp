// The board drawn from its kept rasters shows what the same scene drawn from scratch shows, after
// every kind of change a planner makes: a rename, an estimate (its circle grows), a move by drag, a
// dependency added by the connection gesture, a zoom, a scroll, a person's highlight, a selection,
// a theme switch and a reload. "From scratch" is the scene rendered straight into an image under the
// view's transform, where no raster is used. A raster left over from before a change shows as a
// difference of many levels.
//
// The two pictures may differ by up to two levels of 255 per channel: a part blended from a raster
// rounds once more than one drawn directly (the raster's own pixel, then the blend), one level at
// most; where two parts of one symbol overlap in a pixel (a stroke over its fill, the pie over its
// circle, a halo under its text), the raster rounds twice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "views/board/BoardTestScene.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/board/scene/TNVisualPlanSurface.h"
#include "views/board/symbols/NVisualSymbolContext.h"
#include "views/board/symbols/TNVisualAct.h"
#include "views/board/symbols/TNVisualCircleItem.h"
#include "views/board/symbols/TNVisualClickObject.h"
#include "views/board/symbols/TNVisualConnectionPoint.h"
#include "views/board/symbols/TNVisualDependency.h"
#include "views/board/symbols/TNVisualRaster.h"
#include "widgets/MessageService.h"

namespace quillon::test {
namespace {

int CountDrawnActs(INorvanePTNode& Node) {
  int count = 0;
  TNorvanePTNodeList* children = nullptr;
  if (!Node.GetChildren(children) || !children) return 0;
  for (const auto& child : *children) count += (child->GetNodeType() == NPTNODE_ACT ? 1 : 0) + CountDrawnActs(*child);
  return count;
}

// The largest difference of one channel between two pictures of the same size, and how many pixels
// differ by more than Tolerance; Where: the first such pixel.
struct TPictureDifference {
  int Largest = 0;
  int Beyond = 0;
  QPoint Where{-1, -1};
};

TPictureDifference ComparePictures(const QImage& A, const QImage& B, int Tolerance) {
  TPictureDifference difference;
  const QImage a = A.convertToFormat(QImage::Format_ARGB32);
  const QImage b = B.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int largest = std::max({std::abs(qRed(rowA[x]) - qRed(rowB[x])), std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                    std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))});
      difference.Largest = std::max(difference.Largest, largest);
      if (largest > Tolerance) {
        if (difference.Beyond == 0) difference.Where = QPoint(x, y);
        ++difference.Beyond;
      }
    }
  }
  return difference;
}

class BoardDrawingCacheTest;

struct TBoardChange {
  const char* Name;
  // Set up before the rasters are made (a mode, the edit mode).
  std::function<void(BoardDrawingCacheTest&)> Before;
  std::function<void(BoardDrawingCacheTest&)> Change;
};

class BoardDrawingCacheTest : public ::testing::TestWithParam<TBoardChange> {
 public:
  void SetUp() override {
    InitSystemConfigDefaults();
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    SetCurrentUser(nullptr);
    host_.resize(1000, 700);
    host_.show();
    model_ = new TNVisualPlanModel(&host_, station_.Station->Registry);
    std::vector<std::shared_ptr<INorvanePTProjectNode>> projects;
    CollectBoardProjects(*station_.Tree(), projects);
    ASSERT_FALSE(projects.empty());
    project_ = *std::max_element(projects.begin(), projects.end(),
                                 [](const auto& A, const auto& B) { return CountDrawnActs(*A) < CountDrawnActs(*B); });
    model_->ShowProject(project_);
  }
  void TearDown() override { SetCurrentUser(nullptr); }

  // The shown part of the scene rendered straight into an image under the view's transform.
  QImage Direct() const {
    QImage image(host_.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(host_.renderHints());
    painter.setTransform(host_.viewportTransform());
    const QRectF shown = host_.mapToScene(host_.viewport()->rect()).boundingRect();
    model_->Surface->render(&painter, shown, shown);
    return image;
  }
  // The view painted once more: the first paint after a change draws the changed parts directly,
  // the second keeps them as rasters, the third draws them from there.
  QImage Cached() {
    QApplication::processEvents();
    host_.viewport()->repaint();
    return host_.viewport()->grab().toImage();
  }

  std::vector<TNVisualAct*> Acts() const { return ShownActs(*model_); }
  std::vector<TNVisualAct*> ReachableActs() const { return test::ReachableActs(host_, *model_); }
  QPoint ViewPoint(TNVisualAct* Act) const { return ActViewPoint(host_, Act); }
  // A viewport point over bare paper.
  QPoint BarePoint() const {
    for (int y = 20; y < host_.viewport()->height(); y += 40) {
      for (int x = 20; x < host_.viewport()->width(); x += 40) {
        if (host_.items(QRect(x - 12, y - 12, 24, 24)).empty()) return {x, y};
      }
    }
    return {-1, -1};
  }
  void Press(QPoint At, Qt::MouseButton Button = Qt::LeftButton) { QTest::mousePress(host_.viewport(), Button, {}, At); }
  void Release(QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mouseRelease(host_.viewport(), Button, {}, At);
  }
  void DragFromTo(QPoint From, QPoint To) {
    Press(From);
    for (int step = 1; step <= 6; ++step) MoveHeldOver(host_, From + (To - From) * step / 6);
    Release(To);
  }
  void WaitForCircles() {
    for (TNVisualAct* act : Acts()) {
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return act->Circle->Animation()->state() != QAbstractAnimation::Running; }, 30000));
    }
  }
  DispatcherScope dispatcher_;
  SampleDataWorkstation station_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  TNVisualPlanHost host_;
  TNVisualPlanModel* model_ = nullptr;  // owned by host_
  std::shared_ptr<INorvanePTProjectNode> project_;
};

TEST_P(BoardDrawingCacheTest, TheCachedBoardShowsWhatAFreshDrawingShows) {
  const TBoardChange& change = GetParam();
  if (change.Before) change.Before(*this);
  WaitForCircles();
  // Every part of the board painted often enough to be kept as a raster.
  (void)Cached();
  (void)Cached();
  ASSERT_GT(TNVisualRaster::BytesInUse(), 0u);
  change.Change(*this);
  WaitForCircles();
  (void)Cached();
  const QImage cached = Cached();
  ASSERT_GT(TNVisualRaster::BytesInUse(), 0u) << "the change left nothing drawn from a raster";
  const QImage direct = Direct();
  ASSERT_EQ(cached.size(), direct.size());
  const TPictureDifference fromDirect = ComparePictures(cached, direct, 2);
  EXPECT_EQ(fromDirect.Beyond, 0) << change.Name << ": " << fromDirect.Beyond << " pixels differ from the scene drawn "
                                  << "directly by more than two levels, the largest by " << fromDirect.Largest
                                  << ", first at (" << fromDirect.Where.x() << ", " << fromDirect.Where.y() << ")";
}

TNVisualAct* FirstReachableAct(BoardDrawingCacheTest& T) {
  const auto acts = T.ReachableActs();
  EXPECT_FALSE(acts.empty());
  return acts.empty() ? nullptr : acts.front();
}

const TBoardChange kBoardChanges[] = {
    {"Rename", nullptr,
     [](BoardDrawingCacheTest& T) {
       FirstReachableAct(T)->ActNode->GetActItem()->SetActName("A much longer name that wraps onto a second line");
       T.model_->Refresh();
     }},
    {"Estimate", [](BoardDrawingCacheTest& T) { T.model_->SetVisualMode(NVPMMode_PIE); },
     [](BoardDrawingCacheTest& T) {
       const auto& row = FirstReachableAct(T)->ActNode->GetActItem();
       row->SetWorkDone(2);
       row->SetTimeLeft_Exp(row->GetTimeLeft_Exp() * 3 + 40);
       T.model_->Refresh();
     }},
    {"Move", [](BoardDrawingCacheTest& T) { T.model_->SetEditMode(true); },
     [](BoardDrawingCacheTest& T) {
       TNVisualAct* act = FirstReachableAct(T);
       const QPoint from = T.ViewPoint(act);
       T.DragFromTo(from, from + QPoint(63, 41));
     }},
    {"DependencyAdded", [](BoardDrawingCacheTest& T) { T.model_->SetEditMode(true); },
     [](BoardDrawingCacheTest& T) {
       auto [a, b] = UnconnectedActs(T.host_, *T.model_);
       ASSERT_TRUE(a && b);
       const size_t visuals = T.model_->Visuals().size();
       QTest::mouseClick(T.host_.viewport(), Qt::LeftButton, {}, T.ViewPoint(a));
       const QPointF point = a->BottomConnectionPoint->mapToScene(a->BottomConnectionPoint->rect().center());
       QTest::mouseClick(T.host_.viewport(), Qt::LeftButton, {}, T.host_.mapFromScene(point));
       T.Press(T.ViewPoint(b));
       T.Release(T.ViewPoint(b));
       EXPECT_EQ(T.model_->Visuals().size(), visuals + 1);
     }},
    {"Zoom", nullptr,
     [](BoardDrawingCacheTest& T) {
       QWheelEvent wheel(QPointF(400, 300), T.host_.viewport()->mapToGlobal(QPointF(400, 300)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
       for (int step = 0; step < 3; ++step) QApplication::sendEvent(T.host_.viewport(), &wheel);
     }},
    {"Scroll", nullptr,
     [](BoardDrawingCacheTest& T) {
       const QPoint from = T.BarePoint();
       ASSERT_NE(from, QPoint(-1, -1));
       const double panX = T.model_->PanX;
       T.DragFromTo(from, from + QPoint(-57, 33));
       EXPECT_NE(T.model_->PanX, panX);
     }},
    {"Highlight", [](BoardDrawingCacheTest& T) { T.model_->SetColorMode(NVPCMode_USER); },
     [](BoardDrawingCacheTest& T) {
       int32_t person = 0;
       for (TNVisualAct* act : T.Acts()) {
         const auto context =
             MakeNVisualSymbolContext(*act->ActNode, *T.model_->DataRegistry, T.model_->ViewSettings());
         if (context.Person) person = context.Person->GetPersonID();
         if (person != 0) break;
       }
       ASSERT_NE(person, 0);
       T.model_->SelectPersonToHighLight(person);
     }},
    {"Selection", [](BoardDrawingCacheTest& T) { T.model_->SetEditMode(true); },
     [](BoardDrawingCacheTest& T) { QTest::mouseClick(T.host_.viewport(), Qt::LeftButton, {}, T.ViewPoint(FirstReachableAct(T))); }},
    {"ThemeSwitch", nullptr, [](BoardDrawingCacheTest& T) { T.model_->SetStyle(true, "Mind"); }},
    {"Reload", nullptr,
     [](BoardDrawingCacheTest& T) {
       // What the page does on Update data from server: fresh rows, the tree rebound to them, the
       // shown project shown again.
       ASSERT_TRUE(T.station_.Registry().UpdateFromStorage(false));
       TNVisualPlanModel* model = T.model_;
       T.station_.Tree()->UpdateFrom(T.station_.Registry(),
                                     [model](const std::shared_ptr<INorvanePTNode>& Node) { model->CreateAndShowAThing(Node); });
       std::shared_ptr<INorvanePTNode> project;
       ASSERT_TRUE(T.station_.Tree()->FindChild(T.project_->GetNodeId(), NPTNODE_PROJECT, project));
       T.model_->ShowProject(std::static_pointer_cast<INorvanePTProjectNode>(project));
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryKindOfChange, BoardDrawingCacheTest, ::testing::ValuesIn(kBoardChanges),
                         [](const ::testing::TestParamInfo<TBoardChange>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
