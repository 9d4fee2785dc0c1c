// The person elements on a registry over a real SQLite file: the guards of initials and user
// names, the password, e-mail, colour and cost rules, and the binding of every field.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/data/INorvanePersonsItem.h"
#include "core/settings/NorvaneSystemConfig.h"
#include "dialogs/framework/TNorvaneObjectDialogErrorFrame.h"
#include "dialogs/people/NorvanePersonDialogElements.h"
#include "model/reference/NorvaneHourCost.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "support/TestDatabase.h"
#include "widgets/logic/NorvaneColours.h"

namespace quillon {
namespace {

using test::RegistryTestWorkstation;

// Tests the person elements one at a time, without a dialog around them: an element is built over
// a person row, the test types or selects in its widget, calls Restore, Verify or Apply, and reads
// back the widget or the row. SetUp takes the rows already in the registry out of play, so lists,
// used colours and preselections depend on what Person and Cost create. ColorOfEntry supplies the
// colour expected for a given combo box index. The e-mail pattern is tested as a free function and
// needs no registry.
uint32_t ColorOfEntry(int index) { return ColorFromIndex(index, 0, 0.3, 0.5); }

class PersonElementsTest : public ::testing::Test {
 protected:
  // TSchema::Create has to come before UpdateFromStorage, which reads the new file. Loaded rows
  // are marked as deleted and not removed; the tests rely on such rows staying out of the lists
  // and the used colours.
  void SetUp() override {
    InitSystemConfigDefaults();
    station_ = std::make_unique<RegistryTestWorkstation>(file_.Params(), RegistryTestWorkstation::TSchema::Create);
    ASSERT_TRUE(station_->Registry->UpdateFromStorage(false));
    // Only the rows a test makes take part.
    for (const auto& p : Registry().GetPersonsList()) p->SetIsDeleted(true);
    for (const auto& c : Registry().GetHourCostList()) c->SetIsDeleted(true);
  }

  TNorvaneDataRegistry& Registry() { return *station_->Registry; }

  // The registry keeps the new row, so a caller may drop the returned pointer, as the colour test
  // does when it only needs somebody to occupy a colour.
  std::shared_ptr<INorvanePersonsItem> Person(const std::string& initials, const std::string& userName = {}) {
    auto p = Registry().NewPersonsItem(initials);
    p->SetFirstName("First " + initials);
    p->SetLastName("Last " + initials);
    p->SetUserName(userName);
    return p;
  }

  std::shared_ptr<INorvaneHourCostItem> Cost(const std::string& category, double amount) {
    auto c = Registry().NewHourCostItem();
    c->SetCostCategory(category);
    c->SetHourCost(amount);
    return c;
  }

