/*
 * Keeps the activities that persons have picked as favourites, on top of the shared
 * reference-table base. Reading is narrowed to the active person when one is set, and saving goes
 * through the base while its write-log categories are dropped. The class also builds the query
 * that exports a user's favourites, and inserts new ones stamped with the current time.
 */
#include "model/reference/NorvaneFavouriteAct.h"

#include <utility>

#include "core/Clock.h"

namespace quillon {

template class TNorvaneTableData<TNorvaneFavouriteActItem>;
template class TNorvaneReferenceTableData<TNorvaneFavouriteActItem>;

namespace {

using F = TNorvaneFavouriteActItem;

TNorvaneTableDescription<F> FavouriteActDescription() {
  using C = TNorvaneColumns<F>;
  // Both references cascade, so deleting a person or an activity also deletes the favourites that
  // point to it.
  std::vector<std::vector<std::string>> full = {{
      "CREATE TABLE IF NOT EXISTS quillon.FavouriteAct(",
      "\tFavId\t\tINTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY,",
      "\tPersonId\tINTEGER NOT NULL REFERENCES Persons (PersonId) ON DELETE CASCADE,",
      "\tActId\t\tINTEGER REFERENCES Activities (ActId) ON DELETE CASCADE,",
      "\tTimeSelected\tTIMESTAMP",
      ");",
  }};
  auto demo = NorvaneReferenceDemoSteps(full);
  auto d = NorvaneReferenceDescription<F>(
      "FavouriteAct", "TNorvaneFavouriteActData", "FavId", "FavId",
      {"", "SELECT, INSERT, UPDATE, DELETE", "SELECT, INSERT, UPDATE, DELETE"},
      "UPDATE quillon.FavouriteAct SET PersonId = :P0,  ActId = :P1,  TimeSelected = :P2  WHERE FavId = :P3;",
      std::move(full), std::move(demo));
  d.Columns = {
      C::Integer("PersonId", &F::SetPersonId, &F::GetPersonId),
      C::Integer("ActId", &F::SetActId, &F::GetActId),
      C::Timestamp("TimeSelected", &F::SetTimeStamp, &F::GetTimeStamp),
  };
  d.Id = &F::GetFavId;
  return d;
}

}  // namespace

TNorvaneFavouriteActData::TNorvaneFavouriteActData(db::Query& q)
    : TNorvaneReferenceTableData(q, FavouriteActDescription()) {}

int32_t TNorvaneFavouriteActData::ReadData(db::Query& q) {
  // Loaded once, so that the test and the SQL below use the same person even if it is changed
  // meanwhile.
  const int32_t person = activePerson_.load();
  // Zero or below means no active person, and everyone's favourites are read.
  if (person <= 0) return ReadWholeTable(q);
  // Only PostgreSQL gets the schema name: person 7 there gives "SELECT * FROM quillon.FavouriteAct
  // WHERE PersonId = 7;", other dialects the bare table name.
  const std::string prefix = GetDialect() == db::Dialect::PostgreSQL ? "quillon." : "";
  return ReadRows(q, "SELECT * FROM " + prefix + "FavouriteAct WHERE PersonId = " + std::to_string(person) + ";",
                  nullptr);
}

TNorvanePendingSave TNorvaneFavouriteActData::UpdateSQL(db::Query& q, bool doExecute, TNorvaneWriteLogCategories&) {
  // The base needs somewhere to put its categories; this local is discarded, so the caller's own
  // set stays untouched by saved favourites.
  TNorvaneWriteLogCategories ignored;
  return TNorvaneReferenceTableData::UpdateSQL(q, doExecute, ignored);
}

std::string TNorvaneFavouriteActData::GetExportUserDataSQL(int32_t user) const {
  const std::string prefix = GetDialect() == db::Dialect::PostgreSQL ? "quillon." : "";
  // A left join, so a favourite whose ActId is NULL is still exported, with an empty activity
  // name.
  return std::string("SELECT personid, actname, timeselected ") + "FROM " + prefix + "FavouriteAct" + "   LEFT JOIN " +
         prefix + "activities on activities.actid = " + "FavouriteAct" + ".actid " + " WHERE personid = " +
         std::to_string(user) + ";";
}

std::shared_ptr<TNorvaneFavouriteActItem> TNorvaneFavouriteActData::NewItem(int32_t personId, int32_t actId) {
  static const TNorvaneInsertStatements kInsert{
      "INSERT INTO quillon.FavouriteAct(PersonId, ActId, TimeSelected) VALUES (:P1, :P2, :P3) RETURNING FavId;",
      "",
      "INSERT INTO FavouriteAct(PersonId, ActId, TimeSelected) VALUES (:P1, :P2, :P3);",
  };
  const int32_t id =
      InsertRow(kInsert, {db::Value(personId), db::Value(actId), db::Value::FromDateTime(Now())}, 0);
  // Reached only once the insert has returned an id, so a throwing insert leaves no row in memory.
  std::shared_ptr<TNorvaneFavouriteActItem> row = AddRow(id);
  row->SetPersonId(personId);
  row->SetActId(actId);
  row->SetTimeStamp(Now());
  return row;
}

}  // namespace quillon
