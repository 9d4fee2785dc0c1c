// The guided tour in the started demo, from a fresh data folder: the first home page shows the
// welcome, "continue ..." clicked as a user clicks it walks through the navigation chapter, a tour
// left half way is resumed by the next start from its state file, and the page and tab changes
// reach the tour.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QPushButton>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>

#include "core/Clock.h"
#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "demo/QuillonDemo.h"
#include "demo/sampledb/SamplePortfolioBuilder.h"
#include "demo/tour/TWuboOverlay.h"
#include "demo/tour/TWuboTourDriver.h"
#include "demo/tour/WuboOverlayGeometry.h"
#include "shell/TMainTabButton.h"
#include "shell/TMainTabSelect.h"
#include "shell/TQuillonMainForm.h"
#include "shell/support/PageChange.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraMainFrame.h"
#include "views/board/scene/INVisualPlanModelObject.h"
#include "views/board/scene/TNVisualPlanHost.h"
#include "views/board/scene/TNVisualPlanModel.h"
#include "views/data/TQuillonDataFrame.h"
#include "views/priority/TPrioFrame.h"
#include "views/priority/TQuillon_PrioListPopulation.h"
#include "views/priority/TQuillon_PrioListElement.h"
#include "views/time/TTimeFrame.h"
#include "support/SampleDatabase.h"
#include "widgets/MessageService.h"
#include "widgets/QtMainThreadDispatcher.h"
#include "core/MainThreadDispatcher.h"

namespace quillon::test {
namespace {

using enum TWubo_MainState;

class DemoTour : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallQtMainThreadDispatcher();
    SetClock(std::make_shared<FixedClock>(IncDay(sample::SampleBaseDate(), 2) + 0.4));
    places_.TemplateFile = QString::fromStdString((folder_.Path() / "TheQuillonDemo.db").string());
    std::filesystem::copy_file(SampleTemplate(), folder_.Path() / "TheQuillonDemo.db");
    places_.PersonalFolder = QString::fromStdString((folder_.Path() / "data" / "TheQuillon").string());
    places_.HomeFolder = QString::fromStdString((folder_.Path() / "home").string());
  }
  void TearDown() override {
    window_.reset();
    form_.reset();
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
    SetClock(nullptr);
    MainThreadDispatcher::Install(nullptr);
  }

  // Starts the demo as a user does and shows its window; the guide's clock is stopped so that the
  // test steps it.
  void Start() {
    window_.reset();
    form_ = std::make_unique<TForm1>(places_, QStringList{});
    QObject::connect(form_.get(), &TForm1::Started, form_.get(), [this](TQuillonMainForm* w) { window_.reset(w); });
    form_->show();
    form_->bStartClick();
    ASSERT_TRUE(window_);
    Driver()->Overlay()->StopClock();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    Driver()->Overlay()->StopClock();
  }

  // Selects the page with a click on its button, once the page before has finished loading (the bar
  // ignores clicks meanwhile), and waits until it has settled.
  void SelectTab(TMainTabEnum Tab) { ASSERT_TRUE(ShowPage(*window_, Tab, PageChangeBy::Click)); }

  // Starts, leaves the welcome at once and gives the window its default size.
  void StartPastTheWelcomeAtDefaultSize() {
    Start();
    Settle();
    QTest::mouseClick(Driver()->Overlay()->ExitButton(), Qt::LeftButton);
    window_->resize(TQuillonMainForm::kClientWidth, TQuillonMainForm::kClientHeight);
    QCoreApplication::processEvents();  // the layouts follow the size
  }

  TWuboTourDriver* Driver() const { return window_->findChild<TWuboTourDriver*>(QStringLiteral("WuboTourDriver")); }
  int ShownStep() const {
    const TWuboStep* step = Driver()->StateRecord().ActiveStep();
    return step ? step->id : -1;
  }
  // Lets the guide finish growing in or morphing, so the dialog stands with its text.
  void Settle() {
    Driver()->Overlay()->StopClock();
    Driver()->Overlay()->StepFrame(1);
    Driver()->Overlay()->StepFrame(0.4);
    Driver()->Overlay()->StepFrame(0.1);
  }
  // Clicks the dialog's button line whose text contains Text.
  void ClickDialogButton(const QString& Text) {
    Settle();
    QScrollArea* panel = Driver()->Overlay()->Panel();
    ASSERT_TRUE(panel->isVisible());
    QLabel* button = nullptr;
    for (QLabel* label : panel->widget()->findChildren<QLabel*>())
      if (label->text().contains(Text)) button = label;
    ASSERT_NE(button, nullptr) << Text.toStdString() << " in step " << ShownStep();
    QTest::mouseClick(button, Qt::LeftButton);
  }

  TempFolder folder_;
  TQuillonDemoPlaces places_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TQuillonMainForm> window_;
};

TEST_F(DemoTour, FreshStartWelcomesThenWalksNavigationAndResumesAfterARestart) {
  Start();
  ASSERT_NE(Driver(), nullptr);
  ASSERT_TRUE(Driver()->HasDefinition());
  EXPECT_EQ(Driver()->Tutorial()->ErrorMsg(), "");
  // The first home event started the welcome by itself, over the window's overlay layer.
  EXPECT_EQ(ShownStep(), 101);
  EXPECT_EQ(Driver()->Overlay()->parentWidget(), window_->OverlayLayout());
  const std::string stateFile = Driver()->StateRecord().FileName();
  EXPECT_EQ(std::filesystem::path(stateFile).filename(), "DemoTutorial.json");
  EXPECT_TRUE(std::filesystem::exists(stateFile));
  Settle();
  EXPECT_EQ(Driver()->Overlay()->geometry(), window_->OverlayLayout()->rect());

  ClickDialogButton(QStringLiteral("Yes, continue"));
  EXPECT_EQ(ShownStep(), 102);
  for (const int next : {104, 106, 108}) {
    ClickDialogButton(QStringLiteral("continue ..."));
    EXPECT_EQ(ShownStep(), next);
  }
  // Left half way: the chapter is paused at the step after the one shown.
  Settle();
  QTest::mouseClick(Driver()->Overlay()->ExitButton(), Qt::LeftButton);
  EXPECT_EQ(Driver()->StateRecord().MainState, WUBO_MS_IDLE);

  // A new start reads the state file: the guide waves for the paused chapter, a click resumes it.
  Start();
  EXPECT_EQ(Driver()->StateRecord().MainState, WUBO_MS_WAVING);
  Settle();
  QTest::mouseClick(Driver()->Overlay(), Qt::LeftButton, {}, QPoint(25, 25));
  EXPECT_EQ(ShownStep(), 110);
  for (const int next : {112, 114, 116, 118, 120, 122}) {
    ClickDialogButton(QStringLiteral("continue ..."));
    EXPECT_EQ(ShownStep(), next);
  }
  // The last step of the navigation leads to the planning board: the guide rests until the board
  // is opened, which then starts the next chapter by itself.
  ClickDialogButton(QStringLiteral("continue ..."));
  EXPECT_EQ(Driver()->StateRecord().MainState, WUBO_MS_IDLE);
  SelectTab(QZK_TAB_ZEPHRA);
  EXPECT_EQ(ShownStep(), 201);
}

