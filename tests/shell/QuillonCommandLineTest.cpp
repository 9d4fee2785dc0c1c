// The command-line options of the running program and the numbered screenshots.

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "shell/QuillonCommandLine.h"

namespace quillon::test {
namespace {

// Checks how start arguments become a window size and a screenshot folder, and how screenshots get
// their file numbers. The parameterized cases call the size parser directly against a fixed
// 1920x1080 screen, while the next test passes whole argument lists through ProcessCommandLine to
// a real widget. The screenshot folder is state that outlives a single test, so the tests that set
// it clear it again at their end.
struct ScreenCase {
  const char* Name;
  QStringList Arguments;
  std::optional<QSize> Expected;
};

class ScreenOption : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenOption, AcceptsOnlyAWellFormedSizeThatFitsTheScreen)
{
    const ScreenCase& c = GetParam();
    const QSize screen(1920, 1080);
    // The parser takes the position of the value, not of the option. For "LastArgument" this gives
    // 2 in a list of two, one past the end, which must yield no size rather than an out-of-range
    // read.
    const qsizetype index = c.Arguments.indexOf(QStringLiteral("-screen")) + 1;
    EXPECT_EQ(ScreenSizeOption(c.Arguments, index, screen), c.Expected);
}

// Both limits are inclusive: 660x620 and the full 1920x1080 pass, while 659 wide or 620 less one
// high fails although the other side is large enough.
INSTANTIATE_TEST_SUITE_P(
    Values, ScreenOption,
    ::testing::Values(ScreenCase{"Smallest", {"q", "-screen", "660x620"}, QSize(660, 620)},
                      ScreenCase{"Usual", {"q", "-log", "-screen", "1280x800"}, QSize(1280, 800)},
                      ScreenCase{"WholeScreen", {"q", "-screen", "1920x1080"}, QSize(1920, 1080)},
                      ScreenCase{"TooNarrow", {"q", "-screen", "659x900"}, std::nullopt},
                      ScreenCase{"TooLow", {"q", "-screen", "900x619"}, std::nullopt},
                      ScreenCase{"CapitalX", {"q", "-screen", "1280X800"}, std::nullopt},
                      ScreenCase{"ThreeParts", {"q", "-screen", "1280x800x2"}, std::nullopt},
                      ScreenCase{"NotANumber", {"q", "-screen", "widex800"}, std::nullopt},
                      ScreenCase{"WiderThanScreen", {"q", "-screen", "2560x800"}, std::nullopt},
                      ScreenCase{"TallerThanScreen", {"q", "-screen", "1280x1440"}, std::nullopt},
                      ScreenCase{"LastArgument", {"q", "-screen"}, std::nullopt}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.Name); });

TEST(CommandLine, ScreenAndImagesOptionsApplyInOrderAndIgnoreBadValues)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SetScreenshotFolder({});
    QWidget window;
    window.resize(1000, 700);
    // The first size resizes the window from 1000x700 to 700x650; the later 5x5 is below the
    // minimum and must leave that result alone. The folder "missing" is never created, so it is
    // not taken over.
    ProcessCommandLine(window, {"q", "-screen", "700x650", "-images", folder.path() + "/missing", "-screen", "5x5"});
    EXPECT_EQ(window.size(), QSize(700, 650));
    EXPECT_TRUE(ScreenshotFolder().isEmpty());
    ProcessCommandLine(window, {"q", "-images", folder.path()});
    EXPECT_EQ(ScreenshotFolder(), folder.path());
    SetScreenshotFolder({});
}

TEST(CommandLine, ScreenshotsSkipNumbersInUseAndKeepTheCounter)
{
    QTemporaryDir home;
    QTemporaryDir shots;
    ASSERT_TRUE(home.isValid() && shots.isValid());
    // Empty files occupy numbers 0 to 4, so the first free one is 5.
    for (int n = 0; n <= 4; ++n) {
        QFile existing(QDir(shots.path()).filePath(QStringLiteral("Quillon_%1.png").arg(n)));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    TNorvaneLocalConfig settings(home.path().toStdString());
    settings.Load();  // as the login form does; makes the settings folder
    // Set after Load, which fills this field from the stored settings.
    settings.DumpImageCounter = 0;
    QWidget view;
    view.resize(80, 40);
    SetScreenshotFolder(shots.path());

    EXPECT_TRUE(SaveScreenshot(&view, &settings).endsWith(QStringLiteral("Quillon_5.png")));
    EXPECT_EQ(settings.DumpImageCounter, 5);
    // The counter holds the last number used, so the search goes on from 5 to 6.
    EXPECT_TRUE(SaveScreenshot(&view, &settings).endsWith(QStringLiteral("Quillon_6.png")));
    EXPECT_EQ(settings.DumpImageCounter, 6);
    // The counter is saved with the settings.
    TNorvaneLocalConfig reread(home.path().toStdString());
    reread.Load();
    EXPECT_EQ(reread.DumpImageCounter, 6);

    // Without a folder F8 does nothing.
    SetScreenshotFolder(QDir(shots.path()).filePath("gone"));
    EXPECT_TRUE(SaveScreenshot(&view, &settings).isEmpty());
    SetScreenshotFolder({});
}

}  // namespace
}  // namespace quillon::test
