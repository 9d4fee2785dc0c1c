// The home page in the main window over the sample portfolio: Ctrl+1 brings it back from another
// page, its refresh fills the panels, a scheduler run started with Ctrl+S ends in one more refresh,
// and the calendar overlay lies over the whole window and refreshes the page's calendar. A refresh
// that replaces the attention rows while a row's dialog is open leaves the row's click handler
// nothing freed to touch.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QWindow>
#include <QComboBox>
#include <QPointer>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QAbstractAnimation>

#include <cmath>

#include <gtest/gtest.h>

#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "core/datamodule/TNorvaneDataModule_ConnectionPool.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "core/Clock.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/TNorvaneFutureData.h"
#include "shell/support/SampleMainWindow.h"
#include "shell/support/TextFits.h"
#include "views/home/HomeWidgets.h"
#include "widgets/TElidedLabel.h"
#include "widgets/TNorvanePathIcon.h"
#include "views/home/THomeCalendarOverlay.h"
#include "views/home/TQuillonHomeFrame.h"
#include "views/home/TQuillon_HomeAttentionRow.h"
#include "views/home/TQuillon_HomeReportedTimePopulation.h"
#include "views/home/TQuillon_HomePersonCalendarPopulation.h"
#include "views/home/TWorkScheduleLimitedDialog.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/time/TQuillonReportTimeFrame.h"
#include "views/time/TTimeFrame.h"

namespace quillon::test {
namespace {

using HomePageInMainWindow = SampleMainWindowFixture;

TEST_F(HomePageInMainWindow, CtrlOneShowsItRefreshedAndASchedulerRunRefreshesItAgain)
{
    OpenWindow();
    ASSERT_TRUE(window);
    TQuillonHomeFrame* page = window->HomeFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1; }, 30000));
    EXPECT_GT(page->ReportedTimeBodyScrollBox()->RowCount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CalendarScrollBox()->RowCount() > 0; }, 10000));

    PressPageKey(*window, Qt::Key_4);
    EXPECT_FALSE(page->isVisible());
    PressPageKey(*window, Qt::Key_1);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(window->CurrentPage(), page);

    // The run's end refreshes the page once more.
    const int before = page->CompletedRefreshes();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->LastProgress() >= 0; }, 120000)) << "no run started";
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->LastProgress() == 999999.0F; }, 300000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() > before; }, 30000));

    // The planned work of the run replaced the stored one: a second run leaves as many entries, not
    // twice as many.
    const auto storedEntries = [&] {
        window->DataModule()->GetConnectionPool()->WaitForBackgroundWork(30000);
        TNorvaneTimeDataReferenceArray entries;
        window->Registry()->GetFutureData()->GetReferenceArray(0, entries);
        return entries.size();
    };
    const size_t afterFirst = storedEntries();
    EXPECT_GT(afterFirst, 0U);
    page->ForceScheduleClick();
    EXPECT_EQ(page->LastProgress(), -1.0F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->LastProgress() == 999999.0F; }, 300000));
    EXPECT_EQ(storedEntries(), afterFirst);

    // The calendar overlay covers the window and its after-change call rebuilds the calendar.
    THomeCalendarOverlay* overlay = HomeCalendarOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parentWidget(), window->OverlayLayout());
    QWidget* firstRow = page->CalendarScrollBox()->Row(0);
    ASSERT_NE(firstRow, nullptr);
    HomeCalendarOverlay_AfterChangeUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CalendarScrollBox()->Row(0) != firstRow; }, 10000));

    // A click on a day's circle opens the overlay there, for a user who may edit that calendar.
    QWidget* row = page->CalendarScrollBox()->Row(1);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(21, 30));
    EXPECT_EQ(overlay->isVisible(), HomeMayEditSchedule(page->CalendarPeople()->currentData().toInt()));
}

