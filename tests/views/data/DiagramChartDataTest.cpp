// What the follow-up page's diagrams show: on a small plan with seven hand-made entries, each case
// names the items, the choices and the sums worked out by hand from the table below.

#include "views/data/DiagramChartData.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <string>
#include <vector>

#include "core/FormatSettings.h"
#include "fixture/PlanFixture.h"
#include "model/tree/NorvaneProjectTree.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

// Category Products: project Alpha with group G1 (a1, a2), group G2 (a3), a4 and a5 (no work)
// directly under it. Category Services: project Beta with b1.
// Persons Ann, Bob and Cid (deleted). Work types Dev, Dev / Review, Test and Old (deleted).
//
//   entry  person  item  type    date               hours
//   e1     Ann     a1    Dev     Mon 3 March 2025   4
//   e2     Bob     a1    Review  Tue 4 March        2
//   e3     Ann     a2    Test    Mon 10 March       3
//   e4     Bob     a3    Dev     Wed 12 March       5
//   e5     Ann     b1    Test    Wed 5 March        7
//   e6     Bob     b1    Dev     Tue 1 April        1
//   e7     Cid     a4    Dev     Thu 6 March        6
// Cost is ten times the hours.
class DiagramChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    ann_ = plan_.AddPerson({.Initials = "AA", .FirstName = "Ann", .LastName = "Avery"});
    bob_ = plan_.AddPerson({.Initials = "BB", .FirstName = "Bob", .LastName = "Berg"});
    cid_ = plan_.AddPerson({.Initials = "CC", .FirstName = "Cid", .LastName = "Cole"});
    ann_->SetColor(3);
    bob_->SetColor(5);
    cid_->SetIsDeleted(true);
    dev_ = plan_.AddWorkType({.Name = "Dev"})->GetWorkTypeId();
    review_ = plan_.AddWorkType({.Name = "Review", .Parent = dev_})->GetWorkTypeId();
    test_ = plan_.AddWorkType({.Name = "Test"})->GetWorkTypeId();
    const auto old = plan_.AddWorkType({.Name = "Old"});
    old->SetIsDeleted(true);
    const int32_t products = plan_.AddCategory({.Name = "Products"})->GetCategoryId();
    const int32_t services = plan_.AddCategory({.Name = "Services"})->GetCategoryId();
    alpha_ = plan_.AddProject({.Name = "Alpha", .Category = products})->GetPrjID();
    beta_ = plan_.AddProject({.Name = "Beta", .Category = services})->GetPrjID();
    g1_ = plan_.AddGroup({.Project = alpha_, .Name = "G1"})->GetActGrpId();
    g2_ = plan_.AddGroup({.Project = alpha_, .Name = "G2"})->GetActGrpId();
    a1_ = plan_.AddAct({.Project = alpha_, .Group = g1_, .Name = "a1"})->GetActId();
    a2_ = plan_.AddAct({.Project = alpha_, .Group = g1_, .Name = "a2"})->GetActId();
    a3_ = plan_.AddAct({.Project = alpha_, .Group = g2_, .Name = "a3"})->GetActId();
    a4_ = plan_.AddAct({.Project = alpha_, .Name = "a4"})->GetActId();
    a5_ = plan_.AddAct({.Project = alpha_, .Name = "a5"})->GetActId();
    b1_ = plan_.AddAct({.Project = beta_, .Name = "b1"})->GetActId();
    tree_ = TNorvaneProjectTree::Create(plan_.Store());
    tree_->BuildFullTree();
    entries_ = {Entry(ann_->GetPersonID(), alpha_, a1_, dev_, EncodeDate(2025, 3, 3), 4),
                Entry(bob_->GetPersonID(), alpha_, a1_, review_, EncodeDate(2025, 3, 4), 2),
                Entry(ann_->GetPersonID(), beta_, b1_, test_, EncodeDate(2025, 3, 5), 7),
                Entry(cid_->GetPersonID(), alpha_, a4_, dev_, EncodeDate(2025, 3, 6), 6),
                Entry(ann_->GetPersonID(), alpha_, a2_, test_, EncodeDate(2025, 3, 10), 3),
                Entry(bob_->GetPersonID(), alpha_, a3_, dev_, EncodeDate(2025, 3, 12), 5),
                Entry(bob_->GetPersonID(), beta_, b1_, dev_, EncodeDate(2025, 4, 1), 1)};
  }

  static TNorvaneExtendedTimeEntryReference Entry(int32_t Person, int32_t Prj, int32_t Act, int32_t Type, TDateTime Date,
                                                  float Hours) {
    TNorvaneExtendedTimeEntryReference e;
    e.PersonId = Person;
    e.PrjId = Prj;
    e.ActId = Act;
    e.WorkTypeId = Type;
    e.Date = Date;
    e.Work = Hours;
    e.Cost = Hours * 10;
    return e;
  }

  std::shared_ptr<INorvanePTNode> Node(TNorvanePTNodeType Type, int32_t Id) const {
    std::shared_ptr<INorvanePTNode> found;
    EXPECT_TRUE(tree_->FindChild(Id, Type, found)) << Id;
    return found;
  }
  std::vector<std::shared_ptr<INorvanePTNode>> Projects() const {
    return {Node(NPTNODE_PROJECT, alpha_), Node(NPTNODE_PROJECT, beta_)};
  }

  TPlanFixture plan_;
  std::shared_ptr<TNorvanePersonsItem> ann_, bob_, cid_;
  int32_t dev_ = 0, review_ = 0, test_ = 0;
  int32_t alpha_ = 0, beta_ = 0, g1_ = 0, g2_ = 0, a1_ = 0, a2_ = 0, a3_ = 0, a4_ = 0, a5_ = 0, b1_ = 0;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::vector<TNorvaneExtendedTimeEntryReference> entries_;
};

