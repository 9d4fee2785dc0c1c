/*
 * Checks a settings file of key=value lines and the server list kept in it. Each file test works
 * in a fresh temporary home folder, writes raw bytes or saves a config, and then compares the
 * fields of a newly loaded object. Load also creates the settings folder, so tests that save into
 * an empty home call Load first. The decimal separator is shared by the whole process and is reset
 * after each test. The tests near the end work on the server list in memory or on single records.
 */
#include "core/usersettings/TNorvaneLocalConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormatSettings.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

using Record = TNorvaneLocalConfig_ServerRecord;

// The UTF-8 byte order mark. Saved files begin with it; loading accepts files with and without it.
const std::string kBom = "\xEF\xBB\xBF";

// A home folder of its own for each test, removed afterwards. The real home folder is never used.
class UserSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillon-home-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable string, and the folder name is
    // known only after the call. ASSERT makes GoogleTest skip the test body if no folder could be
    // made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw when something cannot be removed.
    fs::remove_all(home, ignored);
    // Some tests set a comma as decimal separator; without the reset it would carry over into the
    // tests that follow.
    ResetFormatSettings();
  }

  fs::path SettingsFile() const { return home / "TheQuillon" / "Quillon.ini"; }

  static void WriteFile(const fs::path& path, const std::string& bytes) {
    // Lets a test place a file before any Load has created its folder.
    fs::create_directories(path.parent_path());
    // Binary mode keeps every byte as given. The temporary stream closes at the end of the
    // statement, so the file is complete before anything reads it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Gives the raw bytes, byte order mark included. A missing file reads as an empty string.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // A settings file holding the given lines, loaded into a fresh object.
  TNorvaneLocalConfig LoadLines(const std::string& lines) {
    WriteFile(SettingsFile(), kBom + lines);
    TNorvaneLocalConfig config(home.string());
    // Kept in the fixture because the config takes up the return value; a test can then look at
    // the skipped servers.
    lastLoad = config.Load();
    // EXPECT and not ASSERT, because ASSERT works only in functions that return void.
    EXPECT_TRUE(lastLoad.Ok) << lastLoad.Error;
    return config;
  }

  // Builds a record that can be told from its number: Server(3) is db3.example, port 5435, plan3,
  // user3, with Service false because 3 is odd. Tests can call it again to get an equal record for
  // comparison.
  static Record Server(int n, std::string password = {}) {
    return Record{"db" + std::to_string(n) + ".example", 5432 + n, "plan" + std::to_string(n),
                  "user" + std::to_string(n), n % 2 == 0, std::move(password)};
  }

  fs::path home;
  TNorvaneLocalConfigLoadResult lastLoad;
};

TEST_F(UserSettingsFileTest, FileNameAndAppDataPathFollowTheHomeFolder) {
  TNorvaneLocalConfig config(home.string());
  EXPECT_EQ(config.GetFileName(), (home / "TheQuillon" / "Quillon.ini").string());
  EXPECT_EQ(config.GetAppDataPath(), home.string() + "/");
}

// With no file at all the numbers keep the 0 of a new object. That differs from a file that exists
// but lacks the keys, which gives 1 for the first day of the week and 1000 for the image counter.
TEST_F(UserSettingsFileTest, FirstStartCreatesTheFolderAndKeepsTheStartValues) {
  TNorvaneLocalConfig config(home.string());
  const TNorvaneLocalConfigLoadResult result = config.Load();
  EXPECT_TRUE(result.Ok);
  EXPECT_TRUE(fs::is_directory(home / "TheQuillon"));
  EXPECT_FALSE(fs::exists(SettingsFile()));
  EXPECT_TRUE(config.ServerList.empty());
  EXPECT_EQ(config.UsedFirstDayOfWeek, 0);
  EXPECT_EQ(config.DumpImageCounter, 0);
  EXPECT_EQ(config.PresentationViewProgress, 0);
}