// The home page's rows and calendars open the main window's description overlay, and its attention
// panel orders activities by their need of a status update.
TEST_F(HomePageInMainWindow, ItsDescriptionHookOpensTheMainWindowsOverlay)
{
    OpenWindow();
    ASSERT_TRUE(window);
    TQuillonHomeFrame* page = window->HomeFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(static_cast<bool>(page->Services().ShowDescriptionOverlay));
    ASSERT_TRUE(static_cast<bool>(page->Services().ActUpdateNeed));
    const auto milestone = window->Registry()->GetMilestonesList().front();
    std::shared_ptr<INorvanePTNode> node;
    ASSERT_TRUE(window->ProjectTree()->FindChild(milestone->GetMilestoneId(), NPTNODE_MILESTONE, node));
    page->Services().ShowDescriptionOverlay(node, {}, QPointF(300, 200));
    EXPECT_TRUE(IsDescriptionOverlayVisible());
    ASSERT_NE(window->DescriptionOverlay(), nullptr);
    EXPECT_TRUE(window->DescriptionOverlay()->ActiveNode()->IsSame(node));
    QTest::keyClick(window.get(), Qt::Key_Escape);
}

// Which clicks on the home page expand or collapse a panel: a click on an empty panel body does, a
// click on a tool inside a panel or a right click on a row's symbol does not.
TEST_F(HomePageInMainWindow, OnlyClicksOnAPanelItselfExpandOrCollapseIt)
{
    OpenWindow();
    ASSERT_TRUE(window);
    TQuillonHomeFrame* page = window->HomeFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1; }, 30000));
    QApplication::processEvents();
    const TQuillonHomeFramePanels none = page->ActivePanels();

    // A tool of the notes (the markdown tools' view switch).
    auto* tool = page->findChild<TNorvanePathIcon*>(QStringLiteral("svgEdit"));
    if (tool == nullptr)
        for (auto* icon : page->NotesLayout()->findChildren<TNorvanePathIcon*>())
            if (icon->isVisible())
                tool = icon;
    ASSERT_NE(tool, nullptr);
    QTest::mouseClick(tool, Qt::LeftButton, {}, tool->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(page->ActivePanels(), none) << "a notes tool is no panel click";

    // A right click on an attention row's symbol.
    TQuillon_HomeAttentionRow* row = nullptr;
    for (int i = 0; i < page->AttentionScrollBox()->RowCount() && row == nullptr; ++i)
        row = dynamic_cast<TQuillon_HomeAttentionRow*>(page->AttentionScrollBox()->Row(i));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->Symbol(), Qt::RightButton, {}, row->Symbol()->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(page->ActivePanels(), none) << "a right click on a symbol is no panel click";

    // The empty part of the attention panel's body.
    QWidget* body = page->AttentionScrollBox()->Content();
    QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(body->width() / 2, body->height() - 3));
    QApplication::processEvents();
    EXPECT_NE(page->ActivePanels(), none) << "a click on the empty body toggles its panel";
}

TEST_F(HomePageInMainWindow, ARefreshWhileAnAttentionRowsDialogIsOpenFreesTheRowSafely)
{
    OpenWindow();
    ASSERT_TRUE(window);
    TQuillonHomeFrame* page = window->HomeFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1; }, 30000));
    TQuillon_HomeAttentionRow* row = nullptr;
    for (int i = 0; i < page->AttentionScrollBox()->RowCount() && row == nullptr; ++i) {
        auto* candidate = dynamic_cast<TQuillon_HomeAttentionRow*>(page->AttentionScrollBox()->Row(i));
        if (candidate != nullptr && candidate->Node != nullptr && candidate->Symbol() != nullptr)
            row = candidate;
    }
    ASSERT_NE(row, nullptr) << "the sample needs attention somewhere";
    QPointer<QWidget> watched(row);
    bool dialogSeen = false;
    bool refreshedInside = false;
    // Runs inside the dialog's event loop: a refresh (as at a scheduler run's end) replaces the
    // rows, then the user closes the dialog.
    QTimer::singleShot(0, window.get(), [&] {
        dialogSeen = QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000);
        const int before = page->CompletedRefreshes();
        page->AsyncDelayedUpdate(0);
        refreshedInside = QTest::qWaitFor([&] { return page->CompletedRefreshes() > before && watched.isNull(); }, 30000);
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    QTest::mouseClick(row->Symbol(), Qt::LeftButton);
    EXPECT_TRUE(dialogSeen) << "the symbol opens a dialog";
    EXPECT_TRUE(refreshedInside) << "the refresh replaced the row while its dialog was open";
    QApplication::processEvents();
    EXPECT_TRUE(page->isVisible());
}


