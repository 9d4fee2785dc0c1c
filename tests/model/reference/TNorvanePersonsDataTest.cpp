// Persons: round trips in both dialects, the read rules (notes, colour, rate), the new row, the
// columns a save writes, and the rights the user and manager levels do not get on the real server.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "model/support/ReferenceTestDatabase.h"
#include "core/db/DatabaseError.h"

namespace quillon::test {
namespace {

// Checks the persons table object against real databases: what a save writes, what a read makes of
// the stored values, and which columns the server lets a level change. PersonsTest runs for each
// reference dialect, saving through one table object and reading back through another on its own
// connection. PersonsStatementTest looks at the SQL text of a save on SQLite before it is
// confirmed. PersonsRightsTest repeats edits of the rights columns under a PostgreSQL role holding
// only a level's grants. Throughout, a row's updated mark tells what is unsaved: an edit sets it
// and a confirmed save clears it.
class PersonsTest : public ::testing::TestWithParam<db::Dialect> {
 protected:
  void SetUp() override {
    QUILLON_SKIP_REFERENCE_DIALECT(GetParam());
    db_ = std::make_unique<ReferenceTestDatabase>(GetParam());
    tables_ = std::make_unique<ReferenceTables>(db_->MainQuery());
    db_->CreateAll(*tables_);
  }

  // The persons as another workstation reads them.
  std::shared_ptr<TNorvanePersonsItem> ReadBack(int32_t id) {
    // A connection and table object of its own, so the values come from the database and not from
    // the memory of the objects under test. An id that is not stored gives null.
    auto connection = db_->Connect();
    db::Query q(connection);
    TNorvanePersonsData other(q);
    other.ReadData(q);
    auto row = other.FindItem(id);
    if (row) {
      // Keep a copy of the values beyond the table object's life.
      auto copy = std::make_shared<TNorvanePersonsItem>(id);
      // Field by field: a column left out here would show the new item's starting value in the
      // copy, whatever the database holds.
      copy->SetFirstName(row->GetFirstName());
      copy->SetLastName(row->GetLastName());
      copy->SetInitials(row->GetInitials());
      copy->SetEMail(row->GetEMail());
      copy->SetNotes(row->GetNotes());
      copy->SetDeveloper(row->GetDeveloper());
      copy->SetAvailability(row->GetAvailability());
      copy->SetHourCostId(row->GetHourCostId());
      copy->SetRegular(row->GetRegular());
      copy->SetVacant(row->GetVacant());
      copy->SetTeam(row->GetTeam());
      copy->SetImaginary(row->GetImaginary());
      copy->SetColor(row->GetColor());
      copy->SetManager(row->GetManager());
      copy->SetAdmin(row->GetAdmin());
      copy->SetUserName(row->GetUserName());
      copy->SetToDoNotes(row->GetToDoNotes());
      return copy;
    }
    return nullptr;
  }

  // Passing true confirms the save at once, so the rows lose their updated marks;
  // PersonsStatementTest passes false and confirms by hand.
  void Save(TNorvaneWriteLogCategories& categories) {
    tables_->Persons.UpdateSQL(db_->MainQuery(), true, categories);
  }

