// The description overlay on a host window over the sample portfolio: which nodes open which
// card, where the panels go, the side panels, the keys, the jump, and saving on close.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/accounts/NorvaneCurrentUser.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/overlay/TQuillon_DescriptionContent.h"
#include "views/overlay/TQuillon_DescriptionContent_Act.h"
#include "views/overlay/TQuillon_DescriptionContent_Project.h"
#include "widgets/MessageService.h"

namespace quillon::test {
namespace {

// Runs a real overlay as a child of a host window over the sample data, with its outside services
// replaced by lambdas that record their calls in the fixture's fields. A test opens a node by
// name, usually waits until the overlay's status has settled, then clicks, types or closes and
// reads back geometry, visibility and the recorded calls. The host's size of 1400 x 1000 underlies
// the expected rectangles. The login and the current user live outside the fixture, so they are
// set before the overlay is built and cleared after each test.
class DescriptionOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    messageGuard_ = std::make_unique<TMessageServiceGuard>(messages_);
    SetCurrentLogin("Demo User", "sample", false);
    // The user has to be a person of the sample registry, since the editing tests rely on that
    // person's right to edit. Should several match, the last one wins.
    for (const auto& person : station_.Registry().GetPersonsList()) {
      if (person && person->GetFirstName() == "Demo")
        SetCurrentUser(person);
    }
    host_.resize(1400, 1000);
    // The host owns the overlay as its Qt parent, so the fixture never deletes it.
    overlay_ = new TDescriptionOverlay(&host_, station_.Station->Registry, station_.Tree());
    TDescriptionOverlayServices services;
    // Counts attempts, not successes: the counter rises before the result is chosen, so a refused
    // save is included in saves_.
    services.SaveRegistry = [this] {
      ++saves_;
      return saveSucceeds_;
    };
    services.FireNamedEvent = [this](std::string_view Name, int32_t Id) { events_.emplace_back(std::string(Name), Id); };
    services.OpenHelp = [this](const QString& Topic) { helpTopics_ << Topic; };
    // Builds a plain label in place of the progress card and notes the node it was asked for. The
    // label belongs to the given parent; the second member of the result is the refresh call that
    // the overlay makes.
    services.ProgressCard = [this](QWidget* Parent, const std::shared_ptr<INorvanePTNode>& Node,
                                   const std::shared_ptr<INorvaneDataStore>&, std::function<void()>) {
      progressNodes_.push_back(Node);
      auto* card = new QLabel(QStringLiteral("progress"), Parent);
      card->setObjectName(QStringLiteral("ProgressStandIn"));
      return TDescriptionOverlayProgressCard{card, [this] { ++progressUpdates_; }};
    };
    overlay_->SetServices(std::move(services));
    // A child widget counts as visible only while its window is shown, so without this every
    // isVisible() check on the overlay would be false.
    host_.show();
  }

  void TearDown() override
  {
    SetCurrentUser(nullptr);
    ClearCurrentLogin();
  }

  // An unknown name is recorded as a failure, yet null is still returned, because GoogleTest's
  // ASSERT macros cannot be used in a function that returns a value.
  std::shared_ptr<INorvanePTNode> Node(const std::string& Name) const
  {
    auto node = station_.FindNode(Name);
    EXPECT_NE(node, nullptr) << Name;
    return node;
  }

  // Gives ShowNode's answer: false when the node has no card, and also when an unsaved change in
  // the card already open could not be saved.
  bool Open(const std::string& Name, std::function<void()> OnChange = {})
  {
    return overlay_->ShowNode(Node(Name), std::move(OnChange), QPointF(200, 300));
  }

  // Runs the event loop until the status is reached, or gives false after 3 seconds. Changes of
  // state need events to proceed, so a plain check right after a click would still see the old
  // status.
  bool Settle(TDescriptionOverlay_Status Status)
  {
    return QTest::qWaitFor([&] { return overlay_->OverlayStatus() == Status; }, 3000);
  }

  // Declared before host_ and therefore destroyed after it, so the registry and tree outlive the
  // overlay that works on them.
  SampleDataWorkstation station_;
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  // Declared after messages_ so that the guard goes first when the fixture is destroyed.
  std::unique_ptr<TMessageServiceGuard> messageGuard_;
  QWidget host_;
  TDescriptionOverlay* overlay_ = nullptr;
  int saves_ = 0;
  // Set to false to make the next saves fail.
  bool saveSucceeds_ = true;
  std::vector<std::pair<std::string, int32_t>> events_;
  QStringList helpTopics_;
  std::vector<std::shared_ptr<INorvanePTNode>> progressNodes_;
  int progressUpdates_ = 0;
};

