// The scenario grid and the open frame over the sample portfolio: which scenarios are listed, how
// the columns sort, the window's size, and what each button leaves behind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

#include "core/ScenarioMode.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "dialogs/support/SampleDialogFixture.h"
#include "model/scenario/INorvaneTempScenarioItem.h"
#include "views/scenario/TScenarioModeOpenFrame.h"
#include "views/scenario/TScenarioModeOpenFrame_ScenarioGridHandler.h"

namespace quillon {
namespace {

using T = TScenarioModeOpenFrameColumnType;

// Fixture for the grid and the window around it. The tests start outside a scenario, but pressing
// Open sets the level, so TearDown puts it back to 0. Scenarios made with Add are not saved; the
// handler finds them in the registry.
class ScenarioGrid : public test::SampleDialogFixture {
 protected:
  void TearDown() override
  {
    SetScenarioLevel(0);
    test::SampleDialogFixture::TearDown();
  }
  // Adds a scenario created Day days after the base, named Name.
  std::shared_ptr<INorvaneTempScenarioItem> Add(const std::string& Name, TDateTime Day, bool Deleted = false)
  {
    // DU as creator is what the creator column shows later.
    auto s = Registry().NewTempScenarioItem(Person("DU"));
    s->SetName(Name);
    s->SetTimeCreated(Day);
    if (Deleted) s->SetIsDeleted(true);
    return s;
  }
  // Reads column 0 from top to bottom, so a handler must be built with SMCT_Name as its first
  // column for this to return names.
  static std::vector<std::string> Names(const QAbstractItemModel& Model)
  {
    std::vector<std::string> names;
    for (int r = 0; r < Model.rowCount(); ++r) names.push_back(Model.index(r, 0).data().toString().toStdString());
    return names;
  }
};

TEST_F(ScenarioGrid, ListsOnlyLiveScenariosByNameAndSortsByTheClickedHeader)
{
  Add("beta", 47000);
  Add("Alpha", 47010);
  Add("Gone", 47020, true);
  // The later id has the earlier day, 46990 against 47000, so ordering equal names by date would
  // give a different result from ordering them by id.
  Add("beta", 46990);  // same name, later id
  QTableView grid;
  // The list sets the column numbers: name 0, creation date 1, creator 2. The view is passed in
  // because the sort clicks arrive through its header.
  TScenarioModeOpenFrame_ScenarioGridHandler handler(&grid, Store(), {T::SMCT_Name, T::SMCT_CreationDate, T::SMCT_Creator});
  EXPECT_EQ(handler.columnCount(), 3);
  EXPECT_EQ(handler.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Creation Date"));
  // Case is ignored: by character code "Second" would come before "beta". "Gone" is deleted and
  // therefore missing.
  EXPECT_EQ(Names(handler), (std::vector<std::string>{"Alpha", "beta", "beta", "Second firmware engineer"}));
  // Equal names keep the order of their ids.
  EXPECT_LT(handler.GetRowItem(1)->GetTempScenarioId(), handler.GetRowItem(2)->GetTempScenarioId());

  // Emitting the header's signal stands in for a click, so the grid need not be shown.
  emit grid.horizontalHeader()->sectionClicked(handler.ColumnOf(T::SMCT_CreationDate));
  EXPECT_EQ(Names(handler).front(), "Alpha");  // newest first
  // The added days run 47010, 47000, 46990; the deleted scenario's 47020 would have come first.
  EXPECT_EQ(handler.GetRowItem(1)->GetTimeCreated(), 47000);
  emit grid.horizontalHeader()->sectionClicked(handler.ColumnOf(T::SMCT_Name));
  // Returning to the name column sorts it ascending again.
  EXPECT_EQ(Names(handler), (std::vector<std::string>{"Alpha", "beta", "beta", "Second firmware engineer"}));
  EXPECT_EQ(handler.index(0, 2).data().toString(), QStringLiteral("DU"));
}

TEST_F(ScenarioGrid, ACreatorWhoIsNoPersonStillShowsTheRow)
{
  auto s = Add("Orphan", 46000);
  s->SetCreatedBy(987654);
  // Without a view the handler works as a plain model, and SortBy replaces the header click.
  TScenarioModeOpenFrame_ScenarioGridHandler handler(nullptr, Store(), {T::SMCT_Name, T::SMCT_Creator, T::SMCT_Description});
  handler.SortBy(T::SMCT_Creator);
  // The missing creator gives an empty text, which sorts ahead of "DU".
  EXPECT_EQ(Names(handler).front(), "Orphan");
  EXPECT_EQ(handler.index(0, 1).data().toString(), QString());
}

// Main is the size passed in and Window the size expected back.
struct TSizeCase {
  const char* Name;
  QSize Main;
  QSize Window;
};

class OpenWindowSize : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(OpenWindowSize, IsNinetyPercentOfTheMainWindowAtMost400By450)
{
  EXPECT_EQ(TScenarioModeOpenFrame::WindowSize(GetParam().Main), GetParam().Window);
}

// 90 percent of 1000 by 600 is 900 by 540, which both limits cut to 400 by 450. 300 by 400 gives
// 270 by 360, below both limits.
INSTANTIATE_TEST_SUITE_P(Cases, OpenWindowSize,
                         ::testing::Values(TSizeCase{"Large", {1000, 600}, {400, 450}}, TSizeCase{"Small", {300, 400}, {270, 360}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScenarioGrid, OpenStaysDisabledUntilARowIsClickedAndThenEntersTheScenario)
{
  const int32_t sample = Registry().GetTempScenarioList().front()->GetTempScenarioId();
  bool disabledFirst = false;
  QColor border;
  // The steps are registered before the window opens, because OpenInNewWindow returns only after
  // it has closed. What they record in the locals is checked afterwards.
  test::WhenModalShows<QDialog>([&](QDialog& window) {
    auto* frame = window.findChild<TScenarioModeOpenFrame*>();
    disabledFirst = !frame->bOpen->isEnabled();
    // The frame lies in the rounded rectangle with the green border.
    QWidget* rectangle = frame->parentWidget();
    // The pixel lies one in from the left edge at half height, on the border and clear of the
    // rounded corners.
    if (rectangle != nullptr && rectangle->objectName() == QStringLiteral("ScenarioModeOpenRectangle"))
      border = rectangle->grab().toImage().pixelColor(1, rectangle->height() / 2);
    // The click goes to the viewport, the widget that receives a table's mouse events, at the
    // centre of the first row's cell.
    QTest::mouseClick(frame->gScenarioGrid->viewport(), Qt::LeftButton, {},
                      frame->gScenarioGrid->visualRect(frame->gScenarioGrid->model()->index(0, 0)).center());
    test::SaveShotIfAsked(window, "scenario_open_window");
    // A disabled button ignores clicks, so this enters the scenario only if the row click has
    // enabled it.
    QTest::mouseClick(frame->bOpen, Qt::LeftButton);
  });
  TScenarioModeOpenFrame::OpenInNewWindow(Store(), nullptr);
  EXPECT_TRUE(disabledFirst);
  GlobalStyleConfig().CheckInit();
  EXPECT_EQ(border.rgba(), GlobalStyleConfig().ColorQZK_Green) << "the window is the rounded, green-bordered frame";
  EXPECT_EQ(GetScenarioLevel(), sample);
  // The window is freed once it has closed.
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_NE(top->objectName(), QStringLiteral("ScenarioModeOpenWindow"));
}

TEST_F(ScenarioGrid, CreateNewFollowedByCancelLeavesScenarioModeOff)
{
  SetCurrentUser(Person("DU"));
  test::WhenModalShows<QDialog>([](QDialog& window) {
    // Registered before the click, since the object dialog opens inside it and must be rejected
    // for the click to return.
    test::WhenDialogOpens([](TNorvaneObjectDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(window.findChild<TScenarioModeOpenFrame*>()->bCreateNew, Qt::LeftButton);
  });
  TScenarioModeOpenFrame::OpenInNewWindow(Store(), nullptr);
  EXPECT_EQ(GetScenarioLevel(), 0);
  // No modal window is left, so the open window has closed as well.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace quillon
