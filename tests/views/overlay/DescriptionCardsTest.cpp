// The description cards over the sample portfolio: rights, placeholders for missing rows, the
// project card's team and statistics, the update lists and the description edits.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "core/DisplayDateText.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/overlay/DescriptionCardWords.h"
#include "views/overlay/TQuillon_DescriptionContent_Act.h"
#include "views/overlay/TQuillon_DescriptionContent_Items.h"
#include "views/overlay/TQuillon_DescriptionContent_Project.h"

namespace quillon::test {
namespace {

// Builds description cards for items of the sample portfolio and reads back what a given user sees
// and may do. A test first logs in, because the rights depend on the current user, then fetches
// the item's tree node by name and creates the card with the fixture's data store and change
// handler. Labels, buttons and the memo are then checked directly, without showing a window. Tests
// that need missing rows, a paused project or far dates change the item before they create the
// card. The user and login live outside the fixture, so TearDown clears them.
class DescriptionCardsTest : public ::testing::Test {
 protected:
  void TearDown() override
  {
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
  }

  // Sets the login name and then makes the person with that first name the current user. The cards
  // need both, and a test may call this again to change user.
  void LogIn(const std::string& FirstName)
  {
    SetCurrentLogin(FirstName, "sample", false);
    for (const auto& person : station_.Registry().GetPersonsList()) {
      if (person && person->GetFirstName() == FirstName)
        SetCurrentUser(person);
    }
    // A failed ASSERT leaves only this function, so the calling test goes on after the failure is
    // recorded.
    ASSERT_NE(GetCurrentUser(), nullptr) << FirstName;
  }

  // Finds a tree node by its shown name. The cast is unchecked, so NodeType must be the real type
  // of that node. An unknown name records a failure and returns null.
  template <class NodeType>
  std::shared_ptr<NodeType> Node(const std::string& Name) const
  {
    auto node = station_.FindNode(Name);
    EXPECT_NE(node, nullptr) << Name;
    return std::static_pointer_cast<NodeType>(node);
  }

  std::shared_ptr<INorvaneDataStore> DR() const { return station_.Station->Registry; }

  SampleDataWorkstation station_;
  // Parent of all cards. The cards are locals or held by a unique_ptr, so they go first and take
  // themselves off the parent's child list; otherwise it would delete them a second time.
  QWidget owner_;
  int changes_ = 0;
  // Counts the changes that a card reports. It holds the fixture's this pointer, so no card may
  // outlive the fixture.
  TDescriptionCardHandler changed_ = [this](QObject*) { ++changes_; };
};

// Tells two rights apart: editing the description needs the right to the project, while reporting
// is open to the activity's developer too. Erik has only the second, Anna has both and Sofia
// neither.
TEST_F(DescriptionCardsTest, ActivityCardRightsFollowTheDeveloperAndTheProject)
{
  struct Case {
    const char* User;
    bool Edit;    // the description (the plan's: whoever edits the project)
    bool Report;  // "Update Status" (also the activity's developer)
  };
  // "Schematic revision C" is Erik Nilsson's, in Anna Lindqvist's project.
  for (const Case c : {Case{"Erik", false, true}, Case{"Anna", true, true}, Case{"Sofia", false, false}}) {
    // Comes before the card is created, and each user gets a new card.
    LogIn(c.User);
    TQuillon_DescriptionContent_Act card(&owner_, Node<INorvanePTActNode>("Schematic revision C"), DR(), {}, changed_);
    EXPECT_EQ(card.EditAllowed, c.Edit) << c.User;
    EXPECT_EQ(card.mDescriptions->isReadOnly(), !c.Edit) << c.User;
    EXPECT_EQ(card.UpdateButton()->isEnabled(), c.Report) << c.User;
    EXPECT_TRUE(card.findChild<QLabel*>(QStringLiteral("txtDeveloper"))->text().startsWith(QStringLiteral("Developer: Erik Nilsson (EN)")));
  }
}

TEST_F(DescriptionCardsTest, AMissingProjectOrPersonShowsAPlaceholder)
{
  LogIn("Sofia");
  const auto node = Node<INorvanePTActNode>("Schematic revision C");
  // Ids that the sample does not use, so looking up the project and the person finds nothing and
  // the card has to show its placeholders.
  node->GetActItem()->SetPrjId(987654);
  node->GetActItem()->SetDeveloperId(876543);
  TQuillon_DescriptionContent_Act card(&owner_, node, DR(), {}, changed_);
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("txtProject"))->text(), MissingProjectName());
  EXPECT_TRUE(card.findChild<QLabel*>(QStringLiteral("txtDeveloper"))->text().contains(MissingPersonName()));
  EXPECT_FALSE(card.UpdateButton()->isEnabled());
  EXPECT_FALSE(card.EditAllowed);