TEST_F(UserSettingsFileTest, TheFileDirectlyInTheHomeFolderIsReadWhenTheOwnFileIsMissing) {
  const std::string old = kBom + "1_Server=old.example\n1_Port=5433\nUsedFirstDayOfWeek=7\n";
  WriteFile(home / "Quillon.ini", old);
  TNorvaneLocalConfig config(home.string());
  ASSERT_TRUE(config.Load().Ok);
  ASSERT_EQ(config.ServerList.size(), 1u);
  EXPECT_EQ(config.ServerList[0].Server, "old.example");
  EXPECT_EQ(config.UsedFirstDayOfWeek, 7);

  // Saving goes to the file in the settings folder, even though the values came from the other
  // one, which must stay unchanged byte for byte.
  ASSERT_TRUE(config.Save().Ok);
  EXPECT_TRUE(fs::exists(SettingsFile()));
  EXPECT_EQ(ReadFile(home / "Quillon.ini"), old);
}

TEST_F(UserSettingsFileTest, SaveWritesTheEntriesInOrderAfterAByteOrderMark) {
  // Makes the separator visible in the saved text: the progress 0.75 must come out as "0,75".
  SetFormatSettings(FormatSettings{.decimalSeparator = ","});
  TNorvaneLocalConfig config(home.string());
  config.ServerList = {Record{"a.example", 5432, "plan", "anna", true, "c2VhbGVk"},
                       Record{"b.example", 6543, "demo", "bo", false, ""}};
  config.ZephraDarkMode = true;
  config.ZephraSymbolStyleMind = false;
  config.UsedFirstDayOfWeek = 7;
  config.DumpImageCounter = 1003;
  config.TimerDisablePulseAnimation = true;
  config.PresentationViewStyle = "Nordic";
  config.PresentationViewBackground = "Aurora";
  config.PresentationViewAnimated = true;
  config.PresentationViewImageFile = "/bilder/fjäll.png";
  config.PresentationViewProgress = 0.75;
  config.Load();  // creates the folder; there is no file, so nothing changes
  ASSERT_TRUE(config.Save().Ok);

  // False flags and empty values are left out: the second server has no ServiceLogin or Data line,
  // and ZephraSymbolStyleMind is missing altogether. PresentationViewAnimated is written as "True"
  // with a capital, unlike the other flags, so the exact text matters here.
  EXPECT_EQ(ReadFile(SettingsFile()), kBom +
                                          "1_Server=a.example\n"
                                          "1_Port=5432\n"
                                          "1_DatabaseName=plan\n"
                                          "1_UserName=anna\n"
                                          "1_ServiceLogin=true\n"
                                          "1_Data=c2VhbGVk\n"
                                          "2_Server=b.example\n"
                                          "2_Port=6543\n"
                                          "2_DatabaseName=demo\n"
                                          "2_UserName=bo\n"
                                          "ZephraDarkMode=true\n"
                                          "UsedFirstDayOfWeek=7\n"
                                          "DumpImageCounter=1003\n"
                                          "TimerDisablePulseAnimation=true\n"
                                          "PresentationViewStyle=Nordic\n"
                                          "PresentationViewBackground=Aurora\n"
                                          "PresentationViewAnimated=True\n"
                                          "PresentationViewImageFile=/bilder/fjäll.png\n"
                                          "PresentationViewProgress=0,75\n");
  // Six lines for the first server, four for the second and nine for the other settings.
  EXPECT_EQ(config.StringList.size(), 19u);

  // A fresh object shows that the values come from the file. The flag that was left out must read
  // back as false.
  TNorvaneLocalConfig reloaded(home.string());
  ASSERT_TRUE(reloaded.Load().Ok);
  EXPECT_EQ(reloaded.ServerList, config.ServerList);
  EXPECT_TRUE(reloaded.ZephraDarkMode);
  EXPECT_FALSE(reloaded.ZephraSymbolStyleMind);
  EXPECT_EQ(reloaded.UsedFirstDayOfWeek, 7);
  EXPECT_EQ(reloaded.DumpImageCounter, 1003);
  EXPECT_TRUE(reloaded.TimerDisablePulseAnimation);
  EXPECT_EQ(reloaded.PresentationViewStyle, "Nordic");
  EXPECT_EQ(reloaded.PresentationViewBackground, "Aurora");
  EXPECT_TRUE(reloaded.PresentationViewAnimated);
  EXPECT_EQ(reloaded.PresentationViewImageFile, "/bilder/fjäll.png");
  EXPECT_EQ(reloaded.PresentationViewProgress, 0.75);
}

