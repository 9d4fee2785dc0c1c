// The program-wide start-up both editions share: each starts from the same database-wide setting
// defaults (billable flag, currency, day start), so that the demo shows what the full edition shows
// before the stored rows are read.

#include <gtest/gtest.h>

#include <QApplication>

#include "core/settings/NorvaneSystemConfig.h"
#include "shell/TQuillonApplication.h"

namespace quillon {
namespace {

class PrepareTheQuillonTest : public ::testing::TestWithParam<TQuillonEdition> {
 protected:
  void TearDown() override {
    qApp->setStyleSheet(QString());
    SystemConfigValues() = {};
  }
};

TEST_P(PrepareTheQuillonTest, StartsFromTheDatabaseWideDefaults) {
  SystemConfigValues() = {};
  PrepareTheQuillon(*qApp, GetParam());
  const struct {
    TNorvaneSystemConfigNamedValue Entry;
    const char* Name;
    const char* Value;
  } expected[] = {{NSCV_UseBillable, "UseBillable", "True"},
                  {NSCV_Currency, "Currency", "\u00A4"},
                  {NSCV_CurrencyAsPrefix, "CurrencyIsPrefix", "True"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.Name);
    EXPECT_EQ(SystemConfigValue(e.Entry).Name, e.Name);
    EXPECT_EQ(SystemConfigValue(e.Entry).Value, e.Value);
  }
  EXPECT_TRUE(SystemConfigValue(NSCV_UseBillable).ValueAsBoolean);
  EXPECT_FALSE(SystemConfigValue(NSCV_DayStartTime).Name.empty());
  EXPECT_EQ(SystemConfigValue(NSCV_DayStartTime).Value, SystemConfigValue(NSCV_DayStartTime).Default);
  // Not midnight: the scheduler counts today's remaining hours from it.
  EXPECT_GT(SystemConfigValue(NSCV_DayStartTime).ValueAsDouble, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Editions, PrepareTheQuillonTest,
                         ::testing::Values(TQuillonEdition::Full, TQuillonEdition::Demo),
                         [](const auto& Info) { return Info.param == TQuillonEdition::Full ? "Full" : "Demo"; });

}  // namespace
}  // namespace quillon