  // Declared before tables_, so it is destroyed after the table objects that were built on its
  // main query.
  std::unique_ptr<ReferenceTestDatabase> db_;
  std::unique_ptr<ReferenceTables> tables_;
};

// NewItem already marks the row and sets Developer, Regular and an availability of 1.0. Those two
// flags keep their starting value here, while the other stored fields get values of their own
// before the save.
TEST_P(PersonsTest, NewPersonStartsChangedAndEveryColumnRoundTrips) {
  TNorvanePersonsData& persons = tables_->Persons;
  auto person = persons.NewItem("AB");
  EXPECT_TRUE(person->GetIsUpdated());
  EXPECT_TRUE(person->GetDeveloper());
  EXPECT_TRUE(person->GetRegular());
  EXPECT_DOUBLE_EQ(person->GetAvailability(), 1.0);
  EXPECT_EQ(person->GetInitials(), "AB");
  ASSERT_EQ(persons.FindItem(person->GetPersonID()), person);

  // Takes the id of a rate the new database already holds; there is no WHERE, as any rate will do.
  const int32_t rate = db_->Scalar("SELECT HourCostId FROM " + db_->Prefix() + "HourCost;").AsInt32();
  person->SetFirstName("Ada");
  person->SetLastName("Byron");
  person->SetEMail("ada@example.org");
  person->SetNotes("first\u2029second\u2028third");
  person->SetToDoNotes("keep\u2029this");
  person->SetAvailability(0.5);
  person->SetHourCostId(rate);
  person->SetVacant(true);
  person->SetTeam(true);
  person->SetImaginary(true);
  // Equal to 4281558681, above the signed 32-bit limit of 2147483647; narrowed to 32 bits on the
  // way it would come back as -13408615.
  person->SetColor(int64_t{0xFF336699});
  person->SetManager(true);
  person->SetAdmin(true);
  person->SetUserName("ada");
  person->SetSchedulerError(-2);
  TNorvaneWriteLogCategories categories;
  Save(categories);
  EXPECT_TRUE(categories.Contains(NWLC_STRUCTURAL));
  EXPECT_FALSE(person->GetIsUpdated());

  auto back = ReadBack(person->GetPersonID());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetFirstName(), "Ada");
  EXPECT_EQ(back->GetLastName(), "Byron");
  EXPECT_EQ(back->GetInitials(), "AB");
  EXPECT_EQ(back->GetEMail(), "ada@example.org");
  EXPECT_EQ(back->GetNotes(), "first\nsecond\nthird");
  EXPECT_EQ(back->GetToDoNotes(), "keep\u2029this");
  EXPECT_DOUBLE_EQ(back->GetAvailability(), 0.5);
  EXPECT_EQ(back->GetHourCostId(), rate);
  EXPECT_TRUE(back->GetDeveloper());
  EXPECT_TRUE(back->GetRegular());
  EXPECT_TRUE(back->GetVacant());
  EXPECT_TRUE(back->GetTeam());
  EXPECT_TRUE(back->GetImaginary());
  EXPECT_EQ(back->GetColor(), int64_t{0xFF336699});
  EXPECT_TRUE(back->GetManager());
  EXPECT_TRUE(back->GetAdmin());
  EXPECT_EQ(back->GetUserName(), "ada");
  EXPECT_EQ(back->GetSchedulerError(), 0);  // never stored
}

// Zero is handled at opposite ends for the two columns: a rate of 0 becomes NULL when written,
// while a colour of 0 is stored as 0 and replaced by the person's id when read.
TEST_P(PersonsTest, ColourZeroReadsAsOwnIdUnchangedAndRateZeroIsWrittenAsNull) {
  TNorvanePersonsData& persons = tables_->Persons;
  auto person = persons.NewItem("CD");
  const int32_t rate = db_->Scalar("SELECT HourCostId FROM " + db_->Prefix() + "HourCost;").AsInt32();
  person->SetHourCostId(rate);
  TNorvaneWriteLogCategories categories;
  Save(categories);
  // A real rate was stored first, so 0 is a change that the second save has to write, and the NULL
  // found below can only come from that save.
  person->SetHourCostId(0);
  Save(categories);
  const std::string where = "PersonId = " + std::to_string(person->GetPersonID());
  EXPECT_EQ(db_->Count("Persons", where + " AND HourCostId IS NULL"), 1);
  EXPECT_EQ(db_->Count("Persons", where + " AND Colour = 0"), 1);  // NewItem's colour 0 went out

  persons.ReadData(db_->MainQuery());
  // The read fills the row object already held. A person with id 2 and a stored colour of 0 now
  // has colour 2.
  EXPECT_EQ(person->GetColor(), person->GetPersonID());
  // The replaced colour must not count as an edit, or reading alone would leave rows waiting to be
  // saved.
  EXPECT_FALSE(person->GetIsUpdated());
  // Nothing changed: the save writes nothing and leaves the categories alone.
  db_->MainQuery().SetSQL("SELECT 1;");
  // Starts with one category in it, so that a save which cleared the set would be noticed as well
  // as one which added to it.
  TNorvaneWriteLogCategories untouched{NWLC_WORK};
  Save(untouched);
  EXPECT_EQ(untouched.Bits(), TNorvaneWriteLogCategories{NWLC_WORK}.Bits());
  EXPECT_EQ(db_->MainQuery().SQL(), "SELECT 1;");
}

TEST_P(PersonsTest, SchedulerErrorNeverMarksTheRow) {
  auto person = tables_->Persons.NewItem("EF");
  TNorvaneWriteLogCategories categories;
  // Saved first, because a new row is marked from the start and would hide whether
  // SetSchedulerError marks it.
  Save(categories);
  person->SetSchedulerError(1);
  EXPECT_FALSE(person->GetIsUpdated());
  EXPECT_EQ(person->GetSchedulerError(), 1);
}

// Which columns a save writes: those whose value differs from what the row was read with, the
// rights columns (Manager, Admin, UserName, HourCostId) among them only when they really changed.
struct StatementCase {
  const char* Name;
  std::function<void(INorvanePersonsItem&)> Edit;
  // Columns expected in the SET list, spelled as in the SQL. Any other column must be absent, and
  // an empty list means no statement at all.
  std::vector<std::string> Written;
};

// What counts is the value at the time of the save: setting the value already held, or changing it
// and back, writes nothing. The flag cases flip whatever the row holds, so they do not depend on
// its starting values. Name becomes part of the test name, so it must be unique and made of
// letters, digits or underscores.
const StatementCase kStatementCases[] = {
    {"ToDoNotes", [](INorvanePersonsItem& p) { p.SetToDoNotes("x"); }, {"ToDoNotes"}},
    {"NamesAndColour", [](INorvanePersonsItem& p) { p.SetFirstName("x"); p.SetColor(7); }, {"FirstName", "Colour"}},
    {"AdminSameValue", [](INorvanePersonsItem& p) { p.SetAdmin(p.GetAdmin()); p.SetNotes("n"); }, {"Notes"}},
    {"UserNameSameValue", [](INorvanePersonsItem& p) { p.SetUserName(p.GetUserName()); }, {}},
    {"Admin", [](INorvanePersonsItem& p) { p.SetAdmin(!p.GetAdmin()); }, {"Admin"}},
    {"Manager", [](INorvanePersonsItem& p) { p.SetManager(!p.GetManager()); }, {"Manager"}},
    {"UserNameAndEMail", [](INorvanePersonsItem& p) { p.SetUserName("someone"); p.SetEMail("s@x"); },
     {"EMail", "UserName"}},
    {"HourCostId", [](INorvanePersonsItem& p) { p.SetHourCostId(p.GetHourCostId() + 1); }, {"HourCostId"}},
    {"ChangedAndBack", [](INorvanePersonsItem& p) { p.SetManager(!p.GetManager()); p.SetManager(!p.GetManager()); }, {}},
};

// GoogleTest finds this overload through the type's namespace and prints the name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.Name; }

class PersonsStatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(PersonsStatementTest, WritesOnlyTheChangedColumns) {
  ReferenceTestDatabase db(db::Dialect::SQLite);
  db::Query& q = db.MainQuery();
  ReferenceTables t(q);
  db.CreateTable(t.HourCost);
  db.CreateTable(t.Persons);
  t.Persons.ReadData(q);
  // A row the new table already has. It was read, not made by NewItem, so it starts unmarked and
  // only the case's edit can lead to a write.
  auto person = t.Persons.Items().begin()->second;
  GetParam().Edit(*person);
  TNorvaneWriteLogCategories categories;
  // A marker text: if the save has nothing to write, the query must still hold it afterwards.
  q.SetSQL("SELECT 1;");
  const TNorvanePendingSave pending = t.Persons.UpdateSQL(q, false, categories);
  if (GetParam().Written.empty()) {
    EXPECT_EQ(pending.RowCount(), 0u);
    EXPECT_EQ(q.SQL(), "SELECT 1;") << "nothing to write";
    // Holds for ChangedAndBack too, although its first setter did change the value.
    EXPECT_FALSE(person->GetIsUpdated());
    return;
  }
  EXPECT_EQ(pending.RowCount(), 1u);
  EXPECT_TRUE(person->GetIsUpdated());  // not confirmed yet
  const std::vector<std::string> columns = {"FirstName", "LastName", "Initials", "EMail",  "Notes",   "Developer",
                                            "Availability", "HourCostId", "Regular", "Vacant", "Team",
                                            "Imaginary", "Colour", "Manager", "Admin", "UserName", "ToDoNotes"};
  for (const std::string& column : columns) {
    const bool expected =
        std::find(GetParam().Written.begin(), GetParam().Written.end(), column) != GetParam().Written.end();
    EXPECT_EQ(q.SQL().find(" " + column + " = :") != std::string::npos, expected) << column << " in " << q.SQL();
  }
  EXPECT_NE(q.SQL().find("WHERE PersonID = :"), std::string::npos) << q.SQL();
  // Only this clears the mark; until then the row still counts as unsaved.
  pending.Confirm();
  EXPECT_FALSE(person->GetIsUpdated());
}

INSTANTIATE_TEST_SUITE_P(Edits, PersonsStatementTest, ::testing::ValuesIn(kStatementCases),
                         [](const ::testing::TestParamInfo<StatementCase>& info) { return std::string(info.param.Name); });

TEST_P(PersonsTest, ExportStatementSelectsThePersonWithItsRate) {
  auto person = tables_->Persons.NewItem("GH");
  TNorvaneWriteLogCategories categories;
  Save(categories);
  const std::string sql = tables_->Persons.GetExportUserDataSQL(person->GetPersonID());
  const std::string p = db_->Prefix();
  // The text is compared whole, including the double spaces before FROM and WHERE. The tables
  // carry the dialect's prefix, but the ON condition uses their bare names, which PostgreSQL
  // accepts for a schema-qualified table without an alias.
  EXPECT_EQ(sql, "SELECT personid, firstname, lastname, initials, username, email, developer, manager, admin, regular, "
                 "colour, costcategory, hourcost  FROM " +
                     p + "Persons LEFT JOIN " + p +
                     "HourCost on HourCost.hourcostid = Persons.hourcostid  WHERE personid = " +
                     std::to_string(person->GetPersonID()) + ";");
  // Runs the statement as well. The person was given no rate, so it takes the LEFT JOIN to return
  // a row at all; personid is its first column.
  EXPECT_EQ(db_->Scalar(sql).AsInt32(), person->GetPersonID());
}

TEST_P(PersonsTest, DeletingAPersonTakesTheFavouritesAndARateInUseIsRefused) {
  auto person = tables_->Persons.NewItem("IJ");
  const int32_t rate = db_->Scalar("SELECT HourCostId FROM " + db_->Prefix() + "HourCost;").AsInt32();
  person->SetHourCostId(rate);
  TNorvaneWriteLogCategories categories;
  Save(categories);
  tables_->HourCost.ReadData(db_->MainQuery());
  auto rateRow = tables_->HourCost.FindItem(rate);
  EXPECT_THROW(tables_->HourCost.DeleteItem(rateRow, &db_->MainQuery()), db::DatabaseError);
  // The saved person still uses the rate, so the database refused the delete; a row marked deleted
  // here would no longer agree with what is stored.
  EXPECT_FALSE(rateRow->GetIsDeleted());

  const int32_t act = db_->InsertActivity("Write");
  tables_->Favourites.NewItem(person->GetPersonID(), act);
  EXPECT_TRUE(tables_->Persons.DeleteItem(person, &db_->MainQuery()));
  EXPECT_TRUE(person->GetIsDeleted());
  EXPECT_EQ(db_->Count("FavouriteAct"), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, PersonsTest, ::testing::ValuesIn(ReferenceDialects()), ReferenceDialectName);

// The group role of a level, made from GetPrivileges as the role set-up grants it; dropped again.
class LevelRole {
 public:
  // The role must exist before the grants. USAGE on the schema is needed too, since PostgreSQL
  // does not let a role reach a table through its table privileges alone.
  LevelRole(db::Connection& admin, const std::string& name, const std::string& privileges) : admin_(admin) {
    quoted_ = admin.QuoteIdentifier(name);
    admin_.ExecuteScript("CREATE ROLE " + quoted_ + " NOLOGIN;");
    admin_.ExecuteScript("GRANT USAGE ON SCHEMA quillon TO " + quoted_ + ";");
    admin_.ExecuteScript("GRANT " + privileges + " ON quillon.Persons TO " + quoted_ + ";");
  }
  ~LevelRole() {
    // Takes back the role's grants in this database first; PostgreSQL refuses to drop a role that
    // still holds privileges.
    admin_.ExecuteScript("DROP OWNED BY " + quoted_ + ";");
    admin_.ExecuteScript("DROP ROLE " + quoted_ + ";");
  }
  const std::string& Quoted() const { return quoted_; }

 private:
  // Not owned: the connection must outlive this object, whose destructor still runs statements on
  // it.
  db::Connection& admin_;
  std::string quoted_;
};

struct RightsCase {
  const char* Name;
  std::function<void(INorvanePersonsItem&, int32_t rate)> Edit;
};

// Each case changes one rights column to a value the plain user's row does not have, so the column
// really goes into the statement. Only ChangeRate needs the rate.
const RightsCase kRightsCases[] = {
    {"MakeAdmin", [](INorvanePersonsItem& p, int32_t) { p.SetAdmin(true); }},
    {"MakeManager", [](INorvanePersonsItem& p, int32_t) { p.SetManager(true); }},
    {"TakeUserName", [](INorvanePersonsItem& p, int32_t) { p.SetUserName("boss"); }},
    {"ChangeRate", [](INorvanePersonsItem& p, int32_t rate) { p.SetHourCostId(rate); }},
};

void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.Name; }

class PersonsRightsTest : public ::testing::TestWithParam<std::tuple<TNorvaneDataRoles, RightsCase>> {};

// Each edit is tried twice: under the level's grants, where it must fail, and at the end from the
// administrator's session, where it must be stored. In between, an ordinary edit of the same row
// must pass under the level's grants.
TEST_P(PersonsRightsTest, UserAndManagerLevelsCannotChangeRightsButCanEditTheRest) {
  QUILLON_SKIP_WITHOUT_POSTGRES();
  const auto& [level, rightsCase] = GetParam();
  ReferenceTestDatabase db(db::Dialect::PostgreSQL);
  ReferenceTables admin(db.MainQuery());
  db.CreateAll(admin);
  auto boss = admin.Persons.NewItem("BO");
  boss->SetUserName("boss");
  boss->SetAdmin(true);
  auto user = admin.Persons.NewItem("US");
  user->SetUserName("user");
  TNorvaneWriteLogCategories categories;
  admin.Persons.UpdateSQL(db.MainQuery(), true, categories);
  const int32_t rate = admin.HourCost.NewItem()->GetHourCostId();

  // Roles belong to the whole server and not to one database, so the database's name is made part
  // of the role's name to keep runs on different databases apart.
  LevelRole role(db.Connection(), "quillon_level_" + db.Scalar("SELECT current_database();").AsText(),
                 admin.Persons.GetPrivileges(level));
  auto session = db.Connect();
  db::Query q(session);
  // From here on the session has the role's privileges in place of its login's, so the table
  // object below works with just what GetPrivileges grants.
  session->ExecuteScript("SET ROLE " + role.Quoted() + ";");
  {
    TNorvanePersonsData persons(q);
    persons.ReadData(q);
    auto me = persons.FindItem(user->GetPersonID());
    ASSERT_TRUE(me);

    rightsCase.Edit(*me, rate);
    EXPECT_THROW(persons.UpdateSQL(q, true, categories), db::DatabaseError);
    EXPECT_TRUE(me->GetIsUpdated());  // a failed save keeps the marks

    // What the program lets the user level edit still saves under the same grants.
    persons.ReadData(q);
    // The read just before put the stored values back over the refused edit; otherwise this save
    // would send the rights column again and fail too.
    me->SetToDoNotes("call the boss");
    me->SetFirstName("Usha");
    me->SetColor(5);
    // Sets the value already held. PostgreSQL checks the privilege for each column named in SET,
    // even if its value stays the same, so the save passes only because Admin is left out.
    me->SetAdmin(me->GetAdmin());
    persons.UpdateSQL(q, true, categories);
    EXPECT_FALSE(me->GetIsUpdated());
  }
  session->ExecuteScript("RESET ROLE;");

  const std::string where = "PersonId = " + std::to_string(user->GetPersonID());
  EXPECT_EQ(db.Count("Persons", where + " AND NOT Admin AND NOT Manager AND UserName = 'user' AND HourCostId IS NULL"), 1);
  EXPECT_EQ(db.Count("Persons", where + " AND ToDoNotes = 'call the boss' AND FirstName = 'Usha'"), 1);
  EXPECT_EQ(db.Count("Persons", "Admin"), 1);  // the boss only

  // The administrator level changes rights.
  admin.Persons.ReadData(db.MainQuery());
  rightsCase.Edit(*admin.Persons.FindItem(user->GetPersonID()), rate);
  admin.Persons.UpdateSQL(db.MainQuery(), true, categories);
  // The earlier condition negated: at least one rights column now differs. After ChangeRate, for
  // example, HourCostId IS NULL is false, which makes the bracket false and the whole condition
  // true.
  EXPECT_EQ(db.Count("Persons", where + " AND NOT (NOT Admin AND NOT Manager AND UserName = 'user' AND HourCostId IS NULL)"), 1);
}

// Two levels by four edits give eight tests, with names such as UserMakeAdmin and
// ManagerChangeRate.
INSTANTIATE_TEST_SUITE_P(Levels, PersonsRightsTest,
                         ::testing::Combine(::testing::Values(NDROLE_USER, NDROLE_MANAGER),
                                            ::testing::ValuesIn(kRightsCases)),
                         [](const ::testing::TestParamInfo<std::tuple<TNorvaneDataRoles, RightsCase>>& info) {
                           return std::string(std::get<0>(info.param) == NDROLE_USER ? "User" : "Manager") +
                                  std::get<1>(info.param).Name;
                         });

}  // namespace
}  // namespace quillon::test
