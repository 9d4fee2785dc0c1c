// The System Settings tab: its value mapping as plain functions (all 24 day-start hours, the
// rounding after 23:30, the reference sizes), and the page with real widgets over SQLite: a long
// currency is cut and lights the save button, a saved day start is read back, "Sunday" is stored
// at once as 7, and a user without administrator rights changes preferences but no settings.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/GlobalStates.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "core/usersettings/TNorvaneLocalConfig.h"
#include "settings/support/SettingsPageTestSupport.h"
#include "settings/system/SystemSettingRules.h"
#include "settings/system/TQuillonSystemSettingsFrame.h"

namespace quillon {
namespace {

using test::SettingsPageTest;
using test::TSettingsLogin;

// Day starts are fractions of a day, and a value such as 7/24 has no exact binary form. A
// conversion that simply cut off the remainder could come out an hour low, so each of the 24 hours
// is tried.
TEST(SystemSettingRules, EveryDayStartHourSurvivesTheRoundTrip) {
  const QStringList choices = DayStartChoices();
  ASSERT_EQ(choices.size(), 24);
  EXPECT_EQ(choices.front(), QStringLiteral("00:00:00"));
  EXPECT_EQ(choices.back(), QStringLiteral("23:00:00"));
  for (int hour = 0; hour < 24; ++hour) {
    SCOPED_TRACE(hour);
    EXPECT_EQ(DayStartChoiceOf(DayStartOfChoice(hour)), hour);
    // Through the stored text as well.
    const auto parsed = ParseSystemConfigTime(FormatSystemConfigTime(DayStartOfChoice(hour)), FormatSettings{});
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(DayStartChoiceOf(*parsed), hour);
  }
}

// Covers values that a database may hold but the combo boxes do not offer. Shown is worked out
// while the table is built; the loop only compares and names the failing case.
TEST(SystemSettingRules, StoredValuesShowTheirChoice) {
  struct TCase {
    const char* Name;
    int Shown;
    int Expected;
  };
  // The results are list positions. 23.75 hours lies nearest to 24, which is past the last entry,
  // so 23 is expected; 8.5 lies halfway and must give 8, so rounding halves up would fail. A size
  // that is not offered, such as 30, falls back to position 0, while decimals are held between 0
  // and 2.
  const TCase cases[] = {
      {"DayStartAfter2330Shows2300", DayStartChoiceOf(23.75 / 24.0), 23},
      {"DayStartAt2330ShowsTheEvenHour", DayStartChoiceOf(23.5 / 24.0), 23},
      {"DayStartAt0830", DayStartChoiceOf(8.5 / 24.0), 8},
      {"DayStartBelowZero", DayStartChoiceOf(-0.1), 0},
      {"ReferenceSize30Shows40h", ReferenceSizeChoiceOf(30), 0},
      {"ReferenceSize24", ReferenceSizeChoiceOf(24), 1},
      {"ReferenceSize12", ReferenceSizeChoiceOf(12), 2},
      {"Decimals5ShowsTwo", CurrencyDecimalsChoiceOf(5), 2},
      {"DecimalsBelowZeroShowsZero", CurrencyDecimalsChoiceOf(-1), 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Shown, c.Expected);
  }
  EXPECT_EQ(ReferenceSizeChoices()[ReferenceSizeChoiceOf(30)], QStringLiteral("40 h"));
  EXPECT_EQ(DayStartChoices()[DayStartChoiceOf(23.75 / 24.0)], QStringLiteral("23:00:00"));
  EXPECT_EQ(CutCurrencyText(QStringLiteral("EURO")), QStringLiteral("EUR"));
  // Days count from Monday as 1 to Sunday as 7, as in Qt::DayOfWeek.
  EXPECT_EQ(FirstDayOfWeekValue(true), 7);
  EXPECT_EQ(FirstDayOfWeekValue(false), 1);
}

// Adds a local configuration in a temporary folder, so that preferences saved by a test stay out
// of the user's own settings.
class SystemSettingsPageTest : public SettingsPageTest {
 protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    ASSERT_TRUE(home_.isValid());
    config_ = std::make_unique<TNorvaneLocalConfig>(home_.path().toStdString());
    config_->Load();
    // A plain pointer: config_ keeps the ownership, and the pointer must be set before a page is
    // built from services_.
    services_.LocalConfig = config_.get();
  }
  QTemporaryDir home_;
  std::unique_ptr<TNorvaneLocalConfig> config_;
};

TEST_P(SystemSettingsPageTest, ALongCurrencyIsCutAndTheSaveButtonLightsUp) {
  LoginAs(TSettingsLogin::Administrator);
  ASSERT_TRUE(LoadSystemConfig(Registry()));
  TQuillonSystemSettingsFrame page(services_);
  page.Populate(Store());
  TQuillon_SystemSettingsItem* row = page.SystemRow(NSCV_Currency);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->SaveButton()->isEnabled());
  row->Edit()->setText(QStringLiteral("EURO"));
  // QLineEdit::setText clears the modified flag and does not emit editingFinished, so both are
  // done by hand to stand for typing and leaving the field.
  row->Edit()->setModified(true);
  emit row->Edit()->editingFinished();
  EXPECT_EQ(row->Edit()->text(), QStringLiteral("EUR"));
  EXPECT_TRUE(row->SaveButton()->isEnabled());
  // The cut value is in the shared configuration before the save; the click below is what carries
  // it to the database.
  EXPECT_EQ(SystemConfigValue(NSCV_Currency).Value, "EUR");
  row->OnClickSaveHandler();
  EXPECT_FALSE(row->SaveButton()->isEnabled());
  // Puts the shared configuration back to its defaults, so the edit still held in memory cannot
  // satisfy the last check.
  InitSystemConfigDefaults();
  auto again = ReadAgain();
  ASSERT_TRUE(LoadSystemConfig(*again));
  EXPECT_EQ(SystemConfigValue(NSCV_Currency).Value, "EUR");
}