using Values = std::vector<std::vector<float>>;

struct ChartCase {
  const char* Name;
  // Which items: "projects", "alpha+a5", "beta", "alpha", "a2".
  const char* Items;
  TDiagramInfo Info;
  TDiagramChartType Type;
  bool Cost;
  const char* Person;  // "", "Ann" or "Bob"
  int ChartsShown;
  TDateTime Start;
  TDateTime End;
  QStringList Categories;
  QStringList Series;
  Values Expected;
};

class DiagramChartCaseTest : public DiagramChartTest, public ::testing::WithParamInterface<ChartCase> {};

TEST_P(DiagramChartCaseTest, SumsAsWorkedOutByHand) {
  const ChartCase& c = GetParam();
  std::vector<std::shared_ptr<INorvanePTNode>> nodes;
  const std::string items = c.Items;
  if (items == "projects") nodes = Projects();
  if (items == "alpha+a5") nodes = {Node(NPTNODE_PROJECT, alpha_), Node(NPTNODE_ACT, a5_)};
  if (items == "beta") nodes = {Node(NPTNODE_PROJECT, beta_)};
  if (items == "alpha") nodes = {Node(NPTNODE_PROJECT, alpha_)};
  if (items == "a2") nodes = {Node(NPTNODE_ACT, a2_)};
  TDiagramRequest request;
  request.Info = c.Info;
  request.ChartType = c.Type;
  request.Cost = c.Cost;
  const std::string person = c.Person;
  if (person == "Ann") request.Person = ann_->GetPersonID();
  if (person == "Bob") request.Person = bob_->GetPersonID();
  request.PersonName = person == "Ann" ? QStringLiteral("Ann Avery") : person == "Bob" ? QStringLiteral("Bob Berg") : QString();
  request.From = EncodeDate(2025, 3, 1);
  request.Start = c.Start;
  request.End = c.End;
  request.ChartsShown = c.ChartsShown;
  const TDiagramChart chart = DiagramChart(entries_, nodes, *plan_.Store(), request);
  EXPECT_EQ(chart.Categories, c.Categories);
  EXPECT_EQ(chart.Series, c.Series);
  EXPECT_EQ(chart.Values, c.Expected);
  if (c.Info == TDiagramInfo::Who) {
    // Each series (or slice) in its person's colour.
    std::vector<uint32_t> colors;
    for (const QString& name : c.Type == TDiagramChartType::Pie ? c.Categories : c.Series)
      colors.push_back(ColorFromIndex(name.startsWith(QLatin1String("Ann")) ? 3 : 5, 0, 0.3, 0.5));
    EXPECT_EQ(chart.Colors, colors);
  } else {
    EXPECT_TRUE(chart.Colors.empty());
  }
}

constexpr TDateTime kMar3 = 45719;   // Monday 3 March 2025
constexpr TDateTime kMar10 = 45726;  // Monday 10 March 2025
constexpr TDateTime kMar12 = 45728;  // Wednesday 12 March 2025
constexpr auto Work = TDiagramInfo::Work;
constexpr auto Who = TDiagramInfo::Who;
constexpr auto Type = TDiagramInfo::WorkType;
constexpr auto Pie = TDiagramChartType::Pie;
constexpr auto Bar = TDiagramChartType::Bar;
constexpr auto Week = TDiagramChartType::Week;
constexpr auto Month = TDiagramChartType::Month;