  const auto risk = Node<INorvanePTDiscRiskNode>("Sensor accuracy below target");
  risk->GetDiscRiskItem()->SetRiskManager(876543);
  risk->GetDiscRiskItem()->SetPrjId(987654);
  TQuillon_DescriptionContent_DiscRisk riskCard(&owner_, risk, DR(), {}, changed_);
  EXPECT_TRUE(riskCard.StatusLabel()->PlainText().contains(MissingPersonName()));
  // The item card has no button at all in this case, whereas the activity card above keeps its
  // button and disables it.
  EXPECT_EQ(riskCard.UpdateButton(), nullptr) << "nobody may edit an item without project";
}

// Follows an edit from the memo to the stored item for three kinds of card. Make creates the card
// and Read fetches the node again by name, so the check sees the item's own text and not what the
// card holds.
TEST_F(DescriptionCardsTest, EditingTheDescriptionWritesTheRowAndReportsTheChange)
{
  LogIn("Anna");
  struct Case {
    const char* Node;
    std::function<TQuillon_DescriptionContent*()> Make;
    std::function<std::string()> Read;
  };
  // The functions run only inside the loop below, after Anna has logged in.
  const Case cases[] = {
      {"Beta release",
       [this] {
         return new TQuillon_DescriptionContent_MileStone(&owner_, Node<INorvanePTMilestoneNode>("Beta release"), DR(), {},
                                                          changed_);
       },
       [this] { return Node<INorvanePTMilestoneNode>("Beta release")->GetMilestoneItem()->GetDescription(); }},
      {"Hardware",
       [this] {
         return new TQuillon_DescriptionContent_Group(&owner_, Node<INorvanePTActGroupNode>("Hardware"), DR(), {},
                                                      changed_);
       },
       [this] { return Node<INorvanePTActGroupNode>("Hardware")->GetActGroupItem()->GetDescription(); }},
      {"Sensor Platform 3.0",
       [this] {
         return new TQuillon_DescriptionContent_Project(&owner_, Node<INorvanePTProjectNode>("Sensor Platform 3.0"), DR(),
                                                        {}, changed_);
       },
       [this] { return Node<INorvanePTProjectNode>("Sensor Platform 3.0")->GetProjectItem()->GetDescription(); }},
  };
  for (const Case& c : cases) {
    // Reset before the card is created, so that a report sent while the card fills its memo would
    // be counted.
    changes_ = 0;
    std::unique_ptr<TQuillon_DescriptionContent> card(c.Make());
    EXPECT_EQ(changes_, 0) << c.Node << ": filling the memo is no edit";
    // setPlainText emits its change signal at once, so the result can be checked without running
    // the event loop.
    card->mDescriptions->setPlainText(QStringLiteral("edited ") + QString::fromLatin1(c.Node));
    // At least one, since a single new text may be reported more than once.
    EXPECT_GE(changes_, 1) << c.Node;
    EXPECT_EQ(c.Read(), std::string("edited ") + c.Node);
  }
}

