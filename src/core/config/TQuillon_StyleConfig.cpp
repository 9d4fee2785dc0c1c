/*
 * Loads colours, fonts, shapes and progress-indicator sizes into one shared record and swaps six
 * of its colours between a light and a dark set. Small helpers ask the parameter table for a key,
 * passing a built-in default, and cast the answer to the field's type. A caller takes the record
 * from GlobalStyleConfig and runs CheckInit before reading it. SetDarkMode belongs after that,
 * because the load puts the light colours back and clears the dark flag.
 */
#include "core/config/TQuillon_StyleConfig.h"

#include "core/config/NorvaneConfigParams.h"
#include "core/config/NorvaneDefaultShapes.h"

namespace quillon {
namespace {

// Joined directly to the field name, so the trailing dot is needed: ColorQZK_BG is looked up as
// Quillon_StyleConfig.ColorQZK_BG.
constexpr std::string_view kPrefix = "Quillon_StyleConfig.";

// Takes the full key and adds no prefix. The cast keeps the low 32 bits, so a returned -16777216
// becomes 0xFF000000, opaque black.
uint32_t Color(std::string_view key, uint32_t defaultValue) {
  return static_cast<uint32_t>(GetConfigParamInt(key, defaultValue));
}

uint32_t StyleColor(std::string_view field, uint32_t defaultValue) {
  return Color(std::string(kPrefix).append(field), defaultValue);
}

float StyleFloat(std::string_view field, float defaultValue) {
  return static_cast<float>(GetConfigParamFloat(std::string(kPrefix).append(field), defaultValue));
}

bool StyleBool(std::string_view field, bool defaultValue) {
  return GetConfigParamBool(std::string(kPrefix).append(field), defaultValue);
}

int32_t StyleInt(std::string_view field, int32_t defaultValue) {
  return static_cast<int32_t>(GetConfigParamInt(std::string(kPrefix).append(field), defaultValue));
}

// The key is used whole, without the prefix. Callers that name no default get the square, and the
// path text is not parsed here.
std::string Shape(std::string_view key, std::string_view defaultValue = kShapeSquare) {
  return GetConfigParamString(key, defaultValue);
}

// The colours that differ on a dark background: field, key, dark default, light default.
struct TDarkModeColor {
  // A pointer to member, so one constant row can address the field in whichever record SetDarkMode
  // runs on.
  uint32_t TQuillon_StyleConfig::*Field;
  std::string_view Key;
  uint32_t DarkDefault;
  // Must equal the default ReadDefaults uses for the same field, or switching dark mode on and off
  // again would leave a different colour than the first load gave.
  uint32_t LightDefault;
};

// SetDarkMode walks this table, so a new row is enough to make another colour switchable. The last
// row keeps the RGB part F8F9FB and changes only alpha, from 0xFF to 0x20, about 13 percent.
constexpr TDarkModeColor kDarkModeColors[] = {
    {&TQuillon_StyleConfig::ColorPrioListMonthBGOdd, "ColorPrioListMonthBGOdd", 0xFF323232, 0x080000FF},
    {&TQuillon_StyleConfig::ColorPrioListMonthBGEven, "ColorPrioListMonthBGEven", 0xFF303030, 0x00FFFFFF},
    {&TQuillon_StyleConfig::ColorPrioListMonthBGJanuary, "ColorPrioListMonthBGJanuary", 0xFF303038, 0x100000FF},
    {&TQuillon_StyleConfig::ColorQZK_Text, "ColorQZK_Text", 0xFFFFFFFF, 0xFF000000},
    {&TQuillon_StyleConfig::ColorQZK_BG, "ColorQZK_BG", 0xFF323232, 0xFFF0F0F0},
    {&TQuillon_StyleConfig::ColorPrioListElementBG, "ColorPrioListElementBG", 0x20F8F9FB, 0xFFF8F9FB},
};

}  // namespace

// Uses the light keys and defaults, so running it again in dark mode returns the six switchable
// colours to light. The quoted keys decide what is found in the table: a field can be renamed, but
// its key must stay as stored.
void TQuillon_StyleConfig::ReadDefaults() {
  ColorQZK_Pink = StyleColor("ColorQZK_Pink", 0xFFB88AC6);
  ColorQZK_Peach = StyleColor("ColorQZK_Peach", 0xFFCA93AD);
  ColorQZK_Cyan = StyleColor("ColorQZK_Cyan", 0xFF8ABEC6);
  ColorQZK_Green = StyleColor("ColorQZK_Green", 0xFFB8D3B3);
  ColorQZK_Orange = StyleColor("ColorQZK_Orange", 0xFFF7CA88);
  ColorQZK_Yellow = StyleColor("ColorQZK_Yellow", 0xFFFFA5FF);
  ColorQZK_Grey = StyleColor("ColorQZK_Grey", 0xFFBABABA);
  ColorQZK_Dark = StyleColor("ColorQZK_Dark", 0xFF7C7C84);
  ColorQZK_BG = StyleColor("ColorQZK_BG", 0xFFF0F0F0);
  ColorQZK_Front = StyleColor("ColorQZK_Front", 0xFF767063);
  ColorQZK_Text = StyleColor("ColorQZK_Text", 0xFF000000);
  ColorQZK_DefaultAct = Color("NVisualPlanModel.DefaultColor", 0xFF000000);

  ColorPrioListElementBG = StyleColor("ColorPrioListElementBG", 0xFFF8F9FB);
  ColorPrioListFont = StyleColor("ColorPrioListFont", 0xFF000000);
  PrioListNameFontSize = StyleFloat("PrioListNameFontSize", 12);
  PrioListNameFontBold = StyleBool("PrioListNameFontBold", false);
  PrioListNumberFontSize = StyleFloat("PrioListNumberFontSize", 14);
  PrioListNumberFontBold = StyleBool("PrioListNumberFontBold", true);
  PrioListProbFontSize = StyleFloat("PrioListProbFontSize", 12);
  PrioListProbFontBold = StyleBool("PrioListProbFontBold", true);
  ColorPrioListMonthBGOdd = StyleColor("ColorPrioListMonthBGOdd", 0x080000FF);
  ColorPrioListMonthBGEven = StyleColor("ColorPrioListMonthBGEven", 0x00FFFFFF);
  ColorPrioListMonthBGJanuary = StyleColor("ColorPrioListMonthBGJanuary", 0x100000FF);
  ColorPrioListWeekDateSunday = StyleColor("ColorPrioListWeekDateSunday", 0xFFFF0000);
  ColorPrioListWeekBGSunday = StyleColor("ColorPrioListWeekBGSunday", 0x10FF0000);

  // The leading 0x2C is alpha 44 of 255, about 17 percent, so this tint and the next three let
  // what lies beneath show through.
  ColorTimelineBGHolliday = StyleColor("ColorTimelineBGHolliday", 0x2CBF4C69);
  ColorTimelineBGFree = StyleColor("ColorTimelineBGFree", 0x2CB88AC6);
  ColorTimelineBGShort = StyleColor("ColorTimelineBGShort", 0x2CF7CA88);
  ColorTimelineBGOvertime = StyleColor("ColorTimelineBGOvertime", 0x2CF7CA88);
  ColorTimelineOvertime = StyleColor("ColorTimelineOvertime", 0x10FF0000);
  ColorTimelineShort = StyleColor("ColorTimelineShort", 0x10FF0000);
  ColorTimelineScheduled = StyleColor("ColorTimelineScheduled", 0xFF6EA564);
  ColorTimelineReserved = StyleColor("ColorTimelineReserved", 0xFF8ABEC6);
  ColorTimelineBGReserved = StyleColor("ColorTimelineBGReserved", 0xFF8ABEC6);
  ColorTimelineVacation = StyleColor("ColorTimelineVacation", 0xFFCA93AD);
  ColorTimelineVacationPrel = StyleColor("ColorTimelineVacationPrel", 0xFFCA93AD);
  ColorTimelineVacationRequest = StyleColor("ColorTimelineVacationRequest", 0xC33A5BFF);
  ColorTimelineUnavailable = StyleColor("ColorTimelineUnavailable", 0xFF000000);
  ColorTimelineMarkedProject = StyleColor("ColorTimelineMarkedProject", 0xFFB88AC6);
  ColorTimelineMarkedMilestone = StyleColor("ColorTimelineMarkedMilestone", 0xFFB88AC6);
  ColorTimelineAvailabilityBase = StyleColor("ColorTimelineAvailabilityBase", 0xFFB8D3B3);
  ColorTimelineAvailabilityMixed = StyleColor("ColorTimelineAvailabilityMixed", 0xFF000000);
  ColorTimelineHighLight = StyleColor("ColorTimelineHighLight", 0xC0EF9510);
  ColorTimelineActNoGroup = StyleColor("ColorTimelineActNoGroup", 0xA0808080);

  // In this block only Color_Reached and ColorLumioDoneElementBG get the style prefix; the other
  // keys are passed whole.
  MilestoneShape = Shape("RuziZVisualPlanModel.MilestoneShape");
  MilestoneShapeCircle = Shape("MilestoneShapeCircle");
  PrioPointChapeNoCircle = Shape("PrioPointChapeNoCircle");
  MilestoneUseStroke = GetConfigParamBool("RuziZVisualPlanModel.MilestoneUseStroke", true);
  MilestoneShapeColor = Color("RuziZVisualPlanModel.MilestoneShapeColor", 0xFF000000);
  DeadlineColor = Color("RuziZVisualPlanModel.DeadlineColor", 0xFF000000);
  TollgateColor = Color("RuziZVisualPlanModel.TollgateColor", 0xA0808080);
  StartpointShape = Shape("StartPointShape");
  StartpointColor = Color("StartPointColor", 0xFF000000);
  MilestonePrioPointShape = Shape("NVisualPlanModel.MilestonePrioPoint", kShapeStar);
  MilestonePrioPointColor = Color("NVisualPlanModel.MilestonePrioPointColor", 0xFFF7CA88);
  CircleArrowShape = Shape("CircleArrowShape");
  CircleReachedShape = Shape("CircleReachedShape");
  Color_Reached = StyleColor("Color_Reached", 0xFFB8D3B3);
  PersonShape = Shape("PersonShape");
  PersonShapeNoCircle = Shape("PersonShapeNoCircle");
  ImaginaryPersonShape = Shape("ImaginaryPersonShape");
  UnassignedPersonShape = Shape("UnassignedPersonShape");
  TeamPersonShape = Shape("TeamPersonShape");
  DiskRiskShapeCircle = Shape("DiskRiskShapeCircle");
  DiskRiskShapeNoCircle = Shape("DiskRiskShapeNoCircle");
  ProjectShapeCircle = Shape("ProjectShapeCircle");
  GroupShapeCircle = Shape("GroupShapeCircle");
  ActivityShape = Shape("ActivityShape");
  ActivityShapeX = Shape("ActivityShapeX");
  ExtActShape = Shape("ExtActShape");
  WarningTriangleShape = Shape("WarningTriangleShape", kShapeWarningTriangle);
  WarningTriangleShapeBig = Shape("WarningTriangleShapeBig", kShapeWarningTriangle);
  WarningColor = Color("WarningColor", 0xFFE4810E);
  WarningFilledShape = Shape("WarningFilledShape");
  DiscRiskOkShape = Shape("DiscRiskOkShape");
  DiscRiskFailShape = Shape("DiscRiskFailShape");
  SmallArrowExpandShape = Shape("SmallArrowExpandShape");
  SmallArrowExpandColor = Color("SmallArrowExpandColor", 0xFF000000);
  ColorLumioDoneElementBG = StyleColor("ColorLumioDoneElementBG", 0xFFF8FFF8);

  ProgressIndicator_BallCount = StyleInt("ProgressIndicator_BallCount", 5);
  ProgressIndicator_Diameter = StyleInt("ProgressIndicator_Diameter", 14);
  ProgressIndicator_Width = StyleInt("ProgressIndicator_Width", 120);
  ProgressIndicator_LineWidth = StyleInt("ProgressIndicator_LineWidth", 2);

  // Cleared because light values were just loaded; left at true, it would make a later
  // SetDarkMode(true) return early with light colours in place.
  DarkMode = false;
  // Set last: when a conversion throws during the first load, this stays false and the next
  // CheckInit starts over.
  HasBeenInited = true;
}

void TQuillon_StyleConfig::CheckInit() {
  if (!HasBeenInited) ReadDefaults();
}

void TQuillon_StyleConfig::SetDarkMode(bool DarkModeActive) {
  if (DarkModeActive == DarkMode) return;
  for (const TDarkModeColor& color : kDarkModeColors) {
    // For ColorQZK_BG, switching on asks for Quillon_StyleConfig.ColorQZK_BG.Dark and falls back
    // to 0xFF323232; switching off asks for the key without .Dark and falls back to 0xFFF0F0F0.
    this->*color.Field = DarkModeActive ? StyleColor(std::string(color.Key) + ".Dark", color.DarkDefault)
                                        : StyleColor(color.Key, color.LightDefault);
  }
  // Stored after the loop, so if a read throws, the flag still holds the old mode and the same
  // call can be repeated instead of returning early.
  DarkMode = DarkModeActive;
}

// The static local is built on the first call, and later calls return the same object. Nothing is
// loaded here; that is left to CheckInit.
TQuillon_StyleConfig& GlobalStyleConfig() {
  static TQuillon_StyleConfig record;
  return record;
}

}  // namespace quillon
