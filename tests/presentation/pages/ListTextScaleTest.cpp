// The presentation window's lists follow the text size the frame's keys set: a step up by Ctrl and
// keypad plus on the window makes every row, its labels' places and fonts and the headings grow by
// the step; Ctrl+Home brings them back. The priority list and the portfolio list alike. The window
// keeps its size meanwhile.

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "presentation/elements/TNorvanePresentationStyledBaseText.h"
#include "presentation/overview/TPresentationMode_PrjReportOverview.h"
#include "presentation/frame/TPresentationMode_Frame.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioListPrjElement.h"
#include "presentation/pages/project/TPresentationModeShowProject.h"
#include "presentation/pages/portfolio/TPresentationMode_PortfolioList.h"
#include "presentation/pages/priolist/TPresentationMode_PrioList.h"
#include "presentation/style/TNorvanePresentationStyle.h"
#include "presentation/support/PresentationWindowFixture.h"
#include "presentation/window/TPresentationMode_Form.h"
#include "presentation/window/TPresentationView_Ctrl.h"
#include "reports/TQuillon_DataPrjReportsInfo.h"

namespace quillon::test {
namespace {

// A font's size in the unit it was given in: pixels or points.
double FontSize(const QFont& Font) { return Font.pixelSize() > 0 ? Font.pixelSize() : Font.pointSizeF(); }

struct ListCase {
  const char* Name;
  TPresentationViewTab Page;
  std::vector<QString> RowNames;  // object names of the list's rows
};

class ListTextScale : public PresentationWindowFixture, public ::testing::WithParamInterface<ListCase> {
 protected:
  QWidget& List() const {
    if (GetParam().Page == pvtPrioPoints) return *Ctrl().PrioList();
    return *Ctrl().PortfolioList();
  }
  QWidget& Headings() const {
    if (GetParam().Page == pvtPrioPoints) return *Ctrl().PrioList()->TopLayout();
    return *Ctrl().PortfolioList()->TopLayout();
  }
  std::vector<QWidget*> Rows() const {
    std::vector<QWidget*> Found;
    for (auto* Each : List().findChildren<QWidget*>())
      for (const QString& Name : GetParam().RowNames)
        if (Each->objectName() == Name && !Each->isHidden()) Found.push_back(Each);
    return Found;
  }
  // Every label of the rows and the headings with its place and font size at this moment.
  std::map<const QWidget*, std::pair<QRect, double>> Labels() const {
    std::map<const QWidget*, std::pair<QRect, double>> Found;
    std::vector<QWidget*> Owners = Rows();
    Owners.push_back(&Headings());
    for (auto* Owner : Owners)
      for (auto* Label : Owner->findChildren<TNorvanePresentationStyledBaseText*>(Qt::FindDirectChildrenOnly))
        Found[Label] = {Label->geometry(), FontSize(Label->font())};
    return Found;
  }
};

TEST_P(ListTextScale, RowsLabelsAndHeadingsGrowWithTheTextSizeKeys) {
  Open(GetParam().Page);
  ASSERT_FALSE(Rows().empty());
  TNorvanePresentationStyle& Style = *Ctrl().GetPresentationStyle();
  ASSERT_FLOAT_EQ(Style.TextScale(), 1.0f);
  for (auto* Row : Rows()) EXPECT_EQ(Row->height(), 32) << Row->objectName().toStdString();
  EXPECT_EQ(Headings().height(), 44);
  const auto Before = Labels();
  ASSERT_FALSE(Before.empty());

  QTest::keyClick(Window(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  const double S = Style.TextScale();
  ASSERT_GT(S, 1.0);
  const auto Scaled = [S](int Value) { return static_cast<int>(std::lround(Value * S)); };
  for (auto* Row : Rows()) EXPECT_EQ(Row->height(), Scaled(32)) << Row->objectName().toStdString();
  EXPECT_EQ(Headings().height(), Scaled(44));
  for (const auto& [Label, Was] : Before) {
    const auto& [Place, Font] = Was;
    EXPECT_EQ(Label->x(), Scaled(Place.x())) << Label->objectName().toStdString();
    EXPECT_EQ(Label->height(), Scaled(Place.bottom() + 1) - Scaled(Place.y()));
    // Pixel sizes are whole pixels.
    EXPECT_NEAR(FontSize(Label->font()), Font * S, Label->font().pixelSize() > 0 ? 0.5 : 0.01);
  }

  QTest::keyClick(Window(), Qt::Key_Home, Qt::ControlModifier);
  for (auto* Row : Rows()) EXPECT_EQ(Row->height(), 32);
  EXPECT_EQ(Headings().height(), 44);
  for (const auto& [Label, Was] : Before) {
    EXPECT_EQ(Label->geometry(), Was.first);
    EXPECT_NEAR(FontSize(Label->font()), Was.second, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListTextScale,
    ::testing::Values(ListCase{"PriorityList", pvtPrioPoints, {QStringLiteral("PrioListElement")}},
                      ListCase{"PortfolioList",
                               pvtTeamOverview,
                               {QStringLiteral("PortfolioListPrjElement"), QStringLiteral("PortfolioListCatElement")}}),
    [](const ::testing::TestParamInfo<ListCase>& Info) { return std::string(Info.param.Name); });

struct WidthCase {
  const char* Name;
  TPresentationViewTab Page;
  bool ShowProject;  // page 3 with a project shown on the right
  int ListWidth;     // the list's width at text scale 1
};

class WindowWidthAtTextScale : public PresentationWindowFixture, public ::testing::WithParamInterface<WidthCase> {};

// Enlarging the text makes the lists want more room than the window has: the window keeps its
// size, the list takes what the right column leaves, and at scale 1 again it has its own width.
TEST_P(WindowWidthAtTextScale, StaysWhileTheListTakesWhatThePageLeaves) {
  Open(GetParam().Page);
  if (GetParam().ShowProject) {
    auto Rows = Ctrl().PortfolioList()->ProjectRows();
    ASSERT_FALSE(Rows.empty());
    QTest::mouseClick(Rows[0], Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_TRUE(Ctrl().ShowProjectFrame()->isVisible());
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  auto& Frame = *Ctrl().GetPresentationModeFrame();
  const QSize Size = Window()->size();
  EXPECT_EQ(Frame.LayoutLeft->width(), GetParam().ListWidth);
  auto& Style = *Ctrl().GetPresentationStyle();
  for (float Scale : {2.0f, TNorvanePresentationStyle::kMaxTextScale}) {
    ASSERT_TRUE(EnlargeTextTo(Scale) || Style.TextScale() >= TNorvanePresentationStyle::kMaxTextScale - 0.001f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(Window()->size(), Size) << Style.TextScale();
    EXPECT_LE(Window()->minimumSizeHint().width(), Size.width()) << Style.TextScale();
    const int Wanted = static_cast<int>(std::lround(GetParam().ListWidth * static_cast<double>(Style.TextScale())));
    EXPECT_EQ(Frame.LayoutLeft->width(), std::min(Wanted, Frame.LeftPartRoom())) << Style.TextScale();
    EXPECT_GE(Frame.LayoutRight->width(), TPresentationMode_Frame::kRightPartLeast) << Style.TextScale();
  }
  QTest::keyClick(Window(), Qt::Key_Home, Qt::ControlModifier);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(Window()->size(), Size);
  EXPECT_EQ(Frame.LayoutLeft->width(), GetParam().ListWidth);
}

using ReportOverviewTextScale = PresentationWindowFixture;

// The report overview's figure tiles narrow together when the text outgrows the column: each
// value and caption then shrinks to its tile's width, whole ("1 ... 2" in the priority tile, not
// the "..." of its middle), and takes the style's size again once the text is back at 1.
TEST_F(ReportOverviewTextScale, TheTilesTextsStayWholeAtEveryTextSize) {
  Open(pvtPrjReports);
  auto& Style = *Ctrl().GetPresentationStyle();
  const auto Infos = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::vector<TQuillon_DataPrjReportsInfo*> Found;
    for (QWidget* Row : Ctrl().PrjReportOverview()->Rows()) {
      auto Inside = Row->findChildren<TQuillon_DataPrjReportsInfo*>();
      if (auto* Info = qobject_cast<TQuillon_DataPrjReportsInfo*>(Row)) Inside.prepend(Info);
      for (auto* Info : Inside)
        if (Info->isVisible()) Found.push_back(Info);
    }
    return Found;
  };
  const auto Whole = [](const QLabel* Label) {
    return QFontMetrics(Label->font()).horizontalAdvance(Label->text()) <= Label->contentsRect().width();
  };
  std::map<const QLabel*, int> SizeAtOne;
  for (float Scale : {1.0f, 2.0f, TNorvanePresentationStyle::kMaxTextScale}) {
    ASSERT_TRUE(EnlargeTextTo(Scale) || Style.TextScale() >= TNorvanePresentationStyle::kMaxTextScale - 0.001f);
    SCOPED_TRACE(Style.TextScale());
    const auto Shown = Infos();
    ASSERT_FALSE(Shown.empty());
    bool Ranges = false;
    for (auto* Info : Shown) {
      for (const QLabel* Label : {Info->lWorkDoneVal, Info->lWorkDoneDesc, Info->lWorkLeftVal, Info->lWorkLeftDesc,
                                  Info->lPrioVal, Info->lPrioDesc, Info->lStatP50Val, Info->lStatP75Val, Info->lStatP90Val}) {
        EXPECT_TRUE(Whole(Label)) << Label->objectName().toStdString() << " \"" << Label->text().toStdString() << "\" in "
                                  << Label->contentsRect().width() << " at " << Label->font().pixelSize() << " px";
        if (Scale == 1.0f) SizeAtOne[Label] = Label->font().pixelSize();
      }
      Ranges = Ranges || Info->lPrioVal->text().contains(QStringLiteral(" ... "));
    }
    EXPECT_TRUE(Ranges) << "a project with several priority points shows their range";
  }
  QTest::keyClick(Window(), Qt::Key_Home, Qt::ControlModifier);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (auto* Info : Infos())
    for (const QLabel* Label : {Info->lWorkDoneVal, Info->lPrioVal, Info->lPrioDesc})
      if (SizeAtOne.contains(Label)) EXPECT_EQ(Label->font().pixelSize(), SizeAtOne[Label]) << Label->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WindowWidthAtTextScale,
    ::testing::Values(WidthCase{"PriorityList", pvtPrioPoints, false, TPresentationMode_PrioList::kListWidth},
                      WidthCase{"PortfolioList", pvtTeamOverview, false, TPresentationMode_PortfolioList::kListWidth},
                      WidthCase{"PortfolioListWithAProject", pvtTeamOverview, true,
                                TPresentationMode_PortfolioList::kListWidth}),
    [](const ::testing::TestParamInfo<WidthCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace quillon::test
