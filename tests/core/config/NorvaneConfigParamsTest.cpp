/*
 * Exercises the typed configuration getters over the shipped table and over small tables given as
 * text. The getters share one process-wide table, which is loaded by the first read after a reset.
 * A key the table lacks is appended as a line holding the caller's default, and later reads find
 * that line. Reads therefore change state, and many tests compare the line count before and after
 * them. The fixture reloads the table around each test, so appended lines do not leak into the
 * next one.
 */
#include "core/config/NorvaneConfigParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "ConfigParamsTestSupport.h"

namespace quillon {
namespace {

using test::ConfigParamsFixture;

class NorvaneConfigParamsTest : public ConfigParamsFixture {};

// Compares whole lines, letter case included. A getter would stop at the first match and might
// append a line itself, so duplicates and absent lines are checked by counting.
size_t CountLines(const std::string& line) {
  const auto lines = GetConfigParamsLines();
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// A C++ locale whose numbers use a decimal comma and a point for thousands, as a German user's would.
struct CommaDecimals final : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string is one character of value 3, meaning groups of three digits. A stream using this
  // locale would print 1234.5 as "1.234,5", a form that must not end up in the table.
  std::string do_grouping() const override { return "\3"; }
};

// Installs comma-decimal C++ and (where the system has one) C locales for its lifetime.
class ScopedCommaLocale {
 public:
  // std::locale::global returns the locale it replaces, so this one initialiser both installs the
  // new locale and saves the old one. The new std::locale takes ownership of the facet, which is
  // why nothing deletes it.
  ScopedCommaLocale() : previous_(std::locale::global(std::locale(std::locale::classic(), new CommaDecimals))) {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer. The loop then stops at the first name the system knows; if there is none,
    // the C locale stays as it was.
    previousC_ = current ? current : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
      if (std::setlocale(LC_NUMERIC, name)) break;
  }
  ~ScopedCommaLocale() {
    // Order matters: making a named C++ locale global also calls setlocale for all categories, so
    // the saved LC_NUMERIC name has to be put back afterwards.
    std::locale::global(previous_);
    std::setlocale(LC_NUMERIC, previousC_.c_str());
  }

