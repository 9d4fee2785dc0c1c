// The rule rows and their list on the sample portfolio (a real SQLite registry): the date edits
// keep A before B, typed values reach the rule, the type lists, the order with the gap before old
// rules, rights, deletion and a save read back by a second registry (PostgreSQL and SQLite).

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <cmath>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "model/work/TNorvaneWorkScheduleRuleType.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/WorkScheduleDates.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/MessageService.h"

namespace quillon::test {
namespace {

// Fills the rule list from the sample registry, finds a rule's row by its id and works on the row
// as a user would, then checks the rule object behind it. An edit changes the rule at once and
// marks it as updated, which means not yet saved; saving writes it to the database and clears the
// mark. Populate builds the rows for one person, or the general ones for 0, and settles what the
// current login may edit. Therefore tests that change the login populate again and look up their
// rows anew. The last test saves with one registry and reads with another.
class WorkScheduleListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentLogin();
        // The service login may edit the lists used here; the test about rights logs in as a
        // person instead.
        SetCurrentLogin("service", "sample", true);
        messages_ = std::make_shared<TScriptedMessageService>();
        TQuillonMessageService::Install(messages_);
        host_.resize(620, 700);
        list_ = new TQuillon_WorkSchedulePopulation(&host_, station_.Station->Registry, &host_);
        header_.resize(600, 47);
        // The headers live in a widget of their own outside the scrolled rows, so the visibility
        // of the clean-up button is later asked relative to header_.
        list_->AddHeadersTo(&header_);
        host_.show();
    }
    void TearDown() override
    {
        TQuillonMessageService::Install(nullptr);
        ClearCurrentLogin();
    }
    TNorvaneDataRegistry& Registry() { return station_.Registry(); }
    std::shared_ptr<INorvanePersonsItem> Person(const std::string& Initials)
    {
        for (const auto& p : Registry().GetPersonsList()) {
            if (p->GetInitials() == Initials)
                return p;
        }
        return nullptr;
    }
    // Needs an existing person, since P is dereferenced. Rows already built keep the rights of the
    // earlier login until the list is populated again.
    void LoginAs(const std::shared_ptr<INorvanePersonsItem>& P)
    {
        ClearCurrentLogin();
        SetCurrentLogin(P->GetUserName(), "sample", false);
        SetCurrentUser(P);
    }
    // A null person makes a general rule. The rule exists in the registry only; a list shows it
    // after the next Populate.
    std::shared_ptr<INorvaneScheduleRuleItem> NewRule(const std::shared_ptr<INorvanePersonsItem>& P, int Type,
                                                      TDateTime A, TDateTime B, int DoW = 0)
    {
        auto rule = Registry().NewScheduleRuleItem(P, Type);
        rule->SetConditionDateA(A);
        rule->SetConditionDateB(B);
        rule->SetConditionDoW(DoW);
        rule->SetName("Test " + std::to_string(Type));
        return rule;
    }
    // Jumps a running height animation to its end, so RowHeight can be compared with its final
    // value without waiting.
    static void FinishAnimation(TQuillon_WorkScheduleElement* Row)
    {
        QVariantAnimation* ani = Row->HeigthAnimation();
        if (ani->state() == QAbstractAnimation::Running)
            ani->setCurrentTime(ani->duration());
    }

    SampleDataWorkstation station_;
    std::shared_ptr<TScriptedMessageService> messages_;
    QScrollArea host_;
    QWidget header_;
    TQuillon_WorkSchedulePopulation* list_ = nullptr;
};