// The home page has come to rest: the layout after a resize has run (its single-shot timers) and
// the panel animations it started have ended.
bool HomeAnimationsAtRest(const TQuillonHomeFrame& Page)
{
    QApplication::processEvents();
    for (const auto* timer : Page.findChildren<QTimer*>())
        if (timer->isSingleShot() && timer->isActive())
            return false;
    for (const auto* animation : Page.findChildren<QAbstractAnimation*>())
        if (animation->state() == QAbstractAnimation::Running)
            return false;
    return true;
}

// Opens the calendar flower as a user does, with a click on the second day of the calendar column
// once the page has come to rest, and waits until it has unfolded; Overlay stays null when it did
// not open.
void OpenCalendarFlower(TQuillonMainForm& Window, THomeCalendarOverlay*& Overlay)
{
  TQuillonHomeFrame* page = Window.HomeFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->CalendarScrollBox()->RowCount() > 1; }, 10000));
  THomeCalendarOverlay* overlay = HomeCalendarOverlay();
  ASSERT_NE(overlay, nullptr);
  QWidget* row = page->CalendarScrollBox()->Row(1);
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(21, 30));
  ASSERT_TRUE(overlay->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->Progress() >= 1.0; }, 10000));
  Overlay = overlay;
}

// What the reported-time title bar shows lies inside it, side by side: nothing is drawn over
// anything else.
void ExpectTitleBarPartsApart(QWidget& Bar, const char* When)
{
    std::vector<QRect> shown;
    for (QWidget* part : Bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible())
            shown.push_back(part->geometry());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].left(), 0) << When;
        EXPECT_LE(shown[i].right(), Bar.width() - 1) << When;
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].intersects(shown[j])) << When << ": parts " << i << " and " << j;
    }
}