TEST_F(DemoTour, PageAndTabChangesReachTheTour) {
  Start();
  TWuboStateRecord& record = Driver()->StateRecord();
  struct Case {
    TMainTabEnum tab;
    int page;
  };
  for (const Case& c : {Case{QZK_TAB_TIME, 7}, Case{QZK_TAB_KALENDAR, 8}, Case{QZK_TAB_ZEPHRA, 9},
                        Case{QZK_TAB_LUMIO, 10}, Case{QZK_TAB_PRIO, 11}, Case{QZK_TAB_DATA, 12},
                        Case{QZK_TAB_SETTINGS, 13}, Case{QZK_TAB_HOME, 6}}) {
    SelectTab(c.tab);
    EXPECT_EQ(record.ActivePage(), c.page) << c.page;
    EXPECT_NE(record.EventLogUsageMask & (uint64_t{1} << c.page), 0u) << c.page;
  }
  // The time page reports its first tab.
  EXPECT_NE(record.EventLogUsageMask & (uint64_t{1} << 14), 0u);
  // The priority page's tabs.
  SelectTab(QZK_TAB_PRIO);
  ASSERT_NE(window_->PrioFrame(), nullptr);
  window_->PrioFrame()->TabClick(PrioFramTabs_Availability);
  EXPECT_EQ(record.ActiveSubTab(), 27);
  window_->PrioFrame()->TabClick(PrioFramTabs_Dates);
  EXPECT_EQ(record.ActiveSubTab(), 26);
}

// A page changed by key while a step is shown: the step of a chapter that runs elsewhere does not
// stay up pointing at the page left. The chapter is paused at that step and resumed there back on
// its page; a chapter that runs on any page goes on; the last step, which points at the next
// chapter's page, leads into that chapter when the user goes there.
TEST_F(DemoTour, APageChangedByKeyMidChapterPausesOrLeadsOnTheStep) {
  Start();
  Settle();
  QTest::mouseClick(Driver()->Overlay()->ExitButton(), Qt::LeftButton);  // the welcome, left at once
  const TWuboStateRecord& record = Driver()->StateRecord();
  const auto entry = [&](const char* name) {
    for (const TWuboChapterRecord& r : record.ChapterStates)
      if (r.ChapterName == name) return r;
    return TWuboChapterRecord{};
  };
  const auto startFromContents = [&](const QString& title) {
    QTest::mouseClick(window_->HelpButton(), Qt::LeftButton);
    ClickDialogButton(title);
  };

  // The board's first chapter, left for the resource view on its second step.
  PressPageKey(*window_, Qt::Key_4);
  startFromContents(QStringLiteral("Project Plans"));
  ClickDialogButton(QStringLiteral("continue ..."));
  ASSERT_EQ(ShownStep(), 202);
  PressPageKey(*window_, Qt::Key_5);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->SelectedTab() == QZK_TAB_LUMIO; }, 30000));
  EXPECT_NE(record.MainState, WUBO_MS_ACTIVE);
  EXPECT_EQ(entry("Zephra 1").ChapterState, TWubo_ChapterState::WUBO_CS_PAUSED);
  EXPECT_EQ(entry("Zephra 1").ChapterBookMark, 1);
  Settle();
  EXPECT_FALSE(Driver()->Overlay()->Panel()->isVisible());
  EXPECT_FALSE(Driver()->Overlay()->ExitButton()->isVisible());
  // Back on the board a click on the guide resumes the step left.
  PressPageKey(*window_, Qt::Key_4);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->SelectedTab() == QZK_TAB_ZEPHRA; }, 30000));
  Settle();
  QTest::mouseClick(Driver()->Overlay(), Qt::LeftButton, {}, QPoint(25, 25));
  EXPECT_EQ(ShownStep(), 202);

  // The navigation runs on every page: its step stays through a page change.
  startFromContents(QStringLiteral("Navigation"));
  ClickDialogButton(QStringLiteral("continue ..."));
  ASSERT_EQ(ShownStep(), 104);
  PressPageKey(*window_, Qt::Key_2);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->SelectedTab() == QZK_TAB_TIME; }, 30000));
  EXPECT_EQ(ShownStep(), 104);
  EXPECT_EQ(record.MainState, WUBO_MS_ACTIVE);
  // Its last step points at the board; the board opened by key goes on with the board's chapter.
  while (ShownStep() != 122 && ShownStep() > 0) ClickDialogButton(QStringLiteral("continue ..."));
  ASSERT_EQ(ShownStep(), 122);
  PressPageKey(*window_, Qt::Key_4);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->SelectedTab() == QZK_TAB_ZEPHRA; }, 30000));
  EXPECT_EQ(ShownStep(), 201);
  EXPECT_EQ(record.MainState, WUBO_MS_ACTIVE);
  EXPECT_EQ(entry("Navigation").ChapterState, TWubo_ChapterState::WUBO_CS_COMPLETED);
  Settle();
  EXPECT_TRUE(Driver()->Overlay()->Panel()->isVisible());
}