INSTANTIATE_TEST_SUITE_P(
    Cases, DiagramChartCaseTest,
    ::testing::Values(
        // Work: Alpha 4+2+3+5+6 = 20, Beta 7+1 = 8.
        ChartCase{"WorkPieEveryone", "projects", Work, Pie, false, "", 1, 0, 0, {"Alpha", "Beta"}, {}, {{20, 8}}},
        ChartCase{"WorkPieCost", "projects", Work, Pie, true, "", 1, 0, 0, {"Alpha", "Beta"}, {}, {{200, 80}}},
        ChartCase{"WorkPieOfAnn", "projects", Work, Pie, false, "Ann", 1, 0, 0, {"Alpha", "Beta"}, {}, {{7, 7}}},
        ChartCase{"WorkBarEveryone", "projects", Work, Bar, false, "", 1, 0, 0, {"Alpha", "Beta"}, {"Work"}, {{20, 8}}},
        // Ann: Alpha 4+3, Beta 7; the others the rest of everyone's.
        ChartCase{"WorkBarAnnAndEveryoneElse", "projects", Work, Bar, false, "Ann", 1, 0, 0, {"Alpha", "Beta"},
                  {"Ann Avery", "Work by others"}, {{7, 7}, {13, 1}}},
        // An item without work: kept beside another chart, removed when the chart is alone.
        ChartCase{"WorkBarEmptyItemTwoCharts", "alpha+a5", Work, Bar, false, "", 2, 0, 0, {"Alpha", "a5"}, {"Work"},
                  {{20, 0}}},
        ChartCase{"WorkBarEmptyItemOneChart", "alpha+a5", Work, Bar, false, "", 1, 0, 0, {"Alpha"}, {"Work"}, {{20}}},
        // Weeks of 3 and 10 March: Alpha 4+2+6 and 3+5, Beta 7 and 0 (e6 lies after the weeks).
        ChartCase{"WorkByWeek", "projects", Work, Week, false, "", 1, kMar3, kMar12, {"w10", "w11"}, {"Alpha", "Beta"},
                  {{12, 8}, {7, 0}}},
        // From the 10th only: Beta has nothing, so its series goes when the chart is alone.
        ChartCase{"WorkByWeekEmptySeriesOneChart", "projects", Work, Week, false, "", 1, kMar10, kMar12, {"w11"},
                  {"Alpha"}, {{8}}},
        ChartCase{"WorkByWeekEmptySeriesTwoCharts", "projects", Work, Week, false, "", 2, kMar10, kMar12, {"w11"},
                  {"Alpha", "Beta"}, {{8}, {0}}},
        ChartCase{"WorkByMonthOfBob", "projects", Work, Month, false, "Bob", 1, kMar3, EncodeDate(2025, 4, 2),
                  {"Mar", "Apr"}, {"Alpha", "Beta"}, {{7, 0}, {0, 1}}},
        // Who: Ann 7 and 7, Bob 7 and 1; Cid is deleted and gets no series (his 6 h stay in Work).
        ChartCase{"WhoBar", "projects", Who, Bar, false, "", 1, 0, 0, {"Alpha", "Beta"}, {"Ann Avery", "Bob Berg"},
                  {{7, 7}, {7, 1}}},
        ChartCase{"WhoBarIgnoresTheChosenPerson", "projects", Who, Bar, false, "Ann", 1, 0, 0, {"Alpha", "Beta"},
                  {"Ann Avery", "Bob Berg"}, {{7, 7}, {7, 1}}},
        ChartCase{"WhoPieTotals", "projects", Who, Pie, false, "", 1, 0, 0, {"Ann Avery", "Bob Berg"}, {}, {{14, 8}}},
        // Only Ann worked on a2: Bob gets no bar series; a5's empty category goes.
        ChartCase{"WhoBarWithoutWorkNoSeries", "a2", Who, Bar, false, "", 1, 0, 0, {"a2"}, {"Ann Avery"}, {{3}}},
        ChartCase{"WhoBarDropsEmptyCategories", "alpha+a5", Who, Bar, false, "", 2, 0, 0, {"Alpha"},
                  {"Ann Avery", "Bob Berg"}, {{7}, {7}}},
        // By week every person that is not deleted has a series, with or without work.
        ChartCase{"WhoByWeekEveryPerson", "beta", Who, Week, false, "", 1, kMar3, kMar12, {"w10", "w11"},
                  {"Ann Avery", "Bob Berg"}, {{7, 0}, {0, 0}}},
        // Work types, each counting only its own type: Dev 4+5+6 and 1, Review 2 and 0, Test 3 and 7.
        ChartCase{"TypeBar", "projects", Type, Bar, false, "", 1, 0, 0, {"Alpha", "Beta"},
                  {"Dev", "Dev / Review", "Test"}, {{15, 1}, {2, 0}, {3, 7}}},
        ChartCase{"TypeBarOfBob", "projects", Type, Bar, false, "Bob", 1, 0, 0, {"Alpha", "Beta"},
                  {"Dev", "Dev / Review"}, {{5, 1}, {2, 0}}},
        ChartCase{"TypePie", "projects", Type, Pie, false, "", 1, 0, 0, {"Dev", "Dev / Review", "Test"}, {},
                  {{16, 2, 10}}},
        // By week a root type counts its sub-types: Dev 4+2+6 and 5, Test 0 and 3.
        ChartCase{"TypeByWeekGroupsRootTypes", "alpha", Type, Week, false, "", 1, kMar3, kMar12, {"w10", "w11"},
                  {"Dev", "Test"}, {{12, 5}, {0, 3}}}),
    [](const ::testing::TestParamInfo<ChartCase>& Info) { return std::string(Info.param.Name); });