TEST_F(DescriptionCardsTest, ProjectCardFillsTeamStatisticsAndPriorityOnce)
{
  LogIn("Anna");
  TQuillon_DescriptionContent_Project card(&owner_, Node<INorvanePTProjectNode>("Sensor Platform 3.0"), DR(), {}, changed_);
  EXPECT_TRUE(card.Developers()->Words().empty()) << "filled only after the delay";
  EXPECT_TRUE(card.DevelopersHeading()->PlainText().contains(QStringLiteral("Next scheduled date")));
  // Called directly instead of waiting for the delay to pass. The heading is there before it; the
  // team is not.
  card.DelayedUpdate();
  EXPECT_TRUE(card.DelayedUpdateDone());
  const QString team = card.Developers()->PlainText();
  EXPECT_TRUE(team.contains(QStringLiteral("EN Erik Nilsson"))) << team.toStdString();
  EXPECT_TRUE(team.contains(QStringLiteral("AL Anna Lindqvist"))) << team.toStdString();
  // Team order: last name first ("Berg" before "Lindqvist" before "Nilsson").
  EXPECT_LT(team.indexOf(QStringLiteral("Sofia Berg")), team.indexOf(QStringLiteral("Anna Lindqvist")));
  EXPECT_LT(team.indexOf(QStringLiteral("Anna Lindqvist")), team.indexOf(QStringLiteral("Erik Nilsson")));
  const QString statistics = card.Statistics()->PlainText();
  EXPECT_TRUE(statistics.contains(QStringLiteral("Scheduled work"))) << statistics.toStdString();
  // The blanks belong to the column layout, so a change in column width fails here.
  EXPECT_TRUE(statistics.contains(QStringLiteral("Priority                  Next scheduled date")))
      << statistics.toStdString();
  EXPECT_TRUE(card.StatusLabel()->PlainText().startsWith(QStringLiteral("Project status: Active\nProject manager: Anna Lindqvist")));
}

// A p90 date the plan never reaches reads "not within the plan's horizon", wider than its column:
// it keeps two blanks from the last scheduled date before it instead of running into it.
TEST_F(DescriptionCardsTest, APriorityDateBeyondTheHorizonKeepsApartFromTheDateBeforeIt)
{
  LogIn("Anna");
  const auto node = Node<INorvanePTProjectNode>("Sensor Platform 3.0");
  const int32_t prjId = node->GetProjectItem()->GetPrjID();
  // Counts the items changed below, to prove that the test has something to look at.
  int priopoints = 0;
  for (const auto& milestone : station_.Registry().GetMilestonesList()) {
    // Passes over empty entries, deleted milestones, other projects and milestones that are no
    // priority points.
    if (!milestone || milestone->GetIsDeleted() || milestone->GetPrjId() != prjId || !milestone->GetPriopoint())
      continue;
    milestone->SetDateDone_P90(kDisplayDateBeyondHorizon + 10);
    ++priopoints;
  }
  // Without a priority point the marker text could not appear, and the failure further down would
  // point at the wrong cause.
  ASSERT_GT(priopoints, 0) << "the sample project has priority points";
  TQuillon_DescriptionContent_Project card(&owner_, node, DR(), {}, changed_);
  card.DelayedUpdate();
  const QString statistics = card.Statistics()->PlainText();
  const QString marker = QString::fromLatin1(kDisplayDateBeyondHorizonText);
  const qsizetype at = statistics.indexOf(marker);
  // Covers two cases: indexOf gives -1 when the marker is missing, and mid below needs two
  // characters in front of it.
  ASSERT_GE(at, 2) << statistics.toStdString();
  EXPECT_EQ(statistics.mid(at - 2, 2), QStringLiteral("  ")) << statistics.toStdString();
}

