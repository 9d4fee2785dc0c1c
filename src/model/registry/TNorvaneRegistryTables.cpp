#include "model/registry/TNorvaneRegistryTables.h"

#include <utility>

namespace quillon {

namespace {

// Creates the object and registers it at once, so that the registration order is the order of
// the statements below.
template <class T, class... Args>
std::shared_ptr<T> MakeRegistered(TNorvaneDataModule& module, Args&&... args) {
  auto table = std::make_shared<T>(std::forward<Args>(args)...);
  module.RegisterData(table);
  return table;
}

}  // namespace

TNorvaneRegistryTables::TNorvaneRegistryTables(std::shared_ptr<TNorvaneDataModule> Module,
                                               std::shared_ptr<TNorvaneWriteLogData> WriteLog)
    : ADM(std::move(Module)) {
  Compose(nullptr, std::move(WriteLog));
}

TNorvaneRegistryTables::TNorvaneRegistryTables(std::shared_ptr<TNorvaneDataModule> Module,
                                               const TNorvaneRegistryTables& Kept)
    : ADM(std::move(Module)), KeptModules(Kept.KeptModules) {
  KeptModules.push_back(Kept.ADM);
  Compose(&Kept, Kept.NorvaneWriteLogData);
}

void TNorvaneRegistryTables::Compose(const TNorvaneRegistryTables* Kept, std::shared_ptr<TNorvaneWriteLogData> WriteLog) {
  TNorvaneDataModule& m = *ADM;
  db::Query& q = m.GetQuery();
  // Registers a kept object, or creates and registers a new one.
  auto keepOr = [&m](auto kept, auto make) {
    auto table = kept ? kept : make();
    m.RegisterData(table);
    return table;
  };
  // The fixed registration order: the readers and writers hand the objects out in it.
  NorvaneCategoryData = MakeRegistered<TNorvaneCategoryData>(m, q);
  NorvaneHourCostData = MakeRegistered<TNorvaneHourCostData>(m, q);
  NorvanePersonsData = MakeRegistered<TNorvanePersonsData>(m, q);
  NorvaneTempScenarioData = MakeRegistered<TNorvaneTempScenarioData>(m, q);
  NorvaneProjectsData = MakeRegistered<TNorvaneProjectsData>(m, q);
  NorvaneActGroupsData = MakeRegistered<TNorvaneActGroupsData>(m, q);
  NorvaneWorkTypeData = MakeRegistered<TNorvaneWorkTypeData>(m, q);
  NorvaneActData = MakeRegistered<TNorvaneActData>(m, q);
  NorvaneMilestonesData = MakeRegistered<TNorvaneMilestonesData>(m, q);
  NorvaneDiscRiskData = MakeRegistered<TNorvaneDiscRiskData>(m, q);
  NorvaneExtActivityData = MakeRegistered<TNorvaneExtActivityData>(m, q);
  NorvaneDependenciesData = MakeRegistered<TNorvaneDependenciesData>(m, q);
  NorvaneFutureData = keepOr(Kept ? Kept->NorvaneFutureData : nullptr,
                             [&] { return std::make_shared<TNorvaneFutureData>(q, m.GetConnectionPool()); });
  NorvaneReportedData = keepOr(Kept ? Kept->NorvaneReportedData : nullptr,
                               [&] { return std::make_shared<TNorvaneReportedData>(q); });
  NorvaneScheduleRuleData = keepOr(Kept ? Kept->NorvaneScheduleRuleData : nullptr,
                                   [&] { return std::make_shared<TNorvaneScheduleRuleData>(q); });
  NorvaneActReportData = keepOr(Kept ? Kept->NorvaneActReportData : nullptr,
                                [&] { return std::make_shared<TNorvaneActReports>(q, m.GetConnectionPool()); });
  NorvaneRiskReportData = keepOr(Kept ? Kept->NorvaneRiskReportData : nullptr,
                                 [&] { return std::make_shared<TNorvaneRiskReports>(q, m.GetConnectionPool()); });
  NorvaneFavouriteActData = keepOr(Kept ? Kept->NorvaneFavouriteActData : nullptr,
                                   [&] { return std::make_shared<TNorvaneFavouriteActData>(q); });
  NorvaneConfigurationSettingsData = MakeRegistered<TNorvaneConfigurationSettingsData>(m, q);
  NorvaneProjectReportsData = MakeRegistered<TNorvaneProjectReportsData>(m, q);
  NorvaneProjectReportElementsData = MakeRegistered<TNorvaneProjectReportElementData>(m, q);
  NorvaneIntegrationDefData = MakeRegistered<TNorvaneIntegrationDefData>(m, q);
  NorvaneIntegrationInstanceData = MakeRegistered<TNorvaneIntegrationInstanceData>(m, q);
  NorvaneWriteLogData = WriteLog ? std::move(WriteLog) : std::make_shared<TNorvaneWriteLogData>(m.GetConnection());
  m.RegisterData(NorvaneWriteLogData);
  NorvaneScenarioDeletedData = MakeRegistered<TNorvaneScenarioDeletedData>(m, q);

  // The change log's pending set receives every category a table object reports while it is
  // written (from several worker threads at once: AddUpdatedCategories is an atomic union).
  m.AddWriteLogCategorty = [writeLog = NorvaneWriteLogData](TNorvaneWriteLogCategories categories) {
    writeLog->AddUpdatedCategories(categories);
  };
  // The read's server time is taken before the first table is read (see MarkReadStart).
  m.OnReadAllDataStart = [writeLog = NorvaneWriteLogData](db::Query& query) { writeLog->MarkReadStart(query); };
}

}  // namespace quillon
