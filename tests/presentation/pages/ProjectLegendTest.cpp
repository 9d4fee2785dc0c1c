// The project legend's cards: one per responsible person or directly holding group, sorted by name
// by code unit, dropped when no drawn element needs them any more, and scaled to fit one row.

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "presentation/pages/legend/TPresentationViewProjectLegendPopulation.h"

namespace quillon::test {
namespace {

// Builds small plans in memory and checks which legend cards come out of them, in what order and
// at what size. Each test first fills the plan with people, groups and activities, then calls
// Elements() to turn it into a tree and a flat node list, and hands that list to a legend whose
// parent is the strip. Plan changes made after Elements() need a new call and a legend Update. The
// sizing tests also put a layout on the strip and let the legend fill it at a given width.
class ProjectLegend : public ::testing::Test {
 protected:
  void SetUp() override {
    category = plan->AddCategory({});
    project = plan->AddProject({.Name = "P", .Category = category->GetCategoryId()});
  }

  // Builds a new tree on each call and keeps it in the member, so it outlives the call. The walk
  // lists a parent before its children and keeps four node types; other nodes are still walked
  // through for what lies below them.
  std::vector<std::shared_ptr<INorvanePTNode>> Elements() {
    tree = TNorvaneProjectTree::Create(plan);
    tree->BuildFullTree();
    std::vector<std::shared_ptr<INorvanePTNode>> Nodes;
    // A std::function rather than a plain lambda because the walk calls itself by name. It
    // captures by reference, which holds only while this method runs.
    const std::function<void(const std::shared_ptr<INorvanePTNode>&)> Walk = [&](const auto& Node) {
      const auto Type = Node->GetNodeType();
      if (Type == NPTNODE_ACT || Type == NPTNODE_EXTACT || Type == NPTNODE_DISCRISK || Type == NPTNODE_MILESTONE)
        Nodes.push_back(Node);
      // Children() may be null for a node without a child list.
      if (auto* Children = Node->Children())
        for (const auto& Child : *Children) Walk(Child);
    };
    Walk(tree);
    return Nodes;
  }

  // Count people named First and Last with a number, each responsible for one activity.
  void AddResponsiblePeople(int Count, const std::string& First, const std::string& Last) {
    // The number goes on the last name, giving "L0", "L1" and so on, so that the people stay
    // distinct. Each needs an activity because cards come from the elements, not from the plan's
    // list of people.
    for (int i = 0; i < Count; ++i) {
      auto person = plan->AddPerson({.FirstName = First, .LastName = Last + std::to_string(i)});
      plan->AddAct({.Project = project->GetPrjID(), .Name = "a" + std::to_string(i), .Developer = person->GetPersonID()});
    }
  }

  // Keeps the cards' own order, so comparing the result checks the sorting as well as the content.
  static std::vector<std::string> Names(const std::vector<TPresentationViewProjectLegendItem*>& Cards) {
    std::vector<std::string> Out;
    for (auto* Card : Cards) Out.push_back(Card->Text()->text().toStdString());
    return Out;
  }

