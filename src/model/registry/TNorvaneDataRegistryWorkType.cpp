// Deleting a work type: its references move to a replacement and the row goes, as one transaction.

#include <exception>

#include "core/LogPrint.h"
#include "core/db/Connection.h"
#include "model/plan/TNorvaneActData.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/work/TNorvaneFutureData.h"
#include "model/work/TNorvaneReportedData.h"

namespace quillon {

void TNorvaneDataRegistry::ReplaceAndDeleteWorkType(const std::shared_ptr<INorvaneWorkTypeItem>& WorkType,
                                                    int32_t NewWorkType) {
  if (!WorkType) return;
  TNorvaneRegistryTables& t = Tables();
  const int32_t oldWorkType = WorkType->GetWorkTypeId();
  const bool wasDeleted = WorkType->GetIsDeleted();
  // Every statement runs on the main query, so one transaction on its connection covers them all.
  db::Connection& connection = t.ADM->GetQuery().GetConnection();
  connection.StartTransaction();
  try {
    t.NorvaneReportedData->ReplaceWorkType(oldWorkType, NewWorkType);
    t.NorvaneFutureData->ReplaceWorkType(oldWorkType, NewWorkType);
    t.NorvaneActData->ReplaceWorkType(oldWorkType, NewWorkType);
    t.NorvaneWorkTypeData->DeleteItem(WorkType, &t.ADM->GetQuery());
    connection.Commit();
  } catch (const std::exception& e) {
    LogPrint(std::string("ReplaceAndDeleteWorkType: rolled back: ") + e.what(), LogPrintLevel_Error);
    try {
      connection.Rollback();
    } catch (const std::exception& rollbackError) {
      LogPrint(std::string("ReplaceAndDeleteWorkType: rollback failed: ") + rollbackError.what(), LogPrintLevel_Error);
    }
    WorkType->SetIsDeleted(wasDeleted);
    throw;
  }
  StampOn(t, {NWLC_STRUCTURAL});
}

}  // namespace quillon