// A window made smaller while a step is shown keeps the step's dialog whole: the bubble, its exit
// and menu buttons, its button line (scrolled to, when the text no longer fits) and the hint's
// caption stay inside, down to the least size, through the navigation chapter walked as a user
// walks it; and so does every step of the tour at the least size.
TEST_F(DemoTour, TheDialogStaysInsideASmallerWindow) {
  Start();
  QWidget* layer = window_->OverlayLayout();
  const auto captionRect = [&](const TWuboStep& step) -> std::optional<QRectF> {
    const QSizeF host(layer->size());
    if (WuboHintPlacement(host, step).Side == TWuboHintSide::None) return std::nullopt;
    QFont font(TWuboOverlay::HandwritingFamily());
    font.setPixelSize(static_cast<int>(TWuboOverlay::kHintFontSize));
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(QString::fromStdString(step.Hint.HintText));
    const TWuboHintPlacement placement = WuboFitHintCaption(host, WuboHintPlacement(host, step), width, metrics.ascent(),
                                                            metrics.descent(), metrics.height());
    const double left = placement.Side == TWuboHintSide::Right ? placement.CaptionX : placement.CaptionX - width;
    const double baseline = placement.CaptionTop + metrics.height() / 2;
    return QRectF(left, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
  };
  const auto resizeTo = [&](QSize asked) {
    // The window keeps its least size: a smaller request gives that.
    const QSize size = asked.expandedTo(window_->minimumSize());
    window_->resize(asked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == size && layer->width() <= size.width() &&
                                             layer->height() <= size.height(); },
                                10000));
  };
  const auto checkInside = [&](QSize size, const QString& button) {
    SCOPED_TRACE(testing::Message() << "step " << ShownStep() << " at " << size.width() << "x" << size.height());
    resizeTo(size);
    Settle();
    const QRect room = layer->rect();
    ASSERT_EQ(Driver()->Overlay()->geometry(), room);
    QScrollArea* panel = Driver()->Overlay()->Panel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(room.contains(panel->geometry())) << panel->geometry().x() << "," << panel->geometry().y() << " "
                                                  << panel->width() << "x" << panel->height();
    EXPECT_TRUE(Driver()->Overlay()->ExitButton()->isVisible());
    EXPECT_TRUE(room.contains(Driver()->Overlay()->ExitButton()->geometry()));
    if (Driver()->Overlay()->MenuButton()->isVisible())
      EXPECT_TRUE(room.contains(Driver()->Overlay()->MenuButton()->geometry()));
    QLabel* line = nullptr;
    for (QLabel* label : panel->widget()->findChildren<QLabel*>())
      if (label->text().contains(button)) line = label;
    ASSERT_NE(line, nullptr);
    panel->ensureWidgetVisible(line);
    const QRect shown(line->mapTo(panel->viewport(), QPoint(0, 0)), line->size());
    EXPECT_TRUE(panel->viewport()->rect().contains(shown));
    const TWuboStep& step = *Driver()->StateRecord().ActiveStep();
    if (step.Has(TWuboElement::WUBO_HINT))
      if (const std::optional<QRectF> caption = captionRect(step)) EXPECT_TRUE(QRectF(room).contains(*caption));
  };

  const QSize least(TQuillonMainForm::kMinimumWidth, TQuillonMainForm::kMinimumHeight);
  ASSERT_EQ(ShownStep(), 101);
  for (const QSize size : {QSize(1000, 600), least}) checkInside(size, QStringLiteral("Yes, continue"));
  ClickDialogButton(QStringLiteral("Yes, continue"));
  ASSERT_EQ(ShownStep(), 102);
  for (;;) {
    for (const QSize size : {QSize(1000, 600), least, QSize(900, 640)})
      checkInside(size, QStringLiteral("continue ..."));
    if (ShownStep() == 122 || ::testing::Test::HasFailure()) break;
    ClickDialogButton(QStringLiteral("continue ..."));
  }
  EXPECT_EQ(ShownStep(), 122);

  // Every step's dialog and caption at the least size.
  resizeTo(least);
  const QRectF room(layer->rect());
  for (const auto& step : Driver()->Tutorial()->InstructionSteps()) {
    SCOPED_TRACE(step->id);
    if (step->Has(TWuboElement::WUBO_DIALOG)) {
      const QRectF panel = WuboFitDialogRect(room.size(), WuboDialogRect(room.size(), *step, false));
      EXPECT_TRUE(room.contains(WuboBubblePath(panel).boundingRect()));
    }
    if (step->Has(TWuboElement::WUBO_HINT))
      if (const std::optional<QRectF> caption = captionRect(*step)) EXPECT_TRUE(room.contains(*caption));
  }
}