// A double click into the notes starts editing them: the memo takes the focus and the notes column
// widens. At the window's minimum size, and with the notes widened, the reported-time title bar
// keeps its parts apart, and its title stays while the panel is wide enough for it.
TEST_F(HomePageInMainWindow, FocusingTheNotesWidensThemAndTheReportedTimeBarKeepsItsPartsApart)
{
    OpenWindow();
    ASSERT_TRUE(window);
    TQuillonHomeFrame* page = window->HomeFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
    auto* bar = page->findChild<QWidget*>(QStringLiteral("ReportedTimeTextLayout"));
    ASSERT_NE(bar, nullptr);
    auto* title = bar->findChild<QWidget*>(QStringLiteral("lReportTimeTitle"));
    ASSERT_NE(title, nullptr);

    for (const QSize size : {QSize(1920, 1100), window->minimumSize()}) {
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
        QApplication::processEvents();
        const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
        ExpectTitleBarPartsApart(*bar, when.c_str());
        EXPECT_TRUE(title->isVisible()) << when << ": the title stays";
        EXPECT_GE(title->width(), title->sizeHint().width()) << when << ": the title is whole";
    }

    // A window where the notes are narrow (below 600), as the first start shows them.
    window->resize(1300, 720);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
    ASSERT_LT(page->NotesLayout()->width(), 600);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const int notesBefore = page->NotesLayout()->width();
    auto* view = page->NotesLayout()->findChild<QAbstractScrollArea*>(QStringLiteral("MarkDownView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible()) << "the notes open formatted";
    // Through the window, as the pointer's clicks come: the view goes away under the double click,
    // and its last release lands on the memo that takes its place.
    QWidget* viewport = view->viewport();
    const QPoint at = viewport->mapTo(window.get(), QPoint(viewport->width() / 2, viewport->height() / 2));
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "the double click has ended";
    EXPECT_TRUE(page->ActivePanels() & HomePanelBit(HFP_Notes)) << "the notes are the expanded panel";
    EXPECT_GT(page->NotesLayout()->width(), notesBefore) << "the notes column widened";
    ExpectTitleBarPartsApart(*bar, "notes widened");

    // Typing brings up the save glyph; the column keeps its width.
    const int widened = page->NotesLayout()->width();
    ASSERT_TRUE(page->NotesMemo()->hasFocus());
    QTest::keyClicks(page->NotesMemo(), QStringLiteral(" more"));
    ASSERT_TRUE(page->NotesSaveButton()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
    QApplication::processEvents();
    EXPECT_EQ(page->NotesLayout()->width(), widened) << "the save glyph changed the notes column's width";
}


// To-do notes being typed survive the refresh that ends a scheduler run started with Ctrl+S and the
// one after a reload with Ctrl+R (which replaces the person rows): the text, its person and the
// unsaved marker stay, and the marker's click then saves the whole text to that person.
TEST_F(HomePageInMainWindow, NotesBeingTypedSurviveTheRefreshesOfASchedulerRunAndAReload)
{
    OpenWindow();
    ASSERT_TRUE(window);
    TQuillonHomeFrame* page = window->HomeFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const int32_t person = page->NotesActivePerson();
    ASSERT_GT(person, 0) << "the logged-in developer's notes are shown";

    // The pen tool opens the notes for editing.
    auto* edit = page->NotesLayout()->findChild<TNorvanePathIcon*>(QStringLiteral("svgEdit"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QPlainTextEdit* memo = page->NotesMemo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return memo->isVisible(); }, 10000));
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return memo->hasFocus(); }, 10000));

    struct Refresh {
        const char* name;
        Qt::Key key;
        QString typed;
    };
    const Refresh refreshes[] = {
        {"a scheduler run's end", Qt::Key_S, QStringLiteral("Call the supplier")},
        {"a reload", Qt::Key_R, QStringLiteral("Book the room")},
    };
    QString expected;
    for (const Refresh& refresh : refreshes) {
        SCOPED_TRACE(refresh.name);
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, refresh.typed);
        expected = memo->toPlainText();
        ASSERT_TRUE(expected.endsWith(refresh.typed));
        ASSERT_TRUE(page->NotesChanged());

        const int before = page->CompletedRefreshes();
        QTest::keyClick(memo, refresh.key, Qt::ControlModifier);
        if (refresh.key == Qt::Key_S) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->LastProgress() >= 0; }, 120000)) << "no run started";
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->LastProgress() == 999999.0F; }, 300000));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->IsReloading(); }, 10000)) << "no reload started";
            ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsReloading(); }, 120000));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() > before; }, 60000));

        EXPECT_EQ(memo->toPlainText(), expected);
        EXPECT_TRUE(page->NotesChanged()) << "the unsaved marker stays";
        EXPECT_EQ(page->NotesActivePerson(), person);
        EXPECT_EQ(page->NotesPeople()->currentData().toInt(), person);
    }

    QTest::mouseClick(page->NotesSaveButton(), Qt::LeftButton, {}, page->NotesSaveButton()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->NotesChanged(); }, 30000));
    EXPECT_EQ(QString::fromStdString(window->Registry()->GetPersonsItem(person)->GetNotes()), expected);
    EXPECT_TRUE(messages->Shown().empty());
}

