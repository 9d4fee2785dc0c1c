// Draws every symbol kind in its states with the shipped "Mind" style, the way the scene's items
// draw them (outline stretched into the part, layers over it, label below), so a change of the
// style's outlines or of the looks shows at a glance. With QUILLON_BOARD_SHOTS naming a folder the
// picture is written there as board-symbols.png.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <functional>
#include <vector>

#include "fixture/PlanFixture.h"
#include "views/board/BoardTestStyle.h"
#include "views/board/symbols/NVisualActAppearance.h"
#include "views/board/symbols/NVisualDiscRiskAppearance.h"
#include "views/board/symbols/NVisualExtActAppearance.h"
#include "views/board/symbols/NVisualMilestoneAppearance.h"
#include "views/board/scene/NVisualPlanModelTheme.h"
#include "views/board/symbols/NVisualShapePainter.h"

namespace quillon::test {
namespace {

// The helpers draw one part each, and the cell counter lays the symbols out in a grid. gtest
// builds a fresh fixture for each test, so the counter starts at 0. plan_ has to stay above
// project_, because members are initialised in declaration order and project_ is added to plan_.
class BoardSymbolGalleryTest : public ::testing::Test {
 protected:
  // Turns the layer's outline key into a path stretched into the box, then paints it with the
  // layer's own look. An invisible layer leaves no trace, so callers need no visibility test of
  // their own.
  void Layer(QPainter& p, const TNVisualLayerLook& layer, const QRectF& box) {
    if (layer.Visible) NVisualPaintShape(p, NVisualShapePath(style_, layer.Shape, box), layer.Look);
  }
  // label.Rect counts from the symbol's top-left corner, so origin must be that corner and not the
  // centre. The save and restore pair keeps the label's pen and font out of the drawing that
  // follows.
  void Label(QPainter& p, const TNVisualLabelLook& label, QPointF origin) {
    if (!label.Visible) return;
    p.save();
    p.setPen(QColor::fromRgba(label.Colour));
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(label.FontSize));
    p.setFont(font);
    p.drawText(QRectF(origin + QPointF(label.Rect.X, label.Rect.Y), QSizeF(label.Rect.Width, label.Rect.Height)),
               Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(label.Text));
    p.restore();
  }
  // The next cell's top-left corner.
  QPointF Next() {
    // Eight columns at a pitch of 150 by 170: cell 9 is column 1 of row 1, at (190, 210). The 1240
    // by 720 picture holds 4 such rows, 32 cells; a symbol beyond them would fall off the picture
    // without failing the test.
    const QPointF at(40 + (cell_ % 8) * 150, 40 + (cell_ / 8) * 170);
    ++cell_;
    return at;
  }