// A step that asks for an action on its highlighted control (a click, a double-click, a drag) lets
// the action through to the control (the window sends the mouse past the overlay there, as a user's
// click goes) and then goes on; a click elsewhere on the overlay still goes on as on every step.
TEST_F(DemoTour, StepsThatAskForAnActionLetItReachTheControlAndGoOn) {
  StartPastTheWelcomeAtDefaultSize();
  const auto startFromContents = [&](const QString& title) {
    QTest::mouseClick(window_->HelpButton(), Qt::LeftButton);
    ClickDialogButton(title);
  };
  const auto continueTo = [&](int step) {
    while (ShownStep() != step && ShownStep() > 0 && !::testing::Test::HasFailure())
      ClickDialogButton(QStringLiteral("continue ..."));
    Settle();
  };
  // A user's mouse at Point of the window goes where the window sends it (through the overlay
  // layer's mask): it must meet a control there, neither the guide's overlay nor the layer holding it.
  const auto meetsControl = [&](QPoint Point) {
    QWidget* under = window_->childAt(Point);
    const bool control = under && under != window_->OverlayLayout() && !window_->OverlayLayout()->isAncestorOf(under);
    EXPECT_TRUE(control) << "the overlay takes the action at " << Point.x() << "," << Point.y();
    return control;
  };
  const auto userClick = [&](QPoint Point) {
    if (meetsControl(Point)) QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, Point);
  };
  const auto userDoubleClick = [&](QPoint Point) {
    if (meetsControl(Point)) QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {}, Point);
  };
  const auto rowPoint = [&](QTreeView* tree, const QString& name) -> QPoint {
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_FALSE(found.isEmpty()) << name.toStdString();
    if (found.isEmpty()) return {};
    tree->scrollTo(found.first());
    QCoreApplication::processEvents();
    return tree->viewport()->mapTo(window_.get(), tree->visualRect(found.first()).center());
  };
  const QString portal = QStringLiteral("Customer Portal Relaunch");

  // "Click here" on the planning board's button: the board opens and its chapter begins, once.
  startFromContents(QStringLiteral("Navigation"));
  continueTo(122);
  ASSERT_EQ(ShownStep(), 122);
  QWidget* boardButton = window_->MainTabSelect()->TabButton(QZK_TAB_ZEPHRA);
  ASSERT_TRUE(WaitForLoadEnd());  // the bar takes no page change while the home page refreshes
  userClick(boardButton->mapTo(window_.get(), boardButton->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->SelectedTab() == QZK_TAB_ZEPHRA; }, 30000));
  ASSERT_TRUE(WaitForLoadEnd());
  EXPECT_TRUE(QTest::qWaitFor([this] { return ShownStep() == 201; }, 10000)) << ShownStep();

  // The double-click on a project in the board's tree opens it, and the step goes on.
  TZephraFrame* board = window_->ZephraFrame();
  ASSERT_NE(board, nullptr);
  startFromContents(QStringLiteral("Project Creation"));
  continueTo(266);
  ASSERT_EQ(ShownStep(), 266);
  // The chapter shows the project it tells of first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return board->HeaderText() == QStringLiteral("Sensor Platform 3.0"); }, 30000));
  ASSERT_TRUE(WaitForLoadEnd());
  userDoubleClick(rowPoint(board->TreeView(), portal));
  EXPECT_TRUE(QTest::qWaitFor([&] { return board->HeaderText() == portal; }, 30000)) << board->HeaderText().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([this] { return ShownStep() == 268; }, 10000)) << ShownStep();
  // Elsewhere a click is "next" as ever.
  Settle();
  QTest::mouseClick(Driver()->Overlay(), Qt::LeftButton, {}, QPoint(900, 650));
  EXPECT_EQ(ShownStep(), 270);

  // A row of the priority list dragged onto another: the press meets the row, the drop (delivered as
  // the drag's own loop delivers it, to the widget under the mouse that takes drops) reorders the
  // list, and the step goes on.
  SelectTab(QZK_TAB_PRIO);
  ASSERT_TRUE(WaitForLoadEnd());
  startFromContents(QStringLiteral("Milestone Priority List"));
  continueTo(402);
  ASSERT_EQ(ShownStep(), 402);
  {
    const auto& rows = window_->PrioFrame()->PrioList()->Rows();
    ASSERT_GE(rows.size(), 5u);
    TQuillon_PrioListElement* moved = rows[4];
    const int32_t movedId = moved->MilestoneItem->GetMilestoneId();
    const QPoint from = moved->mapTo(window_.get(), moved->rect().center());
    const QPoint to = rows[1]->mapTo(window_.get(), rows[1]->rect().center());
    ASSERT_TRUE(meetsControl(from) && meetsControl(to));
    ASSERT_TRUE(moved->isAncestorOf(window_->childAt(from)) || window_->childAt(from) == moved);
    QWidget* target = window_->childAt(to);
    while (target && !target->acceptDrops()) target = target->parentWidget();
    ASSERT_NE(target, nullptr);
    QMimeData mime;
    mime.setData(QString::fromLatin1(kPrioListRowMimeType), QByteArray::number(moved->Tag));
    const QPointF at = target->mapFrom(window_.get(), to);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const auto& now = window_->PrioFrame()->PrioList()->Rows();
      return now.size() > 1 && now[1]->MilestoneItem && now[1]->MilestoneItem->GetMilestoneId() == movedId;
    }, 30000));
  }
  EXPECT_TRUE(QTest::qWaitFor([this] { return ShownStep() == 404; }, 10000)) << ShownStep();

  // Choosing the project in the data page's tree.
  SelectTab(QZK_TAB_DATA);
  ASSERT_TRUE(WaitForLoadEnd());
  window_->DataFrame()->ShowTab(DataFrameTabs_PrjReports);
  ASSERT_TRUE(WaitForLoadEnd());
  startFromContents(QStringLiteral("Reports"));
  continueTo(802);
  ASSERT_EQ(ShownStep(), 802);
  QTreeView* dataTree = nullptr;
  for (QTreeView* tree : window_->DataFrame()->findChildren<QTreeView*>(QStringLiteral("tvProjects")))
    if (!dataTree && tree->isVisible()) dataTree = tree;
  ASSERT_NE(dataTree, nullptr);
  userClick(rowPoint(dataTree, portal));
  EXPECT_EQ(dataTree->currentIndex().data().toString(), portal);
  EXPECT_TRUE(QTest::qWaitFor([this] { return ShownStep() == 804; }, 10000)) << ShownStep();

  // "Reset History" on the settings step resets the history instead of ending the chapter.
  SelectTab(QZK_TAB_SETTINGS);
  ASSERT_TRUE(WaitForLoadEnd());
  startFromContents(QStringLiteral("Settings"));
  ASSERT_EQ(ShownStep(), 900);
  Settle();
  auto* reset = window_->findChild<QPushButton*>(QStringLiteral("bWuboReset"));
  auto* stats = window_->findChild<QLabel*>(QStringLiteral("lWuboStats"));
  ASSERT_TRUE(reset && stats);
  EXPECT_NE(stats->text(), QStringLiteral("0 % Completed"));
  const QPoint resetCentre = reset->mapTo(window_.get(), reset->rect().center());
  ASSERT_EQ(window_->childAt(resetCentre), reset);
  userClick(resetCentre);
  EXPECT_EQ(stats->text(), QStringLiteral("0 % Completed"));
  // The emptied history holds no chapter, the settings one neither; the guide rests.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Driver()->StateRecord().ChapterStates.empty());
  EXPECT_EQ(ShownStep(), -1);
  EXPECT_EQ(stats->text(), QStringLiteral("0 % Completed"));
}