// At the window's least size and larger ones, the attention and latest-updates panels show their
// whole titles ("Latest Updates" used to vanish at the least size), the attention rows keep their
// parts apart, and the notes frame has its
// border on every side, its binding strip as wide as the frame instead of one small glyph at its
// top left.
TEST_F(HomePageInMainWindow, PanelTitlesStayWholeAndTheNotesFrameShowsItsBorderAndBinding)
{
    OpenWindow();
    ASSERT_TRUE(window);
    TQuillonHomeFrame* page = window->HomeFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
    QWidget* notes = page->NotesLayout()->findChild<QWidget*>(QStringLiteral("rNotes"));
    ASSERT_NE(notes, nullptr);
    auto* spiral = notes->findChild<QWidget*>(QStringLiteral("iSpiral"));
    ASSERT_NE(spiral, nullptr);
    for (const QSize size : {window->minimumSize(), QSize(1300, 720), QSize(1600, 1000)}) {
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
        QApplication::processEvents();
        const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
        for (const char* name : {"lAttentionTitle", "lProjectsTitle"}) {
            auto* title = page->findChild<TElidedLabel*>(QLatin1String(name));
            ASSERT_NE(title, nullptr) << name;
            EXPECT_TRUE(title->isVisible()) << when << ": " << name;
            EXPECT_EQ(title->ShownText(), title->text()) << when << ": " << name;
            EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width())
                << when << ": " << name;
        }
        // The attention panel, narrower for its neighbour's title, clips its rows at its edge
        // instead of squeezing their parts over each other.
        for (int i = 0; i < page->AttentionScrollBox()->RowCount(); ++i) {
            QWidget* row = page->AttentionScrollBox()->Row(i);
            ASSERT_NE(row, nullptr);
            ExpectTitleBarPartsApart(*row, (when + ": attention row " + std::to_string(i)).c_str());
            if (size != window->minimumSize()) {
                EXPECT_LE(row->width(), page->AttentionScrollBox()->viewport()->width()) << when << ": the row fits";
            }
        }
        EXPECT_EQ(spiral->width(), notes->width()) << when;
        EXPECT_LT(spiral->y(), 0) << when << ": the strip lies over the top edge";
        const QImage frame = notes->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb border = QColor::fromRgba(0xFF7C7C84).rgb();
        const int middle = frame.height() / 2;
        EXPECT_EQ(frame.pixel(frame.width() - 1, middle), border) << when << ": the right border";
        EXPECT_EQ(frame.pixel(0, middle), border) << when << ": the left border";
        EXPECT_EQ(frame.pixel(frame.width() / 2, frame.height() - 1), border) << when << ": the bottom border";
    }
}

// Every attention row and every latest-updates row fits its panel at the window's least size and
// larger ones, its parts apart; what a row shows of its figures is whole: a caption or value that has no room goes away with its pair
// rather than showing as "Prob…". Only the item's name and path end in an ellipsis when long (an
// attention row's symbol hint holds them whole).
TEST_F(HomePageInMainWindow, PanelRowsFitThePanelWithTheirFiguresWhole)
{
  OpenWindow();
  ASSERT_TRUE(window);
  TQuillonHomeFrame* page = window->HomeFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
  struct Panel {
    const char* Name;
    THomeScrollBox* Box;
    const char* ShortenedName;
  };
  for (const QSize size : {window->minimumSize(), QSize(1300, 720), QSize(1600, 1000)}) {
    window->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
    QApplication::processEvents();
    const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
    for (const Panel panel : {Panel{"attention", page->AttentionScrollBox(), "TitleLabel"},
                              Panel{"latest updates", page->LatestUpdatesScrollBox(), "NameLabel"}}) {
      ASSERT_GT(panel.Box->RowCount(), 0) << panel.Name;
      for (int i = 0; i < panel.Box->RowCount(); ++i) {
        QWidget* row = panel.Box->Row(i);
        ASSERT_NE(row, nullptr);
        const std::string where = when + ": " + panel.Name + " row " + std::to_string(i);
        // Whatever the panel's width, a row's parts lie apart (a long comment once pushed the
        // names and the value over each other).
        ExpectTitleBarPartsApart(*row, where.c_str());
        EXPECT_LE(row->width(), panel.Box->viewport()->width()) << where << ": the row fits";
        for (TElidedLabel* label : row->findChildren<TElidedLabel*>()) {
          if (!label->isVisible() || label->wordWrap() || label->objectName() == QLatin1String(panel.ShortenedName) ||
              label->objectName() == QStringLiteral("PathLabel"))
            continue;
          EXPECT_EQ(label->ShownText().toStdString(), label->text().toStdString()) << where;
          const QRect inRow(label->mapTo(row, QPoint(0, 0)), label->size());
          EXPECT_TRUE(row->rect().contains(inRow)) << where << ": \"" << label->text().toStdString() << "\" inside the row";
        }
      }
    }
  }
}

