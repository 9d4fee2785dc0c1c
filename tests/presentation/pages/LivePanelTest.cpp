// The live window's side panel over the sample portfolio: the total first, then the people
// responsible for the project's activities, then its top-level groups, each with its expected
// remaining work.

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "core/data/INorvanePersonsItem.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/elements/TNorvanePresentationStyledSvgIcon.h"
#include "presentation/pages/common/PresentationRiskFactor.h"
#include "presentation/pages/live/TPresentationModeProjectLiveItem.h"
#include "presentation/pages/live/TPresentationModeProjectLive_Panel.h"
#include "presentation/pages/live/TPresentationModeProjectLive_Title.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"
#include <QScrollArea>
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"

namespace quillon::test {
namespace {

using LivePanel = PresentationWindowFixture;

TEST_F(LivePanel, ListsTheTotalThenPeopleThenTopGroupsWithTheirWorkLeft) {
  Open(pvtPrioPoints);
  auto* panel = new TPresentationModeProjectLive_Panel(Ctrl(), {});
  int projects = 0;
  for (const auto& category : *sample->Tree()->Children())
    for (const auto& node : *category->Children()) {
      if (node->GetNodeType() != NPTNODE_PROJECT) continue;
      ++projects;
      panel->UpdateContents(node);
      const auto& rows = panel->Rows();
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows[0]->LegendType, PVPLT_None);
      EXPECT_EQ(rows[0]->Text()->text(), QStringLiteral("Total expected remaining work:"));
      for (size_t i = 2; i < rows.size(); ++i) EXPECT_GE(rows[i - 1]->LegendType, rows[i]->LegendType) << i;
      // Each person row rounds its own sum; the total is what the person rows show added up, and the
      // work no person row shows, rounded on its own.
      double shown = 0;
      double persons = 0;
      for (const auto* row : rows)
        if (row->LegendType == PVPLT_Person) {
          const double sum = PresentationSumExpectedWorkLeft(*node, row->PersonItem->GetPersonID());
          EXPECT_EQ(row->ValueLabel()->text(), QString::number(sum, 'f', 0) + " h");
          shown += QString::number(sum, 'f', 0).toDouble();
          persons += sum;
        }
      const double rest = QString::number(PresentationSumExpectedWorkLeft(*node, 0) - persons, 'f', 0).toDouble();
      EXPECT_EQ(rows[0]->ValueLabel()->text(), QString::number(shown + rest + 0.0, 'f', 0) + " h");
    }
  EXPECT_GT(projects, 0);
  // Nothing shown for something that is no project.
  panel->UpdateContents(nullptr);
  EXPECT_TRUE(panel->Rows().empty());
}

// The rows take the list's width, so each row's hours show whole inside the panel, also after the
// text grows.
TEST_F(LivePanel, EachRowsHoursShowWholeInsideThePanel) {
  Open(pvtPrioPoints);
  auto* panel = new TPresentationModeProjectLive_Panel(Ctrl(), {});
  // The project with the most rows.
  std::shared_ptr<INorvanePTNode> project;
  size_t most = 0;
  for (const auto& category : *sample->Tree()->Children())
    for (const auto& node : *category->Children()) {
      if (node->GetNodeType() != NPTNODE_PROJECT) continue;
      panel->UpdateContents(node);
      if (panel->Rows().size() > most) {
        most = panel->Rows().size();
        project = node;
      }
    }
  ASSERT_TRUE(project);
  panel->UpdateContents(project);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
  for (const float Scale : {1.0f, 1.3f}) {
    SCOPED_TRACE(Scale);
    for (auto* row : panel->Rows()) row->SetTextScale(Scale);
    QCoreApplication::processEvents();
    const QRect Inside(panel->mapTo(Window(), QPoint(0, 0)), panel->size());
    for (const auto* row : panel->Rows()) {
      const QLabel* hours = row->ValueLabel();
      const QRect Shown(hours->mapTo(Window(), QPoint(0, 0)), hours->size());
      EXPECT_TRUE(Inside.contains(Shown)) << hours->text().toStdString();
      EXPECT_GE(hours->width(), hours->fontMetrics().horizontalAdvance(hours->text())) << hours->text().toStdString();
    }
  }
  delete panel;
}

// The top bar's zoom-to-show-all button is a tool icon painted in the style's colours, so it shows
// over the dark background, and a click on it fits the whole project into the page again.
TEST_F(LivePanel, ItsZoomAllIconShowsInTheTopBarAndFitsTheProject) {
  Open(pvtPrioPoints);
  std::shared_ptr<INorvanePTNode> project;
  for (const auto& category : *sample->Tree()->Children())
    for (const auto& node : *category->Children())
      if (!project && node->GetNodeType() == NPTNODE_PROJECT) project = node;
  ASSERT_TRUE(project);
  Ctrl().ShowProject(project);
  auto* panel = new TPresentationModeProjectLive_Panel(Ctrl(), {});
  panel->UpdateContents(project);
  TNorvanePresentationStyledSvgIcon* icon = panel->ZoomAllIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->objectName(), QStringLiteral("ZoomAllIcon"));
  EXPECT_EQ(icon->toolTip(), QStringLiteral("Zoom to show all [Home]"));
  EXPECT_EQ(icon->GetStyleClass(), QStringLiteral("ToolIcon"));
  EXPECT_TRUE(icon->IsValidDrawing());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
  EXPECT_TRUE(icon->isVisible());