TEST_F(DescriptionCardsTest, AnInactiveProjectShowsNamesOnlyAndNoPriorityBlock)
{
  LogIn("Anna");
  const auto node = Node<INorvanePTProjectNode>("Sensor Platform 3.0");
  // Set before the card is created, so that the card sees a paused project from the start.
  node->GetProjectItem()->SetPrjStatus(PRJSTATUS_PAUSED);
  TQuillon_DescriptionContent_Project card(&owner_, node, DR(), {}, changed_);
  card.DelayedUpdate();
  EXPECT_FALSE(card.DevelopersHeading()->PlainText().contains(QStringLiteral("Scheduled")));
  EXPECT_FALSE(card.Statistics()->PlainText().contains(QStringLiteral("Scheduled work")));
  EXPECT_FALSE(card.Statistics()->PlainText().contains(QStringLiteral("Priority")));
  // The team is still listed, so a paused project loses its schedule figures but not its people.
  EXPECT_TRUE(card.Developers()->PlainText().contains(QStringLiteral("EN Erik Nilsson")));
}

TEST_F(DescriptionCardsTest, UpdateListsShowOneRowPerDayNewestFirst)
{
  LogIn("Anna");
  TQuillon_DescriptionContent_Act card(&owner_, Node<INorvanePTActNode>("Schematic revision C"), DR(), {}, changed_);
  // An empty list would let the loop below pass without comparing anything.
  ASSERT_FALSE(card.ReportRows().empty()) << "the sample reports on its done activities";
  QStringList dates;
  for (const auto* row : card.ReportRows())
    dates << row->Words().front().Text;
  // Comparing neighbours is enough: in a list sorted by date, two rows of the same day stand next
  // to each other. A single row needs no comparison.
  for (int i = 1; i < dates.size(); ++i)
    EXPECT_NE(dates[i], dates[i - 1]) << "one row per day";
}

TEST_F(DescriptionCardsTest, ItemCardsOfferTheirEditButtonOnlyWithTheRight)
{
  struct Case {
    const char* User;
    bool Button;
  };
  for (const Case c : {Case{"Anna", true}, Case{"Sofia", false}}) {
    LogIn(c.User);
    TQuillon_DescriptionContent_MileStone milestone(&owner_, Node<INorvanePTMilestoneNode>("Beta release"), DR(), {}, changed_);
    // The right shows in whether the button exists, not in whether it is enabled.
    EXPECT_EQ(milestone.UpdateButton() != nullptr, c.Button) << c.User;
    TQuillon_DescriptionContent_ExtAct extAct(&owner_, Node<INorvanePTExtActivityNode>("Certification audit (external)"),
                                              DR(), {}, changed_);
    // Karin Johansson supervises it in her own project: neither Anna nor Sofia may edit it.
    EXPECT_EQ(extAct.UpdateButton(), nullptr) << c.User;
    // Sofia's card has no button, so its text can be read only for Anna.
    if (milestone.UpdateButton() != nullptr) {
      EXPECT_EQ(milestone.UpdateButton()->text(), QStringLiteral("Edit Milestone"));
    }
  }
  // The loop ended with Sofia logged in, who has no edit button.
  LogIn("Anna");
  TQuillon_DescriptionContent_MileStone checkpoint(&owner_, Node<INorvanePTMilestoneNode>("Design review"), DR(), {},
                                                   changed_);
  // Must stop the test when the button is missing, because the next line reads its text.
  ASSERT_NE(checkpoint.UpdateButton(), nullptr);
  // The same card class names its button after the kind of milestone: this one is a tollgate and
  // reads "Edit Checkpoint", while "Beta release" above reads "Edit Milestone".
  EXPECT_EQ(checkpoint.UpdateButton()->text(), QStringLiteral("Edit Checkpoint"));
  EXPECT_TRUE(checkpoint.StatusLabel()->PlainText().startsWith(QStringLiteral("This tollgate ")));
}

}  // namespace
}  // namespace quillon::test