// The calendar column narrowed for the minimum window size gets its width back when the window
// grows again, and a calendar title longer than the column ends in an ellipsis instead of being cut.
TEST_F(HomePageInMainWindow, TheCalendarColumnGetsItsWidthBackAndItsTitleNeverRunsOverIt)
{
    OpenWindow();
    ASSERT_TRUE(window);
    TQuillonHomeFrame* page = window->HomeFrame();
    ASSERT_NE(page, nullptr);
    auto* title = qobject_cast<TElidedLabel*>(page->CalendarTitle());
    ASSERT_NE(title, nullptr);
    auto* column = title->parentWidget();
    while (column != nullptr && column->objectName() != QStringLiteral("RightLayout"))
        column = column->parentWidget();
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
    window->resize(1300, 720);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
    const int before = column->width();
    for (const QSize size : {window->minimumSize(), QSize(1300, 720)}) {
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
        const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
        EXPECT_LE(title->fontMetrics().horizontalAdvance(title->ShownText()), title->contentsRect().width()) << when;
        if (title->ShownText() != title->text()) {
            EXPECT_TRUE(title->ShownText().endsWith(QChar(0x2026))) << when;
        }
    }
    EXPECT_EQ(column->width(), before) << "the column's width does not depend on the sizes the window went through";
}

// In the everybody-on-one-day mode the day's field beside the two mode icons shows its date whole,
// at the window's least size as at a large one.
TEST_F(HomePageInMainWindow, TheDayCalendarsDateFieldShowsItsDateWhole)
{
  OpenWindow();
  ASSERT_TRUE(window);
  TQuillonHomeFrame* page = window->HomeFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
  auto* everybody = page->findChild<QWidget*>(QStringLiteral("iCalendarAll"));
  ASSERT_NE(everybody, nullptr);
  QTest::mouseClick(everybody, Qt::LeftButton, Qt::NoModifier, everybody->rect().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
  QDateEdit* date = page->CalendarDate();
  ASSERT_NE(date, nullptr);
  for (const QSize size : {window->minimumSize(), QSize(1600, 1000)}) {
    window->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HomeAnimationsAtRest(*page); }, 30000));
    const std::string when = std::to_string(size.width()) + " by " + std::to_string(size.height());
    ASSERT_TRUE(date->isVisible()) << when;
    // The column's last width change may still have its layout pass on the way.
    EXPECT_TRUE(QTest::qWaitFor([&] { return DateEditCut(*date).empty() && OutsideParent(*date).empty(); }, 10000))
        << when << ": " << DateEditCut(*date) << OutsideParent(*date);
  }
}

// Escape closes the calendar flower a click on a day's circle opened, as a click beside it does,
// and the keys go back to the page.
TEST_F(HomePageInMainWindow, EscapeClosesTheCalendarFlower)
{
  OpenWindow();
  ASSERT_TRUE(window);
  GetCurrentUser()->SetAdmin(true);
  THomeCalendarOverlay* overlay = nullptr;
  OpenCalendarFlower(*window, overlay);
  ASSERT_NE(overlay, nullptr);
  QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get();
  QTest::keyClick(target, Qt::Key_Escape);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_FALSE(overlay->hasFocus());
}

// At the window's least size the calendar flower's day card lies inside the window, its month and
// year whole, wherever in the calendar column the day was clicked.
TEST_F(HomePageInMainWindow, TheCalendarFlowersDayCardStaysInsideTheLeastWindow)
{
  OpenWindow();
  ASSERT_TRUE(window);
  window->resize(window->minimumSize());
  QApplication::processEvents();
  THomeCalendarOverlay* overlay = nullptr;
  OpenCalendarFlower(*window, overlay);
  ASSERT_NE(overlay, nullptr);
  const QRect card = overlay->CardRect().toAlignedRect();
  const QRect inWindow(overlay->mapTo(window.get(), card.topLeft()), card.size());
  EXPECT_TRUE(window->rect().contains(inWindow)) << "the day card at " << inWindow.x() << ", " << inWindow.y();
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
}