// A point is understood under either setting, but a comma only while it is the set separator. So
// "0,25" gives 0 under a point and 0.25 under a comma. Text that is no finite number, such as
// "nan", also gives 0.
TEST_F(UserSettingsFileTest, ProgressWrittenWithOneSeparatorIsReadUnderTheOther) {
  SetFormatSettings(FormatSettings{.decimalSeparator = "."});
  EXPECT_EQ(LoadLines("PresentationViewProgress=0,25\n").PresentationViewProgress, 0);
  EXPECT_EQ(LoadLines("PresentationViewProgress=0.25\n").PresentationViewProgress, 0.25);
  SetFormatSettings(FormatSettings{.decimalSeparator = ","});
  EXPECT_EQ(LoadLines("PresentationViewProgress=0,25\n").PresentationViewProgress, 0.25);
  EXPECT_EQ(LoadLines("PresentationViewProgress=0.25\n").PresentationViewProgress, 0.25);
  EXPECT_EQ(LoadLines("PresentationViewProgress=nan\n").PresentationViewProgress, 0);
}

TEST_F(UserSettingsFileTest, TwelveServersAreSavedAsNine) {
  TNorvaneLocalConfig config(home.string());
  // The ninth server is the last one saved, and its password shows that it is written with all its
  // fields.
  for (int n = 1; n <= 12; ++n) config.ServerList.push_back(Server(n, n == 9 ? "bmluZQ==" : ""));
  config.Load();
  ASSERT_TRUE(config.Save().Ok);
  // The limit applies to the file only; the list in memory keeps its twelve entries.
  EXPECT_EQ(config.ServerList.size(), 12u);

  TNorvaneLocalConfig reloaded(home.string());
  ASSERT_TRUE(reloaded.Load().Ok);
  ASSERT_EQ(reloaded.ServerList.size(), 9u);
  // Numbers in the file begin at 1 and list positions at 0, hence n - 1.
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(reloaded.ServerList[n - 1], config.ServerList[n - 1]) << n;
}

// Number 2 is missing, which ends the list, so the complete entry 3 is not read.
TEST_F(UserSettingsFileTest, ServersAreReadUpToTheFirstMissingNumber) {
  TNorvaneLocalConfig config = LoadLines(
      "1_Server=one\n1_Port=1\n"
      "3_Server=three\n3_Port=3\n");
  ASSERT_EQ(config.ServerList.size(), 1u);
  EXPECT_EQ(config.ServerList[0].Server, "one");
}

// Unlike a missing number, a bad port does not end the list. Server 2 has letters in its port, 4
// has no port and 5 has one too large for 32 bits; each is passed over and reading goes on. A
// leading blank and a negative port are accepted, as server 6 shows.
TEST_F(UserSettingsFileTest, AServerWithABadPortIsSkippedAndTheRestIsStillRead) {
  TNorvaneLocalConfig config = LoadLines(
      "1_Server=one\n1_Port=5432\n"
      "2_Server=two\n2_Port=54x32\n"
      "3_Server=three\n3_Port=5434\n3_Data=c2VjcmV0\n"
      "4_Server=four\n"
      "5_Server=five\n5_Port=99999999999\n"
      "6_Server=six\n6_Port= -7\n"
      "ZephraDarkMode=true\nUsedFirstDayOfWeek=7\n");
  // These are the numbers used in the file, not list positions: server 3 ends up at position 1
  // because 2 was skipped.
  EXPECT_EQ(lastLoad.SkippedServers, (std::vector<int>{2, 4, 5}));
  ASSERT_EQ(config.ServerList.size(), 3u);
  EXPECT_EQ(config.ServerList[0].Server, "one");
  EXPECT_EQ(config.ServerList[1].Server, "three");
  EXPECT_EQ(config.ServerList[1].PasswordHex, "c2VjcmV0");
  EXPECT_EQ(config.ServerList[2].Port, -7);
  EXPECT_TRUE(config.ZephraDarkMode);
  EXPECT_EQ(config.UsedFirstDayOfWeek, 7);
}

