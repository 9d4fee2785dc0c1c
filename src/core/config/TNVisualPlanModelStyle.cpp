/*
 * Fills a plan model style record from the parameter table, pairing the keys with the defaults to
 * use when the table has no value. Both entry points wrap a key prefix in a reader, pass it to one
 * shared routine and then set the fields of their own pass. ReadDefaults has to run before
 * ReadStyle, because FontFamily, GlowColor, the PieMenu colours and the tool ranges are read only
 * there. Getters append a missing key with its default to the in-memory table, so when two reads
 * use one key, the first default decides for both until the table is reset.
 */
#include "core/config/TNVisualPlanModelStyle.h"

#include "core/config/NorvaneConfigParams.h"
#include "core/config/NorvaneDefaultShapes.h"

namespace quillon {
namespace {

// Reads keys made of a prefix (a style name, or nothing) and the key text.
class TStyleKeyReader {
 public:
  // Copies the prefix into a string, so the caller's view need not outlive the constructor.
  explicit TStyleKeyReader(std::string_view prefix) : Prefix(prefix) {}

  double Double(std::string_view key, double defaultValue) const {
    return GetConfigParamFloat(Key(key), defaultValue);
  }
  float Float(std::string_view key, float defaultValue) const {
    // The float default widens to double without loss and the result is narrowed back, so a table
    // value such as 0,1 ends up as the nearest float.
    return static_cast<float>(GetConfigParamFloat(Key(key), defaultValue));
  }
  // The caller keeps the low 32 bits of the 64-bit value as the ARGB colour.
  uint32_t Color(std::string_view key, int64_t defaultValue) const {
    // Hex defaults from 0x80000000 up are unsigned and widen to positive 64-bit numbers:
    // 0xFF000000 goes in as 4278190080 and the cast gives the same bits back. A table value of
    // -16777216 yields that colour too, since the cast works modulo 2^32.
    return static_cast<uint32_t>(GetConfigParamInt(Key(key), defaultValue));
  }
  int32_t Int(std::string_view key, int32_t defaultValue) const {
    // The cast keeps the low 32 bits without a range check, so a table value beyond int32_t wraps:
    // 4294967296 becomes 0.
    return static_cast<int32_t>(GetConfigParamInt(Key(key), defaultValue));
  }
  bool Bool(std::string_view key, bool defaultValue) const { return GetConfigParamBool(Key(key), defaultValue); }
  // Returns the value with its blanks. A default such as kShapeDiamond, which ends in a blank,
  // therefore reads back unchanged once it has been appended to the table.
  std::string Text(std::string_view key, std::string_view defaultValue) const {
    return GetConfigParamString(Key(key), defaultValue);
  }