  TPlanFixture plan_;
  std::shared_ptr<TNorvaneProjectsItem> project_ = plan_.AddProject({.Name = "P"});
  TNVisualPlanModelStyle style_ = ReadNVisualPlanModelTheme(false, "Mind").Style;
  TNVisualSymbolContext context_{.GroupColour = 0xA08CB884, .ProjectStatus = PRJSTATUS_ACTIVE};
  int cell_ = 0;
};

TEST_F(BoardSymbolGalleryTest, DrawsEveryKindInItsStates) {
  QImage image(1240, 720, QImage::Format_ARGB32);
  image.fill(0xFFFAFAFA);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const TNVisualViewSettings view = BoardTestView();

  for (const auto status : {ACTSTATUS_NORMAL, ACTSTATUS_ONGOING, ACTSTATUS_COMPLETED, ACTSTATUS_COMPLEBUTRISK}) {
    auto row = plan_.AddAct({.Project = project_->GetPrjID(), .Name = "Activity", .Status = status});
    const auto a = NVisualActAppearance(*row, context_, style_, view, {});
    const QPointF at = Next();
    const QRectF box(at, QSizeF(a.Width, a.Height));
    NVisualPaintShape(p, NVisualShapePath(style_, TNVisualShapeKey::ActShape, box), a.Symbol);
    Layer(p, a.Cross, box);
    // The ongoing mark is inset by 5 on each side, so a 60 by 50 box leaves it 50 by 40.
    Layer(p, a.Ongoing, box.adjusted(5, 5, -5, -5));
    Layer(p, a.Triangle, box);
    Label(p, a.Label, at);
  }
  // Adds a new milestone per call and applies set before the look is computed, so the look sees
  // the changed row. Layers 2 to 4 are painted in that order, later ones on top; layer 4 is
  // optional and must be checked before it is dereferenced.
  const auto milestone = [&](const std::function<void(TNorvaneMilestonesItem&)>& set) {
    auto row = plan_.AddMilestone({.Project = project_->GetPrjID(), .Name = "Milestone"});
    set(*row);
    const auto a = NVisualMilestoneAppearance(*row, context_, style_, view, {});
    const QPointF at = Next();
    const QRectF box(at, QSizeF(a.Width, a.Height));
    NVisualPaintShape(p, NVisualShapePath(style_, a.Shape, box), a.Symbol);
    Layer(p, a.Layer2, box);
    Layer(p, a.Layer3, box);
    if (a.Layer4) Layer(p, *a.Layer4, box);
    Label(p, a.Label, at);
  };
  milestone([](auto&) {});
  milestone([](auto& r) { r.SetStartpoint(true); });
  milestone([](auto& r) { r.SetPriopoint(true); });
  milestone([&](auto& r) {
    r.SetDeadline(true);
    r.SetDeadlineDate(view.Now - 2);
  });
  milestone([&](auto& r) {
    r.SetDeadline(true);
    r.SetDeadlineDate(view.Now + 2);
    // The deadline is still two days ahead, but the expected finish lies three days after it.
    r.SetDateDone_Exp(view.Now + 5);
  });
  milestone([](auto& r) { r.SetMilestoneReached(true); });
  milestone([](auto& r) {
    r.SetTollgate(true);
    r.SetTollgatePassed(true);
  });
  milestone([](auto& r) {
    r.SetTollgate(true);
    r.SetMilestoneReached(true);
  });
  for (const auto& [resolved, failed] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
    auto row = plan_.AddDiscRisk(
        {.Project = project_->GetPrjID(), .Name = "Risk", .Probability = 33.3, .Resolved = resolved, .Failed = failed});
    const auto a = NVisualDiscRiskAppearance(*row, context_, style_, view, {});
    const QPointF at = Next();
    const QRectF box(at, QSizeF(a.Width * 0.8, a.Height * 0.8));
    // The border goes first so that the diamond and the layers lie over it.
    Layer(p, a.Border, box);
    NVisualPaintShape(p, NVisualShapePath(style_, TNVisualShapeKey::DiscRiskDiamond, box), a.Symbol);
    Layer(p, a.Layer2, box);
    Layer(p, a.Layer3, box);
    Layer(p, a.Layer4, box);
    Label(p, a.RiskText, at);
  }
  for (const auto& [ready, late] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, true}}) {
    auto row = plan_.AddExtAct({.Project = project_->GetPrjID(), .Name = "External", .Ready = ready,
                                .StartDate = late ? view.Now - 1 : 0});
    const auto a = NVisualExtActAppearance(*row, context_, style_, view, {});
    const QPointF at = Next();
    const QRectF box(at, QSizeF(a.Width, a.Height));
    NVisualPaintShape(p, NVisualShapePath(style_, a.Shape, box), a.Symbol);
    Layer(p, a.Layer2, box);
    Layer(p, a.Layer3, box);
    Layer(p, a.Layer4, box);
    Label(p, a.Label, at);
  }
  p.end();
  int painted = 0;
  for (int y = 0; y < image.height(); y += 4) {
    for (int x = 0; x < image.width(); x += 4) painted += image.pixel(x, y) != 0xFFFAFAFAU ? 1 : 0;
  }
  // Reading every fourth pixel both ways gives 310 * 180 = 55800 samples, so the bound asks for
  // about 3.6 percent of them to differ from the background. That catches an empty picture, not a
  // wrong look.
  EXPECT_GT(painted, 2000);
  // Without the variable no file is written. With it the folder must already exist: save creates
  // none, and its false result fails the test.
  if (const char* folder = std::getenv("QUILLON_BOARD_SHOTS")) {
    EXPECT_TRUE(image.save(QDir(QString::fromLocal8Bit(folder)).filePath("board-symbols.png")));
  }
}

}  // namespace
}  // namespace quillon::test
