/*
 * Builds the fixed inputs that appearance tests hand to the look functions: a style record and the
 * view settings. Many colours carry a running number in their low byte, so a wrong colour in a
 * failed comparison points to the field it was read from. Sizes are chosen to give easy sums, such
 * as a ball of 60 by 50 with a reference size of 40. Expected values in the tests are worked out
 * from these numbers, so changing one here can break tests elsewhere.
 */
#pragma once

// A board style record with round, distinct values, so the appearance tests can say which field a
// look came from, and view settings at a fixed date (Wednesday 2026-03-11, noon).

#include "core/DateTime.h"
#include "core/config/TNVisualPlanModelStyle.h"
#include "views/board/symbols/NVisualSymbolLook.h"

namespace quillon::test {

inline TNVisualPlanModelStyle BoardTestStyle() {
  TNVisualPlanModelStyle s;
  s.BallHeigth = 50;
  s.BallWidth = 60;
  s.TextWidth = 150;
  s.TextHeight = 40;
  s.FontSize = 14;
  s.FontColor = 0xFF000001;
  s.FontColorDone = 0xA0000002;
  s.DefaultColor = 0xA0111111;
  s.GreyColor = 0xA0808080;
  s.UseGlow = true;
  s.GlowColor = 0xFF0000FF;
  s.DeadlineColor = 0xCDA61B3D;
  s.LateColor = 0xFF00FF00;
  s.TollgateColor = 0xB3F5B356;
  // Connection points are offsets from the symbol's centre: 25 is half the ball height of 50, so
  // the source sits on the bottom edge and the target on the top edge.
  s.ActSourcePoint = {0, 25};
  s.ActTargetPoint = {0, -25};
  s.ConnectionPointSize = 8;
  s.MilestoneHeigth = 80;
  s.MilestoneWidth = 90;
  s.MilestoneUseStroke = false;
  s.MilestoneShapeColor = 0xB340A3B0;
  s.MilestoneSourcePoint = {0, 30};
  s.MilestoneTargetPoint = {0, -30};
  s.MilestoneTextOffsetY = 7;
  s.MilestoneMissedDeadlineColor = 0xCD000003;
  s.StartpointColor = 0xCD787878;
  s.StartPointTextOffsetY = -30;
  s.MilestonePrioPointColor = 0xB3000004;
  s.ExtActHeigth = 53;
  s.ExtActWidth = 60;
  s.ExtActUseStroke = false;
  s.ExtActSourcePoint = {0, 20};
  s.ExtActTargetPoint = {0, -20};
  s.ExtActShapeColor2 = 0;
  s.ExtActShapeColor3 = 0xCD000005;
  s.ExtActShapeColor4 = 1;
  s.ExtActShapeDoneColor = 0xFF000006;
  s.ExtActShapeDoneColor2 = 0;
  s.ExtActShapeDoneColor3 = 0xCD000007;
  s.ExtActShapeDoneColor4 = 1;
  s.ExtActShapeStartedColor2 = 0x60FFFFFF;
  s.ExtActShapeStartedColor3 = 0xCD000008;
  s.ExtActShapeStartedColor4 = 1;
  s.DiscRiskUseStroke = false;
  s.DiscRiskSourcePoint = {75, 0};
  s.DiscRiskTargetPoint = {0, -25};
  s.DiscRiskWidth = 150;
  s.DiscRiskHeigth = 50;
  s.DiscRiskShapeColor = 0;
  s.DiscRiskBorderColor = 0xCD000009;
  s.DiscRiskOKColor1 = 0xCC00000A;
  s.DiscRiskOKColor2 = 0xCC00000B;
  s.DiscRiskOKColor3 = 0xCC00000C;
  s.DiscRiskFailColor1 = 0xCC00000D;
  s.DiscRiskFailColor2 = 0xCC00000E;
  s.DiscRiskFailColor3 = 0xCC00000F;
  s.DiscRiskNormalColor1 = 0xCC000010;
  s.DiscRiskNormalColor2 = 0xCC000011;
  s.DiscRiskNormalColor3 = 0xCC000012;
  s.DiscRiskUseStem = true;
  s.DiscRiskTextWidth = 30;
  s.DiscRiskTextHeight = 10;
  s.DiscRiskFontSize = 8;
  s.DiscRiskTextPos = {-21, -18};
  return s;
}

// Noon of Wednesday 2026-03-11.
inline TDateTime BoardTestNow() { return EncodeDate(2026, 3, 11) + 0.5; }

// Fields not set here keep their defaults; tests change the returned copy. The centre shifts row
// positions: a 60 by 50 ball at row position (10, -20) gets its corner at (980, 455).
inline TNVisualViewSettings BoardTestView(TNVisualPlanModelMode mode = NVPMMode_NORMAL,
                                          TNVisualPlanColorMode colour = NVPCMode_NORMAL) {
  TNVisualViewSettings view;
  view.VisualMode = mode;
  view.ColorMode = colour;
  view.ActivityReferenceSize = 40;
  view.Now = BoardTestNow();
  view.CenterX = 1000;
  view.CenterY = 500;
  return view;
}

}  // namespace quillon::test