TEST_F(WorkScheduleListFixture, MovingDateAPastDateBMovesBAlongAndBackwards)
{
    const auto person = Person("SB");
    ASSERT_TRUE(person);
    const TDateTime today = Today();
    const auto rule = NewRule(person, int(TNWS_LEAVE_VACATION), today + 10, today + 12);
    list_->Populate(person->GetPersonID());
    TQuillon_WorkScheduleElement* row = list_->FindEntry(rule->GetScheduleRuleId());
    ASSERT_NE(row, nullptr);

    // The rule runs from day 10 to day 12. Moving A to day 20 would put it behind B, so B is
    // raised to 20 as well.
    row->DateEditA()->setDate(WorkScheduleQDate(today + 20));
    EXPECT_EQ(rule->GetConditionDateA(), today + 20);
    EXPECT_EQ(rule->GetConditionDateB(), today + 20) << "date B follows A";

    // The other way round: B moves to day 5, before A at 20, so A is pulled back to 5 and the rule
    // covers a single day.
    row->DateEditB()->setDate(WorkScheduleQDate(today + 5));
    EXPECT_EQ(rule->GetConditionDateA(), today + 5) << "date A follows B back";
    EXPECT_EQ(rule->GetConditionDateB(), today + 5);
    EXPECT_TRUE(rule->GetIsUpdated());
    // The row has one action button whose role changes; an unsaved edit turns it into the save
    // button.
    EXPECT_EQ(row->CurrentButtonRole(), TQuillon_WorkScheduleElement::ButtonRole::Save);
}

TEST_F(WorkScheduleListFixture, TypedValuesReachTheRuleThroughTheRow)
{
    const TDateTime today = Today();
    const auto shortDay = NewRule(nullptr, int(TNWS_SHORTDAY), today + 3, today + 3);
    const auto team = Person("RF");
    team->SetTeam(true);
    // The zeros stand for no dates: a base modifier is created without a period here.
    const auto modifier = NewRule(team, int(TNWS_BASEMODIFIER), 0, 0);
    list_->Populate(0);
    TQuillon_WorkScheduleElement* row = list_->FindEntry(shortDay->GetScheduleRuleId());
    ASSERT_NE(row, nullptr);
    struct Typed {
        const char* Text;
        float Expected;
    };
    // Tried in this order on the same rule. 7:30 is read as hours and minutes and gives 7.5; 0.5
    // is raised to the minimum of 1; unreadable text gives 1, which is also what the entry before
    // it left; 30 is cut to the 24 hours of a day.
    for (const Typed& t : {Typed{"7:30", 7.5F}, Typed{"0.5", 1.0F}, Typed{"nonsense", 1.0F}, Typed{"30", 24.0F}}) {
        row->EffectEdit()->setText(QString::fromLatin1(t.Text));
        // setText alone does not apply the value; OnApplyEdit does what leaving the field would
        // do.
        row->OnApplyEdit(row->EffectEdit());
        EXPECT_FLOAT_EQ(shortDay->GetEffect(), t.Expected) << t.Text;
    }
    EXPECT_EQ(row->EffectUnitLabel()->text(), QStringLiteral("h"));
    EXPECT_EQ(row->EffectLabel()->text(), QStringLiteral("is"));

    // The list now holds the team's rows, so the row of the short day is not used any more.
    list_->Populate(team->GetPersonID());
    TQuillon_WorkScheduleElement* teamRow = list_->FindEntry(modifier->GetScheduleRuleId());
    ASSERT_NE(teamRow, nullptr);
    // The same field has another unit and other limits here: 150 would be cut to 24 in the hours
    // field above.
    teamRow->EffectEdit()->setText(QStringLiteral("150"));
    teamRow->OnApplyEdit(teamRow->EffectEdit());
    EXPECT_FLOAT_EQ(modifier->GetEffect(), 150.0F) << "a team may have more than 100 %";
    EXPECT_EQ(teamRow->EffectUnitLabel()->text(), QStringLiteral("%"));
}