  // Its pixels stand out from the background around it.
  const QImage Shown = Window()->grab(QRect(icon->mapTo(Window(), QPoint(0, 0)), icon->size())).toImage();
  int Light = 0;
  for (int y = 0; y < Shown.height(); ++y)
    for (int x = 0; x < Shown.width(); ++x) Light += QColor(Shown.pixel(x, y)).lightness() > 60 ? 1 : 0;
  EXPECT_GT(Light, 10);

  TPresentationModeShowProject* page = Ctrl().ShowProjectFrame();
  ASSERT_NE(page, nullptr);
  page->FinishAnimation();
  page->ZoomAllOnUpdate = false;
  QTest::mouseClick(icon, Qt::LeftButton);
  EXPECT_TRUE(page->ZoomAllOnUpdate);
  delete panel;
  EXPECT_EQ(Window()->findChild<QWidget*>(QStringLiteral("ZoomAllIcon")), nullptr);
}

// The title row: the project's pictogram with its status mark (none for an active project), the
// name, a line under both, and a right click that opens the shown project's description card. The
// list of rows repaints when the board highlight changes.
TEST_F(LivePanel, ItsTitleRowShowsTheStatusAndOpensTheProjectsCard) {
  Open(pvtPrioPoints);
  std::shared_ptr<INorvanePTNode> active, other;
  for (const auto& category : *sample->Tree()->Children())
    for (const auto& node : *category->Children()) {
      if (node->GetNodeType() != NPTNODE_PROJECT) continue;
      const auto status = static_cast<const INorvanePTProjectNode&>(*node).GetProjectItem()->GetPrjStatus();
      if (!active && status == PRJSTATUS_ACTIVE) active = node;
      if (!other && status != PRJSTATUS_ACTIVE) other = node;
    }
  ASSERT_TRUE(active && other);
  auto* panel = new TPresentationModeProjectLive_Panel(Ctrl(), Ctrl().ShowNodeCallback());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
  auto& title = *panel->TitleRow();
  panel->UpdateContents(other);
  const auto otherStatus = static_cast<const INorvanePTProjectNode&>(*other).GetProjectItem()->GetPrjStatus();
  EXPECT_TRUE(title.StatusMarkShown());
  EXPECT_EQ(title.StatusMark(), otherStatus);
  panel->UpdateContents(active);
  EXPECT_FALSE(title.StatusMarkShown());
  EXPECT_EQ(title.StatusMark(), otherStatus) << "an active project keeps the mark before";
  EXPECT_EQ(panel->ProjectName()->text(),
            QString::fromStdString(static_cast<const INorvanePTProjectNode&>(*active).GetProjectItem()->GetPrjName()));
  EXPECT_EQ(title.height(), TPresentationModeProjectLive_Title::kHeight);

  // The pictogram and the line are drawn.
  const QImage drawn = title.grab().toImage();
  const auto opaque = [&](QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += qAlpha(drawn.pixel(x, y)) > 0 ? 1 : 0;
    return n;
  };
  EXPECT_GT(opaque(QRect(4, 4, 32, 32)), 50);
  EXPECT_GT(opaque(QRect(0, drawn.height() - 3, drawn.width(), 3)), drawn.width());

  Ctrl().ShowProject(active);
  QTest::mouseClick(&title, Qt::RightButton, {}, QPoint(20, 20));
  ASSERT_NE(Ctrl().LocalDescriptionOverlay(), nullptr);
  EXPECT_TRUE(Ctrl().LocalDescriptionOverlay()->isVisible());
  EXPECT_EQ(Ctrl().LocalDescriptionOverlay()->ActiveNode(), active);

  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  int paints = 0;
  struct Counter : QObject {
    int* n;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*n;
      return false;
    }
  } counter;
  counter.n = &paints;
  panel->ScrollArea()->viewport()->installEventFilter(&counter);
  std::shared_ptr<INorvaneDataItem> person;
  for (const auto* row : panel->Rows())
    if (!person && row->PersonItem) person = row->PersonItem;
  ASSERT_NE(person, nullptr);
  ZephraSymbolHighlight().SetHighlightItem(person);
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 5000));
  ZephraSymbolHighlight().Clear();
  panel->ScrollArea()->viewport()->removeEventFilter(&counter);
  delete panel;
}

}  // namespace
}  // namespace quillon::test
