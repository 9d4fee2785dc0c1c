// Program start: the command-line switches, the choice of the default font and the short day
// names of the preferred language; the format settings of a locale.

#include <QFont>
#include <QLocale>

#include <gtest/gtest.h>

#include "core/FormatSettings.h"
#include "widgets/AlternateSystemFontService.h"
#include "widgets/PlatformQuirks.h"
#include "widgets/QtFormatSettings.h"

namespace quillon::test {
namespace {

// Name becomes the suffix of the test's name, so it may hold only letters, digits and underscores
// and must be unique within the suite.
struct SwitchCase {
  const char* Name;
  QStringList Arguments;
  bool Raster;
  bool Vulkan;
};

class GraphicsSwitchesFromArguments : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(GraphicsSwitchesFromArguments, MatchWholeArgumentsWithLetterCase)
{
    // The list starts with the program name, which is skipped: {"-yesraster"} alone leaves both
    // switches off. Later entries must match in full and in lower case, so "-YesRaster",
    // "--yesraster" and "-yesraster2" are ignored, and an unrelated word such as "server" does not
    // stop the search.
    const TGraphicsSwitches read = ReadGraphicsSwitches(GetParam().Arguments);
    EXPECT_EQ(read.RasterSwitch, GetParam().Raster);
    EXPECT_EQ(read.VulkanSwitch, GetParam().Vulkan);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, GraphicsSwitchesFromArguments,
    ::testing::Values(SwitchCase{"None", {"quillon"}, false, false},
                      SwitchCase{"Both", {"quillon", "-yesvulkan", "server", "-yesraster"}, true, true},
                      SwitchCase{"OtherCase", {"quillon", "-YesRaster"}, false, false},
                      SwitchCase{"DoubleDash", {"quillon", "--yesraster"}, false, false},
                      SwitchCase{"PartOfAnArgument", {"quillon", "-yesraster2"}, false, false},
                      SwitchCase{"ProgramNameIsNotAnArgument", {"-yesraster"}, false, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.Name); });

TEST(GraphicsSwitches, TheDemoEditionsNoVulkanSwitchesVulkanOffAgain)
{
    const QStringList arguments{"demo", "-yesvulkan", "-novulkan"};
    // The second argument selects the demo edition's rules. With false, -novulkan has no effect
    // and -yesvulkan stands; with true, -novulkan cancels the -yesvulkan before it.
    EXPECT_TRUE(ReadGraphicsSwitches(arguments, false).VulkanSwitch);
    EXPECT_FALSE(ReadGraphicsSwitches(arguments, true).VulkanSwitch);
}

struct FontCase {
  const char* Name;
  QStringList Installed;
  int Index;
  const char* Family;
  int Size;
};

class DefaultFontChoice : public ::testing::TestWithParam<FontCase> {};

TEST_P(DefaultFontChoice, TakesTheFirstInstalledPreferredFamily)
{
    // The order of SystemFontTable decides, not that of the installed list: {"Montserrat",
    // "Verdana"} gives Verdana at index 2, ahead of Montserrat at index 3. Without a match the
    // index falls back to 0, so it can be used on the table even when Segoe UI is not installed.
    const int index = ChooseSystemFontIndex(GetParam().Installed);
    EXPECT_EQ(index, GetParam().Index);
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(SystemFontTable[size_t(index)].Family, GetParam().Family);
    EXPECT_EQ(SystemFontTable[size_t(index)].Size, GetParam().Size);
}

INSTANTIATE_TEST_SUITE_P(
    Installed, DefaultFontChoice,
    ::testing::Values(FontCase{"VerdanaAndMontserrat", {"Montserrat", "Verdana"}, 2, "Verdana", 11},
                      FontCase{"NoneOfThem", {"DejaVu Sans", "Noto Sans"}, 0, "Segoe UI", 12},
                      FontCase{"CaseDoesNotMatter", {"tahoma", "VERDANA"}, 1, "Tahoma", 12},
                      FontCase{"OnlyMontserrat", {"Montserrat"}, 3, "Montserrat", 11},
                      FontCase{"NothingInstalled", {}, 0, "Segoe UI", 12}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.Name); });

struct DayNameCase {
  const char* Name;
  const char* Language;
  std::array<const char*, 7> SundayFirst;  // empty first entry: no override
};

class ShortDayNames : public ::testing::TestWithParam<DayNameCase> {
 protected:
  // The format settings outlive a single test, so an override left in place would reach the tests
  // that follow.
  void TearDown() override { ResetFormatSettings(); }
};

TEST_P(ShortDayNames, FollowThePreferredLanguage)
{
    const DayNameCase& c = GetParam();
    ResetFormatSettings();
    OverrideShortDayNames(QString::fromUtf8(c.Language));
    OverrideShortDayNames(QString::fromUtf8(c.Language));  // repeating changes nothing
    const auto settings = GetFormatSettings();
    // The two lists start on different days, hence (day + 1) % 7: for Swedish, day 0 reads index
    // 1, "Må", and day 6 wraps round to index 0, "Sö".
    for (int day = 0; day < 7; ++day) {
        // The record holds Monday first.
        const std::string expected = c.SundayFirst[0][0] == '\0'
                                         ? DefaultFormatSettings().shortDayNames[size_t(day)]
                                         : c.SundayFirst[size_t((day + 1) % 7)];
        EXPECT_EQ(settings->shortDayNames[size_t(day)], expected) << day;
    }
}

// The language tag is matched exactly: "sv" overrides the names, but "sv-SE" and "EN" keep the
// defaults, as does a language without an entry such as "de".
INSTANTIATE_TEST_SUITE_P(
    Languages, ShortDayNames,
    ::testing::Values(DayNameCase{"Swedish", "sv", {"Sö", "Må", "Ti", "On", "To", "Fr", "Lö"}},
                      DayNameCase{"AmericanEnglish", "en-US", {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}},
                      DayNameCase{"BritishEnglish", "en-GB", {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}},
                      DayNameCase{"SwedishWithRegion", "sv-SE", {"", "", "", "", "", "", ""}},
                      DayNameCase{"German", "de", {"", "", "", "", "", "", ""}},
                      DayNameCase{"UpperCaseEnglish", "EN", {"", "", "", "", "", "", ""}}),
    [](const ::testing::TestParamInfo<DayNameCase>& info) { return std::string(info.param.Name); });

TEST(LocaleFormatSettings, CopyTheLocalesSeparatorsPatternsAndNames)
{
    const FormatSettings swedish = FormatSettingsFromLocale(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(swedish.decimalSeparator, ",");
    EXPECT_EQ(swedish.firstDayOfWeek, Weekday::Monday);
    EXPECT_EQ(swedish.longMonthNames[0], "januari");
    const FormatSettings american = FormatSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(american.decimalSeparator, ".");
    EXPECT_EQ(american.thousandSeparator, ",");
    EXPECT_EQ(american.firstDayOfWeek, Weekday::Sunday);
    // Names are stored Monday first even where the week starts on Sunday, so index 0 is Monday and
    // index 6 is Sunday.
    EXPECT_EQ(american.shortDayNames[0], "Mon");
    EXPECT_EQ(american.longDayNames[6], "Sunday");
    // 45000 counts days from 30 December 1899, which makes it 15 March 2023. The American short
    // pattern puts the month first, without leading zeros and with a two-digit year.
    EXPECT_EQ(FormatDate(45000, american), "3/15/23");
}

}  // namespace
}  // namespace quillon::test