TEST_F(WorkScheduleListFixture, TypeListsOfferGeneralAndPersonalTypesWithoutWorkFromHome)
{
    list_->Populate(0);
    // The date 0 asks for the default, which is today, as checked below.
    TQuillon_WorkScheduleElement* general = list_->AddNew(int(TNWS_HOLIDAY), 0);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->TypeCombo()->count(), 7);
    EXPECT_EQ(general->RuleItem()->GetName(), "New");
    EXPECT_EQ(general->RuleItem()->GetConditionDateA(), Today());
    EXPECT_TRUE(general->IsSelected());
    EXPECT_EQ(list_->PopulationElements().front(), general) << "a new rule comes first";

    const auto person = Person("JH");
    list_->Populate(person->GetPersonID());
    TQuillon_WorkScheduleElement* personal = list_->AddNew(int(TNWS_LEAVE_VACATION), Today() + 40);
    ASSERT_NE(personal, nullptr);
    ASSERT_EQ(personal->TypeCombo()->count(), 12);
    // Index 11 is the last of the twelve entries. The type is read from the item data, as the
    // position in the combo is not the type number.
    EXPECT_EQ(personal->TypeCombo()->itemData(11).toInt(), int(TNWS_END));
    EXPECT_EQ(personal->RuleItem()->GetConditionDateA(), Today() + 40) << "a later date is taken";
    // Choosing another type through the combo stores it.
    personal->TypeCombo()->setCurrentIndex(0);
    // The new rule was a vacation, so choosing index 0 is a real change and makes the combo signal
    // it.
    EXPECT_EQ(personal->RuleItem()->GetRuleType(), int(TNWS_BASEMODIFIER));
}

TEST_F(WorkScheduleListFixture, OutdatedRulesComeLastAfterAGapAndWorkFromHomeIsNeverListed)
{
    const auto person = Person("MK");
    const TDateTime today = Today();
    const auto old = NewRule(person, int(TNWS_LEAVE_VACATION), today - 30, today - 20);
    const auto coming = NewRule(person, int(TNWS_LEAVE_VACATION), today + 30, today + 40);
    // Dated tomorrow, so it is missing from the list because of its type and not because it is
    // outdated.
    const auto home = NewRule(person, int(TNWS_WORKFROMHOME), today + 1, today + 1);
    list_->Populate(person->GetPersonID());
    EXPECT_EQ(list_->FindEntry(home->GetScheduleRuleId()), nullptr);
    const auto& rows = list_->PopulationElements();
    ASSERT_FALSE(rows.empty());
    // This row is the last one and, by the next check, also the first outdated one, so the person
    // has exactly one outdated rule.
    EXPECT_EQ(rows.back()->RuleItem(), old);
    EXPECT_EQ(list_->FirstOutdatedRow(), list_->FindEntry(old->GetScheduleRuleId()));
    EXPECT_NE(list_->FindEntry(coming->GetScheduleRuleId()), nullptr);
    EXPECT_EQ(list_->HeaderLabel()->text(), QStringLiteral("Work Schedule Entries for Maria Karlsson"));
    list_->Populate(0);
    EXPECT_EQ(list_->HeaderLabel()->text(), QStringLiteral("General Work Schedule Entries"));
}

TEST_F(WorkScheduleListFixture, AnotherPersonsListIsReadOnlyAndIgnoresDeletion)
{
    const auto owner = Person("OS");
    const auto other = Person("LP");
    // An administrator could edit other people's rules, and the test would then prove nothing.
    ASSERT_FALSE(other->GetAdmin());
    const auto rule = NewRule(owner, int(TNWS_LEAVE_VACATION), Today() + 5, Today() + 6);
    LoginAs(other);
    list_->Populate(owner->GetPersonID());
    TQuillon_WorkScheduleElement* row = list_->FindEntry(rule->GetScheduleRuleId());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->NoEdit());
    EXPECT_FALSE(row->NameEdit()->isEnabled());
    EXPECT_FALSE(list_->CleanUpButton()->isVisibleTo(&header_));
    // Called directly, as the button might not be offered at all; the list itself has to check the
    // right.
    list_->OnDeleteRuleClick(row);
    EXPECT_FALSE(rule->GetIsDeleted());
    // Counted after the owner's rule was made. A refused AddNew must not leave a rule behind in
    // the registry, so a null result alone would not be enough.
    const size_t before = Registry().GetScheduleRulesList().size();
    EXPECT_EQ(list_->AddNew(int(TNWS_LEAVE_VACATION), 0), nullptr) << "adding checks the right too";
    EXPECT_EQ(Registry().GetScheduleRulesList().size(), before);

    LoginAs(owner);
    // Populated again so that the rows are built with the owner's rights; the old row pointer is
    // replaced right after.
    list_->Populate(owner->GetPersonID());
    row = list_->FindEntry(rule->GetScheduleRuleId());
    EXPECT_FALSE(row->NoEdit());
    EXPECT_TRUE(list_->CleanUpButton()->isVisibleTo(&header_));
    row->OnSelect();
    EXPECT_EQ(list_->SelectedId(), rule->GetScheduleRuleId());
    list_->OnDeleteRuleClick(row);
    EXPECT_TRUE(rule->GetIsDeleted());
    // Deleting the selected rule also clears the selection, so no id of a deleted rule stays
    // selected.
    EXPECT_EQ(list_->SelectedId(), 0);
}