// The settings page carries the tour's group among its launcher links: unticked it sends the guide
// away, ticked it brings it back, the reset empties the history.
TEST_F(DemoTour, SettingsPageSwitchesTheGuideAndResetsItsHistory) {
  Start();
  Settle();
  ASSERT_TRUE(Driver()->Overlay()->ExitButton()->isVisible());
  QTest::mouseClick(Driver()->Overlay()->ExitButton(), Qt::LeftButton);  // the welcome, left at once
  SelectTab(QZK_TAB_SETTINGS);
  QWidget* launchers = window_->findChild<QWidget*>(QStringLiteral("ConditionalLayout"));
  ASSERT_NE(launchers, nullptr);
  auto* enabled = launchers->findChild<QCheckBox*>(QStringLiteral("cbWuboEnabled"));
  auto* reset = launchers->findChild<QPushButton*>(QStringLiteral("bWuboReset"));
  auto* stats = launchers->findChild<QLabel*>(QStringLiteral("lWuboStats"));
  ASSERT_TRUE(enabled && reset && stats);
  EXPECT_TRUE(enabled->isChecked());
  EXPECT_EQ(stats->text(), QStringLiteral("6 % Completed"));

  QTest::mouseClick(enabled, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Driver()->StateRecord().MainState, WUBO_MS_HIDE);
  EXPECT_FALSE(enabled->isChecked());
  EXPECT_FALSE(reset->isEnabled());
  EXPECT_FALSE(Driver()->Overlay()->isVisible());

  QTest::mouseClick(enabled, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Driver()->StateRecord().MainState, WUBO_MS_IDLE);
  EXPECT_TRUE(enabled->isChecked());
  QTest::mouseClick(reset, Qt::LeftButton);
  EXPECT_EQ(stats->text(), QStringLiteral("0 % Completed"));
}

// Without a help site (none is built in) the question mark at the bottom of the bar still shows, as
// the help step says, and a click on it shows the tours of the page: on the planning board, which
// offers the most chapters, the table of contents shows them all without scrolling.
TEST_F(DemoTour, WithoutAHelpSiteTheQuestionMarkShowsThePagesToursWhole) {
  Start();
  Settle();
  QTest::mouseClick(Driver()->Overlay()->ExitButton(), Qt::LeftButton);  // the welcome, left at once
  window_->resize(TQuillonMainForm::kClientWidth, TQuillonMainForm::kClientHeight);
  SelectTab(QZK_TAB_ZEPHRA);
  ASSERT_TRUE(WaitForLoadEnd());
  ASSERT_NE(Driver()->StateRecord().MainState, WUBO_MS_ACTIVE);  // the guide rests or waves

  QWidget* help = window_->HelpButton();
  ASSERT_TRUE(help->isVisible());
  EXPECT_TRUE(help->toolTip().contains(QStringLiteral("tours")));
  QTest::mouseClick(help, Qt::LeftButton);
  Settle();
  QScrollArea* panel = Driver()->Overlay()->Panel();
  ASSERT_TRUE(panel->isVisible());
  QCoreApplication::processEvents();  // the panel lays out its words
  QStringList titles;
  for (QLabel* label : panel->widget()->findChildren<QLabel*>()) titles << label->text();
  const QString text = titles.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Table of Contents")));
  for (const char* title : {"Project Plans", "Main Interactions", "Project Creation", "More on Project plans"})
    EXPECT_TRUE(text.contains(QLatin1String(title))) << title;
  EXPECT_EQ(panel->verticalScrollBar()->maximum(), 0) << "the table of contents scrolls";
  EXPECT_TRUE(window_->OverlayLayout()->rect().contains(panel->geometry()));

  // Sent away, the guide comes back for the question mark.
  ClickDialogButton(QStringLiteral("No more tutorials please!"));
  ASSERT_EQ(Driver()->StateRecord().MainState, WUBO_MS_HIDE);
  QTest::mouseClick(help, Qt::LeftButton);
  EXPECT_EQ(Driver()->StateRecord().MainState, WUBO_MS_IDLE);
  Settle();
  EXPECT_TRUE(Driver()->Overlay()->Panel()->isVisible());
}

// The planning board's chapters tell the story of Sensor Platform 3.0: the board opens another
// project of the Demo User by itself, and each of these chapters, started from the table of
// contents, shows the project its words talk about and leaves it shown through its steps.
TEST_F(DemoTour, TheBoardsStoryChaptersShowTheProjectTheyTellOf) {
  Start();
  Settle();
  QTest::mouseClick(Driver()->Overlay()->ExitButton(), Qt::LeftButton);  // the welcome, left at once
  ASSERT_TRUE(ShowPage(*window_, QZK_TAB_ZEPHRA));
  TZephraFrame* board = window_->ZephraFrame();
  ASSERT_NE(board, nullptr);
  const QString opened = board->HeaderText();
  ASSERT_NE(opened, QStringLiteral("Sensor Platform 3.0"));
  const auto projectId = [&](const QString& Name) {
    for (const auto& project : window_->Registry()->GetProjectsList())
      if (project->GetPrjName() == Name.toStdString() && project->GetScenarioId() == 0) return project->GetPrjID();
    return int32_t{0};
  };

  struct Case {
    const char* title;
    int first;
    int second;
  };
  for (const Case& c : {Case{"Project Plans", 201, 202}, Case{"Project Creation", 258, 262},
                        Case{"More on Project plans", 282, 284}}) {
    SCOPED_TRACE(c.title);
    // The board back on the project it opened with, as a double-click in the tree leaves it.
    CallGlobalCallback("JumpToZephraProject", projectId(opened));
    ASSERT_EQ(board->HeaderText(), opened);
    QTest::mouseClick(window_->HelpButton(), Qt::LeftButton);
    ClickDialogButton(QString::fromLatin1(c.title));
    EXPECT_EQ(ShownStep(), c.first);
    EXPECT_TRUE(QTest::qWaitFor([board] { return board->HeaderText() == QStringLiteral("Sensor Platform 3.0"); }, 30000))
        << board->HeaderText().toStdString();
    ASSERT_NE(board->ActiveProject(), nullptr);
    EXPECT_EQ(board->ActiveProject()->GetNodeId(), projectId(QStringLiteral("Sensor Platform 3.0")));
    ClickDialogButton(QStringLiteral("continue ..."));
    EXPECT_EQ(ShownStep(), c.second);
    EXPECT_EQ(board->HeaderText(), QStringLiteral("Sensor Platform 3.0"));
  }
}