// The empty host must still be written as an entry of its own. If its line were left out as other
// empty values are, reading would stop at number 2 and server 3 would be lost.
TEST_F(UserSettingsFileTest, AServerWithAnEmptyHostSurvivesASaveAndKeepsTheEntriesAfterIt) {
  TNorvaneLocalConfig config(home.string());
  ASSERT_TRUE(config.Load().Ok);
  config.ServerList = {Server(1), Record{"", 5432, "local", "me", false, ""}, Server(3)};
  ASSERT_TRUE(config.Save().Ok);
  TNorvaneLocalConfig reloaded(home.string());
  ASSERT_TRUE(reloaded.Load().Ok);
  EXPECT_EQ(reloaded.ServerList, config.ServerList);
}

TEST_F(UserSettingsFileTest, TheFolderIsPrivateToTheUser) {
  TNorvaneLocalConfig config(home.string());
  ASSERT_TRUE(config.Load().Ok);
  // The mask leaves just the read, write and execute bits for owner, group and others. The owner
  // must have all three and nobody else any.
  EXPECT_EQ(fs::status(home / "TheQuillon").permissions() & fs::perms::all, fs::perms::owner_all);
}

// The second Load must replace the list, not append to it.
TEST_F(UserSettingsFileTest, LoadingTwiceDoesNotRepeatTheServers) {
  TNorvaneLocalConfig config = LoadLines("1_Server=one\n1_Port=1\n");
  ASSERT_TRUE(config.Load().Ok);
  EXPECT_EQ(config.ServerList.size(), 1u);
}

// One key of the file and what its value reads as.
struct BooleanCase {
  const char* name;
  std::string lines;
  // A pointer to a member, so that one test body can check a different flag for each row.
  bool TNorvaneLocalConfig::*field;
  bool expected;
};

class UserSettingsBooleanTest : public UserSettingsFileTest, public ::testing::WithParamInterface<BooleanCase> {};

TEST_P(UserSettingsBooleanTest, ValueReadsAsExpected) {
  // A line with no "=" and a server entry before the key must not disturb the lookup.
  TNorvaneLocalConfig config = LoadLines("not an entry\n" + GetParam().lines + "\n");
  EXPECT_EQ(config.*(GetParam().field), GetParam().expected);
}

