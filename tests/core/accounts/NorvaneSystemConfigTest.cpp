/*
 * Checks a table of named system settings: its built-in defaults, how stored rows replace them,
 * how changes travel back, and the time, hours and currency helpers that depend on it. On loading,
 * the text of a registry row goes into an entry's Value and is then parsed into typed fields; on
 * saving, ResetSystemConfigValue turns the typed field back into text before SaveSystemConfigValue
 * copies it to the row. An in-memory registry stands behind both directions. The entries, format
 * settings, login and clock are shared by the whole process, so the fixture restores them around
 * each test.
 */
#include "core/settings/NorvaneSystemConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AppVersion.h"
#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/accounts/AccountsTestSupport.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "support/SessionLocale.h"

namespace quillon {
namespace {

using test::TTestPerson;

// Settings row held in memory whose updated flag tells a test whether the loading or saving code
// really altered it. Deletion requests are ignored, so a row never reports itself as deleted.
class TSettingRow final : public INorvaneConfigurationSettingsItem {
 public:
  TSettingRow(int32_t id, std::string name) : id_(id), name_(std::move(name)) {}
  bool GetIsUpdated() const override { return updated_; }
  bool GetIsDeleted() const override { return false; }
  void SetIsUpdated(bool value) override { updated_ = value; }
  void SetIsDeleted(bool) override {}
  void SetSettingName(const std::string& value) override { Set(name_, value); }
  void SetSettingValue(const std::string& value) override { Set(value_, value); }
  void SetTypeDescriptor(const std::string& value) override { Set(type_, value); }
  int32_t GetSettingId() const override { return id_; }
  std::string GetSettingName() const override { return name_; }
  std::string GetSettingValue() const override { return value_; }
  std::string GetTypeDescriptor() const override { return type_; }

 private:
  // Returns before touching the flag when the text is the same: writing "2" over "2" leaves the
  // row unmarked, writing "3" marks it. The tests that check GetIsUpdated depend on this.
  void Set(std::string& field, const std::string& value) {
    if (field == value) return;
    field = value;
    updated_ = true;
  }
  int32_t id_;
  std::string name_;
  std::string value_;
  std::string type_;
  bool updated_ = false;
};

// The registry's settings rows in memory; counts saves.
class TFakeRegistry final : public INorvaneDataRegistryServices {
 public:
  // A vector of derived pointers does not convert to a vector of base pointers, so a new one is
  // built from the range. The rows themselves stay shared, which lets changes made through the
  // returned list show up in Find.
  std::vector<std::shared_ptr<INorvaneConfigurationSettingsItem>> GetConfigurationSettingsList() const override {
    return std::vector<std::shared_ptr<INorvaneConfigurationSettingsItem>>(rows.begin(), rows.end());
  }
  // Ids are incremented before use, so the first row gets 101. No row made here has id 0, the
  // ConfigId of an entry without a row.
  std::shared_ptr<INorvaneConfigurationSettingsItem> NewConfigurationSettingsItem(const std::string& name) override {
    auto row = std::make_shared<TSettingRow>(++lastId, name);
    row->SetIsUpdated(false);
    rows.push_back(row);
    return row;
  }
  // Counts the call and clears the updated flags even when saveSucceeds is false, so a test of the
  // failing path should look at the result or at saves, not at the flags.
  bool SaveToStorage() override {
    ++saves;
    for (const auto& row : rows) row->SetIsUpdated(false);
    return saveSucceeds;
  }
  int32_t GetScenarioLevel() const override { return 0; }

  // Seeds a row as if it had been read from storage. The setters mark it as updated, so the flag
  // is cleared last; otherwise a test could not tell a later change from the seeding.
  std::shared_ptr<TSettingRow> Stored(const std::string& name, const std::string& value, const std::string& type) {
    auto row = std::make_shared<TSettingRow>(++lastId, name);
    row->SetSettingValue(value);
    row->SetTypeDescriptor(type);
    row->SetIsUpdated(false);
    rows.push_back(row);
    return row;
  }
  // Returns the first row with that name, or null when there is none. Tests that dereference the
  // result directly rely on having seeded or created the row before.
  std::shared_ptr<TSettingRow> Find(const std::string& name) const {
    for (const auto& row : rows) {
      if (row->GetSettingName() == name) return row;
    }
    return nullptr;
  }