// The plan's steps light what their words name, on the plan fitted into the board as the chapter
// opens it (a user who zoomed in before gets the fit all the same): each lit rectangle covers the
// named symbol or bar, lights that item rather than the board, and lies inside the board's view.
TEST_F(DemoTour, ThePlansStepsLightTheItemTheyNameInsideTheView) {
  StartPastTheWelcomeAtDefaultSize();
  SelectTab(QZK_TAB_ZEPHRA);
  ASSERT_TRUE(WaitForLoadEnd());
  TZephraFrame* board = window_->ZephraFrame();
  TNVisualPlanModel* plan = board->Canvas()->VisualPlanModel();
  // The user opened the story's project and zoomed in on it before starting the chapter.
  for (const auto& project : window_->Registry()->GetProjectsList())
    if (project->GetPrjName() == "Sensor Platform 3.0" && project->GetScenarioId() == 0)
      CallGlobalCallback("JumpToZephraProject", project->GetPrjID());
  ASSERT_EQ(board->HeaderText(), QStringLiteral("Sensor Platform 3.0"));
  ASSERT_TRUE(WaitForLoadEnd());
  for (int i = 0; i < 12; ++i) plan->Zoom(true);
  const double zoomedIn = plan->Scale;
  QTest::mouseClick(window_->HelpButton(), Qt::LeftButton);
  ClickDialogButton(QStringLiteral("Project Plans"));
  ASSERT_EQ(ShownStep(), 201);
  QWidget* layer = window_->OverlayLayout();
  QGraphicsView* host = plan->Host;
  ASSERT_TRUE(QTest::qWaitFor([&] { return plan->Scale < zoomedIn; }, 10000)) << plan->Scale;
  // Points of the board's view in the layer's (the window's) coordinates.
  const auto toLayer = [&](QPoint p) { return layer->mapFrom(window_.get(), host->viewport()->mapTo(window_.get(), p)); };
  const QRect view(toLayer(QPoint(0, 0)), host->viewport()->size());

  // The name an item goes by: its own, a dependency's its two ends' ("from -> to").
  const auto nameOf = [](const INorvanePTNode& node) -> std::string {
    if (node.GetNodeType() == NPTNODE_DEPENDENCY) {
      const auto& dependency = static_cast<const INorvanePTDependencyNode&>(node);
      const auto source = dependency.GetSource();
      const auto target = dependency.GetTarget();
      const auto last = [](const std::string& path) {
        const size_t at = path.rfind(" - ");
        return at == std::string::npos ? path : path.substr(at + 3);
      };
      return (source ? last(source->GetNamePath(true)) : "") + " -> " + (target ? last(target->GetNamePath(true)) : "");
    }
    const std::string path = node.GetNamePath(true);
    const size_t at = path.rfind(" - ");
    return at == std::string::npos ? path : path.substr(at + 3);
  };
  const auto placeOf = [&](INVisualPlanModelObject* visual) {
    QGraphicsObject* item = visual->GraphicsObject();
    const QRectF inScene = item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
    // What shows of it: the view cuts off what lies beyond its edges.
    const QRect inView = host->mapFromScene(inScene).boundingRect() & host->viewport()->rect();
    return QRect(toLayer(inView.topLeft()), inView.size());
  };
  struct Case {
    int step;
    TNorvanePTNodeType kind;
    const char* name;
  };
  for (const Case& c : {Case{210, NPTNODE_ACT, "Sensor driver rewrite"}, Case{212, NPTNODE_MILESTONE, "Beta release"},
                        Case{214, NPTNODE_DISCRISK, "Sensor accuracy below target"},
                        Case{216, NPTNODE_DEPENDENCY, "System integration test -> Field trial on two vessels"}}) {
    SCOPED_TRACE(c.step);
    while (ShownStep() != c.step && ShownStep() > 0 && !::testing::Test::HasFailure())
      ClickDialogButton(QStringLiteral("continue ..."));
    ASSERT_EQ(ShownStep(), c.step);
    Settle();
    INVisualPlanModelObject* named = nullptr;
    std::string seen;
    for (INVisualPlanModelObject* visual : plan->Visuals()) {
      const auto node = visual->GetNode();
      if (!node || node->GetNodeType() != c.kind) continue;
      const QRect at = placeOf(visual);
      seen += "\n  " + nameOf(*node) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
              std::to_string(at.width()) + "x" + std::to_string(at.height());
      if (nameOf(*node) == c.name) named = visual;
    }
    ASSERT_NE(named, nullptr) << c.name << " among" << seen;
    const QRect item = placeOf(named);
    const TWuboStep* step = Driver()->StateRecord().ActiveStep();
    const QRect lit = WuboHighlightOutline(QSizeF(layer->size()), *step, 0)->boundingRect().toAlignedRect();
    const auto text = [](const QRect& r) {
      return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
             std::to_string(r.height());
    };
    EXPECT_TRUE(lit.contains(item)) << c.name << " at " << text(item) << ", lit " << text(lit) << seen;
    EXPECT_TRUE(view.contains(lit)) << "lit " << text(lit) << ", view " << text(view);
    EXPECT_LT(lit.width(), view.width() / 3) << "lit " << text(lit) << " lights the board, not " << c.name;
    EXPECT_LT(lit.height(), view.height() / 3) << "lit " << text(lit) << " lights the board, not " << c.name;
  }
}