  // Declared before station_ and therefore destroyed after it, so the file outlives the registry
  // that works on it.
  test::TempSqliteFile file_;
  std::unique_ptr<RegistryTestWorkstation> station_;
};

TEST_F(PersonElementsTest, TextElementsShowTheirFieldAndWriteItBackOnlyOnApply) {
  auto p = Person("AB");
  p->SetEMail("ab@example.com");
  TNorvanePersonDialogFirstNameElement first(nullptr, p, false, true);
  TNorvanePersonDialogLastNameElement last(nullptr, p, false);
  // The third argument makes an element read-only: of these four only the initials get true, and
  // their edit is disabled while the last name's is not.
  TNorvanePersonDialogInitialsElement initials(nullptr, p, true);
  TNorvanePersonDialogEmailElement email(nullptr, p, false);
  EXPECT_EQ(first.TextLabel->text(), QStringLiteral("First Name"));
  EXPECT_EQ(email.TextLabel->text(), QStringLiteral("Email address"));
  // Filled at construction already.
  EXPECT_EQ(first.Edit->text(), QStringLiteral("First AB"));
  EXPECT_EQ(email.Edit->text(), QStringLiteral("ab@example.com"));
  EXPECT_FALSE(initials.Edit->isEnabled());
  EXPECT_TRUE(last.Edit->isEnabled());

  first.Edit->setText(QStringLiteral("Ada"));
  last.Edit->setText(QStringLiteral("Byron"));
  EXPECT_EQ(p->GetFirstName(), "First AB");
  first.Apply();
  last.Apply();
  EXPECT_EQ(p->GetFirstName(), "Ada");
  EXPECT_EQ(p->GetLastName(), "Byron");
  last.Edit->setText(QString());
  EXPECT_FALSE(last.Verify(true));
  EXPECT_TRUE(last.ErrorFrame->IsErrorShown());
}

TEST_F(PersonElementsTest, FiveTypedInitialsAreCutToFourWhenTheEditIsCompletedAndEmptyBlocks) {
  auto p = Person("AB");
  TNorvanePersonDialogInitialsElement initials(nullptr, p, false);
  initials.Edit->clear();
  QTest::keyClicks(initials.Edit, QStringLiteral("ABCDE"));
  EXPECT_EQ(initials.Edit->text(), QStringLiteral("ABCDE"));
  QTest::keyClick(initials.Edit, Qt::Key_Return);
  EXPECT_EQ(initials.Edit->text(), QStringLiteral("ABCD"));
  // Also an edit never completed (OK by shortcut) is cut before it is stored.
  initials.Edit->setText(QStringLiteral("WXYZQ"));
  ASSERT_TRUE(initials.Verify(true));
  initials.Apply();
  EXPECT_EQ(p->GetInitials(), "WXYZ");
  initials.Edit->clear();
  EXPECT_FALSE(initials.Verify(true));
}

struct TTypedNameCase {
  const char* Name;
  const char* Typed;
  const char* Shown;
};

// PersonElementsTest already is a testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class UserNameGuardTest : public PersonElementsTest, public ::testing::WithParamInterface<TTypedNameCase> {};

TEST_P(UserNameGuardTest, TypedNamesAreTidiedAndCut) {
  auto row = Registry().GetDummyPersonItem();
  TNorvanePersonDialogUserNameElement name(nullptr, row, false, Registry(), nullptr, true);
  // keyClicks sends one character after another and no Return follows, so unlike the initials the
  // name has to be tidied during typing.
  QTest::keyClicks(name.Edit, QString::fromUtf8(GetParam().Typed));
  EXPECT_EQ(name.Edit->text(), QString::fromUtf8(GetParam().Shown));
}

// Each unwanted character turns into one underscore, so the length stays the same: o'n"e=? has
// seven characters, four of them replaced, and gives o_n_e__. Of seventeen letters the last is
// dropped, so q goes and p stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserNameGuardTest,
    ::testing::Values(TTypedNameCase{"SixteenStay", "abcdefghijklmnop", "abcdefghijklmnop"},
                      TTypedNameCase{"SeventeenCutToSixteen", "abcdefghijklmnopq", "abcdefghijklmnop"},
                      TTypedNameCase{"BlankAndSemicolonBecomeUnderscores", "ann lee;x", "ann_lee_x"},
                      TTypedNameCase{"QuotesAndEqualsBecomeUnderscores", "o'n\"e=?", "o_n_e__"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PersonElementsTest, UserNameRuleAcceptsTheStoredNameAndRejectsAOneLetterNameTheRowHolds) {
  auto stored = Person("ST", "stored");
  auto single = Person("SI", "s");
  TNorvanePersonDialogUserNameElement storedName(nullptr, stored, false, Registry(), nullptr, false);
  TNorvanePersonDialogUserNameElement singleName(nullptr, single, false, Registry(), nullptr, false);
  EXPECT_TRUE(storedName.Verify(true));
  // That the row already holds the name s does not excuse it: a stored name has to meet the length
  // rule too.
  EXPECT_FALSE(singleName.Verify(true));
  EXPECT_TRUE(singleName.ErrorFrame->IsErrorShown());
  // The blank row of a new user is in no list; without a full-edition connection nobody is asked.
  auto blank = Registry().GetDummyPersonItem();
  TNorvanePersonDialogUserNameElement newName(nullptr, blank, false, Registry(), station_->Module, false);
  // Another person in the registry already has this name, yet Verify passes and Apply stores it:
  // the local list alone does not refuse a duplicate here.
  newName.Edit->setText(QStringLiteral("stored"));
  EXPECT_TRUE(newName.Verify(true));
  newName.Apply();
  EXPECT_EQ(blank->GetUserName(), "stored");
}

TEST_F(PersonElementsTest, PasswordsNeedFourCharactersAndTheEditStartsEmpty) {
  auto p = Person("PW");
  TNorvanePersonDialogPasswordElement password(nullptr, p, false);
  EXPECT_EQ(password.Edit->echoMode(), QLineEdit::Password);
  // Text is put in first so that Restore has something to remove; an edit that was empty anyway
  // would prove nothing.
  password.Edit->setText(QStringLiteral("old text"));
  password.Restore();
  EXPECT_TRUE(password.Password().isEmpty());
  // Three characters are one too few and four are just enough, so the two checks enclose the
  // limit. The second also has to lower the error frame that the first one raised.
  password.Edit->setText(QStringLiteral("abc"));
  EXPECT_FALSE(password.Verify(true));
  EXPECT_TRUE(password.ErrorFrame->IsErrorShown());
  password.Edit->setText(QStringLiteral("abcd"));
  EXPECT_TRUE(password.Verify(true));
  EXPECT_FALSE(password.ErrorFrame->IsErrorShown());
}

struct TEmailCase {
  const char* Name;
  const char* Address;
  bool Valid;
};

class EmailTest : public ::testing::TestWithParam<TEmailCase> {};

TEST_P(EmailTest, AddressesMatchThePatternAsAWhole) {
  EXPECT_EQ(NorvanePersonDialog_IsValidEmail(QString::fromUtf8(GetParam().Address)), GetParam().Valid);
}

// An IPv4 part ends at 255, so 256 fails; dots may not lead or follow one another in the local
// part, and the top level needs more than one letter. The address ending in a stray angle bracket
// contains a good one but still fails, because nothing may be left over.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmailTest,
    ::testing::Values(TEmailCase{"Plain", "ann.lee@example.com", true},
                      TEmailCase{"DomainWithoutDot", "ann@example", false},
                      TEmailCase{"DisplayNameAndAngleBrackets", "Ann Lee <ann@example.com>", true},
                      TEmailCase{"QuotedDisplayName", "\"Lee, Ann\" <ann@example.com>", true},
                      TEmailCase{"BracketedIPv4", "ann@[192.168.10.1]", true},
                      TEmailCase{"IPv4OutOfRange", "ann@[192.168.10.256]", false},
                      TEmailCase{"OpeningAngleWithoutClosing", "Ann <ann@example.com", false},
                      TEmailCase{"ClosingAngleWithoutOpening", "ann@example.com>", false},
                      TEmailCase{"LeadingDot", ".ann@example.com", false},
                      TEmailCase{"DoubleDot", "ann..lee@example.com", false},
                      TEmailCase{"LabelEndingInHyphen", "ann@example-.com", false},
                      TEmailCase{"OneLetterTopLevel", "ann@example.c", false},
                      TEmailCase{"QuotedLocalPart", "\"ann lee\"@example.com", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PersonElementsTest, EmailElementAcceptsEmptyAndValidAddressesOnly) {
  auto p = Person("EM");
  TNorvanePersonDialogEmailElement email(nullptr, p, false);
  email.Edit->clear();
  EXPECT_TRUE(email.Verify(true));
  email.Edit->setText(QStringLiteral("ann@example"));
  EXPECT_FALSE(email.Verify(true));
  EXPECT_TRUE(email.ErrorFrame->IsErrorShown());
}

TEST_F(PersonElementsTest, ColourListMarksTheOwnAndUsedColoursAndPreselectsTheFirstFreeIndex) {
  auto own = Person("OW");
  own->SetColor(ColorOfEntry(5));
  Person("U2")->SetColor(ColorOfEntry(2));
  Person("U3")->SetColor(ColorOfEntry(3));
  Person("IX")->SetColor(7);  // an index, not a colour of its own
  TNorvaneUsedColors used;
  NorvanePersonDialog_AddUsedColors(Registry(), used);
  // Entries 5, 2 and 3 count. The 7 of IX does not, and neither do the deleted persons from SetUp.
  EXPECT_EQ(used.size(), 3u);

  TNorvanePersonDialogColorSelectElement colour(nullptr, own, false, used);
  ASSERT_EQ(colour.ComboBox->count(), 64);
  EXPECT_EQ(colour.TextLabel->text(), QStringLiteral("Color"));
  // The person's own colour is among the used ones too, but its entry is marked as default and not
  // as used.
  EXPECT_EQ(colour.ComboBox->itemText(5), QStringLiteral("5 (default)"));
  EXPECT_EQ(colour.ComboBox->itemText(2), QStringLiteral("2 (used)"));
  EXPECT_EQ(colour.ComboBox->itemText(7), QStringLiteral("7"));
  // Before Restore the first free index is selected, counting from 1: entry 0 is unused as well
  // and still passed over. Restore then moves to entry 5, the person's own colour.
  EXPECT_EQ(colour.ComboBox->currentIndex(), 1);
  colour.Restore();
  EXPECT_EQ(colour.ComboBox->currentIndex(), 5);
  EXPECT_EQ(colour.SelectedColor().rgba(), ColorOfEntry(5));

  colour.ComboBox->setCurrentIndex(9);
  colour.Apply();
  EXPECT_EQ(own->GetColor(), static_cast<int64_t>(ColorOfEntry(9)));
}

TEST_F(PersonElementsTest, WithIndicesOneToSeventyTakenTheListRunsToTheFirstFreeOne) {
  TNorvaneUsedColors used;
  for (int i = 1; i <= 70; ++i) used.insert(ColorOfEntry(i));
  auto p = Person("NN");
  TNorvanePersonDialogColorSelectElement colour(nullptr, p, false, used);
  // The list in the test before had 64 entries, 0 to 63. With 1 to 70 taken the first free index
  // is 71, so the list has to grow to 72 entries, 0 to 71.
  EXPECT_EQ(colour.ComboBox->count(), 72);
  EXPECT_EQ(colour.ComboBox->currentIndex(), 71);
  EXPECT_EQ(colour.ComboBox->itemText(0), QStringLiteral("0"));
  EXPECT_EQ(colour.ComboBox->itemText(70), QStringLiteral("70 (used)"));
}

TEST_F(PersonElementsTest, AColourThatNoEntryHasStaysInTheSwatchAndIsKept) {
  auto p = Person("XC");
  p->SetColor(0xFF123456);
  TNorvanePersonDialogColorSelectElement colour(nullptr, p, false, {});
  colour.Restore();
  // No entry matches, so the preselected free entry must not stay selected; otherwise Apply would
  // overwrite the person's colour with it.
  EXPECT_EQ(colour.ComboBox->currentIndex(), -1);
  EXPECT_EQ(colour.SelectedColor().rgba(), 0xFF123456u);
  colour.Apply();
  EXPECT_EQ(p->GetColor(), 0xFF123456);
}

TEST_F(PersonElementsTest, ARowWithoutAColourKeepsTheFreeColourItShows) {
  auto blank = Registry().GetDummyPersonItem();
  TNorvanePersonDialogColorSelectElement colour(nullptr, blank, false, {});
  // There is no colour to restore, so the preselected entry 1 stays and Apply writes its colour,
  // unlike a stored colour that no entry matches.
  colour.Restore();
  EXPECT_EQ(colour.ComboBox->currentIndex(), 1);
  colour.Apply();
  EXPECT_EQ(blank->GetColor(), static_cast<int64_t>(ColorOfEntry(1)));
}

TEST_F(PersonElementsTest, CostListIsSortedCheapestFirstAndPreselectsTheCheapest) {
  auto senior = Cost("Senior", 120);
  auto junior = Cost("Junior", 60);
  auto apprentice = Cost("Apprentice", 60);
  auto gone = Cost("Gone", 10);
  // At 10 this would be the cheapest entry, so the count of three and the first place show that
  // deleted costs are left out.
  gone->SetIsDeleted(true);
  auto p = Person("CO");
  p->SetHourCostId(0);

  // The last argument is the id of a cost to leave out. With 0 all three are listed, while the
  // second element below passes the junior's id and lists two.
  TNorvanePersonDialogCostElement cost(nullptr, Registry(), p, false, 0);
  EXPECT_EQ(cost.TextLabel->text(), QStringLiteral("Cost / h"));
  ASSERT_EQ(cost.ComboBox->count(), 3);
  // The amount as the settings write currency values (symbol before or after it).
  auto entry = [](const char* category, float amount) {
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(category),
                                         QString::fromStdString(FormatCurrencyValue(true, amount)));
  };
  // Apprentice and Junior both cost 60; Apprentice comes first, as in the alphabet, although it
  // was created after Junior.
  EXPECT_EQ(cost.ComboBox->itemText(0), entry("Apprentice", 60));
  EXPECT_EQ(cost.ComboBox->itemText(1), entry("Junior", 60));
  EXPECT_EQ(cost.ComboBox->itemText(2), entry("Senior", 120));
  cost.Restore();
  EXPECT_EQ(cost.ComboBox->currentIndex(), 0);
  ASSERT_TRUE(cost.Verify(true));
  cost.Apply();
  EXPECT_EQ(p->GetHourCostId(), apprentice->GetHourCostId());

  p->SetHourCostId(senior->GetHourCostId());
  cost.Restore();
  EXPECT_EQ(cost.SelectedCost(), senior);

  TNorvanePersonDialogCostElement others(nullptr, Registry(), nullptr, false, junior->GetHourCostId());
  ASSERT_EQ(others.ComboBox->count(), 2);
  EXPECT_NE(others.CostAt(0), junior);
  EXPECT_NE(others.CostAt(1), junior);
  others.Restore();
  others.Apply();  // no person: nothing to do
  EXPECT_EQ(others.SelectedCost(), apprentice);
}

TEST_F(PersonElementsTest, FlagElementsBindTheirOwnFlagAndReadOnlyDisablesTheBox) {
  auto p = Person("FL");
  // Neighbouring flags get opposite values, so an element bound to the flag next to its own would
  // show the wrong state.
  p->SetDeveloper(false);
  p->SetManager(true);
  p->SetAdmin(false);
  p->SetTeam(true);
  p->SetVacant(false);
  p->SetRegular(true);
  TNorvanePersonDialogDeveloperElement developer(nullptr, p, false);
  TNorvanePersonDialogManagerElement manager(nullptr, p, true);
  TNorvanePersonDialogAdminElement admin(nullptr, p, false);
  TNorvanePersonDialogTeamElement team(nullptr, p, false);
  TNorvanePersonDialogVacantElement vacant(nullptr, p, false);
  TNorvanePersonDialogRegularElement regular(nullptr, p, false);
  EXPECT_EQ(admin.TextLabel->text(), QStringLiteral("Administrator"));
  EXPECT_FALSE(manager.CheckBox->isEnabled());
  EXPECT_TRUE(developer.CheckBox->isEnabled());
  const std::vector<std::pair<QCheckBox*, bool>> shown = {{developer.CheckBox, false}, {manager.CheckBox, true},
                                                          {admin.CheckBox, false},     {team.CheckBox, true},
                                                          {vacant.CheckBox, false},    {regular.CheckBox, true}};
  for (const auto& [box, value] : shown) EXPECT_EQ(box->isChecked(), value) << box->parent()->objectName().toStdString();

  // Every box now differs from its flag, and only three elements apply. Developer, admin and
  // vacant turn true; team and regular must stay true although their boxes are clear, so one
  // element's Apply does not write another's flag.
  for (const auto& [box, value] : shown) box->setChecked(!value);
  developer.Apply();
  admin.Apply();
  vacant.Apply();
  EXPECT_TRUE(p->GetDeveloper());
  EXPECT_TRUE(p->GetAdmin());
  EXPECT_TRUE(p->GetVacant());
  // Not applied yet.
  EXPECT_TRUE(p->GetTeam());
  EXPECT_TRUE(p->GetRegular());
}

}  // namespace
}  // namespace quillon
