// The scheduler-warning symbol and its dialog: the dialog's lines for every report and horizon,
// the dialog built over the sample portfolio, and the symbol following the global signal for as
// long as its host lives (and no longer).

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "core/GlobalStates.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialog.h"
#include "dialogs/framework/TNorvaneObjectDialogMDMemoElement.h"
#include "dialogs/plan/Quillon_SchedulerErrorGlobalSymbol.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"

namespace quillon {
namespace {

// --- The dialog's lines (Wednesday 2026-03-11 at noon) ---

struct TWarningsLinesCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // nothing but letters, digits and underscores.
  const char* Name;
  std::vector<std::string> Report;
  // False expects a horizon of 1024 days and the hint that it can be increased; true expects 2048
  // days and no hint.
  bool UseLongPlan;
  const char* ShortDateFormat;
  QStringList Lines;
};

// The end dates count from 2026-03-11. To 2028-03-11 it is 731 days, and the remaining 293 of the
// 1024 lead to 2028-12-29. In the third case the report's own empty last line is kept and the
// separator follows it, hence two empty lines in a row.
const TWarningsLinesCase kWarningsLinesCases[] = {
    {"EmptyReport",
     {},
     false,
     "yyyy-MM-dd",
     {"The scheduler genereted no warnings.", "", "Schedule is limited to 1024 days, ending in 2028-12-29.",
      "This can be increased in Settings/System settings."}},
    {"EmptyReportWithLongPlans",
     {},
     true,
     "yyyy-MM-dd",
     {"The scheduler genereted no warnings.", "", "Schedule is limited to 2048 days, ending in 2031-10-19."}},
    {"ReportLinesAsTheyCome",
     {"ERROR", "[AB] Anna Berg", "  can not be scheduled to complete all assigned activities.", ""},
     false,
     "yyyy-MM-dd",
     {"ERROR", "[AB] Anna Berg", "  can not be scheduled to complete all assigned activities.", "", "",
      "Schedule is limited to 1024 days, ending in 2028-12-29.", "This can be increased in Settings/System settings."}},
    {"TheShortDateFormatOfTheSettings",
     {},
     true,
     "dd/MM/yyyy",
     {"The scheduler genereted no warnings.", "", "Schedule is limited to 2048 days, ending in 19/10/2031."}},
};

class SchedulerWarningsLinesTest : public ::testing::TestWithParam<TWarningsLinesCase> {
 protected:
  // The test body replaces the format settings for the whole program, so they are reset here,
  // which also happens after a failed expectation.
  ~SchedulerWarningsLinesTest() override { ResetFormatSettings(); }
};

TEST_P(SchedulerWarningsLinesTest, ReportThenHorizon) {
  const TWarningsLinesCase& c = GetParam();
  FormatSettings format;
  format.shortDateFormat = c.ShortDateFormat;
  SetFormatSettings(format);
  // A TDateTime counts days, so adding 0.5 gives noon. The moment is passed in as an argument, and
  // this test needs no fixed clock.
  const TDateTime now = EncodeDate(2026, 3, 11) + 0.5;
  EXPECT_EQ(SchedulerWarningsLines(c.Report, c.UseLongPlan, now), c.Lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, SchedulerWarningsLinesTest, ::testing::ValuesIn(kWarningsLinesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- The dialog and the symbol over the sample portfolio ---

class SchedulerWarningsTest : public test::SampleDialogFixture {
 protected:
  void SetUp() override {
    SampleDialogFixture::SetUp();
    // The dialog takes no time argument, so the clock is pinned to the same noon as in the table
    // above; otherwise the expected end dates would change from day to day.
    SetClock(std::make_shared<FixedClock>(EncodeDate(2026, 3, 11) + 0.5));
    // The signal is global, so each test starts from a known "off" and sets it itself where it
    // needs it.
    SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
  }
  void TearDown() override {
    SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
    SetClock(nullptr);
    // Takes back the long-plan setting that one of the tests switches on, so that it does not leak
    // into the next one.
    InitSystemConfigDefaults();
    SampleDialogFixture::TearDown();
  }
  // A missing element gives the line "no element" instead of a null access, so the comparisons in
  // the tests fail with a readable text.
  static QStringList MemoLines(TNorvaneObjectDialog& dialog) {
    auto* element = dialog.findChild<TNorvaneObjectDialogWarningsElement*>(QStringLiteral("Warnings"));
    return element != nullptr ? element->Memo->toPlainText().split(QLatin1Char('\n')) : QStringList{"no element"};
  }
  TQuillon_SchedulerErrorGlobalSymbol* SymbolOn(QWidget& host) {
    // The symbol is added as a direct child of its host, so deeper levels are not searched.
    // Returns null when the host has none.
    return host.findChild<TQuillon_SchedulerErrorGlobalSymbol*>(QString(), Qt::FindDirectChildrenOnly);
  }
};

TEST_F(SchedulerWarningsTest, DialogShowsThePlansReportAndTheHorizon) {
  // Clears whatever errors the sample persons carry, so that the report's first entry can only be
  // the person marked below.
  for (const auto& person : Registry().GetPersonsList()) person->SetSchedulerError(0);
  const auto anna = Registry().GetPersonsList().front();
  anna->SetSchedulerError(-1);
  const auto dialog = MakeSchedulerWarningsDialog(&Registry(), nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("SCHEDULER WARNINGS"));
  EXPECT_NE(dialog->StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_ABORT), nullptr);
  EXPECT_EQ(dialog->StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_SAVE), nullptr);
  const QStringList lines = MemoLines(*dialog);
  // Must stop the test here, because the lines are indexed from both ends below.
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("ERROR"));
  // With initials AB and the name Anna Berg this reads "[AB] Anna Berg", directly under the
  // "ERROR" line.
  EXPECT_EQ(lines[1].toStdString(), "[" + anna->GetInitials() + "] " + anna->GetFirstName() + " " + anna->GetLastName());
  EXPECT_FALSE(lines.contains(QStringLiteral("The scheduler genereted no warnings.")));
  EXPECT_EQ(lines.last(), QStringLiteral("This can be increased in Settings/System settings."));
  EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Schedule is limited to 1024 days, ending in 2028-12-29."));
  test::SaveShotIfAsked(*dialog, "scheduler-warnings");
}

TEST_F(SchedulerWarningsTest, LongPlansNeedNoHintToIncreaseThem) {
  // Must be set before the dialog is made, since the lines are read from it without any refresh in
  // between.
  SystemConfigValue(NSCV_UseLongPlan).ValueAsBoolean = true;
  const auto dialog = MakeSchedulerWarningsDialog(&Registry(), nullptr);
  const QStringList lines = MemoLines(*dialog);
  EXPECT_EQ(lines.last(), QStringLiteral("Schedule is limited to 2048 days, ending in 2031-10-19."));
}

TEST_F(SchedulerWarningsTest, WithoutAStoreTheDialogStillShowsTheHorizon) {
  // Without a registry there is no plan to report on, and the dialog falls back to the line for an
  // empty report instead of failing.
  const auto dialog = MakeSchedulerWarningsDialog(nullptr, nullptr);
  EXPECT_EQ(MemoLines(*dialog).front(), QStringLiteral("The scheduler genereted no warnings."));
}

TEST_F(SchedulerWarningsTest, SymbolIsShownAtOnceWhenTheSignalIsAlreadySet) {
  // Set before the symbol exists: the symbol has to pick up the current state when it is added, as
  // no change will follow to tell it.
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, true);
  // A run-scheduler button as the pages have it.
  QPushButton host(QStringLiteral("Run"));
  host.resize(40, 30);
  Quillon_SchedulerErrorGlobalSymbol_AddTo(&host, Store());
  host.show();
  auto* symbol = SymbolOn(host);
  ASSERT_NE(symbol, nullptr);
  EXPECT_TRUE(symbol->isVisible());
  // The symbol has the host's size of 40 by 30, moved 4 pixels to the right and 4 up.
  EXPECT_EQ(symbol->geometry(), QRect(4, -4, 40, 30));
  EXPECT_EQ(symbol->toolTip(), QStringLiteral("Click to show scheduler warnings"));
  EXPECT_EQ(symbol->DR, Store());
  TQuillon_StyleConfig& style = GlobalStyleConfig();
  // Called before the style's colour is read for the comparison.
  style.CheckInit();
  EXPECT_EQ(symbol->FillColour(), QColor::fromRgba(style.WarningColor));
  EXPECT_FALSE(symbol->Shape().isEmpty());
  test::SaveShotIfAsked(host, "scheduler-warning-symbol");
  // The symbol must follow a later change of the host's size, not just copy the size it had when
  // added.
  host.resize(50, 50);
  EXPECT_EQ(symbol->size(), QSize(50, 50));
}

