// Where the description overlay puts its panels for hosts of several sizes.

#include <gtest/gtest.h>

#include <QLabel>

#include "views/overlay/DescriptionOverlayFormat.h"
#include "views/overlay/DescriptionOverlayGeometry.h"

namespace quillon::test {
namespace {

// Checks the overlay's calculations against tables: each row holds an input and the expected
// result, and one parameterised test per table runs its rows. The first two tables pass host sizes
// to the functions that place the lone main panel and a pair of panels. The third turns
// descriptions into one-line previews, and a plain test at the end covers the label styles. A
// row's name becomes the suffix of its test, so GoogleTest needs it to be unique within the table
// and free of blanks and punctuation.
struct OverlayMainAreaCase {
  const char* Name;
  QSizeF Host;
  QRectF Expected;
};

class OverlayMainAreaTest : public ::testing::TestWithParam<OverlayMainAreaCase> {};

TEST_P(OverlayMainAreaTest, IsCentredAndNeverTallerThanTheTallestPanel)
{
  const OverlayMainAreaCase& c = GetParam();
  EXPECT_EQ(DescriptionOverlay_CalcMainArea(c.Host, 720), c.Expected) << c.Name;
}

// At full width the left edge is (1400 - 720) / 2 = 340. On a height of 1000 the 5 % margins of 50
// leave 900, which is below the cap of 1166.4 (1.62 x 720), so the margins decide; on 1400 the cap
// does.
INSTANTIATE_TEST_SUITE_P(
    Hosts, OverlayMainAreaTest,
    ::testing::Values(OverlayMainAreaCase{"Wide1400x1000", {1400, 1000}, QRectF(QPointF(340, 50), QPointF(1060, 950))},
                      // (1400 - 1166.4) / 2 = 116.8 rounds to 117, more than 5 % (70).
                      OverlayMainAreaCase{"Tall1400x1400", {1400, 1400}, QRectF(QPointF(340, 117), QPointF(1060, 1283))},
                      // Narrow: 30 from either side.
                      OverlayMainAreaCase{"Narrow700x600", {700, 600}, QRectF(QPointF(30, 30), QPointF(670, 570))}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct OverlaySideAreaCase {
  const char* Name;
  QSizeF Host;
  bool Project;
  // Width wanted for the right panel; the panel gets less when the host has no room for it.
  double D;
  // False when the host is too narrow for two panels. L is then empty and R holds the area of the
  // lone panel, so both rectangles are compared in that case too.
  bool Result;
  QRectF L;
  QRectF R;
};

class OverlaySideAreasTest : public ::testing::TestWithParam<OverlaySideAreaCase> {};

TEST_P(OverlaySideAreasTest, SplitsTheHostBetweenBothPanels)
{
  const OverlaySideAreaCase& c = GetParam();
  QRectF l, r;
  EXPECT_EQ(DescriptionOverlay_CalcSideAreas(c.Host, c.Project, c.D, l, r), c.Result) << c.Name;
  EXPECT_EQ(l, c.L) << c.Name;
  EXPECT_EQ(r, c.R) << c.Name;
}

// A pair needs 60 for gaps, 20 at either edge and 20 between: 720 + 720 + 60 fills 1500 exactly,
// and 1000 leaves 940, or 470 each. The limit of 840 is those 60 plus twice the minimum of 390.
// Spare room goes to the edges: 2100 - (720 + 20 + 1300) = 60, so the left panel starts at 30.
INSTANTIATE_TEST_SUITE_P(
    Hosts, OverlaySideAreasTest,
    ::testing::Values(
        // Project information of an activity on a wide host: both 720 wide, from 20 and 760.
        OverlaySideAreaCase{"ActivityInfoOn1500", {1500, 1000}, false, 720, true, QRectF(20, 50, 720, 900),
                     QRectF(760, 50, 720, 900)},
        // 1000 wide: 600 and 340 first; 340 is below 390, so both become 470.
        OverlaySideAreaCase{"ActivityInfoOn1000", {1000, 1000}, false, 720, true, QRectF(20, 50, 470, 900),
                     QRectF(510, 50, 470, 900)},
        // A project's left panel is 720 wide: 1000 leaves 220 for the right one, so both 470.
        OverlaySideAreaCase{"ProjectInfoOn1000", {1000, 1000}, true, 720, true, QRectF(20, 50, 470, 900),
                     QRectF(510, 50, 470, 900)},
        // Progress panel (1300) beside the main panel on a 2100 host: 720 + 1300 fit.
        OverlaySideAreaCase{"ProgressOn2100", {2100, 1000}, false, 1300, true, QRectF(30, 50, 720, 900),
                     QRectF(770, 50, 1300, 900)},
        // Below 840 no side panel opens.
        OverlaySideAreaCase{"TooNarrow", {800, 1000}, false, 720, false, QRectF(), QRectF(QPointF(40, 50), QPointF(760, 950))}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct OverlayPreviewCase {
  const char* Name;
  QString Description;
  // Permits the hint without forcing it: a description of a single line gets none, even when it is
  // cut.
  bool AddHint;
  QString Expected;
};

class DescriptionPreviewTest : public ::testing::TestWithParam<OverlayPreviewCase> {};

TEST_P(DescriptionPreviewTest, ShowsTheFirstLine)
{
  const OverlayPreviewCase& c = GetParam();
  EXPECT_EQ(MakeDescriptionPreview(c.Description, c.AddHint), c.Expected) << c.Name;
}

const QString kPreviewHint = QStringLiteral("\n... [Right click for full description]");

// The line is cut to 60 characters before the heading marker goes: "# " and 68 letters are cut to
// "# " and 58, and 58 remain. A marker counts only with a blank after it, and lines end at the
// line feed alone, which is why the carriage return survives.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DescriptionPreviewTest,
    ::testing::Values(
        OverlayPreviewCase{"HeadingOfTwoLines", QStringLiteral("## Plan\nmore"), true, QStringLiteral("Plan") + kPreviewHint},
        OverlayPreviewCase{"OneLongLineWithoutHint", QString(80, QChar(u'a')), true, QString(60, QChar(u'a'))},
        OverlayPreviewCase{"LongHeadingCountsTheMarker", QStringLiteral("# ") + QString(68, QChar(u'b')) + QStringLiteral("\nx"),
                    false, QString(58, QChar(u'b'))},
        OverlayPreviewCase{"Empty", QString(), true, QString()},
        OverlayPreviewCase{"CarriageReturnStays", QStringLiteral("Line\r\nnext"), false, QStringLiteral("Line\r")},
        OverlayPreviewCase{"NumberSignWithoutBlank", QStringLiteral("#Plan\nx"), false, QStringLiteral("#Plan")},
        OverlayPreviewCase{"ThirdLevelHeading", QStringLiteral("### Deep\nx"), true, QStringLiteral("Deep") + kPreviewHint}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(DescriptionOverlayFormatStyle, SetsSizeWeightAndCentresOnlyForKnownStyles)
{
  struct Case {
    TDescriptionOverlayFormat_Style Style;
    int Size;
    QFont::Weight Weight;
  };
  for (const Case c : {Case{DOFS_Title, 24, QFont::Black}, Case{DOFS_SubTitle, 16, QFont::Bold},
                       Case{DOFS_CenterInfo, 14, QFont::DemiBold}}) {
    QLabel label;
    // Starts on the left so that the centring expected below can come only from the call.
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetDescriptionOverlayFormatStyle(label, c.Style);
    // QFont gives -1 here for a font sized in points, so this also proves that the size is set in
    // pixels.
    EXPECT_EQ(label.font().pixelSize(), c.Size) << int(c.Style);
    EXPECT_EQ(label.font().weight(), c.Weight) << int(c.Style);
    EXPECT_EQ(label.alignment(), Qt::AlignHCenter | Qt::AlignTop) << int(c.Style);
  }
  QLabel label;
  label.setAlignment(Qt::AlignLeft);
  const QFont before = label.font();
  // A value outside the known styles must leave both font and alignment as they were.
  SetDescriptionOverlayFormatStyle(label, TDescriptionOverlayFormat_Style(7));
  EXPECT_EQ(label.font(), before);
  EXPECT_EQ(label.alignment(), Qt::AlignLeft);
}

}  // namespace
}  // namespace quillon::test
