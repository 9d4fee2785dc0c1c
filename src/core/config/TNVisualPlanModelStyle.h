#pragma once

// The complete visual style of the planning board's plan model: sizes of the balls (activities),
// milestones, external activities and discrete risks, where dependency lines attach, fonts, colours
// and outlines for every state, the hexagonal pie menu's colours and symbol placement, and the
// pixel ranges of the board's floating tool buttons. Every value comes from the parameter table
// (NorvaneConfigParams.h).
//
// Owners (the planning board, the presentation view, the description overlay) each hold one
// record: ReadDefaults once at creation, then ReadStyle with the chosen style name ("Wide" or
// "Mind"), and ReadStyle again on every style change. Nothing is shared or cached between records.
//
// Colours are ARGB in 32 bits (the low 32 bits of GetConfigParamInt). Shapes are SVG path data drawn
// scaled into the target rectangle. Sizes and offsets are in board pixels.
//
// Threads: main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

struct TPointF {
  float X = 0;
  float Y = 0;
  bool operator==(const TPointF&) const = default;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

enum class TFontStyle : uint8_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

// A set of TFontStyle values.
struct TFontStyles {
  uint8_t Bits = 0;
  static TFontStyles Of(TFontStyle style) { return TFontStyles{static_cast<uint8_t>(style)}; }
  bool Contains(TFontStyle style) const { return (Bits & static_cast<uint8_t>(style)) != 0; }
  bool operator==(const TFontStyles&) const = default;
};

// Positions of the pie menu, the index of the 6-element arrays below.
enum class TPieMenuPosition : uint8_t { ExtAct, DiscRisk, Milestone, CheckPoint, Activity, StartPoint };
inline constexpr size_t kPieMenuPositions = 6;

struct TNVisualPlanModelStyle {
  double BallHeigth = 0;
  double BallWidth = 0;
  double TextWidth = 0;
  double TextHeight = 0;
  double FontSize = 0;
  std::string FontFamily;
  uint32_t FontColor = 0;
  uint32_t FontColorDone = 0;
  TFontStyles FontStyles;
  uint32_t DefaultColor = 0;
  uint32_t GreyColor = 0;
  bool UseGlow = false;
  uint32_t GlowColor = 0;
  uint32_t DeadlineColor = 0;
  uint32_t LateColor = 0;
  uint32_t TollgateColor = 0;
  TPointF ActSourcePoint;
  TPointF ActTargetPoint;
  float ConnectionPointSize = 0;
  uint32_t ConnectionPointColor = 0;
  uint32_t LineNormalColor = 0;
  uint32_t LineResolvedColor = 0;
  uint32_t LineStartOffsetColor = 0;
  uint32_t LineEndOffsetColor = 0;
  uint32_t ClickAreaColor = 0;
  std::string ActShape;
  std::string XShape;
  std::string OngoingShape;
  std::string TriangleShape;

  double MilestoneHeigth = 0;
  double MilestoneWidth = 0;
  bool MilestoneUseStroke = false;
  uint32_t MilestoneShapeColor = 0;
  TPointF MilestoneSourcePoint;
  TPointF MilestoneTargetPoint;
  std::string MilestoneShape;
  std::string MilestoneDoneShape;
  std::string MilestoneMissedDeadlineShape;
  std::string MilestoneRiskShape;
  int32_t MilestoneTextOffsetY = 0;
  std::string MilestoneDoneShape2;
  std::string MilestoneCheckShape2;
  std::string MilestoneCheckWaitingShape2;
  std::string MilestoneMissedDeadlineShape2;
  std::string MilestoneMissedDeadlineShape3;
  uint32_t MilestoneMissedDeadlineColor = 0;
  std::string MilestoneRiskShape2;
  std::string MilestoneRiskShape3;
  uint32_t MilestoneRiskColor = 0;
  std::string MilestoneClickShape;
  std::string StartPointClickShape;
  std::string StartPoint;
  uint32_t StartpointColor = 0;
  int32_t StartPointTextOffsetY = 0;
  std::string MilestonePrioPoint;
  uint32_t MilestonePrioPointColor = 0;

  double ExtActHeigth = 0;
  double ExtActWidth = 0;
  bool ExtActUseStroke = false;
  TPointF ExtActSourcePoint;
  TPointF ExtActTargetPoint;
  std::string ExtActShape;
  std::string ExtActShape2;
  std::string ExtActShape3;
  std::string ExtActShape4;
  uint32_t ExtActShapeColor2 = 0;
  uint32_t ExtActShapeColor3 = 0;
  uint32_t ExtActShapeColor4 = 0;
  std::string ExtActClickShape;
  uint32_t ExtActClickShapeColor = 0;
  std::string ExtActShapeDone;
  std::string ExtActShapeDone2;
  std::string ExtActShapeDone3;
  std::string ExtActShapeDone4;
  uint32_t ExtActShapeDoneColor = 0;
  uint32_t ExtActShapeDoneColor2 = 0;
  uint32_t ExtActShapeDoneColor3 = 0;
  uint32_t ExtActShapeDoneColor4 = 0;
  std::string ExtActShapeStarted2;
  std::string ExtActShapeStarted3;
  std::string ExtActShapeStarted4;
  uint32_t ExtActShapeStartedColor2 = 0;
  uint32_t ExtActShapeStartedColor3 = 0;
  uint32_t ExtActShapeStartedColor4 = 0;