TEST_F(WorkScheduleListFixture, SelectingARowCollapsesTheOtherOne)
{
    const auto person = Person("EN");
    list_->Populate(person->GetPersonID());
    // A reference to the list's own rows. It can be used to the end because selecting changes the
    // rows but does not rebuild them.
    const auto& rows = list_->PopulationElements();
    ASSERT_GE(rows.size(), 2U);
    rows[0]->OnSelect();
    FinishAnimation(rows[0]);
    EXPECT_EQ(rows[0]->RowHeight(), kWorkScheduleRowExpanded);
    rows[1]->OnSelect();
    // Selecting the second row starts two animations, one closing the first row and one opening
    // the second. Both must end before the heights are compared.
    FinishAnimation(rows[0]);
    FinishAnimation(rows[1]);
    EXPECT_FALSE(rows[0]->IsSelected());
    EXPECT_EQ(rows[0]->RowHeight(), kWorkScheduleRowCollapsed);
    EXPECT_EQ(list_->SelectedElement(), rows[1]);
}

TEST_F(WorkScheduleListFixture, ClickingTheSymbolTogglesTheRowOnceAndSavingKeepsItOpen)
{
    const auto person = Person("KJ");
    const auto rule = NewRule(person, int(TNWS_LEAVE_VACATION), Today() + 3, Today() + 4);
    list_->Populate(person->GetPersonID());
    TQuillon_WorkScheduleElement* row = list_->FindEntry(rule->GetScheduleRuleId());
    ASSERT_NE(row, nullptr);
    QWidget* symbol = row->findChild<QWidget*>(QStringLiteral("iSymbol"));
    // The symbol lies inside the row, and a click can reach both. If both toggled, the row would
    // open and close again and end up unselected.
    QTest::mouseClick(symbol, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(row->IsSelected()) << "one toggle, not two";
    FinishAnimation(row);
    row->NameEdit()->setText(QStringLiteral("Renamed"));
    row->OnApplyEdit(row->NameEdit());
    // The click below saves only while the button has this role.
    ASSERT_EQ(row->CurrentButtonRole(), TQuillon_WorkScheduleElement::ButtonRole::Save);
    QTest::mouseClick(row->ActionButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(rule->GetIsUpdated());
    EXPECT_EQ(list_->SelectedId(), rule->GetScheduleRuleId()) << "the save's click does not collapse the row";
    // Refresh replaces the rows, so the row is looked up again by the rule's id. Selection has to
    // survive by id and not by pointer.
    list_->Refresh();
    TQuillon_WorkScheduleElement* again = list_->FindEntry(rule->GetScheduleRuleId());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsSelected());
    // Checked without finishing an animation: a row rebuilt as selected starts at its full height.
    EXPECT_EQ(again->RowHeight(), kWorkScheduleRowExpanded);
}

TEST_F(WorkScheduleListFixture, AFailedSaveKeepsTheRuleMarkedAndSaysSo)
{
    const auto rule = NewRule(nullptr, int(TNWS_FREEDAY), Today() + 9, Today() + 9);
    list_->Populate(0);
    TQuillon_WorkScheduleElement* row = list_->FindEntry(rule->GetScheduleRuleId());
    ASSERT_NE(row, nullptr);
    row->NameEdit()->setText(QStringLiteral("Kept"));
    row->OnApplyEdit(row->NameEdit());
    // With the table renamed, the write fails in the database itself. The first text is for
    // PostgreSQL with its schema, the second for SQLite.
    station_.Station->Exec("ALTER TABLE quillon.ScheduleRule RENAME TO schedulerule_away",
                           "ALTER TABLE ScheduleRule RENAME TO schedulerule_away");
    list_->OnSaveRuleClick(row);
    // The mark is cleared only by a successful save; clearing it earlier would lose the edit
    // without notice.
    EXPECT_TRUE(rule->GetIsUpdated()) << "the next save sends it again";
    ASSERT_EQ(messages_->Shown().size(), 1U);
    EXPECT_EQ(messages_->Shown()[0].Kind, TQuillonMessageKind::Error);
    EXPECT_EQ(row->CurrentButtonRole(), TQuillon_WorkScheduleElement::ButtonRole::Save);
    station_.Station->Exec("ALTER TABLE quillon.schedulerule_away RENAME TO ScheduleRule",
                           "ALTER TABLE schedulerule_away RENAME TO ScheduleRule");
    // With the table back, the same row saves without another edit, since the rule was still
    // marked.
    list_->OnSaveRuleClick(row);
    EXPECT_FALSE(rule->GetIsUpdated());
}

class WorkScheduleRuleSaveTest : public ::testing::TestWithParam<db::Dialect> {};

TEST_P(WorkScheduleRuleSaveTest, ASavedRuleIsReadBackByASecondRegistry)
{
    // Leaves the test before a database is set up; the SQLite case runs in any event.
    if (GetParam() == db::Dialect::PostgreSQL)
        QUILLON_SKIP_WITHOUT_POSTGRES();
    // This test does not use the list fixture, so it sets the login itself and clears it at the
    // end.
    ClearCurrentLogin();
    SetCurrentLogin("service", "test", true);
    // Declared outside the inner block because the database has to outlive the first station and
    // serve the second.
    RegistryDatabase database(GetParam());
    DispatcherScope dispatcher;
    int32_t id = 0;
    {
        // Creates the schema and is gone before the second station opens, so the rule can reach
        // that one only through the database.
        RegistryTestWorkstation first(database.Params(), RegistryTestWorkstation::TSchema::Create);
        QScrollArea host;
        // Declared after its scroll area, so the list is destroyed while the area still exists.
        TQuillon_WorkSchedulePopulation list(nullptr, first.Registry, &host);
        list.Populate(0);
        TQuillon_WorkScheduleElement* row = list.AddNew(int(TNWS_FREEDAY), Today() + 7);
        ASSERT_NE(row, nullptr);
        // Only the number is kept, as the row and its rule belong to the first station.
        id = row->RuleItem()->GetScheduleRuleId();
        row->NameEdit()->setText(QStringLiteral("Company day"));
        row->OnApplyEdit(row->NameEdit());
        list.OnSaveRuleClick(row);
        EXPECT_FALSE(row->RuleItem()->GetIsUpdated());
        // Work still running in the background has to end before the station and its registry are
        // destroyed.
        first.WaitForBackgroundWork();
    }
    RegistryTestWorkstation second(database.Params(), RegistryTestWorkstation::TSchema::Existing);
    ASSERT_TRUE(second.Registry->UpdateFromStorage(false));
    const auto read = second.Registry->GetScheduleRuleItem(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "Company day");
    EXPECT_EQ(read->GetRuleType(), int(TNWS_FREEDAY));
    // Compares whole days, so a time of day in the value read back makes no difference.
    EXPECT_EQ(std::floor(read->GetConditionDateA()), Today() + 7);
    ClearCurrentLogin();
}

INSTANTIATE_TEST_SUITE_P(Dialects, WorkScheduleRuleSaveTest,
                         ::testing::Values(db::Dialect::PostgreSQL, db::Dialect::SQLite),
                         [](const ::testing::TestParamInfo<db::Dialect>& info) { return DialectName(info.param); });

}  // namespace
}  // namespace quillon::test