TEST_P(SystemSettingsPageTest, ASavedDayStartIsShownAgainAndAFourtyHourSizeForOtherValues) {
  LoginAs(TSettingsLogin::Service);
  ASSERT_TRUE(LoadSystemConfig(Registry()));
  TQuillonSystemSettingsFrame page(services_);
  page.Populate(Store());
  page.SystemRow(NSCV_DayStartTime)->ComboBox()->setCurrentText(QStringLiteral("08:00:00"));
  page.SystemRow(NSCV_DayStartTime)->OnClickSaveHandler();
  InitSystemConfigDefaults();
  auto again = ReadAgain();
  ASSERT_TRUE(LoadSystemConfig(*again));
  // Changed in memory only, after the load, to bring in a size that the combo box does not offer.
  // Populate takes it from the shared configuration, not from the registry passed to it.
  SystemConfigValue(NSCV_ActivityReferenceSize).ValueAsInt = 30;
  page.Populate(again);
  EXPECT_EQ(page.SystemRow(NSCV_DayStartTime)->ComboBox()->currentText(), QStringLiteral("08:00:00"));
  EXPECT_EQ(page.SystemRow(NSCV_ActivityReferenceSize)->ComboBox()->currentText(), QStringLiteral("40 h"));
  // The database version has no row.
  EXPECT_EQ(page.SystemRow(NSCV_DBVersion), nullptr);
  // The page was filled twice, so the count also shows that the second Populate replaced the rows
  // instead of adding to them.
  EXPECT_EQ(page.SystemRows().size(), 7u);
}

TEST_P(SystemSettingsPageTest, AUserChangesPreferencesAtOnceButNoSystemSetting) {
  LoginAs(TSettingsLogin::User);
  TQuillonSystemSettingsFrame page(services_);
  page.Populate(Store());
  for (auto* row : page.SystemRows()) {
    // A row has either a combo box or a line edit, and ComboBox() is null for the latter.
    QWidget* control = row->ComboBox() != nullptr ? static_cast<QWidget*>(row->ComboBox()) : row->Edit();
    EXPECT_FALSE(control->isEnabled());
  }
  const std::string before = SystemConfigValue(NSCV_Currency).Value;
  // A disabled field still accepts setText from code, and the handlers are called directly. The
  // unchanged value therefore shows that the handlers themselves refuse, not just the greyed
  // control.
  page.SystemRow(NSCV_Currency)->Edit()->setText(QStringLiteral("SEK"));
  page.SystemRow(NSCV_Currency)->OnChangeHandler();
  page.SystemRow(NSCV_Currency)->OnClickSaveHandler();
  EXPECT_EQ(SystemConfigValue(NSCV_Currency).Value, before);

  ASSERT_EQ(page.PreferenceRows().size(), 4u);
  // Starts from a known false, so the true below has to come from the row.
  SetGlobalState(NorvaneGlobalState_FIRSTDAYOFWEEK, false);
  page.PreferenceRows()[0]->ComboBox()->setCurrentText(QStringLiteral("Sunday"));
  EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_FIRSTDAYOFWEEK));
  EXPECT_EQ(config_->UsedFirstDayOfWeek, 7);
  // A second object reading the same folder proves that the 7 reached the disk without any save
  // button.
  TNorvaneLocalConfig reread(home_.path().toStdString());
  reread.Load();
  EXPECT_EQ(reread.UsedFirstDayOfWeek, 7);
  for (auto* row : page.PreferenceRows()) EXPECT_TRUE(row->ComboBox()->isEnabled());
  // The global state outlives this test, so it is put back for the next one.
  SetGlobalState(NorvaneGlobalState_FIRSTDAYOFWEEK, false);
}

// Runs on SQLite alone, although the fixture also takes PostgreSQL; adding a dialect to Values is
// enough to run the suite there too.
INSTANTIATE_TEST_SUITE_P(Dialects, SystemSettingsPageTest, ::testing::Values(db::Dialect::SQLite),
                         [](const auto& Info) { return test::DialectName(Info.param); });

}  // namespace
}  // namespace quillon
