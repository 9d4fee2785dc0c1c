#include "model/registry/TNorvaneRegistryTables.h"

#include <utility>

namespace quillon {

namespace {

// Creates the object and registers it at once (with the module and in the set's list), so that
// the registration order is the order of the statements below.
template <class T, class... Args>
std::shared_ptr<T> MakeRegistered(TNorvaneRegistryTables& tables, Args&&... args) {
  auto table = std::make_shared<T>(std::forward<Args>(args)...);
  tables.ADM->RegisterData(table);
  tables.Registered.push_back(table);
  return table;
}

}  // namespace

TNorvaneRegistryTables::TNorvaneRegistryTables(std::shared_ptr<TNorvaneDataModule> Module,
                                               std::shared_ptr<TNorvaneWriteLogData> WriteLog)
    : ADM(std::move(Module)) {
  TNorvaneDataModule& m = *ADM;
  db::Query& q = m.GetQuery();
  auto& t = *this;
  // The fixed registration order: the readers and writers hand the objects out in it.
  NorvaneCategoryData = MakeRegistered<TNorvaneCategoryData>(t, q);
  NorvaneHourCostData = MakeRegistered<TNorvaneHourCostData>(t, q);
  NorvanePersonsData = MakeRegistered<TNorvanePersonsData>(t, q);
  NorvaneTempScenarioData = MakeRegistered<TNorvaneTempScenarioData>(t, q);
  NorvaneProjectsData = MakeRegistered<TNorvaneProjectsData>(t, q);
  NorvaneActGroupsData = MakeRegistered<TNorvaneActGroupsData>(t, q);
  NorvaneWorkTypeData = MakeRegistered<TNorvaneWorkTypeData>(t, q);
  NorvaneActData = MakeRegistered<TNorvaneActData>(t, q);
  NorvaneMilestonesData = MakeRegistered<TNorvaneMilestonesData>(t, q);
  NorvaneDiscRiskData = MakeRegistered<TNorvaneDiscRiskData>(t, q);
  NorvaneExtActivityData = MakeRegistered<TNorvaneExtActivityData>(t, q);
  NorvaneDependenciesData = MakeRegistered<TNorvaneDependenciesData>(t, q);
  NorvaneFutureData = MakeRegistered<TNorvaneFutureData>(t, q, m.GetConnectionPool());
  NorvaneReportedData = MakeRegistered<TNorvaneReportedData>(t, q);
  NorvaneScheduleRuleData = MakeRegistered<TNorvaneScheduleRuleData>(t, q);
  NorvaneActReportData = MakeRegistered<TNorvaneActReports>(t, q, m.GetConnectionPool());
  NorvaneRiskReportData = MakeRegistered<TNorvaneRiskReports>(t, q, m.GetConnectionPool());
  NorvaneFavouriteActData = MakeRegistered<TNorvaneFavouriteActData>(t, q);
  NorvaneConfigurationSettingsData = MakeRegistered<TNorvaneConfigurationSettingsData>(t, q);
  NorvaneProjectReportsData = MakeRegistered<TNorvaneProjectReportsData>(t, q);
  NorvaneProjectReportElementsData = MakeRegistered<TNorvaneProjectReportElementData>(t, q);
  NorvaneIntegrationDefData = MakeRegistered<TNorvaneIntegrationDefData>(t, q);
  NorvaneIntegrationInstanceData = MakeRegistered<TNorvaneIntegrationInstanceData>(t, q);
  NorvaneWriteLogData = WriteLog ? std::move(WriteLog) : std::make_shared<TNorvaneWriteLogData>(m.GetConnection());
  m.RegisterData(NorvaneWriteLogData);
  Registered.push_back(NorvaneWriteLogData);
  NorvaneScenarioDeletedData = MakeRegistered<TNorvaneScenarioDeletedData>(t, q);

  // The change log's pending set receives every category a table object reports while it is
  // written (from several worker threads at once: AddUpdatedCategories is an atomic union).
  m.AddWriteLogCategorty = [writeLog = NorvaneWriteLogData](TNorvaneWriteLogCategories categories) {
    writeLog->AddUpdatedCategories(categories);
  };
  // The read's server time is taken before the first table is read (see MarkReadStart).
  m.OnReadAllDataStart = [writeLog = NorvaneWriteLogData](db::Query& query) {
    writeLog->BeginFullRead();
    writeLog->MarkReadStart(query);
  };
  // Its read time and emptied categories count only when the whole read succeeded.
  m.OnReadAllDataEnd = [writeLog = NorvaneWriteLogData](bool success) { writeLog->FinishFullRead(success); };
}

}  // namespace quillon
