/*
 * Connects the Persons table to the shared reference-table code and builds the query that exports
 * one person's data. The description holds four creation steps, a second version of them for the
 * demo database, the rights per level and the column accessors; the constructor passes it to the
 * base class. NewItem inserts a person with initials alone, then gives the row in memory the
 * values that the table's defaults gave the stored one. Rates live in HourCost, which Persons
 * refers to and the export query joins.
 */
#include "model/reference/NorvanePersons.h"

#include <utility>

namespace quillon {

template class TNorvaneTableData<TNorvanePersonsItem>;
template class TNorvaneReferenceTableData<TNorvanePersonsItem>;

namespace {

using PersonRow = TNorvanePersonsItem;

TNorvaneTableDescription<PersonRow> PersonsDescription() {
  using C = TNorvaneColumns<PersonRow>;
  // The steps build on each other, so their order matters. The second adds Imaginary and only then
  // inserts a person who uses it; the fourth widens the Colour column added by the second to 64
  // bits, matching the int64_t in the item. Initials is NOT NULL, so each insert has to supply it.
  std::vector<std::vector<std::string>> full = {
      {
          "CREATE TABLE IF NOT EXISTS quillon.Persons(",
          "\tPersonId\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
          "\tFirstName\tTEXT,",
          "\tLastName\tTEXT,",
          "\tInitials\tTEXT NOT NULL,",
          "\tEMail\t\tTEXT,",
          "\tNotes\t\tTEXT,",
          "\tDeveloper\tBOOL DEFAULT TRUE,",
          "\tAvailability\tFLOAT DEFAULT 1.0,",
          "\tHourCostId\tINTEGER REFERENCES HourCost (HourCostId) ON DELETE RESTRICT,",
          "\tRegular\t\tBOOL DEFAULT TRUE,",
          "\tVacant\t\tBOOL DEFAULT FALSE,",
          "\tTeam\t\tBOOL DEFAULT FALSE,",
          "\tToDoNotes\tTEXT",
          ");",
      },
      {
          "ALTER TABLE quillon.Persons",
          "  ADD COLUMN Imaginary\t    BOOL DEFAULT FALSE,",
          "  ADD COLUMN Colour\t        INTEGER;",
          "INSERT INTO quillon.Persons (FirstName, LastName, Initials, Developer, Imaginary) VALUES  ('Someone', "
          "'Imaginary', 'I',   true,      true);",
      },
      {
          "ALTER TABLE quillon.Persons",
          "  ADD COLUMN Manager  \t    BOOL DEFAULT FALSE,",
          "  ADD COLUMN Admin    \t    BOOL DEFAULT FALSE,",
          "  ADD COLUMN UserName       TEXT;",
      },
      {
          "ALTER TABLE quillon.Persons",
          "  ALTER COLUMN Colour SET DATA TYPE bigint;",
      },
  };
  // Only the first step is derived from full; the others are written out because SQLite's ALTER
  // TABLE adds one column per statement. Colour is created as bigint at once, so the fourth step
  // has nothing to do, and its empty entry keeps both lists at four steps.
  std::vector<std::vector<std::string>> demo = {
      NorvaneReferenceDemoSteps({full[0]})[0],
      {
          "ALTER TABLE Persons  ADD COLUMN Imaginary\t    BOOL DEFAULT FALSE;",
          "ALTER TABLE Persons  ADD COLUMN Colour\t        bigint;",
          "INSERT INTO Persons (FirstName, LastName, Initials, Developer, Imaginary) VALUES  ('Someone', "
          "'Imaginary', 'I',   true,      true);",
      },
      {
          "ALTER TABLE Persons  ADD COLUMN Manager  \t    BOOL DEFAULT FALSE;",
          "ALTER TABLE Persons  ADD COLUMN Admin    \t    BOOL DEFAULT FALSE;",
          "ALTER TABLE Persons  ADD COLUMN UserName       TEXT;",
      },
      {},
  };
  // Users and managers: every column but the rights, the login name and the rate.
  const std::string limited =
      "SELECT, UPDATE (FirstName, LastName, Initials, EMail, Notes, Developer, Availability, Regular, Vacant, Team, "
      "Imaginary, Colour, ToDoNotes)";
  // Neither INSERT nor DELETE is in the limited rights, so adding a person takes a higher level.
  // Of the 17 columns in the UPDATE, limited covers 13.
  auto d = NorvaneReferenceDescription<PersonRow>(
      "Persons", "TNorvanePersonsData", "PersonId", "PersonID", {"", limited, limited},
      "UPDATE quillon.Persons SET FirstName = :P0, LastName = :P1,  Initials = :P2,  EMail = :P3,  Notes = :P4,  "
      "Developer = :P5,  Availability = :P6,  HourCostId = :P7,  Regular = :P8,  Vacant = :P9,  Team = :P10,  "
      "Imaginary = :P11,  Colour = :P12,  Manager = :P13,  Admin = :P14,  UserName = :P15,  ToDoNotes = :P16  "
      "WHERE PersonID = :P17;",
      std::move(full), std::move(demo));
  d.Columns = {
      C::Text("FirstName", &PersonRow::SetFirstName, &PersonRow::GetFirstName),
      C::Text("LastName", &PersonRow::SetLastName, &PersonRow::GetLastName),
      C::Text("Initials", &PersonRow::SetInitials, &PersonRow::GetInitials),
      C::Text("EMail", &PersonRow::SetEMail, &PersonRow::GetEMail),
      C::MultiLineText("Notes", &PersonRow::SetNotes, &PersonRow::GetNotes),
      C::Boolean("Developer", &PersonRow::SetDeveloper, &PersonRow::GetDeveloper),
      C::Float("Availability", &PersonRow::SetAvailability, &PersonRow::GetAvailability),
      C::Reference("HourCostId", &PersonRow::SetHourCostId, &PersonRow::GetHourCostId),
      C::Boolean("Regular", &PersonRow::SetRegular, &PersonRow::GetRegular),
      C::Boolean("Vacant", &PersonRow::SetVacant, &PersonRow::GetVacant),
      C::Boolean("Team", &PersonRow::SetTeam, &PersonRow::GetTeam),
      C::Boolean("Imaginary", &PersonRow::SetImaginary, &PersonRow::GetImaginary),
      C::LargeInt("Colour", &PersonRow::SetColor, &PersonRow::GetColor),
      C::Boolean("Manager", &PersonRow::SetManager, &PersonRow::GetManager),
      C::Boolean("Admin", &PersonRow::SetAdmin, &PersonRow::GetAdmin),
      C::Text("UserName", &PersonRow::SetUserName, &PersonRow::GetUserName),
      // A person without a stored colour gets the generated colour of its own id.
      C::ReadStep("ColourDefault",
                  [](PersonRow& row, const db::Query&, const TNorvaneReadOptions&) {
                    // Person 7 with colour 0 gets colour 7. Since 0 counts as no colour, it can't
                    // be kept as a chosen one.
                    if (row.GetColor() == 0) row.SetColor(row.GetPersonID());
                  }),
      C::Text("ToDoNotes", &PersonRow::SetToDoNotes, &PersonRow::GetToDoNotes),
  };
  d.Id = &PersonRow::GetPersonID;
  return d;
}

}  // namespace

TNorvanePersonsData::TNorvanePersonsData(db::Query& q) : TNorvaneReferenceTableData(q, PersonsDescription()) {}

std::shared_ptr<INorvanePersonsItem> TNorvanePersonsData::NewItem(const std::string& initials) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.Persons(Initials) VALUES (:P1) RETURNING PersonId;",
      "",
      "INSERT INTO Persons(Initials) VALUES (:P1);",
  };
  const int32_t id = InsertRow(kInsert, {db::Value(initials)}, 0);
  std::shared_ptr<TNorvanePersonsItem> row = AddRow(id);
  // Sets Availability to 1.0, the column's default, since the item itself starts at 0.
  row->InitNew(initials);
  // Developer and Regular default to TRUE in the table but start false in the item. Without these
  // two calls, the new row would differ from the stored one. The colour stays 0 here until a later
  // read replaces it with the id.
  row->SetDeveloper(true);
  row->SetRegular(true);
  return row;
}

// Returns the query text without running it. The LEFT JOIN keeps a person who has no rate, with
// costcategory and hourcost as NULL. In PostgreSQL both tables get the schema prefix, so user 7
// gives "FROM quillon.Persons LEFT JOIN quillon.HourCost" and "WHERE personid = 7;". The number is
// an int32_t, so it adds nothing but digits and perhaps a minus sign.
std::string TNorvanePersonsData::GetExportUserDataSQL(int32_t user) const {
  const std::string prefix = GetDialect() == db::Dialect::PostgreSQL ? "quillon." : "";
  return std::string("SELECT personid, firstname, lastname, initials, username, email, developer, manager, admin, "
                     "regular, colour, costcategory, hourcost ") +
         " FROM " + prefix + "Persons" + " LEFT JOIN " + prefix + "HourCost" + " on " + "HourCost" +
         ".hourcostid = " + "Persons" + ".hourcostid " + " WHERE personid = " + std::to_string(user) + ";";
}

// The second argument is unnamed because it plays no part in the read; the result of
// ReadWholeTable is passed on as it is.
int32_t TNorvanePersonsData::ReadProjectData(db::Query& q, int32_t) {
  return ReadWholeTable(q);
}

}  // namespace quillon