TEST_F(SchedulerWarningsTest, SymbolFollowsTheSignalOnEveryHost) {
  QWidget first, second;
  Quillon_SchedulerErrorGlobalSymbol_AddTo(&first, Store());
  Quillon_SchedulerErrorGlobalSymbol_AddTo(&second, Store());
  first.show();
  second.show();
  // Showing the host shows its children too unless they are hidden explicitly, so the symbol must
  // stay hidden by itself while the signal is off.
  EXPECT_FALSE(SymbolOn(first)->isVisible());
  // Two full rounds, so that showing again after hiding is covered as well as the first change.
  for (const bool value : {true, false, true, false}) {
    SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, value);
    EXPECT_EQ(SymbolOn(first)->isVisible(), value);
    EXPECT_EQ(SymbolOn(second)->isVisible(), value);
  }
}

TEST_F(SchedulerWarningsTest, ADestroyedHostIsNeverCalledBack) {
  auto host = std::make_unique<QWidget>();
  Quillon_SchedulerErrorGlobalSymbol_AddTo(host.get(), Store());
  // A QPointer turns null when its object is deleted, which makes the symbol's end observable
  // without touching freed memory.
  QPointer<TQuillon_SchedulerErrorGlobalSymbol> symbol = SymbolOn(*host);
  ASSERT_FALSE(symbol.isNull());
  // The host is the symbol's Qt parent and deletes it along with itself.
  host.reset();
  EXPECT_TRUE(symbol.isNull());
  // The registration stays; the change reaches nobody.
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, true);
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, false);
  SUCCEED();
}