// One kind of node with the object name of its card and the event its jump button fires.
// LeftButton stands for the project information and RightButton for the progress card.
struct OverlayKindCase {
  const char* Name;
  const char* Node;
  const char* Card;
  const char* Jump;
  bool LeftButton;
  bool RightButton;
};

const OverlayKindCase kOverlayKinds[] = {
    {"Project", "Sensor Platform 3.0", "TQuillon_DescriptionContent_Project", "JumpToZephraProject", false, true},
    {"Group", "Hardware", "TQuillon_DescriptionContent_Group", "JumpToZephraGroup", false, true},
    {"Activity", "Schematic revision C", "TQuillon_DescriptionContent_Act", "JumpToZephraActivity", true, true},
    {"Milestone", "Beta release", "TQuillon_DescriptionContent_MileStone", "JumpToZephraMilestone", true, false},
    {"Risk", "Sensor accuracy below target", "TQuillon_DescriptionContent_DiscRisk", "JumpToZephraDiscRisk", true, false},
    {"ExternalActivity", "Certification audit (external)", "TQuillon_DescriptionContent_ExtAct", "JumpToZephraExtAct",
     true, false},
};

// One overlay serves all kinds in turn; the jump at the end of each round closes it for the next.
TEST_F(DescriptionOverlayTest, EachKindOpensItsCardWithItsSideButtonsAndJumpsToTheBoard)
{
  for (const OverlayKindCase& c : kOverlayKinds) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Open(c.Node));
    EXPECT_TRUE(overlay_->isVisible());
    // Has to be read before the event loop runs, because the overlay leaves this status by itself.
    EXPECT_EQ(overlay_->OverlayStatus(), DOS_Launch);
    ASSERT_NE(overlay_->Card(), nullptr);
    EXPECT_EQ(overlay_->Card()->objectName(), QString::fromLatin1(c.Card));
    ASSERT_NE(overlay_->Card()->StatusLabel(), nullptr);
    EXPECT_FALSE(overlay_->Card()->StatusLabel()->Words().empty());
    ASSERT_TRUE(Settle(DOS_Single));
    // 1400 x 1000: 720 wide, centred, from 50 to 950.
    EXPECT_EQ(overlay_->MainLayout()->geometry(), QRect(340, 50, 720, 900));
    EXPECT_TRUE(overlay_->MainLayout()->isVisible());
    EXPECT_EQ(overlay_->LeftLayout()->isVisible(), c.LeftButton);
    EXPECT_EQ(overlay_->RightLayout()->isVisible(), c.RightButton);

    // Drops whatever opening the card may have fired, so that the count below covers the jump
    // alone.
    events_.clear();
    QTest::mouseClick(overlay_->JumpButton(), Qt::LeftButton);
    EXPECT_FALSE(overlay_->isVisible());
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].first, c.Jump);
    EXPECT_EQ(events_[0].second, Node(c.Node)->GetNodeId());
  }
}

TEST_F(DescriptionOverlayTest, OtherKindsOpenNothing)
{
  // The cast is unchecked, so the name must stay that of a project in the sample data.
  const auto project = std::static_pointer_cast<INorvanePTProjectNode>(Node("Sensor Platform 3.0"));
  TNorvanePTDependencyList* dependencies = nullptr;
  ASSERT_TRUE(project->GetDependencies(dependencies));
  // Calling front() on an empty list would be undefined, hence the stop here.
  ASSERT_FALSE(dependencies->empty());
  EXPECT_FALSE(overlay_->ShowNode(dependencies->front(), {}, QPointF(1, 1)));
  EXPECT_FALSE(overlay_->ShowNode(station_.Tree(), {}, QPointF(1, 1)));
  EXPECT_FALSE(overlay_->ShowNode(nullptr, {}, QPointF(1, 1)));
  EXPECT_FALSE(overlay_->isVisible());
}