  std::vector<std::shared_ptr<TSettingRow>> rows;
  int32_t lastId = 100;
  int saves = 0;
  bool saveSucceeds = true;
};

class NorvaneSystemConfigTest : public ::testing::Test {
 protected:
  // Format settings and login are cleared first, then the entries go back to their defaults, so
  // neither an earlier test nor its parsed values can leak into this one.
  void SetUp() override {
    ResetFormatSettings();
    ClearCurrentLogin();
    InitSystemConfigDefaults();
  }
  // Undoes what a test body may have installed, including the fixed clock, which would otherwise
  // go on stopping time for later tests in the same process.
  void TearDown() override {
    SetClock(nullptr);
    ResetFormatSettings();
    ClearCurrentLogin();
    InitSystemConfigDefaults();
  }
  // A service login has no current user, so admin has no effect when service is true. In the other
  // case the person made here carries the administrator right.
  static void LoginAs(bool service, bool admin) {
    SetCurrentLogin("someone", "Plans", service);
    SetCurrentUser(service ? nullptr : TTestPerson::Make(5, admin));
  }
  // The date is fixed to 14 March 2024, the same day that the GetToday check expects; only the
  // time of day varies between cases.
  static TDateTime At(int hour, int minute) { return EncodeDateTime({2024, 3, 14, hour, minute, 0, 0}); }