TEST_F(DiagramChartTest, ItemNamesCarryTheirPathOnlyWhereAPlainNameCouldMeanTwoItems) {
  struct Case {
    const char* Name;
    std::vector<std::shared_ptr<INorvanePTNode>> Nodes;
    QStringList Expected;
  };
  const Case cases[] = {
      {"one project's items", {Node(NPTNODE_ACT, a1_), Node(NPTNODE_ACT, a3_)}, {"a1", "a3"}},
      {"two groups", {Node(NPTNODE_ACTGROUP, g1_), Node(NPTNODE_ACTGROUP, g2_), Node(NPTNODE_ACT, a3_), Node(NPTNODE_ACT, a4_)},
       {"G1", "G2", "G2 / a3", "a4"}},
      {"items of two projects", {Node(NPTNODE_ACT, a1_), Node(NPTNODE_ACT, b1_)}, {"Alpha - G1 / a1", "Beta / b1"}},
      {"two projects", {Node(NPTNODE_PROJECT, alpha_), Node(NPTNODE_PROJECT, beta_), Node(NPTNODE_ACTGROUP, g1_)},
       {"Alpha", "Beta", "Alpha / G1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DiagramItemNames(c.Nodes), c.Expected) << c.Name;
}

TEST_F(DiagramChartTest, TitlesFollowTheChoicesAndThePerson) {
  SetFormatSettings(FormatSettings{});
  struct Case {
    TDiagramInfo Info;
    TDiagramChartType Type;
    TDiagramRange Range;
    bool Person;
    const char* Title;
  };
  const auto past = TDiagramRange::Past;
  const auto future = TDiagramRange::Future;
  const auto total = TDiagramRange::Total;
  const Case cases[] = {
      {Work, Pie, past, false, "Work done since 2025-03-01"},
      {Work, Pie, past, true, "Work done since 2025-03-01 by Ann Avery"},
      {Work, Bar, past, false, "Work done since 2025-03-01"},
      {Work, Bar, future, true, "Scheduled work  for Ann Avery and everyone else."},
      {Work, Bar, total, true, "Scheduled and reported work after 2025-03-01 for Ann Avery and everyone else."},
      {Work, Week, total, false, "Scheduled and reported work weekly "},
      {Work, Month, past, true, "Work done monthly since 2025-03-01 by Ann Avery"},
      {Who, Pie, future, true, "Scheduled work "},
      {Who, Bar, past, true, "Work done since 2025-03-01 by person."},
      {Who, Bar, future, false, "Scheduled work"},
      {Who, Week, past, false, "Work done weekly since 2025-03-01"},
      {Type, Bar, past, true, "Work done since 2025-03-01 by Ann Avery by type."},
      {Type, Bar, future, false, "Scheduled work  by type."},
      {Type, Month, future, true, "Scheduled work monthly  for Ann Avery"},
  };
  for (const Case& c : cases) {
    TDiagramRequest request;
    request.Info = c.Info;
    request.ChartType = c.Type;
    request.Range = c.Range;
    request.From = EncodeDate(2025, 3, 1);
    if (c.Person) {
      request.Person = ann_->GetPersonID();
      request.PersonName = QStringLiteral("Ann Avery");
    }
    EXPECT_EQ(DiagramChartTitle(request).toStdString(), c.Title);
  }
}

TEST(DiagramMergeTest, TodayComesFromThePlanNotFromTheReports) {
  const TDateTime today = EncodeDate(2025, 3, 12);
  std::vector<TNorvaneExtendedTimeEntryReference> history(2), future(2);
  history[0].Date = today - 1;
  history[0].Work = 1;
  history[1].Date = today + 0.4;  // reported today
  history[1].Work = 2;
  future[0].Date = today;  // planned today
  future[0].Work = 4;
  future[1].Date = today + 3;
  future[1].Work = 8;
  std::vector<float> joined;
  for (const auto& entry : DiagramMergeAtDate(history, future, today)) joined.push_back(entry.Work);
  EXPECT_EQ(joined, (std::vector<float>{1, 4, 8}));
}

}  // namespace
}  // namespace quillon