  std::shared_ptr<TPlanFixture> plan = TPlanFixture::Create();
  std::shared_ptr<TNorvaneCategoryItem> category;
  std::shared_ptr<TNorvaneProjectsItem> project;
  std::shared_ptr<TNorvaneProjectTree> tree;
  // Declared last and so destroyed first, with its layout and child widgets, while the plan and
  // the tree still exist.
  QWidget strip;
};

TEST_F(ProjectLegend, OnePersonCardPerResponsiblePersonSortedByCodeUnit) {
  // The last name decides before the first: by first name "Ann Berg" would precede "Carl Alm". The
  // person "ann berg" is responsible for two elements, one as developer and one as manager, and
  // still gets a single card.
  auto lower = plan->AddPerson({.FirstName = "ann", .LastName = "berg"});
  auto upper = plan->AddPerson({.FirstName = "Ann", .LastName = "Berg"});
  auto other = plan->AddPerson({.FirstName = "Carl", .LastName = "Alm"});
  const int32_t P = project->GetPrjID();
  plan->AddAct({.Project = P, .Name = "a", .Developer = lower->GetPersonID()});
  plan->AddExtAct({.Project = P, .Name = "x", .Manager = lower->GetPersonID()});
  plan->AddDiscRisk({.Project = P, .Name = "r", .Manager = upper->GetPersonID()});
  plan->AddAct({.Project = P, .Name = "b", .Developer = other->GetPersonID()});
  TPresentationViewProjectLegendPopulation legend(&strip, Elements(), nullptr, *plan);
  // "Alm" first; a capital letter before the same letter in lower case.
  EXPECT_EQ(Names(legend.PeopleLegends()), (std::vector<std::string>{"Carl Alm", "Ann Berg", "ann berg"}));
  EXPECT_TRUE(legend.GroupLegends().empty());
}

TEST_F(ProjectLegend, GroupCardsFollowTheDrawnElements) {
  const int32_t P = project->GetPrjID();
  // Added before "Alpha", so the expected order can't come from the order of insertion.
  auto beta = plan->AddGroup({.Project = P, .Name = "beta"});
  auto alpha = plan->AddGroup({.Project = P, .Name = "Alpha"});
  auto act = plan->AddAct({.Project = P, .Group = beta->GetActGrpId(), .Name = "a"});
  plan->AddAct({.Project = P, .Group = alpha->GetActGrpId(), .Name = "b"});
  plan->AddAct({.Project = P, .Group = alpha->GetActGrpId(), .Name = "c"});
  TPresentationViewProjectLegendPopulation legend(&strip, Elements(), nullptr, *plan);
  EXPECT_EQ(Names(legend.GroupLegends()), (std::vector<std::string>{"Alpha", "beta"}));

  // The last element of "beta" goes: its card goes at the next update.
  act->SetIsDeleted(true);
  auto elements = Elements();
  // Takes the node out by hand, so the test doesn't depend on whether the tree leaves deleted
  // items out. The type is compared too, as the id alone could match a node of another type.
  std::erase_if(elements, [&](const auto& Node) { return Node->GetNodeType() == NPTNODE_ACT && Node->GetNodeId() == act->GetActId(); });
  legend.Update(elements, nullptr, *plan);
  EXPECT_EQ(Names(legend.GroupLegends()), (std::vector<std::string>{"Alpha"}));
}

struct FitCase {
  const char* Name;
  int Cards;
  int Width;
  // The upper limit of the scale: two cards on 1200 have room to spare and stop at 1.5, giving a
  // first card 150 wide.
  double TextScale;
  double UsedScale;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class ProjectLegendFit : public ProjectLegend, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ProjectLegendFit, ScalesTheCardsToOneRow) {
  const FitCase& Case = GetParam();
  AddResponsiblePeople(Case.Cards, "P", "L");
  TPresentationViewProjectLegendPopulation legend(&strip, Elements(), nullptr, *plan);
  ASSERT_EQ(static_cast<int>(legend.PeopleLegends().size()), Case.Cards);
  legend.SetTextScale(static_cast<float>(Case.TextScale));
  // A mark no real height can equal: with no cards it must still be there afterwards.
  legend.RequiredHeight = -1;
  auto* layout = new QHBoxLayout(&strip);
  // Stands in for a widget already in the row; the cards are added to it, hence the count of Cards
  // + 1 below.
  layout->addWidget(new QWidget(&strip));
  legend.AddLegendsToLayout(TPresentationViewProjectLegendPopulation::kPersons, *layout, Case.Width);
  // Must return before front(), which is undefined on an empty list.
  if (Case.Cards == 0) {
    EXPECT_EQ(legend.RequiredHeight, -1);
    return;
  }
  EXPECT_NEAR(legend.UsedScale, Case.UsedScale, 0.001);
  EXPECT_EQ(layout->count(), Case.Cards + 1);
  auto* first = legend.PeopleLegends().front();
  // Ten cards on 600 use 50/106, about 0.472, so the first card is 47 pixels wide.
  EXPECT_EQ(first->width(), static_cast<int>(std::lround(100 * Case.UsedScale)));
  EXPECT_EQ(legend.RequiredHeight, first->height() + 9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectLegendFit,
                         ::testing::Values(FitCase{"TenCardsOn600", 10, 600, 1.0, 50.0 / 106.0},
                                           FitCase{"AWideStripKeepsTheTextScale", 2, 1200, 1.0, 1.0},
                                           FitCase{"ALargerTextScaleIsCapped", 2, 1200, 1.5, 1.5},
                                           FitCase{"NoCardsChangeNothing", 0, 600, 1.0, 1.0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct NameCase {
  const char* Name;
  const char* FirstName;
  const char* LastName;
  int Cards;
  int Width;
};

class ProjectLegendNames : public ProjectLegend, public ::testing::WithParamInterface<NameCase> {};

// A card shows the whole name under the pictogram: wrapped onto a second line where it is wider
// than the card, in a smaller font where a word alone is, and never over the figure.
TEST_P(ProjectLegendNames, ShowWholeAndClearOfThePictogram) {
  const NameCase& Case = GetParam();
  AddResponsiblePeople(Case.Cards, Case.FirstName, Case.LastName);
  TPresentationViewProjectLegendPopulation legend(&strip, Elements(), nullptr, *plan);
  auto* layout = new QHBoxLayout(&strip);
  layout->addWidget(new QWidget(&strip));
  legend.AddLegendsToLayout(TPresentationViewProjectLegendPopulation::kPersons, *layout, Case.Width);
  for (auto* card : legend.PeopleLegends()) {
    const QString name = card->Text()->text();
    SCOPED_TRACE(name.toStdString());
    // The label must hold the full name, so a shortened one fails even if it would fit.
    EXPECT_EQ(name, QString::fromStdString(card->PersonItem->GetFirstName() + " " + card->PersonItem->GetLastName()));
    EXPECT_TRUE(card->Text()->wordWrap());
    const QFontMetricsF metrics(card->Text()->font());
    const double room = card->width() - 2 * TPresentationViewProjectLegendItem::kMarginSide;
    // Wrapping breaks only between words, so the widest single word limits the font size.
    for (const QString& word : name.split(QLatin1Char(' '))) EXPECT_LE(metrics.horizontalAdvance(word), room) << word.toStdString();
    // The text block runs from TextTop() down to the bottom margin. The limit of 2.5 line spacings
    // leaves slack for two lines but fails a third.
    const double textHeight = card->height() - TPresentationViewProjectLegendItem::kMarginBottom - card->TextTop();
    // Two lines at most.
    EXPECT_LE(textHeight, 2.5 * metrics.lineSpacing());
    const QRectF icon = card->IconRect();
    // An empty rectangle could pass the position checks below without any pictogram being there.
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_LE(icon.bottom(), card->TextTop());
    EXPECT_GE(icon.top(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectLegendNames,
    ::testing::Values(NameCase{"AShortName", "Bo", "Ek", 2, 1200},
                      NameCase{"ANameWiderThanTheCard", "anna", "Andersson", 2, 1200},
                      NameCase{"AWordWiderThanTheCard", "Bartholomew", "Featherstonehaughton", 2, 1200},
                      NameCase{"SmallCards", "anna", "Andersson", 10, 600}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A strip too narrow for its cards, or not laid out yet (width 0, as on a hidden page), gives no
// negative size: Qt warns of none and every card keeps a size of at least a pixel.
TEST_F(ProjectLegend, ANarrowOrHiddenStripGivesNoNegativeSizes) {
  AddResponsiblePeople(12, "P", "L");
  TPresentationViewProjectLegendPopulation legend(&strip, Elements(), nullptr, *plan);
  auto* layout = new QHBoxLayout(&strip);
  layout->addWidget(new QWidget(&strip));
  // Static because the handler must be a plain function pointer, so its lambda can't capture a
  // local. It outlives the test, hence the clear() before use.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    warnings << text;
  });
  for (const int width : {0, -20, 30, 100}) {
    SCOPED_TRACE(width);
    legend.AddLegendsToLayout(TPresentationViewProjectLegendPopulation::kPersons, *layout, width);
    legend.AdjustSize(TPresentationViewProjectLegendPopulation::kPersons, width);
    // The strip itself gets at least one pixel, while the legend above is given the raw width,
    // zero and negative included.
    strip.resize(std::max(width, 1), 100);
    // Showing the strip and processing events makes the layout really run, which is when Qt would
    // warn about sizes.
    strip.show();
    QApplication::processEvents();
    for (auto* card : legend.PeopleLegends()) {
      EXPECT_GE(card->width(), 1);
      EXPECT_GE(card->height(), 1);
    }
    strip.hide();
  }
  // The handler is global and swallows all Qt messages while installed. The loop uses EXPECT
  // checks only, since a failing ASSERT would return before this line and leave it in place for
  // later tests.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.filter(QStringLiteral("Negative sizes")).isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace quillon::test