  TFakeRegistry registry_;
};

// Expected state of one entry straight after the defaults are set. The text in value is checked
// against both Value and Default, and the last three fields against the parsed forms.
struct DefaultCase {
  TNorvaneSystemConfigNamedValue entry;
  std::string name, guiName, type, value;
  bool asBoolean;
  int32_t asInt;
  double asDouble;
};

class SystemConfigDefaults : public NorvaneSystemConfigTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(SystemConfigDefaults, HoldTheBuiltInTextsAndParsedValues) {
  const DefaultCase& c = GetParam();
  const TNorvaneSystemConfigValue& entry = SystemConfigValue(c.entry);
  EXPECT_EQ(entry.Name, c.name);
  EXPECT_EQ(entry.GuiName, c.guiName);
  EXPECT_EQ(entry.TypeDescriptor, c.type);
  EXPECT_EQ(entry.Value, c.value);
  EXPECT_EQ(entry.Default, c.value);
  EXPECT_EQ(entry.ValueAsBoolean, c.asBoolean);
  EXPECT_EQ(entry.ValueAsInt, c.asInt);
  EXPECT_DOUBLE_EQ(entry.ValueAsDouble, c.asDouble);
  // Zero means that the entry is not yet tied to a registry row; loading or creating a row
  // replaces it with the row's id.
  EXPECT_EQ(entry.ConfigId, 0);
  EXPECT_FALSE(entry.Description.empty());
}

// Times are fractions of a day, so 08:00:00 is 8/24. A True boolean also reads as 1 and 1.0, while
// the integer 40 leaves the boolean false. The expected database version is computed from the
// application version, so the table need not change with each release.
INSTANTIATE_TEST_SUITE_P(
    Entries, SystemConfigDefaults,
    ::testing::Values(
        DefaultCase{NSCV_DBVersion, "DBVersion", "Database Version", "integer",
                    std::to_string(NorvaneProgramDBVersion(GetAppVersion())), false,
                    NorvaneProgramDBVersion(GetAppVersion()), 0.0},
        DefaultCase{NSCV_UseBillable, "UseBillable", "Use Billable Flag", "boolean", "True", true, 1, 1.0},
        DefaultCase{NSCV_Currency, "Currency", "Currency", "string", "\u00A4", false, 0, 0.0},
        DefaultCase{NSCV_CurrencyAsPrefix, "CurrencyIsPrefix", "Currency is prefix", "boolean", "True", true, 1, 1.0},
        DefaultCase{NSCV_CurrencyDecimals, "CurrencyDecimals", "Currency decimals", "integer", "0", false, 0, 0.0},
        // Eight o'clock in the morning, written locale-independently.
        DefaultCase{NSCV_DayStartTime, "DayStartTime", "Start of a typical work day", "time", "08:00:00", false, 0,
                    8.0 / 24.0},
        DefaultCase{NSCV_UseLongPlan, "UseLongPlan", "Enable Long Plans", "boolean", "False", false, 0, 0.0},
        DefaultCase{NSCV_ActivityReferenceSize, "ActivityReferenceSize", "Activity Reference Size", "integer", "40",
                    false, 40, 40.0}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) {
      // GoogleTest needs a unique name for each parameter; the enum number provides that and
      // points to the entry that failed.
      std::string name = "Entry" + std::to_string(static_cast<int>(info.param.entry));
      return name + "_" + info.param.name;
    });

// First and Last only delimit the enum and carry no setting, which is why loops over real entries
// run from NSCV_DBVersion to NSCV_ActivityReferenceSize.
TEST_F(NorvaneSystemConfigTest, TheBoundsStayEmpty) {
  EXPECT_TRUE(SystemConfigValue(NSCV_First).Name.empty());
  EXPECT_TRUE(SystemConfigValue(NSCV_Last).Name.empty());
}

// Only the number between the first and second dot counts: "2.417" gives 417 and "2.1.5" gives 1.
// A missing or non-numeric second part gives 0 instead of an error.
TEST_F(NorvaneSystemConfigTest, TheProgramDBVersionIsTheSecondPartOfTheVersion) {
  EXPECT_EQ(NorvaneProgramDBVersion("2.417"), 417);
  EXPECT_EQ(NorvaneProgramDBVersion("2.1.5"), 1);
  EXPECT_EQ(NorvaneProgramDBVersion("2"), 0);
  EXPECT_EQ(NorvaneProgramDBVersion("2.x"), 0);
  EXPECT_EQ(NorvaneProgramDBVersion("?"), 0);
}

// One kind of login and whether loading from an empty registry should add the missing rows for it.
struct CreationCase {
  std::string name;
  bool service;
  bool admin;
  bool creates;
};

class SystemConfigCreationRights : public NorvaneSystemConfigTest,
                                   public ::testing::WithParamInterface<CreationCase> {};

TEST_P(SystemConfigCreationRights, OnlyAServiceLoginOrAnAdministratorCreatesMissingRows) {
  LoginAs(GetParam().service, GetParam().admin);
  ASSERT_TRUE(LoadSystemConfig(registry_));
  // Without the right to create rows, loading still succeeds: the entries keep their defaults in
  // memory and ConfigId stays 0, while the registry is left untouched.
  if (!GetParam().creates) {
    EXPECT_TRUE(registry_.rows.empty());
    EXPECT_EQ(registry_.saves, 0);
    EXPECT_EQ(SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt, 40);
    EXPECT_EQ(SystemConfigValue(NSCV_DayStartTime).ConfigId, 0);
    return;
  }
  // One row for each real entry, written with a single save after all of them have been created
  // rather than one save per row.
  ASSERT_EQ(registry_.rows.size(), 8U);
  EXPECT_EQ(registry_.saves, 1);
  // The range is inclusive at both ends and leaves out the empty bounds, whose names would match
  // no row.
  for (size_t i = static_cast<size_t>(NSCV_DBVersion); i <= static_cast<size_t>(NSCV_ActivityReferenceSize); ++i) {
    const TNorvaneSystemConfigValue& entry = SystemConfigValues()[i];
    const auto row = registry_.Find(entry.Name);
    ASSERT_NE(row, nullptr) << entry.Name;
    EXPECT_EQ(row->GetSettingValue(), entry.Default) << entry.Name;
    EXPECT_EQ(row->GetTypeDescriptor(), entry.TypeDescriptor) << entry.Name;
    // The entry takes over the id that the registry gave the new row, which ties the two together.
    EXPECT_EQ(row->GetSettingId(), entry.ConfigId) << entry.Name;
  }
  EXPECT_EQ(registry_.Find("DayStartTime")->GetSettingValue(), "08:00:00");
}

INSTANTIATE_TEST_SUITE_P(Logins, SystemConfigCreationRights,
                         ::testing::Values(CreationCase{"ServiceLogin", true, false, true},
                                           CreationCase{"Administrator", false, true, true},
                                           CreationCase{"RegularUser", false, false, false}),
                         [](const ::testing::TestParamInfo<CreationCase>& info) { return info.param.name; });

// A regular user is logged in, so the entries without a row are not created and the count stays at
// the four seeded rows. The reference size must not be 0, so loading puts the default 40 into both
// the entry and its row.
TEST_F(NorvaneSystemConfigTest, StoredRowsWinAndAZeroReferenceSizeIsRepaired) {
  LoginAs(false, false);
  registry_.Stored("ActivityReferenceSize", "0", "integer");
  registry_.Stored("CurrencyDecimals", "2", "integer");
  registry_.Stored("Currency", "EUR", "string");
  registry_.Stored("UseLongPlan", "true", "boolean");
  ASSERT_TRUE(LoadSystemConfig(registry_));
  EXPECT_EQ(registry_.Find("ActivityReferenceSize")->GetSettingValue(), "40");
  // The repaired row is marked as changed, yet saves stays at 0 below: for this login the
  // correction waits in memory for a later save.
  EXPECT_TRUE(registry_.Find("ActivityReferenceSize")->GetIsUpdated());
  EXPECT_EQ(SystemConfigValue(NSCV_ActivityReferenceSize).Value, "40");
  EXPECT_EQ(SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt, 40);
  EXPECT_EQ(SystemConfigValue(NSCV_CurrencyDecimals).ValueAsInt, 2);
  EXPECT_EQ(SystemConfigValue(NSCV_Currency).Value, "EUR");
  EXPECT_TRUE(SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean);
  EXPECT_EQ(registry_.rows.size(), 4U);
  EXPECT_EQ(registry_.saves, 0);
}

// The type descriptor in the row replaces the built-in one, so "7" is read as an integer although
// the entry is a boolean by default.
TEST_F(NorvaneSystemConfigTest, AChangedStoredTypeDecidesHowTheValueIsRead) {
  LoginAs(false, false);
  registry_.Stored("UseBillable", "7", "integer");
  ASSERT_TRUE(LoadSystemConfig(registry_));
  EXPECT_EQ(SystemConfigValue(NSCV_UseBillable).TypeDescriptor, "integer");
  EXPECT_EQ(SystemConfigValue(NSCV_UseBillable).ValueAsInt, 7);
  // In the defaults table an integer 40 goes with a false boolean, so the true here fits the flag
  // left over from the default True, not a conversion of 7.
  EXPECT_TRUE(SystemConfigValue(NSCV_UseBillable).ValueAsBoolean);
}

// Takes each number through a full round: typed field, text, row, defaults, row again. The stored
// type is float although the entry defaults to integer, and 1e-7 shows that a very small value
// survives being written as text.
TEST_F(NorvaneSystemConfigTest, AFloatSettingIsStoredWithAPointAndReadBackAtTheNextStart) {
  LoginAs(false, false);
  registry_.Stored("ActivityReferenceSize", "2.5", "float");
  ASSERT_TRUE(LoadSystemConfig(registry_));
  EXPECT_DOUBLE_EQ(SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsDouble, 2.5);
  for (const double value : {0.5, 1234.125, 1e-7}) {
    SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsDouble = value;
    // Must come before the save, because the save works with the text in Value; the line above
    // changed only the typed field.
    ResetSystemConfigValue(NSCV_ActivityReferenceSize);
    EXPECT_EQ(SystemConfigValue(NSCV_ActivityReferenceSize).Value.find(','), std::string::npos) << value;
    ASSERT_TRUE(SaveSystemConfigValue(NSCV_ActivityReferenceSize, registry_, true));
    // The next start: the defaults, then the stored rows.
    InitSystemConfigDefaults();
    ASSERT_TRUE(LoadSystemConfig(registry_));
    EXPECT_DOUBLE_EQ(SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsDouble, value)
        << registry_.Find("ActivityReferenceSize")->GetSettingValue();
  }
}

// Loading first copies the texts of the rows and then parses the entries in order. The bad boolean
// stops the second step, so CurrencyDecimals already holds the text "3" while its integer is still
// the default 0.
TEST_F(NorvaneSystemConfigTest, AnUnreadableBooleanStopsTheParseAndLaterEntriesKeepTheirValues) {
  LoginAs(false, false);
  registry_.Stored("UseBillable", "maybe", "boolean");
  registry_.Stored("CurrencyDecimals", "3", "integer");
  EXPECT_THROW(LoadSystemConfig(registry_), std::invalid_argument);
  EXPECT_EQ(SystemConfigValue(NSCV_CurrencyDecimals).Value, "3");
  EXPECT_EQ(SystemConfigValue(NSCV_CurrencyDecimals).ValueAsInt, 0);
}

// A service login with an empty registry forces rows to be created and saved, which is the path
// where the result of SaveToStorage reaches the caller.
TEST_F(NorvaneSystemConfigTest, AFailedSaveAfterCreationIsReported) {
  LoginAs(true, false);
  registry_.saveSucceeds = false;
  EXPECT_FALSE(LoadSystemConfig(registry_));
}

// The last argument decides whether a changed row is also written to storage at once. Each new
// number is followed by a reset, since the save compares text and would otherwise see the old one.
TEST_F(NorvaneSystemConfigTest, SavingTheStoredValueNeitherMarksNorSaves) {
  LoginAs(false, false);
  const auto row = registry_.Stored("CurrencyDecimals", "2", "integer");
  ASSERT_TRUE(LoadSystemConfig(registry_));
  // The text equals the row's, so the call succeeds without a save even though an immediate one
  // was asked for.
  EXPECT_TRUE(SaveSystemConfigValue(NSCV_CurrencyDecimals, registry_, true));
  EXPECT_FALSE(row->GetIsUpdated());
  EXPECT_EQ(registry_.saves, 0);

  SystemConfigValue(NSCV_CurrencyDecimals).ValueAsInt = 3;
  ResetSystemConfigValue(NSCV_CurrencyDecimals);
  // With false the row takes the new text "3", but storage is not written, so the save count stays
  // at 0.
  EXPECT_TRUE(SaveSystemConfigValue(NSCV_CurrencyDecimals, registry_, false));
  EXPECT_EQ(row->GetSettingValue(), "3");
  EXPECT_EQ(registry_.saves, 0);
  SystemConfigValue(NSCV_CurrencyDecimals).ValueAsInt = 4;
  ResetSystemConfigValue(NSCV_CurrencyDecimals);
  EXPECT_TRUE(SaveSystemConfigValue(NSCV_CurrencyDecimals, registry_, true));
  EXPECT_EQ(registry_.saves, 1);
  // No row: nothing happens.
  EXPECT_TRUE(SaveSystemConfigValue(NSCV_UseLongPlan, registry_, true));
  // A missing row counts as success and is not created here; the count is still the 1 from the
  // previous save.
  EXPECT_EQ(registry_.saves, 1);
}

// Installs a twelve-hour clock and a decimal comma, then checks that neither reaches the stored
// text: 13.5/24 becomes "13:30:00". For a string entry Value is itself the source, so the reset
// leaves "SEK" as it is.
TEST_F(NorvaneSystemConfigTest, ResetWritesLocaleIndependentTexts) {
  FormatSettings us;
  us.longTimeFormat = "h:mm:ss AP";
  us.decimalSeparator = ",";
  SetFormatSettings(us);
  SystemConfigValue(NSCV_DayStartTime).ValueAsDouble = 13.5 / 24.0;
  ResetSystemConfigValue(NSCV_DayStartTime);
  EXPECT_EQ(SystemConfigValue(NSCV_DayStartTime).Value, "13:30:00");
  SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean = true;
  ResetSystemConfigValue(NSCV_UseLongPlan);
  EXPECT_EQ(SystemConfigValue(NSCV_UseLongPlan).Value, "True");
  SystemConfigValue(NSCV_Currency).Value = "SEK";
  ResetSystemConfigValue(NSCV_Currency);
  EXPECT_EQ(SystemConfigValue(NSCV_Currency).Value, "SEK");
}

struct TimeTextCase {
  std::string name;
  std::string text;
  std::string amText, pmText;
  double hours;  // negative: not a time
};

// Needs no shared fixture, because the format settings are passed as an argument and no global
// state is changed.
class SystemConfigTimeTexts : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(SystemConfigTimeTexts, ReadTheSharedAndTheOlderLocaleForms) {
  FormatSettings settings;
  settings.amText = GetParam().amText;
  settings.pmText = GetParam().pmText;
  const std::optional<double> read = ParseSystemConfigTime(GetParam().text, settings);
  if (GetParam().hours < 0) {
    EXPECT_FALSE(read.has_value());
    return;
  }
  ASSERT_TRUE(read.has_value());
  // The parsed result is a fraction of a day, so multiplying by 24 gives hours; 7.75 stands for
  // 7:45. The tolerance absorbs rounding in the division.
  EXPECT_NEAR(*read * 24.0, GetParam().hours, 1e-9);
}

// Accepts two or three parts with the same separator throughout, and a marker before or after the
// time. "12:00:00 AM" is 0 and "PM 1:30" is 13.5; "07.15.30" is 7 + 15/60 + 30/3600 hours. Two
// dotted parts with a one-digit second, as in "8.5", are refused, as are mixed separators, extra
// text and a marker found inside a word such as "Sample".
INSTANTIATE_TEST_SUITE_P(Texts, SystemConfigTimeTexts,
                         ::testing::Values(TimeTextCase{"Shared", "08:00:00", "AM", "PM", 8.0},
                                           TimeTextCase{"WithoutSeconds", "7:45", "AM", "PM", 7.75},
                                           TimeTextCase{"LocaleMorning", "8:00:00 AM", "AM", "PM", 8.0},
                                           TimeTextCase{"LocaleAfternoon", "1:30:00 PM", "AM", "PM", 13.5},
                                           TimeTextCase{"LocaleMidnight", "12:00:00 AM", "AM", "PM", 0.0},
                                           TimeTextCase{"DotSeparators", "07.15.30", "", "", 7.2583333333333333},
                                           TimeTextCase{"OutOfRange", "25:00:00", "AM", "PM", -1},
                                           TimeTextCase{"NotATime", "eight", "AM", "PM", -1},
                                           TimeTextCase{"MarkerFirst", "PM 1:30", "AM", "PM", 13.5},
                                           TimeTextCase{"MarkerInsideAWord", "12:30 Sample", "AM", "PM", -1},
                                           TimeTextCase{"DecimalHours", "8.5", "AM", "PM", -1},
                                           TimeTextCase{"MixedSeparators", "08:15.30", "AM", "PM", -1},
                                           TimeTextCase{"ThreeDigitMinutes", "08:150", "AM", "PM", -1},
                                           TimeTextCase{"TrailingText", "08:15:30 later", "AM", "PM", -1},
                                           TimeTextCase{"FourParts", "08:15:30:10", "AM", "PM", -1},
                                           TimeTextCase{"OnlyAMarker", "PM", "AM", "PM", -1}),
                         [](const ::testing::TestParamInfo<TimeTextCase>& info) { return info.param.name; });

// A row with a twelve-hour text must still load: "9:15:00 AM" gives 9.25 hours. The format
// settings are installed before loading, as the text is parsed during the load.
TEST_F(NorvaneSystemConfigTest, AStoredLocaleTimeIsReadAndTheDefaultMeansEightOClock) {
  FormatSettings us;
  us.longTimeFormat = "h:mm:ss AP";
  SetFormatSettings(us);
  registry_.Stored("DayStartTime", "9:15:00 AM", "time");
  LoginAs(false, false);
  ASSERT_TRUE(LoadSystemConfig(registry_));
  EXPECT_NEAR(SystemConfigValue(NSCV_DayStartTime).ValueAsDouble * 24.0, 9.25, 1e-9);
}

// A time of day, the start of the working day and the hours expected between them.
struct HoursCase {
  std::string name;
  int hour, minute;
  std::string dayStart;  // empty: the built-in default
  double expected;
};

class HoursSinceDayStart : public NorvaneSystemConfigTest, public ::testing::WithParamInterface<HoursCase> {};

TEST_P(HoursSinceDayStart, CountsFromTheDayStartAndNeverBelowZero) {
  const HoursCase& c = GetParam();
  if (!c.dayStart.empty()) {
    // Changes only the text; the parse that follows carries it into ValueAsDouble. Without that
    // call the typed start would remain at eight o'clock.
    SystemConfigValue(NSCV_DayStartTime).Value = c.dayStart;
    ParseSystemConfigValues();
  }
  // Stops time at the chosen minute, so the result does not depend on when the test runs.
  SetClock(std::make_shared<FixedClock>(At(c.hour, c.minute)));
  EXPECT_NEAR(GetHoursSinceDayStart(), c.expected, 1e-6);
  EXPECT_EQ(GetToday(), EncodeDate(2024, 3, 14));
}

// 18:00 with a start at 13:30 gives 4.5 hours. At 7:00 with a start at 8:00 the difference would
// be -1, but the expected result is 0.
INSTANTIATE_TEST_SUITE_P(Clock, HoursSinceDayStart,
                         ::testing::Values(HoursCase{"HalfPastNineFromEight", 9, 30, "08:00:00", 1.5},
                                           HoursCase{"SevenBeforeEight", 7, 0, "08:00:00", 0.0},
                                           HoursCase{"ExactlyAtStart", 8, 0, "08:00:00", 0.0},
                                           HoursCase{"DefaultIsEight", 9, 30, "", 1.5},
                                           HoursCase{"LateStart", 18, 0, "13:30:00", 4.5}),
                         [](const ::testing::TestParamInfo<HoursCase>& info) { return info.param.name; });

// The european flag swaps the separators, giving a decimal comma and thousands points; the symbol
// itself is EUR in each case.
struct CurrencyCase {
  std::string name;
  bool withSymbol;
  bool prefix;
  int decimals;
  float amount;
  bool european;
  std::string expected;
};

class CurrencyFormats : public NorvaneSystemConfigTest, public ::testing::WithParamInterface<CurrencyCase> {};

// The boolean and the integer are set directly, with no parse afterwards: parsing would read them
// again from the unchanged default texts and undo the case's settings.
TEST_P(CurrencyFormats, PlaceTheSymbolAndTheDecimalsAsSet) {
  const CurrencyCase& c = GetParam();
  SystemConfigValue(NSCV_Currency).Value = "EUR";
  SystemConfigValue(NSCV_CurrencyAsPrefix).ValueAsBoolean = c.prefix;
  SystemConfigValue(NSCV_CurrencyDecimals).ValueAsInt = c.decimals;
  FormatSettings settings;
  if (c.european) {
    settings.decimalSeparator = ",";
    settings.thousandSeparator = ".";
  }
  EXPECT_EQ(FormatCurrencyValue(c.withSymbol, c.amount, settings), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CurrencyFormats,
    ::testing::Values(CurrencyCase{"Prefix", true, true, 2, 1234.5f, false, "EUR 1,234.50"},
                      CurrencyCase{"Suffix", true, false, 2, 1234.5f, false, "1,234.50 EUR"},
                      CurrencyCase{"WithoutSymbol", false, true, 2, 1234.5f, false, "1,234.50"},
                      CurrencyCase{"NoDecimals", true, true, 0, 1234.56f, false, "EUR 1,235"},
                      CurrencyCase{"EuropeanSeparators", true, false, 2, 1234567.25f, true, "1.234.567,25 EUR"},
                      CurrencyCase{"Negative", true, true, 1, -42.25f, false, "EUR -42.2"},
                      CurrencyCase{"Small", false, true, 2, 0.5f, false, "0.50"}),
    [](const ::testing::TestParamInfo<CurrencyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