TEST_F(SchedulerWarningsTest, AClickOpensTheWarningsDialog) {
  SetGlobalState(NorvaneGlobalState_SCHEDULEERROR, true);
  QWidget host;
  host.resize(40, 40);
  Quillon_SchedulerErrorGlobalSymbol_AddTo(&host, Store());
  host.show();
  QString title;
  QStringList lines;
  // The test compares with the count before the click, so dialogs opened earlier do not matter.
  const int before = test::DialogsOpened();
  // Handed over before the click: the dialog is driven from inside the callback, which copies
  // title and lines out while it is open and then presses the abort button.
  test::WhenDialogOpens([&](TNorvaneObjectDialog& dialog) {
    title = dialog.windowTitle();
    lines = MemoLines(dialog);
    QTest::mouseClick(dialog.StdButton(TNorvaneObjectDialogStdButtons::NODStdButton_ABORT), Qt::LeftButton);
  });
  // The point is the middle of the symbol, which is 40 by 40 like its host.
  QTest::mouseClick(SymbolOn(host), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(test::DialogsOpened(), before + 1);
  EXPECT_EQ(title, QStringLiteral("SCHEDULER WARNINGS"));
  EXPECT_FALSE(lines.isEmpty());
}

}  // namespace
}  // namespace quillon