 private:
  // Joins the two parts with no separator: prefix "Mind" and "NVisualPlanModel.BallWidth" give
  // "MindNVisualPlanModel.BallWidth". The lookup ignores ASCII case, so "mind" finds the same
  // line.
  std::string Key(std::string_view key) const { return Prefix + std::string(key); }
  // Empty for the bare keys, otherwise the style name exactly as the caller passed it.
  std::string Prefix;
};

// Selects between the two sets of defaults and, for the line colours and the risk border shape,
// between two key texts. It is passed separately because the reader does not expose its prefix.
enum class TReadMode : uint8_t { Defaults, Style };

// The default of MilestoneMissedDeadlineColor and MilestoneRiskColor when a named style lacks the
// key: a 64-bit number whose low 32 bits ($90984539) are the colour.
constexpr int64_t kStyleMissedDeadlineDefault = 0x4290984539;

// The fields both ReadDefaults and ReadStyle read under the same key text. The defaults differ
// between the two only where `mode` is looked at.
void ReadSharedFields(TNVisualPlanModelStyle& s, const TStyleKeyReader& r, TReadMode mode) {
  // The differing defaults below only show when the key is missing or empty. A style without its
  // own line gets the default written here, not the value of the bare key: with no "Wide" line
  // BallWidth is 150, even if the table sets the bare key to 60.
  const bool style = mode == TReadMode::Style;
  // Fields are assigned one at a time, so a ConfigConvertError partway leaves the earlier fields
  // with new values and the later ones with their old values. The key texts, spelling included,
  // must match the table's lines; a key spelled differently is simply a missing key and yields the
  // default.
  s.BallHeigth = r.Double("NVisualPlanModel.BallHeigth", 50);
  s.BallWidth = r.Double("NVisualPlanModel.BallWidth", style ? 150 : 50);
  s.TextWidth = r.Double("NVisualPlanModel.TextWidth", 150);
  s.TextHeight = r.Double("NVisualPlanModel.TextHeight", 50);
  s.FontSize = r.Double("NVisualPlanModel.FontSize", 14);
  s.DefaultColor = r.Color("NVisualPlanModel.DefaultColor", style ? 0xA0808080 : 0xA08CB884);
  s.UseGlow = r.Bool("NVisualPlanModel.UseGlow", true);
  s.DeadlineColor = r.Color("NVisualPlanModel.DeadlineColor", 0xFF000000);
  s.LateColor = r.Color("NVisualPlanModel.LateColor", 0xFF00FF00);
  s.TollgateColor = r.Color("NVisualPlanModel.TollgateColor", style ? 0xFFFFFFFF : 0xA0808080);
  // Only Y is read for the activity, milestone and ExtAct attachment points, so their X keeps the
  // value it had, 0 in a new record. The default 25 is half the default BallHeigth of 50, but
  // nothing links them: a table that changes the height has to change the points as well.
  s.ActSourcePoint.Y = r.Float("NVisualPlanModel.ActSourcePoint.Y", 25);
  s.ActTargetPoint.Y = r.Float("NVisualPlanModel.ActTargetPoint.Y", -25);
  // A named style reads the line colours under keys ending in ".Y" (only "Mind" ships them).
  s.LineNormalColor = r.Color(style ? "NVisualPlanModel.LineNormalColor.Y" : "NVisualPlanModel.LineNormalColor",
                              0x70000000);
  // As with LineNormalColor, a style line that lacks the ".Y" ending is not seen here, and the
  // default 0x10000000 applies.
  s.LineResolvedColor = r.Color(
      style ? "NVisualPlanModel.LineResolvedColor.Y" : "NVisualPlanModel.LineResolvedColor", 0x10000000);
  // The default 0 has an alpha byte of 0, which is fully transparent in ARGB.
  s.ClickAreaColor = r.Color("NVisualPlanModel.ClickAreaColor", 0);
  s.ActShape = r.Text("NVisualPlanModel.ActShape", kShapeCircle);

  s.MilestoneHeigth = r.Double("NVisualPlanModel.MilestoneHeigth", 40);
  s.MilestoneWidth = r.Double("NVisualPlanModel.MilestoneWidth", 40);
  s.MilestoneUseStroke = r.Bool("NVisualPlanModel.MilestoneUseStroke", true);
  s.MilestoneShapeColor = r.Color("NVisualPlanModel.MilestoneShapeColor", 0xFF000000);
  // The key says "Milesone" while the field says "Milestone". A table line is found only under the
  // key's spelling, so code and table have to change together.
  s.MilestoneSourcePoint.Y = r.Float("NVisualPlanModel.MilesoneSourcePoint.Y", 20);
  s.MilestoneTargetPoint.Y = r.Float("NVisualPlanModel.MilesoneTargetPoint.Y", -20);
  s.MilestoneShape = r.Text("NVisualPlanModel.MilestoneShape", kShapeSquare);
  s.MilestoneDoneShape = r.Text("NVisualPlanModel.MilestoneDoneShape", kShapeSquare);
  s.MilestoneMissedDeadlineShape = r.Text("NVisualPlanModel.MilestoneMissedDeadlineShape", kShapeSquare);
  s.MilestoneRiskShape = r.Text("NVisualPlanModel.MilestoneRiskShape", kShapeSquare);
  s.MilestoneTextOffsetY = r.Int("NVisualPlanModel.MilestoneTextOffsetY", 0);
  s.MilestoneDoneShape2 = r.Text("NVisualPlanModel.MilestoneDoneShape2", kShapeCheckMark);
  s.MilestoneCheckShape2 = r.Text("NVisualPlanModel.MilestoneCheckShape2", kShapeCheckMark);
  s.MilestoneCheckWaitingShape2 = r.Text("NVisualPlanModel.MilestoneCheckWaitingShape2", kShapeSquare);
  s.MilestoneMissedDeadlineShape2 = r.Text("NVisualPlanModel.MilestoneMissedDeadlineShape2", kShapeOpenArc);
  s.MilestoneMissedDeadlineShape3 =
      r.Text("NVisualPlanModel.MilestoneMissedDeadlineShape3", kShapeExclamationMark);
  // Both branches become int64_t, so the style default keeps its upper bits until Color cuts them
  // off. If the key is missing, the first read below appends the whole number; the risk colour
  // then finds that line and is cut to the same 0x90984539.
  const int64_t missedDeadlineDefault = style ? kStyleMissedDeadlineDefault : 0xFFC33A5B;
  s.MilestoneMissedDeadlineColor = r.Color("NVisualPlanModel.MilestoneMissedDeadlineColor", missedDeadlineDefault);
  s.MilestoneRiskShape2 = r.Text("NVisualPlanModel.MilestoneRiskShape2", kShapeSquare);
  s.MilestoneRiskShape3 = r.Text("NVisualPlanModel.MilestoneRiskShape3", kShapeSquare);
  // Read under the missed-deadline key on purpose: the two states share one colour.
  s.MilestoneRiskColor = r.Color("NVisualPlanModel.MilestoneMissedDeadlineColor", missedDeadlineDefault);
  s.MilestoneClickShape = r.Text("NVisualPlanModel.MilestoneClickShape", kShapeSquare);
  s.StartPointClickShape = r.Text("NVisualPlanModel.StartPointClickShape", kShapeSquare);
  s.StartPoint = r.Text("NVisualPlanModel.StartPoint", kShapeSquare);
  s.StartpointColor = r.Color("NVisualPlanModel.StartpointColor", 0xFFFFFFFF);
  s.StartPointTextOffsetY = r.Int("NVisualPlanModel.StartPointTextOffsetY", 0);
  s.MilestonePrioPoint = r.Text("NVisualPlanModel.MilestonePrioPoint", kShapeStar);
  s.MilestonePrioPointColor = r.Color("NVisualPlanModel.MilestonePrioPointColor", 0xFFF7CA88);

  s.ExtActHeigth = r.Double("NVisualPlanModel.ExtActHeigth", 40);
  s.ExtActWidth = r.Double("NVisualPlanModel.ExtActWidth", 40);
  s.ExtActUseStroke = r.Bool("NVisualPlanModel.ExtActUseStroke", true);
  s.ExtActSourcePoint.Y = r.Float("NVisualPlanModel.ExtActSourcePoint.Y", 20);
  s.ExtActTargetPoint.Y = r.Float("NVisualPlanModel.ExtActTargetPoint.Y", -20);
  s.ExtActShape = r.Text("NVisualPlanModel.ExtActShape", kShapeRoundedSquare);
  s.ExtActShape2 = r.Text("NVisualPlanModel.ExtActShape2", kShapeSquare);
  s.ExtActShape3 = r.Text("NVisualPlanModel.ExtActShape3", kShapeSquare);
  s.ExtActShape4 = r.Text("NVisualPlanModel.ExtActShape4", kShapeSquare);
  s.ExtActShapeColor2 = r.Color("NVisualPlanModel.ExtActShapeColor2", 0xFFF7CA88);
  s.ExtActShapeColor3 = r.Color("NVisualPlanModel.ExtActShapeColor3", 0xFFF7CA88);
  s.ExtActShapeColor4 = r.Color("NVisualPlanModel.ExtActShapeColor4", 0xFFF7CA88);
  // The click area has the outline of the symbol itself.
  s.ExtActClickShape = r.Text("NVisualPlanModel.ExtActShape", kShapeRoundedSquare);
  // Without a table value, a style makes the click area fully transparent, while the bare defaults
  // give it an opaque colour.
  s.ExtActClickShapeColor = r.Color("NVisualPlanModel.ExtActClickShapeColor", style ? 0 : 0xFFF7CA88);
  s.ExtActShapeDone = r.Text("NVisualPlanModel.ExtActShapeDone", kShapeRoundedSquare);
  s.ExtActShapeDone2 = r.Text("NVisualPlanModel.ExtActShapeDone2", kShapeSquare);
  s.ExtActShapeDone3 = r.Text("NVisualPlanModel.ExtActShapeDone3", kShapeSquare);
  s.ExtActShapeDone4 = r.Text("NVisualPlanModel.ExtActShapeDone4", kShapeSquare);
  s.ExtActShapeDoneColor = r.Color("NVisualPlanModel.ExtActShapeDoneColor", 0);
  s.ExtActShapeDoneColor2 = r.Color("NVisualPlanModel.ExtActShapeDoneColor2", 0xFFF7CA88);
  s.ExtActShapeDoneColor3 = r.Color("NVisualPlanModel.ExtActShapeDoneColor3", 0xFFF7CA88);
  s.ExtActShapeDoneColor4 = r.Color("NVisualPlanModel.ExtActShapeDoneColor4", 0xFFF7CA88);
  s.ExtActShapeStarted2 = r.Text("NVisualPlanModel.ExtActShapeStarted2", kShapeSquare);
  s.ExtActShapeStarted3 = r.Text("NVisualPlanModel.ExtActShapeStarted3", kShapeSquare);
  s.ExtActShapeStarted4 = r.Text("NVisualPlanModel.ExtActShapeStarted4", kShapeSquare);
  s.ExtActShapeStartedColor2 = r.Color("NVisualPlanModel.ExtActShapeStartedColor2", 0xFFF7CA88);
  s.ExtActShapeStartedColor3 = r.Color("NVisualPlanModel.ExtActShapeStartedColor3", 0xFFF7CA88);
  s.ExtActShapeStartedColor4 = r.Color("NVisualPlanModel.ExtActShapeStartedColor4", 0xFFF7CA88);
  if (style) {
    // A named style reads the ExtAct attachment points a second time; the result is the same.
    s.ExtActSourcePoint.Y = r.Float("NVisualPlanModel.ExtActSourcePoint.Y", 20);
    s.ExtActTargetPoint.Y = r.Float("NVisualPlanModel.ExtActTargetPoint.Y", -20);
  }

  s.DiscRiskShape = r.Text("NVisualPlanModel.DiscRiskShape", kShapeDiamond);
  s.DiscRiskUseStroke = r.Bool("NVisualPlanModel.DiscRiskUseStroke", true);
  // Unlike the other attachment points, these read X as well. The default 75 is half the default
  // DiscRiskWidth of 150, and the target's -25 is half the default height of 50, negated.
  s.DiscRiskSourcePoint.X = r.Float("NVisualPlanModel.DiscRiskSourcePoint.X", 75);
  s.DiscRiskSourcePoint.Y = r.Float("NVisualPlanModel.DiscRiskSourcePoint.Y", 0);
  s.DiscRiskTargetPoint.X = r.Float("NVisualPlanModel.DiscRiskTargetPoint.X", 0);
  s.DiscRiskTargetPoint.Y = r.Float("NVisualPlanModel.DiscRiskTargetPoint.Y", -25);
  s.DiscRiskWidth = r.Double("NVisualPlanModel.DiscRiskWidth", 150);
  s.DiscRiskHeigth = r.Double("NVisualPlanModel.DiscRiskHeigth", 50);
  // Has to stay ahead of the DiscRiskDoneColor read, which uses the same key with the opposite
  // default. With the key missing, a style appends 0 here and both colours become 0. With an empty
  // line nothing is appended, so the shape colour is 0 and the done colour 0xFFF7CA88.
  s.DiscRiskShapeColor = r.Color("NVisualPlanModel.DiscRiskShapeColor", style ? 0 : 0xFFF7CA88);
  s.DiscRiskTextOffsetY = r.Int("NVisualPlanModel.DiscRiskTextOffsetY", 0);
  s.DiscRiskDoneShape = r.Text("NVisualPlanModel.DiscRiskDoneShape", kShapeDiamond);
  // Read under the shape colour's key on purpose. When the table lacks that key, the line the read
  // above appended is found here, so the done colour then equals the shape colour.
  s.DiscRiskDoneColor = r.Color("NVisualPlanModel.DiscRiskShapeColor", style ? 0xFFF7CA88 : 0);
  // Only the chosen branch runs, so ReadDefaults neither reads nor appends the DiscRiskBorderShape
  // key. Its border repeats the key and default of DiscRiskDoneShape and so gets the same outline.
  s.DiscRiskBorderShape = style ? r.Text("NVisualPlanModel.DiscRiskBorderShape", kShapeDoubleDiamondOutline)
                                : r.Text("NVisualPlanModel.DiscRiskDoneShape", kShapeDiamond);
  s.DiscRiskBorderColor = r.Color("NVisualPlanModel.DiscRiskBorderColor", 0xFFC33A5B);
  s.DiscRiskOKShape1 = r.Text("NVisualPlanModel.DiscRiskOKShape1", kShapeDiamond);
  s.DiscRiskOKColor1 = r.Color("NVisualPlanModel.DiscRiskOKColor1", 0xFFF7CA88);
  s.DiscRiskOKShape2 = r.Text("NVisualPlanModel.DiscRiskOKShape2", kShapeDiamond);
  s.DiscRiskOKColor2 = r.Color("NVisualPlanModel.DiscRiskOKColor2", 0xFFF7CA88);
  s.DiscRiskOKShape3 = r.Text("NVisualPlanModel.DiscRiskOKShape3", kShapeDiamond);
  s.DiscRiskOKColor3 = r.Color("NVisualPlanModel.DiscRiskOKColor3", 0xFFF7CA88);
  s.DiscRiskFailShape1 = r.Text("NVisualPlanModel.DiscRiskFailShape1", kShapeDiamond);
  s.DiscRiskFailColor1 = r.Color("NVisualPlanModel.DiscRiskFailColor1", 0xFFF7CA88);
  s.DiscRiskFailShape2 = r.Text("NVisualPlanModel.DiscRiskFailShape2", kShapeDiamond);
  s.DiscRiskFailColor2 = r.Color("NVisualPlanModel.DiscRiskFailColor2", 0xFFF7CA88);
  s.DiscRiskFailShape3 = r.Text("NVisualPlanModel.DiscRiskFailShape3", kShapeDiamond);
  s.DiscRiskFailColor3 = r.Color("NVisualPlanModel.DiscRiskFailColor3", 0xFFF7CA88);
  s.DiscRiskNormalShape1 = r.Text("NVisualPlanModel.DiscRiskNormalShape1", kShapeDiamond);
  s.DiscRiskNormalColor1 = r.Color("NVisualPlanModel.DiscRiskNormalColor1", 0xFFF7CA88);
  s.DiscRiskNormalShape2 = r.Text("NVisualPlanModel.DiscRiskNormalShape2", kShapeDiamond);
  s.DiscRiskNormalColor2 = r.Color("NVisualPlanModel.DiscRiskNormalColor2", 0xFFF7CA88);
  s.DiscRiskNormalShape3 = r.Text("NVisualPlanModel.DiscRiskNormalShape3", kShapeDiamond);
  s.DiscRiskNormalColor3 = r.Color("NVisualPlanModel.DiscRiskNormalColor3", style ? 0xFFF7CA88 : 0xFF71C33A);
  s.DiscRiskTextWidth = r.Double("NVisualPlanModel.DiscRiskTextWidth", 30);
  s.DiscRiskTextHeight = r.Double("NVisualPlanModel.DiscRiskTextHeight", 10);
  s.DiscRiskFontSize = r.Double("NVisualPlanModel.DiscRiskFontSize", 8);
  s.DiscRiskFontFamily = r.Text("NVisualPlanModel.DiscRiskFontFamily", "");
  // Whole numbers, because DiscRiskTextPos is a TPoint; the attachment points above are TPointF
  // and go through Float.
  s.DiscRiskTextPos.X = r.Int("NVisualPlanModel.DiscRiskTextPos.X", -18);
  s.DiscRiskTextPos.Y = r.Int("NVisualPlanModel.DiscRiskTextPos.Y", -20);

  // Both read the connection points without a style name.
  const TStyleKeyReader plain("");
  // Because the prefix is left out, a style change reads the same two lines again, and a line such
  // as "MindNVisualPlanModel.ConnectionPointSize" has no effect.
  s.ConnectionPointSize = plain.Float("NVisualPlanModel.ConnectionPointSize", 7);
  s.ConnectionPointColor = plain.Color("NVisualPlanModel.ConnectionPointColor", 0xFFFFFFFF);
}

}  // namespace

// Runs the shared reads first, then the fields that ReadStyle does not read. Apart from the
// pie-menu arrays, what is set after the shared call stays in force through later style changes.
void TNVisualPlanModelStyle::ReadDefaults() {
  const TStyleKeyReader r("");
  ReadSharedFields(*this, r, TReadMode::Defaults);

  FontFamily = r.Text("NVisualPlanModel.FontFamily", "");
  FontColor = r.Color("NVisualPlanModel.FontColor", 0xFF000000);
  FontColorDone = r.Color("NVisualPlanModel.FontColorDone", 0xA0000000);
  GreyColor = r.Color("NVisualPlanModel.GreyColor", 0xA0808080);
  GlowColor = r.Color("NVisualPlanModel.GlowColor", 0xFF000000);
  LineStartOffsetColor = r.Color("NVisualPlanModel.LineStartOffsetColor", 0x70FF0000);
  LineEndOffsetColor = r.Color("NVisualPlanModel.LineEndOffsetColor", 0x700070FF);
  // These three keys carry no "NVisualPlanModel." part; adding it would make the lookup miss their
  // lines.
  XShape = r.Text("XShape", kShapeSquare);
  OngoingShape = r.Text("OngoingShape", kShapeSquare);
  TriangleShape = r.Text("TriangleShape", kShapeSquare);
  DiscRiskUseStem = r.Bool("NVisualPlanModel.DiscRiskUseStem", true);

  HexagonXShape = r.Text("NVisualPlanModel.HexagonXShape", kShapeHexagonCross);
  HexsegnormShape = r.Text("NVisualPlanModel.HexsegnormShape", kShapeHexagonSegment);
  HexSegColorStart = r.Color("PieMenu.HexSegColorStart", 0xFFFFFFFF);
  HexSegColorAct = r.Color("PieMenu.HexSegColorAct", 0xFF00FF00);
  HexSegColorCheckpoint = r.Color("PieMenu.HexSegColorCheckpoint", 0xFFFFFF00);
  HexSegColorMilestone = r.Color("PieMenu.HexSegColorMilestone", 0xFF000000);
  HexSegColorRisk = r.Color("PieMenu.HexSegColorRisk", 0xFFFF0000);
  HexSegColorExtAct = r.Color("PieMenu.HexSegColorExtAct", 0xFF0000FF);
  HexCenterColor = r.Color("PieMenu.HexCenterColor", 0xFFFF0000);

  // Clears what an earlier ReadStyle may have left in these arrays. The scale is 0 as well, so
  // usable symbol placement comes only from a following ReadStyle.
  PieSymbolMoveX.fill(0);
  PieSymbolMoveY.fill(0);
  PieSymbolScale.fill(0);
  PieTextMoveX.fill(0);
  PieTextMoveY.fill(0);
  PieSymbolColor.fill(0);
  PieSymbolLines.fill(false);
  PieSymbolLineColor.fill(0);
  PieSymbolL2Color.fill(0);

  // The tool keys equal the field names, including "EndtX" in the snap button's key. The ranges
  // are independent absolute values, so widening one button does not move its neighbours: zoom in
  // ends at 437 by default and zoom out starts at 439, whatever the table sets for the other.
  ZephraTools_EnableBtnWidth = r.Float("ZephraTools_EnableBtnWidth", 40);
  ZephraTools_YStart = r.Float("ZephraTools_YStart", 5);
  ZephraTools_YEnd = r.Float("ZephraTools_YEnd", 34);
  ZephraTools_BtnDarkMode_StartX = r.Float("ZephraTools_BtnDarkMode_StartX", 57);
  ZephraTools_BtnDarkMode_EndX = r.Float("ZephraTools_BtnDarkMode_EndX", 103);
  ZephraTools_BtnSpaceOut_StartX = r.Float("ZephraTools_BtnSpaceOut_StartX", 118);
  ZephraTools_BtnSpaceOut_EndX = r.Float("ZephraTools_BtnSpaceOut_EndX", 209);
  ZephraTools_BtnSpaceIn_StartX = r.Float("ZephraTools_BtnSpaceIn_StartX", 223);
  ZephraTools_BtnSpaceIn_EndX = r.Float("ZephraTools_BtnSpaceIn_EndX", 307);
  ZephraTools_BtnStyle_StartX = r.Float("ZephraTools_BtnStyle_StartX", 321);
  ZephraTools_BtnStyle_EndX = r.Float("ZephraTools_BtnStyle_EndX", 350);
  ZephraTools_BtnZoomHome_StartX = r.Float("ZephraTools_BtnZoomHome_StartX", 365);
  ZephraTools_BtnZoomHome_EndX = r.Float("ZephraTools_BtnZoomHome_EndX", 394);
  ZephraTools_BtnZoomIn_StartX = r.Float("ZephraTools_BtnZoomIn_StartX", 409);
  ZephraTools_BtnZoomIn_EndX = r.Float("ZephraTools_BtnZoomIn_EndX", 437);
  ZephraTools_BtnZoomOut_StartX = r.Float("ZephraTools_BtnZoomOut_StartX", 439);
  ZephraTools_BtnZoomOut_EndX = r.Float("ZephraTools_BtnZoomOut_EndX", 468);
  ZephraTools_BtnSnap_StartX = r.Float("ZephraTools_BtnSnap_StartX", 231);
  ZephraTools_BtnSnap_EndtX = r.Float("ZephraTools_BtnSnap_EndtX", 269);
  ZephraTools_BtnCenter_StartX = r.Float("ZephraTools_BtnCenter_StartX", 263);
  ZephraTools_BtnCenter_EndX = r.Float("ZephraTools_BtnCenter_EndX", 292);
}

// A name containing "=" makes the first key invalid, so ConfigConvertError is thrown before any
// field changes. An empty name reads the bare keys, where defaults appended by ReadDefaults are
// found first: BallWidth then stays 50 instead of taking the style default 150.
void TNVisualPlanModelStyle::ReadStyle(std::string_view StyleName) {
  const TStyleKeyReader r(StyleName);
  ReadSharedFields(*this, r, TReadMode::Style);

  for (size_t i = 0; i < kPieMenuPositions; ++i) {
    // Builds the one-digit key ending, which holds only while there are at most ten positions. The
    // digit is the TPieMenuPosition value, so "MindPieSymbolMoveX3" belongs to CheckPoint;
    // reordering the enum would attach the table's lines to other symbols.
    const std::string digit(1, static_cast<char>('0' + i));
    PieSymbolMoveX[i] = r.Float("PieSymbolMoveX" + digit, 0);
    PieSymbolMoveY[i] = r.Float("PieSymbolMoveY" + digit, 0);
    PieSymbolScale[i] = r.Float("PieSymbolScale" + digit, 0);
    PieTextMoveX[i] = r.Float("PieTextMoveX" + digit, 0);
    PieTextMoveY[i] = r.Float("PieTextMoveY" + digit, 0);
    // A missing or empty line gives an empty string, which replaces the path data of the previous
    // style. The zero and false defaults in this loop do the same for the other arrays, so nothing
    // carries over from one style to the next.
    PieSymbolData[i] = r.Text("PieSymbolData" + digit, "");
    PieSymbolColor[i] = r.Color("PieSymbolColor" + digit, 0);
    PieSymbolLines[i] = r.Bool("PieSymbolLines" + digit, false);
    PieSymbolLineColor[i] = r.Color("PieSymbolLineColor" + digit, 0);
    PieSymbolL2Data[i] = r.Text("PieSymbolL2Data" + digit, "");
    PieSymbolL2Color[i] = r.Color("PieSymbolL2Color" + digit, 0);
  }
  // Fixed in code rather than read from the table. It replaces the whole set, so any other font
  // style in it is dropped.
  DiscRiskFontStyles = TFontStyles::Of(TFontStyle::Bold);
}

}  // namespace quillon
