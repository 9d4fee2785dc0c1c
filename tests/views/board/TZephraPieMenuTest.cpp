#include <gtest/gtest.h>

#include <QPolygonF>

#include <string>

#include "views/board/scene/NVisualPlanModelTheme.h"
#include "views/board/scene/NVisualPlanRules.h"
#include "views/board/scene/TZephraPieMenu.h"

namespace quillon::test {
namespace {

struct TPieStyleCase {
  const char* Name;
  TNVisualPlanModelStyle Style;
};

std::vector<TPieStyleCase> PieStyleCases() {
  TNVisualPlanModelStyle huge = ReadNVisualPlanModelTheme(false, "Mind").Style;
  // Symbols far larger than a wedge, one of them flat.
  huge.BallWidth = huge.BallHeigth = 400;
  huge.MilestoneWidth = 300;
  huge.MilestoneHeigth = 30;
  huge.DiscRiskWidth = huge.DiscRiskHeigth = 150;
  huge.PieSymbolScale.fill(0.9F);
  return {{"Mind", ReadNVisualPlanModelTheme(false, "Mind").Style},
          {"Wide", ReadNVisualPlanModelTheme(false, "Wide").Style},
          {"Plain", ReadNVisualPlanModelTheme(true, "").Style},
          {"HugeSymbols", huge}};
}

bool Inside(const QPolygonF& Wedge, const QRectF& Box) {
  for (const QPointF& corner : {Box.topLeft(), Box.topRight(), Box.bottomLeft(), Box.bottomRight()})
    if (!Wedge.containsPoint(corner, Qt::OddEvenFill)) return false;
  return true;
}

// Each symbol and caption lies inside its own wedge, so nothing overlaps a neighbour or spills out
// of the ring; a symbol fits its box and does not cover its caption.
TEST(ZephraPieMenuLayout, SymbolsAndCaptionsStayInsideTheirWedges) {
  for (const TPieStyleCase& c : PieStyleCases()) {
    TZephraPieMenu menu(c.Style);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(std::string(c.Name) + " segment " + std::to_string(i));
      const QRectF symbol = menu.SymbolBox(i);
      const QRectF caption = menu.CaptionBox(i);
      EXPECT_GT(symbol.width(), 0);
      EXPECT_GT(symbol.height(), 0);
      EXPECT_LE(std::max(symbol.width(), symbol.height()), TZephraPieMenu::SymbolBoxSide + 1e-9);
      EXPECT_GT(caption.width(), 10);
      EXPECT_FALSE(symbol.intersects(caption));
      const QPolygonF wedge = menu.WedgeOutline(i);
      EXPECT_TRUE(Inside(wedge, symbol)) << "symbol " << symbol.x() << "," << symbol.y() << " " << symbol.width()
                                         << "x" << symbol.height();
      EXPECT_TRUE(Inside(wedge, caption)) << "caption " << caption.x() << "," << caption.y() << " " << caption.width()
                                          << "x" << caption.height();
    }
  }
}

// The hit test's sectors and the drawn wedges agree: a symbol's centre reports its own segment.
TEST(ZephraPieMenuLayout, EachSymbolSitsInTheSectorThatReportsIt) {
  using enum TZephraPieMenuResult;
  const TZephraPieMenuResult results[6] = {ZephraPie_EXTACT,     ZephraPie_DISKRISK, ZephraPie_MILESTONE,
                                           ZephraPie_CHECKPOINT, ZephraPie_ACTIVITY, ZephraPie_STARTPOINT};
  TZephraPieMenu menu(ReadNVisualPlanModelTheme(false, "Mind").Style);
  for (int i = 0; i < 6; ++i) {
    const TZephraPieMenuHit hit = ZephraPieMenu_HitTest(menu.SymbolBox(i).center(), QPointF(0, 0), 200);
    EXPECT_TRUE(hit.Hit) << i;
    EXPECT_EQ(hit.Result, results[i]) << i;
  }
}

// A symbol in its segment's own colour would be invisible: it turns white at its own opacity;
// symbols that stand out keep their colour.
TEST(ZephraPieMenuLayout, SymbolsStandOutFromTheirSegments) {
  TNVisualPlanModelStyle style = ReadNVisualPlanModelTheme(false, "Mind").Style;
  style.HexSegColorAct = 0xFF8CB884;
  style.DefaultColor = 0xA08CB884;     // the activity segment's colour: turns white
  style.HexSegColorExtAct = 0xFF787878;  // and on the grey external segment it stands out
  style.HexSegColorStart = 0xFFBABABA;
  style.StartpointColor = 0xCDB0C0B0;  // within a small distance of the start segment's grey
  style.PieSymbolColor.fill(0);
  TZephraPieMenu menu(style);
  EXPECT_EQ(menu.SymbolColour(4), 0xA0FFFFFFU);
  EXPECT_EQ(menu.SymbolColour(0), 0xA08CB884U);
  EXPECT_EQ(menu.SymbolColour(5), 0xCDFFFFFFU);
}

// Proportions survive the fitting: a flat symbol stays flat, a small one keeps its size.
TEST(ZephraPieMenuLayout, SymbolsKeepTheirProportions) {
  TNVisualPlanModelStyle style = ReadNVisualPlanModelTheme(false, "").Style;
  style.PieSymbolScale.fill(0);
  style.BallWidth = 40;  // 40 x 44 at the default half scale: 20 x 22, within the box
  style.BallHeigth = 44;
  style.MilestoneWidth = 300;  // 150 x 30 at half scale: fitted to the box's width
  style.MilestoneHeigth = 60;
  TZephraPieMenu menu(style);
  EXPECT_DOUBLE_EQ(menu.SymbolBox(4).width(), 20);
  EXPECT_DOUBLE_EQ(menu.SymbolBox(4).height(), 22);
  EXPECT_DOUBLE_EQ(menu.SymbolBox(5).width(), TZephraPieMenu::SymbolBoxSide);
  EXPECT_DOUBLE_EQ(menu.SymbolBox(5).height(), TZephraPieMenu::SymbolBoxSide / 5);
}

}  // namespace
}  // namespace quillon::test