  std::string DiscRiskShape;
  bool DiscRiskUseStroke = false;
  TPointF DiscRiskSourcePoint;
  TPointF DiscRiskTargetPoint;
  double DiscRiskWidth = 0;
  double DiscRiskHeigth = 0;
  uint32_t DiscRiskShapeColor = 0;
  int32_t DiscRiskTextOffsetY = 0;
  std::string DiscRiskDoneShape;
  uint32_t DiscRiskDoneColor = 0;
  std::string DiscRiskBorderShape;
  uint32_t DiscRiskBorderColor = 0;
  std::string DiscRiskOKShape1;
  uint32_t DiscRiskOKColor1 = 0;
  std::string DiscRiskOKShape2;
  uint32_t DiscRiskOKColor2 = 0;
  std::string DiscRiskOKShape3;
  uint32_t DiscRiskOKColor3 = 0;
  std::string DiscRiskFailShape1;
  uint32_t DiscRiskFailColor1 = 0;
  std::string DiscRiskFailShape2;
  uint32_t DiscRiskFailColor2 = 0;
  std::string DiscRiskFailShape3;
  uint32_t DiscRiskFailColor3 = 0;
  bool DiscRiskUseStem = false;
  std::string DiscRiskNormalShape1;
  uint32_t DiscRiskNormalColor1 = 0;
  std::string DiscRiskNormalShape2;
  uint32_t DiscRiskNormalColor2 = 0;
  std::string DiscRiskNormalShape3;
  uint32_t DiscRiskNormalColor3 = 0;
  double DiscRiskTextWidth = 0;
  double DiscRiskTextHeight = 0;
  double DiscRiskFontSize = 0;
  std::string DiscRiskFontFamily;
  TFontStyles DiscRiskFontStyles;
  TPoint DiscRiskTextPos;

  std::string HexagonXShape;
  std::string HexsegnormShape;
  uint32_t HexSegColorStart = 0;
  uint32_t HexSegColorAct = 0;
  uint32_t HexSegColorCheckpoint = 0;
  uint32_t HexSegColorMilestone = 0;
  uint32_t HexSegColorRisk = 0;
  uint32_t HexSegColorExtAct = 0;
  uint32_t HexCenterColor = 0;

  // Indexed by TPieMenuPosition.
  std::array<float, kPieMenuPositions> PieSymbolMoveX{};
  std::array<float, kPieMenuPositions> PieSymbolMoveY{};
  std::array<float, kPieMenuPositions> PieSymbolScale{};
  std::array<float, kPieMenuPositions> PieTextMoveX{};
  std::array<float, kPieMenuPositions> PieTextMoveY{};
  std::array<std::string, kPieMenuPositions> PieSymbolData;
  std::array<uint32_t, kPieMenuPositions> PieSymbolColor{};
  std::array<bool, kPieMenuPositions> PieSymbolLines{};
  std::array<uint32_t, kPieMenuPositions> PieSymbolLineColor{};
  std::array<std::string, kPieMenuPositions> PieSymbolL2Data;
  std::array<uint32_t, kPieMenuPositions> PieSymbolL2Color{};

  // Pixel ranges on the floating tool strip: the strip is hit between YStart and YEnd, a button
  // between its StartX and EndX.
  float ZephraTools_EnableBtnWidth = 0;
  float ZephraTools_YStart = 0;
  float ZephraTools_YEnd = 0;
  float ZephraTools_BtnDarkMode_StartX = 0;
  float ZephraTools_BtnDarkMode_EndX = 0;
  float ZephraTools_BtnSpaceOut_StartX = 0;
  float ZephraTools_BtnSpaceOut_EndX = 0;
  float ZephraTools_BtnSpaceIn_StartX = 0;
  float ZephraTools_BtnSpaceIn_EndX = 0;
  float ZephraTools_BtnStyle_StartX = 0;
  float ZephraTools_BtnStyle_EndX = 0;
  float ZephraTools_BtnZoomHome_StartX = 0;
  float ZephraTools_BtnZoomHome_EndX = 0;
  float ZephraTools_BtnZoomIn_StartX = 0;
  float ZephraTools_BtnZoomIn_EndX = 0;
  float ZephraTools_BtnZoomOut_StartX = 0;
  float ZephraTools_BtnZoomOut_EndX = 0;
  float ZephraTools_BtnSnap_StartX = 0;
  float ZephraTools_BtnSnap_EndtX = 0;
  float ZephraTools_BtnCenter_StartX = 0;
  float ZephraTools_BtnCenter_EndX = 0;

  // Fills every field from the keys without a style name; sets the numeric and flag pie-menu
  // arrays to 0 and false (the text arrays are left as they are); leaves FontStyles and
  // DiscRiskFontStyles untouched. Throws ConfigConvertError when a value does not convert.
  void ReadDefaults();
  // Overwrites the style-dependent fields from the keys made of StyleName and the key text (a
  // style name without keys gives the style defaults), reads the pie-menu arrays for positions 0
  // to 5, and sets DiscRiskFontStyles to bold. Other fields keep their values.
  void ReadStyle(std::string_view StyleName);

  bool operator==(const TNVisualPlanModelStyle&) const = default;
};

}  // namespace quillon