// Home's "Jump to Report Time" opens the time page on its Report Time sub-page, also when the
// Update Activity Status sub-page was the one last used.
TEST_F(HomePageInMainWindow, JumpToReportTimeOpensTheReportTimeSubPage)
{
  OpenWindow();
  ASSERT_TRUE(window);
  PressPageKey(*window, Qt::Key_2);
  TTimeFrame* time = window->TimeFrame();
  ASSERT_NE(time, nullptr);
  time->TabClick(1);
  ASSERT_EQ(time->ActiveTab(), 1);
  PressPageKey(*window, Qt::Key_1);
  TQuillonHomeFrame* page = window->HomeFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
  auto* link = page->findChild<TNorvanePathIcon*>(QStringLiteral("iReportedTimeLink"));
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->isVisible());
  QTest::mouseClick(link, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return time->isVisible(); }, 30000));
  EXPECT_EQ(time->ActiveTab(), 0);
  ASSERT_NE(time->ReportTimeFrame(), nullptr);
  EXPECT_TRUE(time->ReportTimeFrame()->isVisible());
}

// The dialog of a leave entry in the personal calendar takes a date typed into its to-date field:
// half-typed, the date is not put back to today at every digit.
TEST_F(HomePageInMainWindow, ALeaveEntrysToDateCanBeTyped)
{
  // The 10th of next month, and the 20th of it typed as the to-date.
  const QDate next = QDate::currentDate().addMonths(1);
  const QDate tenth(next.year(), next.month(), 10);
  const TDateTime day = std::floor(Now()) + QDate::currentDate().daysTo(tenth);
  int32_t ruleId = 0;
  {
    RegistryTestWorkstation station(file->Params(), RegistryTestWorkstation::TSchema::Existing);
    ASSERT_TRUE(station.Registry->UpdateFromStorage(false));
    std::shared_ptr<INorvanePersonsItem> me;
    for (const auto& person : station.Registry->GetPersonsList())
      if (person && person->GetFirstName() == "Demo") me = person;
    ASSERT_NE(me, nullptr);
    const auto rule = station.Registry->NewScheduleRuleItem(me, 12);
    rule->SetName("Away");
    rule->SetConditionDateA(day);
    rule->SetConditionDateB(day);
    ruleId = rule->GetScheduleRuleId();
    ASSERT_TRUE(station.Registry->SaveToStorageBlocking());
    station.WaitForBackgroundWork();
  }
  OpenWindow();
  ASSERT_TRUE(window);
  TQuillonHomeFrame* page = window->HomeFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->CompletedRefreshes() >= 1 && HomeAnimationsAtRest(*page); }, 30000));
  TQuillon_HomePersonCalendarRow* entryRow = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (TQuillon_HomePersonCalendarRow* row : page->PersonCalendarPopulation()->Rows())
          if (row->Day().RowDate == day && row->Day().PersonalRule && row->Day().PersonalRule->GetScheduleRuleId() == ruleId)
            entryRow = row;
        return entryRow != nullptr;
      },
      10000))
      << "the personal calendar shows the entry";
  const QDate typed(next.year(), next.month(), 20);
  QDate shown;
  bool opened = false;
  WhenModalShows<TWorkScheduleLimitedDialog>([&](TWorkScheduleLimitedDialog& Dialog) {
    opened = true;
    Dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    QDateEdit* edit = Dialog.deToDate;
    // Into the field as the Tab key brings one there.
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 10000));
    QTest::keySequence(edit, QKeySequence::SelectAll);
    QTest::keyClicks(edit, typed.toString(edit->displayFormat()));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    shown = edit->date();
    EXPECT_FALSE(edit->hasFocus()) << "Tab left the field, now " << edit->text().toStdString();
    Dialog.bCancelClick();
  });
  QTest::mouseClick(entryRow, Qt::LeftButton, {}, QPoint(61, 30));
  ASSERT_TRUE(opened) << "a click on the entry opens its dialog";
  EXPECT_EQ(shown, typed);
}

}  // namespace
}  // namespace quillon::test
