#pragma once

// The program's palette and shape catalogue outside the planning board's own style: product
// colours, priority-list colours and fonts, resource-timeline colours, the outlines of the symbols
// used in trees, legends and lists, and the busy indicator's geometry. Every value comes from the
// parameter table (NorvaneConfigParams.h) with the defaults in the .cpp.
//
// Colours are ARGB in 32 bits: the low 32 bits of what GetConfigParamInt returns. Shapes are SVG
// path data drawn scaled into the target rectangle.
//
// Threads: main thread only. Every user calls CheckInit first and then reads the fields; the
// record is read once and never again (ResetConfigParams does not reset it).

#include <cstdint>
#include <string>

namespace quillon {

struct TQuillon_StyleConfig {
  bool HasBeenInited = false;
  bool DarkMode = false;

  uint32_t ColorQZK_Pink = 0;
  uint32_t ColorQZK_Peach = 0;
  uint32_t ColorQZK_Cyan = 0;
  uint32_t ColorQZK_Green = 0;
  uint32_t ColorQZK_Orange = 0;
  uint32_t ColorQZK_Yellow = 0;
  uint32_t ColorQZK_Grey = 0;
  uint32_t ColorQZK_Dark = 0;
  uint32_t ColorQZK_BG = 0;
  uint32_t ColorQZK_Front = 0;
  uint32_t ColorQZK_Text = 0;
  uint32_t ColorQZK_DefaultAct = 0;

  uint32_t ColorPrioListElementBG = 0;
  uint32_t ColorPrioListFont = 0;
  float PrioListNameFontSize = 0;
  bool PrioListNameFontBold = false;
  float PrioListNumberFontSize = 0;
  bool PrioListNumberFontBold = false;
  float PrioListProbFontSize = 0;
  bool PrioListProbFontBold = false;
  uint32_t ColorPrioListMonthBGOdd = 0;
  uint32_t ColorPrioListMonthBGEven = 0;
  uint32_t ColorPrioListMonthBGJanuary = 0;
  uint32_t ColorPrioListWeekDateSunday = 0;
  uint32_t ColorPrioListWeekBGSunday = 0;

  uint32_t ColorTimelineBGHolliday = 0;
  uint32_t ColorTimelineBGFree = 0;
  uint32_t ColorTimelineBGShort = 0;
  uint32_t ColorTimelineBGOvertime = 0;
  uint32_t ColorTimelineOvertime = 0;
  uint32_t ColorTimelineShort = 0;
  uint32_t ColorTimelineScheduled = 0;
  uint32_t ColorTimelineReserved = 0;
  uint32_t ColorTimelineBGReserved = 0;
  uint32_t ColorTimelineVacation = 0;
  uint32_t ColorTimelineVacationPrel = 0;
  uint32_t ColorTimelineVacationRequest = 0;
  uint32_t ColorTimelineUnavailable = 0;
  uint32_t ColorTimelineMarkedProject = 0;
  uint32_t ColorTimelineMarkedMilestone = 0;
  uint32_t ColorTimelineAvailabilityBase = 0;
  uint32_t ColorTimelineAvailabilityMixed = 0;
  uint32_t ColorTimelineHighLight = 0;
  uint32_t ColorTimelineActNoGroup = 0;

  std::string MilestoneShape;
  std::string MilestoneShapeCircle;
  std::string PrioPointChapeNoCircle;
  bool MilestoneUseStroke = false;
  uint32_t MilestoneShapeColor = 0;
  uint32_t DeadlineColor = 0;
  uint32_t TollgateColor = 0;
  std::string StartpointShape;
  uint32_t StartpointColor = 0;
  std::string MilestonePrioPointShape;
  uint32_t MilestonePrioPointColor = 0;
  std::string CircleArrowShape;
  std::string CircleReachedShape;
  uint32_t Color_Reached = 0;
  std::string PersonShape;
  std::string PersonShapeNoCircle;
  std::string ImaginaryPersonShape;
  std::string UnassignedPersonShape;
  std::string TeamPersonShape;
  std::string DiskRiskShapeCircle;
  std::string DiskRiskShapeNoCircle;
  std::string ProjectShapeCircle;
  std::string GroupShapeCircle;
  std::string ActivityShape;
  std::string ActivityShapeX;
  std::string ExtActShape;
  std::string WarningTriangleShape;
  std::string WarningTriangleShapeBig;
  uint32_t WarningColor = 0;
  std::string WarningFilledShape;
  std::string DiscRiskOkShape;
  std::string DiscRiskFailShape;
  std::string SmallArrowExpandShape;
  uint32_t SmallArrowExpandColor = 0;
  uint32_t ColorLumioDoneElementBG = 0;

  int32_t ProgressIndicator_BallCount = 0;
  int32_t ProgressIndicator_Diameter = 0;
  int32_t ProgressIndicator_Width = 0;
  int32_t ProgressIndicator_LineWidth = 0;

  // Fills every field from the parameter table, then DarkMode = false and HasBeenInited = true.
  // Throws ConfigConvertError when a value in the table does not convert.
  void ReadDefaults();
  // ReadDefaults unless HasBeenInited.
  void CheckInit();
  // Re-reads the six colours that differ on a dark background (the ".Dark" keys when switching on,
  // the normal keys when switching off) and stores the flag. Nothing happens when the flag is unchanged.
  void SetDarkMode(bool DarkModeActive);
};

// The program-wide record; zeroed until the first CheckInit.
TQuillon_StyleConfig& GlobalStyleConfig();

}  // namespace quillon