// Three of the flags accept only the exact text "true"; a capital or a trailing blank makes them
// false. PresentationViewAnimated takes any case, which it needs because it is saved as "True".
// Keys match in any case, and the first of two equal keys wins.
INSTANTIATE_TEST_SUITE_P(
    Keys, UserSettingsBooleanTest,
    ::testing::Values(
        BooleanCase{"DarkModeTrue", "ZephraDarkMode=true", &TNorvaneLocalConfig::ZephraDarkMode, true},
        BooleanCase{"DarkModeCapitalTrueIsFalse", "ZephraDarkMode=True", &TNorvaneLocalConfig::ZephraDarkMode, false},
        BooleanCase{"DarkModeKeyInAnyCase", "zephradarkmode=true", &TNorvaneLocalConfig::ZephraDarkMode, true},
        BooleanCase{"DarkModeFirstLineWins", "ZephraDarkMode=false\nZephraDarkMode=true",
                    &TNorvaneLocalConfig::ZephraDarkMode, false},
        BooleanCase{"DarkModeMissing", "UsedFirstDayOfWeek=1", &TNorvaneLocalConfig::ZephraDarkMode, false},
        BooleanCase{"SymbolStyleMind", "ZephraSymbolStyleMind=true", &TNorvaneLocalConfig::ZephraSymbolStyleMind,
                    true},
        BooleanCase{"SymbolStyleBlankAfterTrue", "ZephraSymbolStyleMind=true ",
                    &TNorvaneLocalConfig::ZephraSymbolStyleMind, false},
        BooleanCase{"PulseOff", "TimerDisablePulseAnimation=true", &TNorvaneLocalConfig::TimerDisablePulseAnimation,
                    true},
        BooleanCase{"PulseCapital", "TimerDisablePulseAnimation=TRUE",
                    &TNorvaneLocalConfig::TimerDisablePulseAnimation, false},
        BooleanCase{"AnimatedLowerTrue", "PresentationViewAnimated=true", &TNorvaneLocalConfig::PresentationViewAnimated,
                    true},
        BooleanCase{"AnimatedCapitalTrue", "PresentationViewAnimated=True",
                    &TNorvaneLocalConfig::PresentationViewAnimated, true},
        BooleanCase{"AnimatedUpperTrue", "PresentationViewAnimated=TRUE",
                    &TNorvaneLocalConfig::PresentationViewAnimated, true},
        BooleanCase{"AnimatedYesIsFalse", "PresentationViewAnimated=yes",
                    &TNorvaneLocalConfig::PresentationViewAnimated, false}),
    [](const ::testing::TestParamInfo<BooleanCase>& info) { return std::string(info.param.name); });

// A capitalised value and a missing key both mean false; neither makes the server entry invalid.
TEST_F(UserSettingsFileTest, ServiceLoginIsOnlyTheExactTextTrue) {
  TNorvaneLocalConfig config = LoadLines(
      "1_Server=a\n1_Port=1\n1_ServiceLogin=true\n"
      "2_Server=b\n2_Port=2\n2_ServiceLogin=True\n"
      "3_Server=c\n3_Port=3\n");
  ASSERT_EQ(config.ServerList.size(), 3u);
  EXPECT_TRUE(config.ServerList[0].Service);
  EXPECT_FALSE(config.ServerList[1].Service);
  EXPECT_FALSE(config.ServerList[2].Service);
}

struct NumberCase {
  const char* name;
  std::string lines;
  int32_t firstDayOfWeek;
  int32_t dumpImageCounter;
};

class UserSettingsNumberTest : public UserSettingsFileTest, public ::testing::WithParamInterface<NumberCase> {};

// Both fields are checked for every row, so a bad value for one key is also shown not to affect
// the other.
TEST_P(UserSettingsNumberTest, NumbersOrTheirDefaults) {
  TNorvaneLocalConfig config = LoadLines(GetParam().lines + "\n");
  EXPECT_EQ(config.UsedFirstDayOfWeek, GetParam().firstDayOfWeek);
  EXPECT_EQ(config.DumpImageCounter, GetParam().dumpImageCounter);
}