// The keys are sent without waiting for the overlay to settle, so they must work from the moment
// it opens. Ctrl+4 closes the overlay but reports false, which leaves the key to the caller.
TEST_F(DescriptionOverlayTest, KeysWhileOpen)
{
  struct Case {
    const char* Key;
    bool Handled;
    bool StaysOpen;
  };
  for (const Case c : {Case{"Ctrl+R", true, true}, Case{"Cmd+R", true, true}, Case{"F1", true, true},
                       Case{"Ctrl+S", true, false}, Case{"Cmd+S", true, false}, Case{"Ctrl+4", false, false}}) {
    ASSERT_TRUE(Open("Beta release"));
    EXPECT_EQ(overlay_->HandleKey(QString::fromLatin1(c.Key)), c.Handled) << c.Key;
    EXPECT_EQ(overlay_->isVisible(), c.StaysOpen) << c.Key;
    // Closes the overlay after the keys that leave it open; after the others this changes nothing.
    overlay_->CloseOverlay();
  }
  // A single entry shows that F1 opened the help once and that no other key did.
  EXPECT_EQ(helpTopics_, QStringList{QStringLiteral("DescriptionOverlay")});
  EXPECT_FALSE(overlay_->HandleKey(QStringLiteral("Ctrl+S"))) << "hidden: nothing is handled";
}

TEST_F(DescriptionOverlayTest, AnEditSavesOnceOnCloseAndCallsBackOnce)
{
  int callbacks = 0;
  ASSERT_TRUE(Open("Schematic revision C", [&] { ++callbacks; }));
  overlay_->CloseOverlay();
  EXPECT_EQ(saves_, 0) << "closing without an edit saves nothing";
  EXPECT_EQ(callbacks, 0);

  ASSERT_TRUE(Open("Schematic revision C"));  // an empty callback keeps the stored one
  ASSERT_TRUE(Settle(DOS_Single));
  auto* memo = overlay_->Card()->mDescriptions;
  ASSERT_FALSE(memo->isReadOnly()) << "the sample's manager may edit";
  memo->setPlainText(QStringLiteral("# Revision C\nNew connector."));
  EXPECT_TRUE(overlay_->NeedToSave());
  // The text reaches the activity as soon as it is typed, before any save. Closing only has to
  // save the registry.
  const auto act = std::static_pointer_cast<INorvanePTActNode>(Node("Schematic revision C"))->GetActItem();
  EXPECT_EQ(act->GetDescription(), "# Revision C\nNew connector.");
  EXPECT_TRUE(overlay_->CloseOverlay());
  EXPECT_EQ(saves_, 1);
  EXPECT_EQ(callbacks, 1);
  // A successful save clears the pending change and uses up the callback's turn, so a second close
  // does neither again.
  overlay_->CloseOverlay();
  EXPECT_EQ(saves_, 1);
  EXPECT_EQ(callbacks, 1);
}

