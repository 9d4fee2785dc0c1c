// The status sentences of the description cards, case by case.

#include <gtest/gtest.h>

#include "core/DisplayDateText.h"
#include "core/FormatSettings.h"
#include "views/overlay/DescriptionCardWords.h"

namespace quillon::test {
namespace {

// Checks that the facts behind a description card turn into the right sentence. Each test fills a
// plain facts struct, hands it to the words function of its kind, and WordsText joins the styled
// words into one string that is compared letter for letter with the expected text, blanks
// included. Where styling carries meaning, single words are then checked for colour, boldness,
// size or background. Activities and milestones run from tables with one row per rule, while the
// other kinds change one facts object step by step, so there the order of the steps matters.
QString WordsText(const TStyledWords& Words)
{
  QString text;
  for (const TStyledWord& word : Words)
    text += word.Text;
  return text;
}

// Fixed dates: 2026-03-02 is a Monday.
constexpr TDateTime kCardMonday = 46083;
// Dates are whole day numbers: Monday is 46083, this Friday 46087 (2026-03-06) and the next Monday
// 46090. The facts below use Friday as Now, so Monday is past and the next Monday still ahead.
constexpr TDateTime kCardFriday = kCardMonday + 4;
constexpr TDateTime kCardNextMonday = kCardMonday + 7;

// Expected dates go through CardDateText too, so the tests pin which date a sentence carries and
// where, not how a date is laid out.
QString CardDate(TDateTime Value)
{
  return CardDateText(Value);
}

class DescriptionCardWordsTest : public ::testing::Test {
 protected:
  // Number and date formats are shared state, so each test starts from the reset settings and not
  // from what an earlier test left behind.
  void SetUp() override { ResetFormatSettings(); }
};

TEST_F(DescriptionCardWordsTest, HoursShowOneDecimalOnlyBelowOne)
{
  EXPECT_EQ(CardHourText(0.5), QStringLiteral("0.5"));
  // From one upwards the fraction is dropped, so 12.4 reads 12.
  EXPECT_EQ(CardHourText(12.4), QStringLiteral("12"));
  // Zero is below one as well, yet it shows without a decimal.
  EXPECT_EQ(CardHourText(0), QStringLiteral("0"));
  // A small negative value keeps both its sign and its decimal. The OverReported row further down
  // shows -5 without one.
  EXPECT_EQ(CardHourText(-0.3), QStringLiteral("-0.3"));
}

struct DescriptionActCase {
  // Becomes part of the test's name through the lambda at the end of the table, so it must be
  // unique there and hold only characters that gtest accepts: letters, digits and underscores.
  const char* Name;
  TActCardFacts Facts;
  QString Sentence;
  // The value also steers the test: 0 makes it expect a single word. As a QRgb, 0 is fully
  // transparent, so it cannot be mistaken for an opaque black.
  QRgb LowColour;   // of the low bound (word 2), 0 when there is no time sentence
  QRgb HighColour;  // of the high bound (word 4)
};

// Puts one table row into a facts struct by position. The three flags in a row are easy to swap:
// priority point first, then scheduled, then dependence on a failed risk. P1 is the estimate
// behind the low bound and P2 the one behind the high bound; the reported hours are taken off
// both.
TActCardFacts ActFacts(TNorvaneActStatus Status, bool Prio, bool Scheduled, bool Failure, TNorvaneProjectStatus Project,
                  double P1, double P2, float Reported)
{
  TActCardFacts facts;
  facts.Status = Status;
  facts.ConnectedToPrioPoint = Prio;
  facts.ConnectedToBeScheduled = Scheduled;
  facts.DependentOfFailure = Failure;
  facts.ProjectStatus = Project;
  facts.TimeEst_P1 = P1;
  facts.TimeEst_P2 = P2;
  facts.PostReportWork = Reported;
  return facts;
}

class DescriptionActWordsTest : public ::testing::TestWithParam<DescriptionActCase> {
 protected:
  void SetUp() override { ResetFormatSettings(); }
};

// Runs once for each row of the Activities table. The joined text is checked first, then the
// styling by position: word 0 is the status, word 2 the low bound and word 4 the high bound, with
// the connecting text between them. A change in how the sentence is split into words breaks the
// positions even when the text stays the same.
TEST_P(DescriptionActWordsTest, StatusWordAndTimeLeft)
{
  const DescriptionActCase& c = GetParam();
  const TStyledWords words = ActStatusWords(c.Facts);
  EXPECT_EQ(WordsText(words), c.Sentence) << c.Name;
  // Must stop the test here, because the next line reads the first word.
  ASSERT_FALSE(words.empty());
  EXPECT_TRUE(words[0].IsBold()) << c.Name;
  if (c.LowColour != 0) {
    // Also guards the indexes 2 and 4 below; with fewer words they would read past the end.
    ASSERT_EQ(words.size(), 6u) << c.Name;
    EXPECT_EQ(words[2].Colour, c.LowColour) << c.Name;
    EXPECT_EQ(words[4].Colour, c.HighColour) << c.Name;
    EXPECT_EQ(words[2].Size, 24);
  } else {
    // A sentence without time left consists of the status word alone.
    EXPECT_EQ(words.size(), 1u) << c.Name;
  }
}

// Starts with two blanks because the bound before it is a word of its own. The external activity
// sentence ends in the same tail.
const QString kCertaintyTail = QStringLiteral("  hours with reasonable certainty.");
// Builds the expected text for the rows with bounds. The bounds come in as text, so a row states
// the rounded figure that is shown and not the computed one.
QString TimeLeftSentence(const QString& Status, const QString& Low, const QString& High)
{
  return Status + QStringLiteral(". Time left: at least  ") + Low + QStringLiteral("  and less than  ") + High + kCertaintyTail;
}

// The first four rows differ from plain scheduled work in one input each: no priority point, not
// scheduled, a failed risk, a paused project. The next three follow the reported hours: 10 - 9 = 1
// stays black, while 10 - 15 = -5 is shown as it is and 12 - 15 = -3 is raised to 0, both in red.
// Completed with risk shows a low bound of 0 in black although P1 is 4, so red does not follow
// from a low figure alone. Completed and ongoing work have no time sentence.
INSTANTIATE_TEST_SUITE_P(
    Activities, DescriptionActWordsTest,
    ::testing::Values(
        DescriptionActCase{"NoPriority", ActFacts(ACTSTATUS_NORMAL, false, true, false, PRJSTATUS_ACTIVE, 10, 20, 0),
                TimeLeftSentence("No priority", "10", "20"), kWordBlack, kWordBlack},
        DescriptionActCase{"NotScheduled", ActFacts(ACTSTATUS_NORMAL, true, false, false, PRJSTATUS_ACTIVE, 10, 20, 0),
                TimeLeftSentence("Not scheduled", "10", "20"), kWordBlack, kWordBlack},
        DescriptionActCase{"OnRiskFail", ActFacts(ACTSTATUS_NORMAL, true, true, true, PRJSTATUS_ACTIVE, 10, 20, 0),
                TimeLeftSentence("Scheduled on risk fail", "10", "20"), kWordBlack, kWordBlack},
        DescriptionActCase{"PausedProject", ActFacts(ACTSTATUS_NORMAL, true, true, false, PRJSTATUS_PAUSED, 10, 20, 0),
                TimeLeftSentence("Schedulable work", "10", "20"), kWordBlack, kWordBlack},
        // 10 - 9.7 = 0.3: red; the high bound 20 - 9.7 = 10.3 shows 10.
        DescriptionActCase{"LowBoundBelowHalfIsRed", ActFacts(ACTSTATUS_NORMAL, true, true, false, PRJSTATUS_ACTIVE, 10, 20, 9.7f),
                TimeLeftSentence("Scheduled work", "0.3", "10"), kWordRed, kWordBlack},
        DescriptionActCase{"LowBoundOfOneIsBlack", ActFacts(ACTSTATUS_NORMAL, true, true, false, PRJSTATUS_ACTIVE, 10, 20, 9),
                TimeLeftSentence("Scheduled work", "1", "11"), kWordBlack, kWordBlack},
        // More reported than the low bound: negative and red; the high bound never goes below 0.
        DescriptionActCase{"OverReported", ActFacts(ACTSTATUS_NORMAL, true, true, false, PRJSTATUS_ACTIVE, 10, 12, 15),
                TimeLeftSentence("Scheduled work", "-5", "0"), kWordRed, kWordRed},
        DescriptionActCase{"CompletedButRiskShowsZero", ActFacts(ACTSTATUS_COMPLEBUTRISK, true, true, false, PRJSTATUS_ACTIVE, 4, 8, 0),
                TimeLeftSentence("Completed, risk for additional work", "0", "8"), kWordBlack, kWordBlack},
        DescriptionActCase{"Completed", ActFacts(ACTSTATUS_COMPLETED, true, true, false, PRJSTATUS_ACTIVE, 4, 8, 0),
                QStringLiteral("Completed. "), 0, 0},
        DescriptionActCase{"OngoingInOngoingProject", ActFacts(ACTSTATUS_ONGOING, true, true, false, PRJSTATUS_ONGOING, 4, 8, 0),
                QStringLiteral("Unscheduled ongoing work. "), 0, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(DescriptionCardWordsTest, AMissingProjectCountsAsNeitherActiveNorOngoing)
{
  // With the active project these facts would read "Scheduled work", so the different status below
  // comes from the missing project alone.
  TActCardFacts facts = ActFacts(ACTSTATUS_NORMAL, true, true, false, PRJSTATUS_ACTIVE, 1, 2, 0);
  // Leaves the project status without a value, as opposed to some other status. The result is the
  // same wording as for a paused project.
  facts.ProjectStatus.reset();
  EXPECT_TRUE(WordsText(ActStatusWords(facts)).startsWith(QStringLiteral("Schedulable work. ")));
}

// One facts object walks through the states of an external activity: ready, started and late,
// started and on time, not started. Each step keeps what the earlier ones set, so moving a step
// changes what the later ones test.
TEST_F(DescriptionCardWordsTest, ExternalActivitySentences)
{
  TExtActCardFacts facts;
  facts.Now = kCardFriday;
  facts.ReadyDate = kCardNextMonday;
  facts.TimeEst_P1 = 3;
  // Lower than P1 on purpose of the check: the bounds are printed as given, without being put in
  // order, and 0.5 shows its decimal.
  facts.TimeEst_P2 = 0.5;

  // Ready decides before the dates: the activity has a start and a ready date here, and neither is
  // mentioned.
  facts.Ready = true;
  facts.StartDate = kCardMonday;
  EXPECT_EQ(WordsText(ExtActStatusWords(facts)), QStringLiteral("This externa activity is  Completed. "));
  facts.Ready = false;

  facts.DateDone_Exp = kCardMonday + 1;  // started, past its expected finish: red
  TStyledWords words = ExtActStatusWords(facts);
  // The date shown is ReadyDate, the next Monday, although DateDone_Exp is Tuesday. DateDone_Exp
  // only chooses between "was" and "is" and the colour: Tuesday 46084 lies before Now, 46087.
  EXPECT_EQ(WordsText(words), QStringLiteral("This externa activity was expected to be completed ") + CardDate(kCardNextMonday));
  EXPECT_EQ(words[1].Colour, kWordRed);

  facts.DateDone_Exp = kCardNextMonday;  // before the expected finish: black
  words = ExtActStatusWords(facts);
  EXPECT_EQ(WordsText(words), QStringLiteral("This externa activity is expected to be completed ") + CardDate(kCardNextMonday));
  EXPECT_EQ(words[1].Colour, kWordBlack);

  for (const TDateTime start : {TDateTime(0), kCardNextMonday}) {  // no start, or in the future: the estimate
    // DateDone_Exp still holds the next Monday from the step above, but an activity that has not
    // started by Now shows its estimate and no date.
    facts.StartDate = start;
    EXPECT_EQ(WordsText(ExtActStatusWords(facts)),
              QStringLiteral("This externa activity is expected to take at least  3  and less than  0.5") + kCertaintyTail);
  }
}

// One row of the milestone table. A ProbabilityColour of 0 leaves the colour unchecked, and the
// sentence is then the whole test.
struct DescriptionMilestoneCase {
  const char* Name;
  TMilestoneCardFacts Facts;
  QString Sentence;
  QRgb ProbabilityColour;  // of the bold probability word, 0 when none
};

// Starts from a scheduled milestone that still waits for unfinished work and lets each flag change
// one fact. Most flags switch something on, but "done" and "unscheduled" switch a default off. An
// unknown flag is ignored without a message, so a mistyped one leaves the plain milestone.
TMilestoneCardFacts MilestoneFacts(std::initializer_list<const char*> Flags)
{
  TMilestoneCardFacts f;
  f.Now = kCardFriday;
  f.Scheduled = true;
  f.WaitsForUnfinished = true;
  f.ApproverName = QStringLiteral("Ada Lovelace");
  // Set even without the "deadline" flag, since a startpoint takes its release date from the same
  // field. Rows that need no date must clear it afterwards.
  f.DeadlineDate = kCardNextMonday;
  // Each flag is turned into a std::string so that == below compares the text; on two const char*
  // it would compare addresses.
  for (const std::string flag : Flags) {
    if (flag == "start") f.Startpoint = true;
    if (flag == "deadline") f.Deadline = true;
    if (flag == "tollgate") f.Tollgate = true;
    if (flag == "prio") f.Priopoint = true;
    if (flag == "passed") f.TollgatePassed = true;
    if (flag == "done") f.WaitsForUnfinished = false;
    if (flag == "unscheduled") f.Scheduled = false;
  }
  return f;
}

// Adds the computed dates to a copy of the facts, so the calls can be nested inside a table row. A
// date of 0 stands for none, as does a probability of -1; a probability of 0 would be a real
// value. The probability is a fraction, so 0.6 reads 60% and 0.004 reads 0%.
TMilestoneCardFacts MilestoneWithDates(TMilestoneCardFacts F, TDateTime Sim, TDateTime Exp, TDateTime P10, TDateTime P90,
                              float Probability = -1, int Priority = 0)
{
  F.DateDone_Sim = Sim;
  F.DateDone_Exp = Exp;
  F.DateDone_P10 = P10;
  F.DateDone_P90 = P90;
  F.DeadlineProbability = Probability;
  F.Priority = Priority;
  return F;
}

class DescriptionMilestoneWordsTest : public ::testing::TestWithParam<DescriptionMilestoneCase> {
 protected:
  void SetUp() override { ResetFormatSettings(); }
};

// Runs once for each row of the Milestones table and checks the colour only where the row gives
// one.
TEST_P(DescriptionMilestoneWordsTest, SentenceOfItsKind)
{
  const DescriptionMilestoneCase& c = GetParam();
  const TStyledWords words = MilestoneStatusWords(c.Facts);
  EXPECT_EQ(WordsText(words), c.Sentence) << c.Name;
  if (c.ProbabilityColour != 0) {
    // Searches for the word because its position depends on the sentence before it. Both
    // conditions are needed: " is " also occurs in the opening "This deadline is ...", and
    // boldness sets the probability apart from it.
    const auto found = std::find_if(words.begin(), words.end(), [](const TStyledWord& W) {
      return W.Text.contains(QStringLiteral(" is ")) && W.IsBold();
    });
    // Stops here when there is no such word, since the iterator is read on the next line.
    ASSERT_NE(found, words.end()) << c.Name;
    EXPECT_EQ(found->Colour, c.ProbabilityColour) << c.Name;
  }
}


// gtest builds these rows while registering the tests, before any SetUp, so their CardDate texts
// use the format settings in force at that moment and must agree with the reset ones. The first
// row sets three kinds at once and shows that startpoint wins over deadline and tollgate. A
// simulated date gives "sheduled to be reached", and without one the expected date gives "expected
// to be reached". Dates past kDisplayDateBeyondHorizon are never printed; the sentence speaks of
// the plan's horizon instead.
INSTANTIATE_TEST_SUITE_P(
    Milestones, DescriptionMilestoneWordsTest,
    ::testing::Values(
        DescriptionMilestoneCase{"StartpointInFuture", MilestoneFacts({"start", "deadline", "tollgate"}),
                      QStringLiteral("This startpoint is set to release on ") + CardDate(kCardNextMonday) + ".", 0},
        DescriptionMilestoneCase{"StartpointPassed", [] {
                        auto f = MilestoneFacts({"start"});
                        // Monday 46083 lies before Now, 46087, which turns "is set to release on"
                        // into "was set to".
                        f.DeadlineDate = kCardMonday;
                        return f;
                      }(),
                      QStringLiteral("This startpoint was set to ") + CardDate(kCardMonday) + ".", 0},
        DescriptionMilestoneCase{"TollgateApproved", MilestoneFacts({"tollgate", "passed", "done"}),
                      QStringLiteral("This tollgate has been reached and approved."), 0},
        DescriptionMilestoneCase{"TollgateNotApproved", MilestoneFacts({"tollgate", "done"}),
                      QStringLiteral("This tollgate has been reached but not approved by Ada Lovelace yet."), 0},
        DescriptionMilestoneCase{"UnscheduledDeadlineStopsEarly", MilestoneWithDates(MilestoneFacts({"deadline", "prio", "unscheduled"}), 0,
                                                                 kCardFriday, kCardMonday, kCardNextMonday, 0.5f, 3),
                      QStringLiteral("This deadline is not sheduled"), 0},
        DescriptionMilestoneCase{"DeadlineUnlikelyIsRed",
                      MilestoneWithDates(MilestoneFacts({"deadline"}), kCardNextMonday, kCardNextMonday, 0, kCardNextMonday, 0.004f),
                      QStringLiteral("This deadline is sheduled to be reached ") + CardDate(kCardNextMonday) +
                          ".\nProbability of reaching deadline on or before " + CardDate(kCardNextMonday) + " is 0%.\n",
                      kWordRed},
        DescriptionMilestoneCase{"DeadlineLikelyIsBlack",
                      MilestoneWithDates(MilestoneFacts({"deadline"}), 0, kCardNextMonday, 0, kCardNextMonday, 0.6f),
                      QStringLiteral("This deadline is expected to be reached ") + CardDate(kCardNextMonday) +
                          ".\nProbability of reaching deadline on or before " + CardDate(kCardNextMonday) + " is 60%.\n",
                      kWordBlack},
        DescriptionMilestoneCase{"DeadlinePassedIsRed",
                      [] {
                        auto f = MilestoneWithDates(MilestoneFacts({"deadline"}), 0, kCardNextMonday, 0, kCardNextMonday, 0.6f);
                        // Everything else equals DeadlineLikelyIsBlack, so the red comes from the
                        // deadline lying before Now, even at 60%.
                        f.DeadlineDate = kCardMonday;
                        return f;
                      }(),
                      QStringLiteral("This deadline is expected to be reached ") + CardDate(kCardNextMonday) +
                          ".\nProbability of reaching deadline on or before " + CardDate(kCardMonday) + " is 60%.\n",
                      kWordRed},
        DescriptionMilestoneCase{"DeadlineWithoutProbability", MilestoneWithDates(MilestoneFacts({"deadline"}), 0, 0, 0, 0, -1),
                      QStringLiteral("This deadline has no expected date yet.\nDeadline set to ") + CardDate(kCardNextMonday) +
                          ".\n",
                      0},
        // Sentences built around a date read as sentences when there is none.
        DescriptionMilestoneCase{"StartpointWithoutDate",
                      [] {
                        auto f = MilestoneFacts({"start"});
                        // Cleared after the call because MilestoneFacts fills in a date every
                        // time.
                        f.DeadlineDate = 0;
                        return f;
                      }(),
                      QStringLiteral("This startpoint has no release date."), 0},
        DescriptionMilestoneCase{"DeadlineWithoutDate",
                      [] {
                        auto f = MilestoneWithDates(MilestoneFacts({"deadline"}), 0, kCardNextMonday, 0, kCardNextMonday, 0.6f);
                        // The probability is still known here, so only the "on or before" part
                        // with its date drops out of the sentence.
                        f.DeadlineDate = 0;
                        return f;
                      }(),
                      QStringLiteral("This deadline is expected to be reached ") + CardDate(kCardNextMonday) +
                          ".\nProbability of reaching the deadline is 60%.\n",
                      0},
        DescriptionMilestoneCase{"DeadlineWithoutDateOrProbability",
                      [] {
                        auto f = MilestoneWithDates(MilestoneFacts({"deadline"}), 0, kCardFriday, 0, 0, -1);
                        // With neither a date nor a probability (-1), the second line says that
                        // the date is missing.
                        f.DeadlineDate = 0;
                        return f;
                      }(),
                      QStringLiteral("This deadline is expected to be reached ") + CardDate(kCardFriday) +
                          ".\nThe deadline has no date.\n",
                      0},
        DescriptionMilestoneCase{"SpreadWithoutTenthPercentile",
                      MilestoneWithDates(MilestoneFacts({}), 0, kCardFriday, 0, kCardNextMonday),
                      QStringLiteral("This milestone is expected to be reached ") + CardDate(kCardFriday) +
                          ".\nThere is 90 % probability this milestone will be reached before or on " +
                          CardDate(kCardNextMonday) + ".\n",
                      0},
        DescriptionMilestoneCase{"SpreadAndPriority",
                      MilestoneWithDates(MilestoneFacts({"prio"}), 0, kCardFriday, kCardMonday, kCardNextMonday, -1, 4),
                      QStringLiteral("This priopoint is expected to be reached ") + CardDate(kCardFriday) +
                          ".\nThere is 10% probability this milestone will be reached on or before " + CardDate(kCardMonday) +
                          " and 90 % probability before or on " + CardDate(kCardNextMonday) +
                          ".\nScheduling priority set to 4.",
                      0},
        // A date the plan never reaches reads as a sentence, not "before or on not within ...".
        DescriptionMilestoneCase{"P90BeyondTheHorizon",
                      MilestoneWithDates(MilestoneFacts({}), 0, kCardFriday, kCardMonday, kDisplayDateBeyondHorizon + 5),
                      QStringLiteral("This milestone is expected to be reached ") + CardDate(kCardFriday) +
                          ".\nThere is 10% probability this milestone will be reached on or before " + CardDate(kCardMonday) +
                          ", and less than 90 % probability within the plan's horizon.\n",
                      0},
        DescriptionMilestoneCase{"EverythingBeyondTheHorizon",
                      MilestoneWithDates(MilestoneFacts({}), kDisplayDateBeyondHorizon + 1, kDisplayDateBeyondHorizon + 1,
                                         kDisplayDateBeyondHorizon + 1, kDisplayDateBeyondHorizon + 9),
                      QStringLiteral("This milestone is not sheduled to be reached within the plan's horizon.\n"
                                     "There is less than 10% probability this milestone will be reached within the plan's "
                                     "horizon.\n"),
                      0},
        DescriptionMilestoneCase{"ExpectedBeyondTheHorizon",
                      MilestoneWithDates(MilestoneFacts({}), 0, kDisplayDateBeyondHorizon + 1, 0, 0),
                      QStringLiteral("This milestone is not expected to be reached within the plan's horizon.\n"), 0},
        DescriptionMilestoneCase{"NoSpreadWhenP90EqualsExpected", MilestoneWithDates(MilestoneFacts({}), 0, kCardFriday, kCardMonday, kCardFriday),
                      QStringLiteral("This milestone is expected to be reached ") + CardDate(kCardFriday) + ".\n", 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The same facts pass through the states resolved, waiting for the manager and waiting for earlier
// work, in this order. Fields set for one step stay set for the next.
TEST_F(DescriptionCardWordsTest, DiscreteRiskSentences)
{
  TDiscRiskCardFacts facts;
  facts.ManagerName = QStringLiteral("Ada Lovelace");
  // Already in percent, unlike the milestone's probability, which is a fraction.
  facts.RiskProbability = 35;
  facts.SimResolvedDate = kCardNextMonday;

  facts.Resolved = true;
  EXPECT_EQ(WordsText(DiscRiskStatusWords(facts)), QStringLiteral("This discrete risk has been resolved as OK."));
  // Result true means that the risk came true, so it reads as a FAIL; false reads as OK.
  facts.Result = true;
  EXPECT_EQ(WordsText(DiscRiskStatusWords(facts)), QStringLiteral("This discrete risk has been resolved to a FAIL."));

  // Result is still true from the step above, but it has no effect while the risk is unresolved.
  facts.Resolved = false;
  const TStyledWords waiting = DiscRiskStatusWords(facts);
  EXPECT_EQ(WordsText(waiting), QStringLiteral("This discrete risk is waiting to be resolved by Ada Lovelace."));
  EXPECT_TRUE(waiting.back().IsBold());

  // While earlier work is unfinished, the card gives the planned date, the manager and the
  // estimate in place of the request to resolve the risk.
  facts.WaitsForUnfinished = true;
  EXPECT_EQ(WordsText(DiscRiskStatusWords(facts)),
            QStringLiteral("This discrete risk scheduled to be resolved by ") + CardDate(kCardNextMonday) +
                ".\nThe risk manager is Ada Lovelace.\nThe risk is estimated to 35%.\n");
  // Without a simulated date only the first line goes; the manager and the estimate stay.
  facts.SimResolvedDate = 0;
  EXPECT_EQ(WordsText(DiscRiskStatusWords(facts)),
            QStringLiteral("The risk manager is Ada Lovelace.\nThe risk is estimated to 35%.\n"));
}

TEST_F(DescriptionCardWordsTest, UpdateRowsMarkScenarioUpdatesAndStates)
{
  // The second argument marks a scenario update with a star. The other rows carry a blank in its
  // place, which keeps the dates in line in the fixed-width font. 42.4 is shown as 42%.
  TStyledWords risk = RiskUpdateWords(kCardMonday, true, 0, 42.4f, QStringLiteral("looks better"));
  EXPECT_EQ(WordsText(risk), QStringLiteral("*") + CardDate(kCardMonday) + " Risk 42% looks better");
  EXPECT_TRUE(risk[0].IsBold());
  EXPECT_EQ(risk[0].Family, QStringLiteral("Courier New"));
  // The third argument picks the state: 0 above shows the percentage, 1 is OK and 2 is FAIL. The
  // blank before the comment stays even when the comment is empty, hence the blank at the end.
  EXPECT_EQ(WordsText(RiskUpdateWords(kCardMonday, false, 1, 0, QString())), " " + CardDate(kCardMonday) + " Risk resolved to OK ");
  EXPECT_EQ(WordsText(RiskUpdateWords(kCardMonday, false, 2, 0, QString())), " " + CardDate(kCardMonday) + " Risk resolved to FAIL ");
  // A state outside 0 to 2 adds no text, so the blanks on both sides of it meet.
  EXPECT_EQ(WordsText(RiskUpdateWords(kCardMonday, false, 9, 0, QStringLiteral("c"))), " " + CardDate(kCardMonday) + "  c");

  // Both hour figures are padded on the left to four characters, so 0.5 and 12 line up across
  // rows. A normal status adds no word and leaves two blanks before the comment.
  EXPECT_EQ(WordsText(ActUpdateWords(kCardMonday, false, 0.5, 12, ACTSTATUS_NORMAL, QStringLiteral("ok"))),
            " " + CardDate(kCardMonday) + "  0.5 -   12 h  ok");
  const TStyledWords done = ActUpdateWords(kCardMonday, true, 0, 0, ACTSTATUS_COMPLETED, QStringLiteral("done"));
  EXPECT_EQ(WordsText(done), "*" + CardDate(kCardMonday) + "    0 -    0 h Completed done");
}

TEST_F(DescriptionCardWordsTest, GroupAndProjectStatus)
{
  // The covariance comes as a fraction, and this text has a blank before the percent sign, unlike
  // the risk texts.
  EXPECT_EQ(WordsText(GroupStatusWords(0.25)), QStringLiteral("Group covariance 25 %"));

  // Without deputies the brackets and the plus sign are left out altogether.
  const TStyledWords alone = ProjectStatusWords(PRJSTATUS_ACTIVE, QStringLiteral("Ada Lovelace"), {});
  EXPECT_EQ(WordsText(alone), QStringLiteral("Project status: Active\nProject manager: Ada Lovelace"));

  // Each deputy has a short name, a flag for the one to be set apart and a background colour for
  // it.
  const TStyledWords deputies = ProjectStatusWords(PRJSTATUS_ACTIVE, QStringLiteral("Ada Lovelace"),
                                                   {{QStringLiteral("AB"), false, 0}, {QStringLiteral("CD"), true, 0x80FF0000}});
  EXPECT_EQ(WordsText(deputies), QStringLiteral("Project status: Active\nProject manager: Ada Lovelace + [AB, CD] "));
  // Counted from the end, because just one word, the closing bracket, follows the last deputy. The
  // position does not depend on how the text before is split.
  const TStyledWord& me = deputies[deputies.size() - 2];
  EXPECT_TRUE(me.IsBold());
  EXPECT_EQ(me.Background, 0x80FF0000u);
  // The word before the marked deputy stays plain, so the emphasis covers that one name only.
  EXPECT_FALSE(deputies[deputies.size() - 3].IsBold());
}

}  // namespace
}  // namespace quillon::test