// Each step that points at a control of the window covers that control's centre at the window's
// default size, so a change of the window's layout that moves the control shows here. The page
// buttons and the help button are checked from the start; the controls inside a page once that
// page is open.
TEST_F(DemoTour, HighlightsCoverTheControlsTheyPointAt) {
  StartPastTheWelcomeAtDefaultSize();
  QWidget* layer = window_->OverlayLayout();
  ASSERT_EQ(layer->size(), QSize(1300, 700));
  const auto covers = [&](int stepId, QWidget* control) {
    SCOPED_TRACE(stepId);
    ASSERT_NE(control, nullptr);
    const TWuboStep* step = nullptr;
    for (const auto& s : Driver()->Tutorial()->InstructionSteps())
      if (s->id == stepId) step = s.get();
    ASSERT_NE(step, nullptr);
    const std::optional<QPainterPath> outline = WuboHighlightOutline(QSizeF(layer->size()), *step, 0);
    ASSERT_TRUE(outline);
    const QPoint centre = control->mapTo(window_.get(), control->rect().center());
    EXPECT_TRUE(outline->contains(layer->mapFrom(window_.get(), centre)))
        << control->objectName().toStdString() << " at " << centre.x() << "," << centre.y();
  };

  struct ButtonCase {
    int step;
    QWidget* control;
  };
  const auto button = [&](TMainTabEnum tab) -> QWidget* { return window_->MainTabSelect()->TabButton(tab); };
  const std::vector<ButtonCase> buttons = {
      {104, button(QZK_TAB_HOME)},     {106, button(QZK_TAB_TIME)},  {108, button(QZK_TAB_KALENDAR)},
      {110, button(QZK_TAB_ZEPHRA)},   {112, button(QZK_TAB_LUMIO)}, {114, button(QZK_TAB_PRIO)},
      {116, button(QZK_TAB_DATA)},     {118, button(QZK_TAB_SETTINGS)}, {120, window_->HelpButton()},
      {122, button(QZK_TAB_ZEPHRA)},   {296, button(QZK_TAB_LUMIO)}, {334, button(QZK_TAB_PRIO)},
      {512, button(QZK_TAB_TIME)},     {638, button(QZK_TAB_HOME)},  {720, button(QZK_TAB_DATA)},
  };
  for (const ButtonCase& c : buttons) covers(c.step, c.control);

  // The control a step explains, by its object name on the page the step's chapter runs on.
  struct PageCase {
    int step;
    TMainTabEnum page;
    const char* control;
    // The tab of the page the step's chapter runs on, where it is not the page's first.
    std::function<void()> openTab = nullptr;
  };
  const auto timeTab = [&](int tab) { return [this, tab] { window_->TimeFrame()->SetActiveTab(tab); }; };
  const auto dataTab = [&](TDataFrameTabs tab) { return [this, tab] { window_->DataFrame()->ShowTab(tab); }; };
  const std::vector<PageCase> inPage = {
      {202, QZK_TAB_ZEPHRA, "VisualPlanHost"},
      {218, QZK_TAB_ZEPHRA, "VisualPlanHost"},       {252, QZK_TAB_ZEPHRA, "iReloadBtn"},
      {254, QZK_TAB_ZEPHRA, "iRecalcBtn"},           {256, QZK_TAB_ZEPHRA, "iPrintBtn"},
      {256, QZK_TAB_ZEPHRA, "iCopyImgBtn"},
      {286, QZK_TAB_ZEPHRA, "iViewButtonEdit"},       {286, QZK_TAB_ZEPHRA, "iViewButton6"},
      {288, QZK_TAB_ZEPHRA, "iColorButton1"},        {288, QZK_TAB_ZEPHRA, "iColorButton5"},
      {290, QZK_TAB_ZEPHRA, "iCriticalPath"},        {292, QZK_TAB_ZEPHRA, "iKeyPerson"},
      {294, QZK_TAB_ZEPHRA, "iCostDistButton"},
      {262, QZK_TAB_ZEPHRA, "tvProjects"},           {266, QZK_TAB_ZEPHRA, "tvProjects"},
      {268, QZK_TAB_ZEPHRA, "Image1"},               {270, QZK_TAB_ZEPHRA, "Image2"},
      {282, QZK_TAB_ZEPHRA, "Image6"},
      {284, QZK_TAB_ZEPHRA, "VisualPlanHost"},
      {302, QZK_TAB_LUMIO, "TimelineHeaderScrollBox"}, {304, QZK_TAB_LUMIO, "TimelineScrollBox"},
      {306, QZK_TAB_LUMIO, "LumioElementScrollBox"}, {308, QZK_TAB_LUMIO, "iTypePerson"},
      {308, QZK_TAB_LUMIO, "iTypePrioPoint"},        {308, QZK_TAB_LUMIO, "iTypePrioProject"},
      {320, QZK_TAB_LUMIO, "TimelineScrollBox"},     {326, QZK_TAB_LUMIO, "iInformationShowProbPlot"},
      {328, QZK_TAB_LUMIO, "TimelineScrollBox"},     {330, QZK_TAB_LUMIO, "iTypePerson"},
      {402, QZK_TAB_PRIO, "PrioListScrollBox"},
      {404, QZK_TAB_PRIO, "TimelineScrollBox"},      {502, QZK_TAB_KALENDAR, "TimelineHeaderScrollBox"},
      {502, QZK_TAB_KALENDAR, "TimelineScrollBox"},
      {504, QZK_TAB_KALENDAR, "TimelineScrollBox"},  {506, QZK_TAB_KALENDAR, "iAddRule"},
      {508, QZK_TAB_KALENDAR, "BaseScheduleIcon"},   {510, QZK_TAB_KALENDAR, "iImportRules"},
      {602, QZK_TAB_TIME, "WeekSelectorLayout"},     {602, QZK_TAB_TIME, "WeekdaysHeaderLayout"},
      {604, QZK_TAB_TIME, "ListScrollBox"},          {606, QZK_TAB_TIME, "tvProjects"},
      {608, QZK_TAB_TIME, "rInfoBackground"},        {610, QZK_TAB_TIME, "WeeksScrollBox"},
      {612, QZK_TAB_TIME, "WeeksScrollBox"},         {614, QZK_TAB_TIME, "ListScrollBox"},
      {614, QZK_TAB_TIME, "WeekdaysFooterLayout"},   {618, QZK_TAB_TIME, "tvProjects"},
      {702, QZK_TAB_HOME, "CalendarScrollBox"},      {704, QZK_TAB_HOME, "iCalendarAll"},
      {706, QZK_TAB_HOME, "rReportedTime"},          {708, QZK_TAB_HOME, "rAttention"},
      {710, QZK_TAB_HOME, "rProjects"},              {712, QZK_TAB_HOME, "Memo1"},
      {718, QZK_TAB_HOME, "cbCalendarPerson"},       {802, QZK_TAB_DATA, "tvProjects"},
      {804, QZK_TAB_DATA, "ReportsScrollBox"},       {806, QZK_TAB_DATA, "EditScrollBox"},
      {900, QZK_TAB_SETTINGS, "WuboSettingsGroup"},
      // Time report details and the status of one's activities.
      {622, QZK_TAB_TIME, "rWeeksHeader", timeTab(0)},      {624, QZK_TAB_TIME, "TimerSymbol", timeTab(0)},
      {625, QZK_TAB_TIME, "ListScrollBox", timeTab(0)},     {634, QZK_TAB_TIME, "WeekdaysHeaderLayout", timeTab(0)},
      {635, QZK_TAB_TIME, "iPreviousWeek", timeTab(0)},     {635, QZK_TAB_TIME, "iNextWeek", timeTab(0)},
      {636, QZK_TAB_TIME, "FavoriteSymbol", timeTab(0)},
      {652, QZK_TAB_TIME, "LeftScrollBox", timeTab(1)},     {654, QZK_TAB_TIME, "lActInfoDescription", timeTab(1)},
      {656, QZK_TAB_TIME, "StatusEventListView", timeTab(1)}, {658, QZK_TAB_TIME, "bUpdate", timeTab(1)},
      {660, QZK_TAB_TIME, "iEditActivity", timeTab(1)},
      // The data page's project reports, follow-up and explore tabs.
      {804, QZK_TAB_DATA, "rProjectReports", dataTab(DataFrameTabs_PrjReports)},
      {806, QZK_TAB_DATA, "rEditReport", dataTab(DataFrameTabs_PrjReports)},
      {810, QZK_TAB_DATA, "EditScrollBox", dataTab(DataFrameTabs_PrjReports)},
      {811, QZK_TAB_DATA, "svgPresentationView", dataTab(DataFrameTabs_PrjReports)},
      {822, QZK_TAB_DATA, "cbDeveloper", dataTab(DataFrameTabs_FollowUp)},
      {822, QZK_TAB_DATA, "rSelectAllActive", dataTab(DataFrameTabs_FollowUp)},
      {824, QZK_TAB_DATA, "tvProjects", dataTab(DataFrameTabs_FollowUp)},
      {826, QZK_TAB_DATA, "deFromDate", dataTab(DataFrameTabs_FollowUp)},
      {828, QZK_TAB_DATA, "rTabTimeline", dataTab(DataFrameTabs_FollowUp)},
      {852, QZK_TAB_DATA, "AfterDateEdit", dataTab(DataFrameTabs_Explore)},
      {852, QZK_TAB_DATA, "GlobalFilterArrow", dataTab(DataFrameTabs_Explore)},
      {854, QZK_TAB_DATA, "tvRows", dataTab(DataFrameTabs_Explore)},
      {854, QZK_TAB_DATA, "tvColumns", dataTab(DataFrameTabs_Explore)},
      {856, QZK_TAB_DATA, "RowsAdditionalScrollBox", dataTab(DataFrameTabs_Explore)},
      {858, QZK_TAB_DATA, "rExploreHint", dataTab(DataFrameTabs_Explore)},
      {860, QZK_TAB_DATA, "rExploreHint", dataTab(DataFrameTabs_Explore)},
      {862, QZK_TAB_DATA, "rTimeOrCost", dataTab(DataFrameTabs_Explore)},
  };
  for (const PageCase& c : inPage) {
    SelectTab(c.page);
    ASSERT_TRUE(WaitForLoadEnd());
    if (c.openTab) {
      c.openTab();
      ASSERT_TRUE(WaitForLoadEnd());
    }
    QCoreApplication::processEvents();
    QWidget* control = nullptr;
    for (QWidget* w : window_->WorkspaceLayout()->findChildren<QWidget*>(QString::fromLatin1(c.control)))
      if (!control && w->isVisible()) control = w;
    covers(c.step, control);
  }

  // The time page's empty row on top, "Select an activity", which finds work that has no row yet
  // (on the time report tab; the cases above may have left the page on another).
  SelectTab(QZK_TAB_TIME);
  ASSERT_TRUE(WaitForLoadEnd());
  timeTab(0)();
  ASSERT_TRUE(WaitForLoadEnd());
  QCoreApplication::processEvents();
  QWidget* emptyRow = nullptr;
  for (QWidget* w : window_->WorkspaceLayout()->findChildren<QWidget*>(QStringLiteral("ActElement")))
    if (w->isVisible() && (!emptyRow || w->mapTo(window_.get(), QPoint()).y() < emptyRow->mapTo(window_.get(), QPoint()).y()))
      emptyRow = w;
  covers(616, emptyRow);

  // The availability chapter runs on the priority page's availability tab: its people and their days.
  SelectTab(QZK_TAB_PRIO);
  ASSERT_NE(window_->PrioFrame(), nullptr);
  window_->PrioFrame()->TabClick(PrioFramTabs_Availability);
  QCoreApplication::processEvents();
  for (const char* name : {"DevVertScrollBox", "TimelineScrollBox"}) {
    QWidget* control = nullptr;
    for (QWidget* w : window_->PrioFrame()->findChildren<QWidget*>(QString::fromLatin1(name)))
      if (!control && w->isVisible()) control = w;
    covers(410, control);
  }
}

}  // namespace
}  // namespace quillon::test