// 1 and 1000 are the values used when a key is missing, empty or not wholly a number, so "12a"
// gives 1000 and not 12. A blank before the digits is allowed. The last row ends in "\r" because
// the test adds the "\n", which makes both lines end in CR LF.
INSTANTIATE_TEST_SUITE_P(
    Values, UserSettingsNumberTest,
    ::testing::Values(NumberCase{"Missing", "ZephraDarkMode=true", 1, 1000},
                      NumberCase{"Given", "UsedFirstDayOfWeek=7\nDumpImageCounter=1042", 7, 1042},
                      NumberCase{"NotNumbers", "UsedFirstDayOfWeek=Sunday\nDumpImageCounter=12a", 1, 1000},
                      NumberCase{"Empty", "UsedFirstDayOfWeek=\nDumpImageCounter=", 1, 1000},
                      NumberCase{"LeadingBlank", "UsedFirstDayOfWeek= 3", 3, 1000},
                      NumberCase{"CrLfLines", "UsedFirstDayOfWeek=2\r\nDumpImageCounter=5\r", 2, 5}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST_F(UserSettingsFileTest, AFileWithoutByteOrderMarkIsReadToo) {
  WriteFile(SettingsFile(), "UsedFirstDayOfWeek=4\n");
  TNorvaneLocalConfig config(home.string());
  ASSERT_TRUE(config.Load().Ok);
  EXPECT_EQ(config.UsedFirstDayOfWeek, 4);
  // The kept lines carry no line ends, and the final line break does not produce an extra empty
  // line.
  EXPECT_EQ(config.StringList, (std::vector<std::string>{"UsedFirstDayOfWeek=4"}));
}

// Written as they are, these values would continue on new lines and be read back as a second
// server and as a dark mode setting. Each line break character becomes one blank when saved, so
// "\r\n" turns into two.
TEST_F(UserSettingsFileTest, LineBreaksInsideValuesCannotAddEntries) {
  TNorvaneLocalConfig config(home.string());
  config.ServerList = {Record{"host\n2_Server=evil", 5432, "db\r\nZephraDarkMode=true", "u", false, ""}};
  config.Load();
  ASSERT_TRUE(config.Save().Ok);
  TNorvaneLocalConfig reloaded(home.string());
  ASSERT_TRUE(reloaded.Load().Ok);
  ASSERT_EQ(reloaded.ServerList.size(), 1u);
  EXPECT_EQ(reloaded.ServerList[0].Server, "host 2_Server=evil");
  EXPECT_EQ(reloaded.ServerList[0].DatabaseName, "db  ZephraDarkMode=true");
  EXPECT_FALSE(reloaded.ZephraDarkMode);
}

TEST_F(UserSettingsFileTest, AnOversizedFileIsRefusedAndChangesNothing) {
  // The filler alone reaches the size limit and the first line takes the file over it. That line
  // is a valid entry, so the 6 set below would turn into 3 if any part of the file were used.
  WriteFile(SettingsFile(), "UsedFirstDayOfWeek=3\n" + std::string(TNorvaneLocalConfig::kMaxFileBytes, '#'));
  TNorvaneLocalConfig config(home.string());
  config.UsedFirstDayOfWeek = 6;
  config.ServerList = {Server(1)};
  const TNorvaneLocalConfigLoadResult result = config.Load();
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_EQ(config.UsedFirstDayOfWeek, 6);
  EXPECT_EQ(config.ServerList.size(), 1u);
}

// An unreadable settings file is moved aside, whole, to a name that no earlier such file holds, and
// the save that follows writes a new file instead of overwriting it.
struct UnreadableCase {
  const char* name;
  std::vector<std::string> earlierAsideNames;  // kept from earlier unreadable files
  std::string expectedAsideName;
};

class UnreadableSettingsFileTest : public UserSettingsFileTest,
                                   public ::testing::WithParamInterface<UnreadableCase> {};

// Follows an oversized file through Load and Save. Load must report the error, move the file under
// a free name and leave the usual name empty; Save must then write a new file without touching the
// one set aside.
TEST_P(UnreadableSettingsFileTest, IsKeptAsideWholeAndANewFileIsWrittenBesideIt) {
  const UnreadableCase& c = GetParam();
  const std::string bytes =
      kBom + "1_Server=db.example\n1_Port=5432\n1_DatabaseName=Plans\n1_UserName=bob\n1_Data=00aa\n" +
      std::string(TNorvaneLocalConfig::kMaxFileBytes, '#');
  WriteFile(SettingsFile(), bytes);
  // Each earlier file holds its own name, so a later check can tell which one was overwritten.
  for (const std::string& name : c.earlierAsideNames) WriteFile(home / "TheQuillon" / name, "earlier " + name);

  TNorvaneLocalConfig config(home.string());
  const TNorvaneLocalConfigLoadResult loaded = config.Load();
  EXPECT_FALSE(loaded.Ok);
  EXPECT_NE(loaded.Error.find("too large"), std::string::npos) << loaded.Error;
  const fs::path aside = home / "TheQuillon" / c.expectedAsideName;
  EXPECT_EQ(fs::path(loaded.SetAsideAs), aside);
  EXPECT_FALSE(fs::exists(SettingsFile()));
  EXPECT_EQ(ReadFile(aside), bytes);
  for (const std::string& name : c.earlierAsideNames)
    EXPECT_EQ(ReadFile(home / "TheQuillon" / name), "earlier " + name) << name << " was overwritten";

  config.ServerList = {Server(3)};
  ASSERT_TRUE(config.Save().Ok);
  // Checked again because the save is a second chance to damage the file set aside.
  EXPECT_EQ(ReadFile(aside), bytes);
  TNorvaneLocalConfig reloaded(home.string());
  ASSERT_TRUE(reloaded.Load().Ok);
  ASSERT_EQ(reloaded.ServerList.size(), 1u);
  EXPECT_EQ(reloaded.ServerList[0].Server, "db3.example");
}

// The first file gets the plain suffix and counts as number one, so numbering goes on with -2 and
// -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSettingsFileTest,
    ::testing::Values(UnreadableCase{"FirstOne", {}, "Quillon.ini.unreadable"},
                      UnreadableCase{"AfterTwoEarlierOnes",
                                     {"Quillon.ini.unreadable", "Quillon.ini.unreadable-2"},
                                     "Quillon.ini.unreadable-3"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(UserSettingsFileTest, ASaveThatCannotWriteReportsItAndKeepsTheOldFile) {
  // Load is not called on this object, so nothing has created the folder and the save has nowhere
  // to write.
  TNorvaneLocalConfig missingHome((home / "no such folder").string());
  const TNorvaneLocalConfigSaveResult failed = missingHome.Save();
  EXPECT_FALSE(failed.Ok);
  EXPECT_NE(failed.Error.find("Quillon.ini"), std::string::npos);

  // The target is a folder: the rename fails and the folder's content stays.
  fs::create_directories(SettingsFile());
  WriteFile(SettingsFile() / "keep", "x");
  TNorvaneLocalConfig config(home.string());
  EXPECT_FALSE(config.Save().Ok);
  EXPECT_EQ(ReadFile(SettingsFile() / "keep"), "x");
  // The one entry left is the folder standing in the target's place. A temporary file left behind
  // by the failed save would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(home / "TheQuillon"), fs::directory_iterator{}), 1);
}

class ServerListTest : public UserSettingsFileTest {
 protected:
  void SetUp() override {
    // This override replaces the one in the base class, so the home folder is created only because
    // of this explicit call.
    UserSettingsFileTest::SetUp();
    for (int n = 1; n <= 4; ++n) config.ServerList.push_back(Server(n, "pw" + std::to_string(n)));
  }
  // The path need not exist, as the tests of this fixture call neither Load nor Save.
  TNorvaneLocalConfig config{"/nonexistent-home"};
};

// Server, port, database and user make a login the same; the password and Service may differ. The
// matching entry is replaced by the given record and moved to the front while the others keep
// their order, so 1, 2, 3, 4 becomes 3, 1, 2, 4.
TEST_F(ServerListTest, SetActiveMovesTheSameLoginToTheFrontWithItsNewPassword) {
  Record third = Server(3, "new password");
  third.Service = !third.Service;
  config.SetActiveServerRecord(third);
  ASSERT_EQ(config.ServerList.size(), 4u);
  EXPECT_EQ(config.ServerList[0], third);
  EXPECT_EQ(config.ServerList[1], Server(1, "pw1"));
  EXPECT_EQ(config.ServerList[2], Server(2, "pw2"));
  EXPECT_EQ(config.ServerList[3], Server(4, "pw4"));

  // An element of the list itself may be passed.
  config.SetActiveServerRecord(config.ServerList[3]);
  // Moving entries shifts the very element that was passed, so its values must be secured before
  // the list changes.
  EXPECT_EQ(config.ServerList[0], Server(4, "pw4"));
  EXPECT_EQ(config.ServerList.size(), 4u);

  Record other = Server(3);
  other.UserName = "someone else";
  config.SetActiveServerRecord(other);
  // Another user name makes it a different login, so nothing is replaced and the list grows to
  // five.
  EXPECT_EQ(config.ServerList.size(), 5u);
  EXPECT_EQ(config.ServerList[0], other);
}

// Here every field counts. The same login with another password is not a copy and is appended at
// the end, whereas SetActiveServerRecord would replace the existing entry.
TEST_F(ServerListTest, AddIgnoresOnlyExactCopies) {
  config.AddServerRecord(Server(2, "pw2"));
  EXPECT_EQ(config.ServerList.size(), 4u);
  config.AddServerRecord(Server(2, "another"));
  ASSERT_EQ(config.ServerList.size(), 5u);
  EXPECT_EQ(config.ServerList[4].PasswordHex, "another");
}

TEST_F(ServerListTest, RemoveAndIndexMatchServerPortDatabaseAndUser) {
  // The differing password does not matter for the match. Positions begin at 0, and -1 means that
  // nothing matched.
  EXPECT_EQ(TNorvaneLocalConfig::IndexOfServerRecord(Server(3, "whatever"), config.ServerList), 2);
  Record otherPort = Server(3);
  otherPort.Port = 1;
  EXPECT_EQ(TNorvaneLocalConfig::IndexOfServerRecord(otherPort, config.ServerList), -1);
  Record otherCase = Server(3);
  // Host names are compared with regard to case, so this one does not match db3.example.
  otherCase.Server = "DB3.example";
  EXPECT_EQ(TNorvaneLocalConfig::IndexOfServerRecord(otherCase, config.ServerList), -1);

  // A record that matches nothing leaves the list as it is.
  config.RemoveServerRecord(otherPort);
  EXPECT_EQ(config.ServerList.size(), 4u);
  config.RemoveServerRecord(Server(3));
  ASSERT_EQ(config.ServerList.size(), 3u);
  EXPECT_EQ(TNorvaneLocalConfig::IndexOfServerRecord(Server(3), config.ServerList), -1);
  config.ClearServerRecord();
  EXPECT_TRUE(config.ServerList.empty());
}

struct PortCase {
  const char* name;
  const char* text;
  // Empty when the text must be refused, in which case Create gives no record at all.
  std::optional<int32_t> port;
};

class ServerRecordPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(ServerRecordPortTest, CreateConvertsThePortText) {
  const std::optional<Record> record = Record::Create("s", GetParam().text, "d", "u", true, "p");
  // ASSERT stops here on a mismatch, so the port below is read only when the row has one.
  ASSERT_EQ(record.has_value(), GetParam().port.has_value());
  if (record) {
    EXPECT_EQ(*record, (Record{"s", *GetParam().port, "d", "u", true, "p"}));
  }
}

// The whole text has to be a number with at most one sign, so a trailing blank or a fraction is
// refused. 2147483647 is the largest 32-bit value and is accepted, while one more is refused
// instead of wrapping round. Negative ports pass, as the check is on the number format and not on
// a valid port range.
INSTANTIATE_TEST_SUITE_P(Texts, ServerRecordPortTest,
                         ::testing::Values(PortCase{"Plain", "5432", 5432}, PortCase{"Signed", "+5432", 5432},
                                           PortCase{"Negative", "-1", -1}, PortCase{"Max", "2147483647", 2147483647},
                                           PortCase{"Overflow", "2147483648", std::nullopt},
                                           PortCase{"Empty", "", std::nullopt},
                                           PortCase{"TrailingBlank", "5432 ", std::nullopt},
                                           PortCase{"Letters", "54x32", std::nullopt},
                                           PortCase{"TwoSigns", "+-5", std::nullopt},
                                           PortCase{"Fraction", "54.32", std::nullopt}),
                         [](const ::testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