 private:
  std::locale previous_;
  std::string previousC_;
};

// A locale whose decimal separator is a point, the opposite of the table's.
struct PointDecimals final : std::numpunct<char> {
  char do_decimal_point() const override { return '.'; }
};

TEST_F(NorvaneConfigParamsTest, FloatsUseTheDecimalCommaWhateverTheLocale) {
  {
    ScopedCommaLocale comma;
    // Reloads so that reading the table, and not just converting its values, happens under the
    // comma locale.
    ResetConfigParams();
    // The default 9 differs from the shipped 0,3, so a fallback to the default would show.
    EXPECT_DOUBLE_EQ(GetConfigParamFloat("NVisualPlanModel.FinderAni.Duration", 9), 0.3);
    EXPECT_DOUBLE_EQ(GetConfigParamFloat("NVisualPlanModel.Surface.Width", 0), 7071.06781186548);
    EXPECT_EQ(GetConfigParamInt("NVisualPlanModel.Surface.Height", 0), 5000);
    // The appended default is written with the decimal comma too, not with the locale's grouping.
    EXPECT_DOUBLE_EQ(GetConfigParamFloat("Test.CommaLocale.Default", 1234.5), 1234.5);
    EXPECT_EQ(CountLines("Test.CommaLocale.Default=1234,5"), 1u);
  }
  // The global locale outlives the test, so it is restored by hand at the end. The checks in
  // between are EXPECTs, since a failing ASSERT would return before that.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new PointDecimals));
  ResetConfigParams();
  EXPECT_DOUBLE_EQ(GetConfigParamFloat("NVisualPlanModel.FinderAni.Duration", 9), 0.3);
  EXPECT_DOUBLE_EQ(GetConfigParamFloat("NVisualPlanModel.PanAni.Duration", 9), 0.5);
  std::locale::global(previous);
}

// The expected value is 64 bits wide because colours such as 4294638330 exceed the largest
// int32_t.
struct LookupCase {
  const char* name;
  const char* key;
  int64_t expected;
};

class ShippedIntegerLookupTest : public ConfigParamsFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ShippedIntegerLookupTest, FindsTheShippedValue) {
  // The default -12345 is not an expected value in any row, so a key that is not found cannot pass
  // by accident.
  EXPECT_EQ(GetConfigParamInt(GetParam().key, -12345), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedIntegerLookupTest,
    ::testing::Values(
        LookupCase{"LetterCaseIgnored", "nvisualplanmodel.ballwidth", 50},
        LookupCase{"FirstOfTwoSpellingsWins", "RuziZVisualPlanModel.StartPointColor", 0xCD787878},
        LookupCase{"BothSpellingsAreOneKey", "RuziZVisualPlanModel.StartpointColor", 0xCD787878},
        LookupCase{"DecimalColour", "BrightTheme.Surface.Color", 4294638330},
        LookupCase{"DarkSurface", "DarkTheme.Surface.Color", 4281479730},
        LookupCase{"HalfTransparentBlack", "NVisualPlanModel.Finder.Color", 2147483648},
        LookupCase{"FinderRadius", "NVisualPlanModel.Finder.Radius", 250},
        LookupCase{"ConnectionPointSize", "NVisualPlanModel.ConnectionPointSize", 7},
        LookupCase{"NegativeNumber", "WideNVisualPlanModel.StartPointTextOffsetY", -30},
        LookupCase{"ExtActColourOne", "WideNVisualPlanModel.ExtActShapeColor4", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each boolean default is the opposite of the shipped value. The string getter hands out the raw
// text, so the duration keeps its comma.
TEST_F(NorvaneConfigParamsTest, ReadsBooleansAndTexts) {
  EXPECT_FALSE(GetConfigParamBool("DarkTheme", true));
  EXPECT_TRUE(GetConfigParamBool("WideNVisualPlanModel.UseGlow", false));
  EXPECT_FALSE(GetConfigParamBool("MindNVisualPlanModel.MilestoneUseStroke", true));
  EXPECT_EQ(GetConfigParamString("NVisualPlanModel.FinderAni.Duration", ""), "0,3");
}

TEST_F(NorvaneConfigParamsTest, MissingKeyAppendsItsDefaultWhichTheNextCallFinds) {
  const size_t before = GetConfigParamsLines().size();
  EXPECT_EQ(GetConfigParamInt("Test.Unknown.Key", 7), 7);
  const auto lines = GetConfigParamsLines();
  ASSERT_EQ(lines.size(), before + 1);
  EXPECT_EQ(lines.back(), "Test.Unknown.Key=7");
  // Found in the table now: a different default no longer matters.
  EXPECT_EQ(GetConfigParamInt("Test.Unknown.Key", 99), 7);
  EXPECT_EQ(GetConfigParamsLines().size(), before + 1);

  EXPECT_TRUE(GetConfigParamBool("Test.Unknown.Flag", true));
  EXPECT_EQ(GetConfigParamsLines().back(), "Test.Unknown.Flag=True");
  // The blank at the end of the default must survive both the return and the stored line.
  EXPECT_EQ(GetConfigParamString("Test.Unknown.Text", "a b "), "a b ");
  EXPECT_EQ(GetConfigParamsLines().back(), "Test.Unknown.Text=a b ");
  EXPECT_DOUBLE_EQ(GetConfigParamFloat("Test.Unknown.Float", 0.25), 0.25);
  EXPECT_EQ(GetConfigParamsLines().back(), "Test.Unknown.Float=0,25");
  // Reads the "0,25" stored two steps earlier, so the default 3 is ignored.
  EXPECT_DOUBLE_EQ(GetConfigParamFloat("Test.Unknown.Float", 3), 0.25);
}

// Style records re-read their keys on every style change: the table must not grow each time.
TEST_F(NorvaneConfigParamsTest, EmptyValueGivesTheDefaultEveryTimeAndAppendsNothing) {
  const size_t before = GetConfigParamsLines().size();
  EXPECT_EQ(GetConfigParamString("NVisualPlanModel.FontFamily", "Arial"), "Arial");
  // A second, different default proves that the first one was not stored: the key exists with
  // nothing after its equals sign, and that text stays empty.
  EXPECT_EQ(GetConfigParamString("NVisualPlanModel.FontFamily", "Helvetica"), "Helvetica");
  EXPECT_EQ(GetConfigParamsLines().size(), before);
}

// The first read appends "Test.Empty.Default=". The other eleven find that line, take its empty
// value as a request for the default, and must not append again.
TEST_F(NorvaneConfigParamsTest, MissingKeyWithAnEmptyDefaultIsStoredOnce) {
  const size_t before = GetConfigParamsLines().size();
  for (int read = 0; read < 12; ++read) EXPECT_EQ(GetConfigParamString("Test.Empty.Default", ""), "");
  EXPECT_EQ(GetConfigParamsLines().size(), before + 1);
  EXPECT_EQ(CountLines("Test.Empty.Default="), 1u);
}

// Lines are split at the first equals sign. Storing key "A=2" with default "x" would give "A=2=x",
// which reads back as key "A" with value "2=x", so such keys are refused before the table is
// touched.
TEST_F(NorvaneConfigParamsTest, KeyHoldingAnEqualsSignIsRefusedAndChangesNothing) {
  UseTable("A=1\n");
  EXPECT_THROW(GetConfigParamString("A=2", "x"), ConfigConvertError);
  EXPECT_THROW(GetConfigParamInt("B=", 3), ConfigConvertError);
  EXPECT_EQ(GetConfigParamsLines(), std::vector<std::string>{"A=1"});
  EXPECT_EQ(GetConfigParamInt("A", 0), 1);
}

TEST_F(NorvaneConfigParamsTest, EveryFloatDefaultReadsBackFromTheTable) {
  // An empty table is not a missing one: it loads without an error and simply has no keys.
  UseTable("");
  const double values[] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  int n = 0;
  for (const double value : values) {
    // Each value gets its own key, because a reused key would return the value stored in the
    // previous round.
    const std::string key = "Test.Float" + std::to_string(n++);
    EXPECT_EQ(GetConfigParamFloat(key, value), value);
    // The first read only returns the default. This one, with default 0, has to convert the text
    // that was stored.
    EXPECT_EQ(GetConfigParamFloat(key, 0), value) << key;
  }
  EXPECT_TRUE(std::isnan(GetConfigParamFloat("Test.NaN", std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(GetConfigParamFloat("Test.NaN", 0)));
}

TEST_F(NorvaneConfigParamsTest, ResetDropsTheAppendedDefaults) {
  const size_t shipped = GetConfigParamsLines().size();
  EXPECT_EQ(GetConfigParamInt("Test.Reset.Key", 7), 7);
  ResetConfigParams();
  EXPECT_EQ(GetConfigParamsLines().size(), shipped);
  EXPECT_EQ(CountLines("Test.Reset.Key=7"), 0u);
  // Returns 8 because the line holding 7 went away with the reset; the key is missing again and
  // takes the new default.
  EXPECT_EQ(GetConfigParamInt("Test.Reset.Key", 8), 8);
}

TEST_F(NorvaneConfigParamsTest, ValuesWithATrailingBlankRaiseTheConversionError) {
  for (const char* key : {"RuziZVisualPlanModel.WrongNeedsToFixColor1", "RuziZVisualPlanModel.RiskSymbolColor2"}) {
    // The expected message is built from the table's own text, so the digits may change without
    // breaking this test, but the blank at the end must stay.
    const std::string value = GetConfigParamString(key, "");
    // Stops here on an empty value, since back() on an empty string is undefined.
    ASSERT_FALSE(value.empty()) << key;
    EXPECT_EQ(value.back(), ' ') << key;
    try {
      GetConfigParamInt(key, 0);
      FAIL() << key;
    } catch (const ConfigConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + value + "' is not a valid integer value");
    }
  }
}

TEST_F(NorvaneConfigParamsTest, ConversionErrorsDoNotFallBackToTheDefault) {
  UseTable("Number=12a\nFloat=0.3\nFlag=maybe\n");
  EXPECT_THROW(GetConfigParamInt("Number", 1), ConfigConvertError);
  try {
    GetConfigParamFloat("Float", 1);
    FAIL();
  } catch (const ConfigConvertError& error) {
    EXPECT_STREQ(error.what(), "'0.3' is not a valid floating point value");
  }
  EXPECT_THROW(GetConfigParamBool("Flag", true), ConfigConvertError);
  // Still three lines: a key that is present but unreadable does not get a default appended.
  EXPECT_EQ(GetConfigParamsLines().size(), 3u);
}

TEST_F(NorvaneConfigParamsTest, KeysAndValuesAreTakenVerbatim) {
  // The key is everything before the first equals sign, blanks and slashes included. " Spaced " is
  // thus a different key from "Spaced", and "//Off=1" does not define "Off". CR LF counts as one
  // line end, and the last line needs none.
  UseTable(
      "%---Caption---\r\n"
      "//Off=1\r\n"
      " Spaced =2\r\n"
      "A=b=c\r\n"
      "Dup=first\r\n"
      "dup=second\r\n"
      "Trailing=x \r\n"
      "Old mac line\rLast=9");
  EXPECT_EQ(GetConfigParamString("Spaced", "none"), "none");
  EXPECT_EQ(GetConfigParamString(" Spaced ", "none"), "2");
  EXPECT_EQ(GetConfigParamString("A", ""), "b=c");
  EXPECT_EQ(GetConfigParamString("DUP", ""), "first");
  EXPECT_EQ(GetConfigParamString("Trailing", ""), "x ");
  EXPECT_EQ(GetConfigParamInt("Last", 0), 9);
  EXPECT_EQ(GetConfigParamInt("Off", 5), 5);
  // Nine lines read (the lone CR ends a line too) and the two missing keys appended.
  EXPECT_EQ(GetConfigParamsLines().size(), 11u);
}

TEST_F(NorvaneConfigParamsTest, MissingResourceRaisesOnceThenDefaultsApply) {
  // Does not throw by itself, because the table is loaded by the first getter call, which is why
  // only that call sits inside the try block.
  UseTable(std::nullopt);
  try {
    GetConfigParamInt("NVisualPlanModel.BallWidth", 3);
    FAIL();
  } catch (const ConfigResourceNotFoundError& error) {
    EXPECT_STREQ(error.what(), "Resource NorvaneConfigParams_ini not found");
  }
  EXPECT_EQ(GetConfigParamInt("NVisualPlanModel.BallWidth", 3), 3);
  // After the failed load the table counts as loaded and empty, so it holds just the default
  // appended by the second call.
  EXPECT_EQ(GetConfigParamsLines(), std::vector<std::string>{"NVisualPlanModel.BallWidth=3"});
}

TEST_F(NorvaneConfigParamsTest, ShippedTableHoldsEveryNamedGroup) {
  const auto lines = GetConfigParamsLines();
  EXPECT_GT(lines.size(), 500u);
  for (const char* key : {"ObjectDialogStyle.FillColor", "ZephraTools_BtnSnap_EndtX", "PieMenu.HexCenterColor",
                          "WidePieSymbolMoveX0", "MindPieSymbolData5", "hexsegnorm3", "SmallArrowMiddle",
                          "CircleArrowShapeX", "Quillon_StyleConfig.ColorTimelineAvailabilityMixed"}) {
    // The empty default makes both a missing key and an empty value fail here.
    EXPECT_FALSE(GetConfigParamString(key, "").empty()) << key;
  }
  // Compared before the scale reads below, because "WidePieSymbolScale4" is absent from the table
  // and reading it appends a line.
  EXPECT_EQ(GetConfigParamsLines().size(), lines.size()) << "a named key was missing and got appended";
  // Position 4 of "Wide" has no scale on purpose.
  EXPECT_DOUBLE_EQ(GetConfigParamFloat("WidePieSymbolScale4", 0), 0);
  EXPECT_DOUBLE_EQ(GetConfigParamFloat("WidePieSymbolScale0", 0), 0.8);
  // The object dialogs' background, shared with the main window's fill.
  EXPECT_EQ(GetConfigParamInt("ObjectDialogStyle.FillColor", 0), int64_t{0xFFECEEF2});
}

}  // namespace
}  // namespace quillon