// A refused save must lose nothing: the overlay, the text, the pending change and the callback all
// stay for the next attempt.
TEST_F(DescriptionOverlayTest, AFailedSaveKeepsTheOverlayOpenAndTriesAgain)
{
  int callbacks = 0;
  ASSERT_TRUE(Open("Beta release", [&] { ++callbacks; }));
  overlay_->Card()->mDescriptions->setPlainText(QStringLiteral("kept text"));
  saveSucceeds_ = false;
  EXPECT_FALSE(overlay_->CloseOverlay());
  EXPECT_TRUE(overlay_->isVisible());
  EXPECT_TRUE(overlay_->NeedToSave());
  EXPECT_EQ(callbacks, 0);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].Text, TDescriptionOverlay::kSaveFailedText);
  EXPECT_EQ(overlay_->Card()->mDescriptions->toPlainText(), QStringLiteral("kept text"));
  // Another node is not shown over an unsaved change that could not be saved.
  EXPECT_FALSE(Open("Schematic revision C"));

  saveSucceeds_ = true;
  EXPECT_TRUE(overlay_->CloseOverlay());
  EXPECT_FALSE(overlay_->isVisible());
  // Three attempts: the first close, the refused opening of the other node, which tried to save
  // first, and the close that succeeded.
  EXPECT_EQ(saves_, 3);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(DescriptionOverlayTest, ProjectInformationOpensOnTheLeftAndLeadsToTheProject)
{
  ASSERT_TRUE(Open("Schematic revision C"));
  ASSERT_TRUE(Settle(DOS_Single));
  QTest::mouseClick(overlay_->LeftButton(), Qt::LeftButton);
  // The target changes with the click, while OverlayStatus() follows once the move is done.
  EXPECT_EQ(overlay_->TargetOverlayStatus(), DOS_Left);
  ASSERT_TRUE(Settle(DOS_Left));
  // 1400 wide: the left panel 620 from 20, the main panel 720 from 660.
  EXPECT_EQ(overlay_->LeftLayout()->geometry(), QRect(20, 50, 620, 900));
  EXPECT_EQ(overlay_->MainLayout()->geometry(), QRect(660, 50, 720, 900));
  ASSERT_NE(overlay_->Summary(), nullptr);
  const QString summary = overlay_->Summary()->MarkDown();
  EXPECT_TRUE(summary.startsWith(QStringLiteral("# Sensor Platform 3.0\nStatus: **Active**"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("# Group: Hardware"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("# Project Team"))) << summary.toStdString();
  ASSERT_NE(overlay_->Summary()->ActiveProjectNode, nullptr);

  // Narrower than 840: back to the main panel alone, at once.
  host_.resize(800, 1000);
  // Gives the overlay time to handle the resize. No Settle is needed, since the fallback to one
  // panel is immediate.
  QTest::qWait(20);
  EXPECT_EQ(overlay_->OverlayStatus(), DOS_Single);
  EXPECT_FALSE(overlay_->LeftLayout()->isVisible());
  host_.resize(1400, 1000);
  QTest::qWait(20);

  // The left panel is hidden by now, so the summary must still know its project after the panel
  // has closed.
  overlay_->OpenProjectOfSummary();
  ASSERT_NE(overlay_->Card(), nullptr);
  EXPECT_EQ(overlay_->ActiveNode()->GetNodeType(), NPTNODE_PROJECT);
}

// The gap between the panels is 20, but the check adds 21 because QRect::right() is left + width -
// 1: a main panel from 20 that is 720 wide has right() 739, and its neighbour starts at 760.
TEST_F(DescriptionOverlayTest, ProgressOpensOnTheRightFromTheOwnersFactory)
{
  ASSERT_TRUE(Open("Sensor Platform 3.0"));
  ASSERT_TRUE(Settle(DOS_Single));
  QTest::mouseClick(overlay_->RightButton(), Qt::LeftButton);
  ASSERT_TRUE(Settle(DOS_Right));
  ASSERT_EQ(progressNodes_.size(), 1u);
  EXPECT_EQ(progressNodes_[0]->GetNodeType(), NPTNODE_PROJECT);
  EXPECT_EQ(progressUpdates_, 1);
  ASSERT_NE(overlay_->ProgressCard(), nullptr);
  EXPECT_TRUE(overlay_->ProgressCard()->isVisible());
  // A project's main panel keeps 720 on the left; the progress panel takes what is left.
  EXPECT_EQ(overlay_->RightLayout()->geometry().left(), overlay_->MainLayout()->geometry().right() + 21);

  // Returns to the single panel within the call, so status and geometry are read without waiting.
  overlay_->CloseSidePanel();
  EXPECT_EQ(overlay_->OverlayStatus(), DOS_Single);
  EXPECT_EQ(overlay_->MainLayout()->geometry(), QRect(340, 50, 720, 900));
  EXPECT_EQ(progressUpdates_, 1) << "closing and resizing do not refresh the progress card";
}

TEST_F(DescriptionOverlayTest, WithoutAProgressFactoryNoProgressButton)
{
  // Empty services replace all those from SetUp. A project normally offers the progress button, so
  // its absence here is due to the missing factory.
  overlay_->SetServices({});
  ASSERT_TRUE(Open("Sensor Platform 3.0"));
  ASSERT_TRUE(Settle(DOS_Single));
  EXPECT_FALSE(overlay_->RightLayout()->isVisible());
}

// The main panel spans x 340 to 1060 and y 50 to 950, so (700, 500) lies on it and (100, 500) on
// the dimmed area to its left.
TEST_F(DescriptionOverlayTest, AClickOnTheDimmedAreaClosesAndOneOnThePanelDoesNot)
{
  ASSERT_TRUE(Open("Beta release"));
  ASSERT_TRUE(Settle(DOS_Single));
  QTest::mouseClick(overlay_, Qt::LeftButton, {}, QPoint(700, 500));
  EXPECT_TRUE(overlay_->isVisible());
  QTest::mouseClick(overlay_, Qt::LeftButton, {}, QPoint(100, 500));
  EXPECT_FALSE(overlay_->isVisible());
}

}  // namespace
}  // namespace quillon::test
